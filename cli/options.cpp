// SPDX-License-Identifier: MIT
#include "options.h"

#include <array>
#include <string_view>
#include <utility>

#include "line_fields.h"

namespace baroalt::cli {

namespace {

// The commands by name.
struct NamedCommand {
  std::string_view name;
  Command command;
};

constexpr std::array<NamedCommand, 5> kCommands = {{
    {"pressure", Command::Pressure},
    {"altitude", Command::Altitude},
    {"sea-level", Command::SeaLevel},
    {"pressure-altitude", Command::PressureAltitude},
    {"density-altitude", Command::DensityAltitude},
}};

// The commands an option belongs to, one bit a command.
constexpr unsigned For(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr unsigned kModels = For(Command::Pressure) | For(Command::Altitude) | For(Command::SeaLevel);
constexpr unsigned kPilots = For(Command::PressureAltitude) | For(Command::DensityAltitude);
constexpr unsigned kAll = kModels | kPilots;
constexpr unsigned kAirTemperature = kModels | For(Command::DensityAltitude);

// One option: its name, whether it takes a text, and the commands it belongs to.
// An option whose text is optional takes one only after "=".
enum Takes { kNone, kText, kOptional };
struct Option {
  std::string_view name;
  Takes valued;
  unsigned commands;
};

constexpr std::array<Option, 26> kOptions = {{
    {"--altitude", kText, For(Command::Pressure) | For(Command::SeaLevel)},
    {"--pressure", kText, For(Command::Altitude) | For(Command::SeaLevel) | kPilots},
    {"--temperature", kText, kAirTemperature},
    {"--no-temperature", kNone, kModels},
    {"--sea-level-pressure", kText, For(Command::Pressure) | For(Command::Altitude)},
    {"--atmosphere", kText, kModels},
    {"--elevation", kText, kPilots},
    {"--altimeter", kText, kPilots},
    {"--dew-point", kText, For(Command::DensityAltitude)},
    {"--altitude-unit", kText, kAll},
    {"--pressure-unit", kText, kAll},
    {"--temperature-unit", kText, kAirTemperature},
    {"--raw", kNone, kAll},
    {"--batch", kNone, kAll},
    {"--explain", kNone, kAll},
    {"--help", kNone, kAll},
    {"--version", kNone, kAll},
    {"--field", kText, kAll},
    {"--delimiter", kText, kAll},
    {"--header", kOptional, kAll},
    {"--temperature-field", kText, kAirTemperature},
    {"--altitude-field", kText, For(Command::SeaLevel)},
    {"--sea-level-pressure-field", kText, For(Command::Pressure) | For(Command::Altitude)},
    {"--elevation-field", kText, kPilots},
    {"--altimeter-field", kText, kPilots},
    {"--dew-point-field", kText, For(Command::DensityAltitude)},
}};

bool IsOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' &&
         (word[1] == '-' || (word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

const Option* Find(std::string_view name, Command command) {
  for (const Option& option : kOptions) {
    if (option.name == name && (option.commands & For(command)) != 0) return &option;
  }
  return nullptr;
}

// "pressure and altitude": the commands of an option, for one that lacks it.
std::string CommandsOf(std::string_view name) {
  std::vector<std::string_view> commands;
  for (const Option& option : kOptions) {
    if (option.name != name) continue;
    for (const NamedCommand& known : kCommands) {
      if ((option.commands & For(known.command)) != 0) commands.push_back(known.name);
    }
  }
  std::string names;
  for (std::size_t k = 0; k < commands.size(); ++k) {
    if (k > 0) names += k + 1 == commands.size() ? " and " : ", ";
    names += commands[k];
  }
  return names;
}

// The option whose text is the command's input, as the input texts are.
std::string InputOption(Command command) {
  return FieldsOfCommand(command).input == Field::Altitude ? "--altitude" : "--pressure";
}

// The unit option's quantity, or false for any other option.
bool UnitOption(std::string_view name, Quantity& quantity) {
  if (name == "--altitude-unit") {
    quantity = Quantity::Altitude;
  } else if (name == "--pressure-unit") {
    quantity = Quantity::Pressure;
  } else if (name == "--temperature-unit") {
    quantity = Quantity::Temperature;
  } else {
    return false;
  }
  return true;
}

// A field or line count: digits, 1 or more; 0 when not.
std::size_t Count(const std::string& text) {
  constexpr std::size_t kMost = std::size_t{1} << 20;  // more fields than a line can hold
  std::size_t count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    count = count * 10 + static_cast<std::size_t>(c - '0');
    if (count > kMost) return 0;
  }
  return count;
}

// One character: one byte, or one UTF-8 sequence.
bool OneCharacter(std::string_view text) {
  if (text.size() <= 1) return text.size() == 1;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length != text.size()) return false;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
  }
  return true;
}

// Takes one option of field mode, which any of them turns on; a usage error,
// or "" when none.
std::string SetFieldOption(Request& request, std::string_view name, const std::string& value) {
  LineFields& fields = request.lineFields;
  if (fields.input == 0) fields.input = 1;  // the input is field 1 unless said
  if (name == "--delimiter") {
    if (!OneCharacter(value)) return "invalid argument '" + value + "' for '--delimiter' (one character)";
    fields.delimiter = value;
    return "";
  }
  const std::size_t count = name == "--header" && value.empty() ? 1 : Count(value);
  if (count == 0) {
    return "invalid argument '" + value + "' for '" + std::string(name) +
           (name == "--header" ? "' (a number of lines: 1, 2, ...)" : "' (a field number: 1, 2, ...)");
  }
  if (name == "--field") {
    fields.input = count;
    fields.inputNamed = true;
  } else if (name == "--header") {
    fields.header = count;
  } else if (name == "--temperature-field") {
    // As --temperature, line by line.
    fields.temperature = count;
    request.temperatureTyped = true;
    request.temperatureGiven = true;
  } else if (name == "--altitude-field") {
    fields.altitude = count;
  } else if (name == "--sea-level-pressure-field") {
    fields.seaLevelPressure = count;
    request.seaLevelPressureGiven = true;
  } else if (name == "--elevation-field") {
    fields.elevation = count;
    request.elevationGiven = true;
  } else if (name == "--altimeter-field") {
    fields.altimeter = count;
    request.altimeterGiven = true;
  } else if (name == "--dew-point-field") {
    fields.dewPoint = count;
    request.dewPointGiven = true;
  }
  return "";
}

// Takes one option; a usage error, or "" when none.
std::string Set(Request& request, std::string_view name, const std::string& value) {
  if (Quantity quantity{}; UnitOption(name, quantity)) {
    if (!request.units.Choose(quantity, value)) {
      return "invalid argument '" + value + "' for '" + std::string(name) + "' (" + Units::Names(quantity) + ")";
    }
  } else if (name == "--field" || name == "--delimiter" || name == "--header" || name.ends_with("-field")) {
    return SetFieldOption(request, name, value);
  } else if (name == "--altitude") {
    request.altitude = value;
    request.lineFields.altitude = 0;  // the later of this and --altitude-field counts
  } else if (name == "--pressure") {
    request.pressure = value;
  } else if (name == "--temperature") {
    request.temperature = value;
    request.temperatureTyped = true;
    request.temperatureGiven = true;  // the later of this and --no-temperature decides the box
    request.lineFields.temperature = 0;
  } else if (name == "--sea-level-pressure") {
    request.seaLevelPressure = value;
    request.seaLevelPressureGiven = true;
    request.lineFields.seaLevelPressure = 0;
  } else if (name == "--no-temperature") {
    request.temperatureGiven = false;
  } else if (name == "--atmosphere") {
    if (value == "window") {
      request.atmosphere = Atmosphere::Window;
    } else if (value == "standard") {
      request.atmosphere = Atmosphere::Standard;
    } else {
      return "invalid argument '" + value + "' for '--atmosphere' (window, standard)";
    }
  } else if (name == "--elevation") {
    request.elevation = value;
    request.elevationGiven = true;
    request.lineFields.elevation = 0;
  } else if (name == "--altimeter") {
    request.altimeter = value;
    request.altimeterGiven = true;
    request.lineFields.altimeter = 0;
  } else if (name == "--dew-point") {
    request.dewPoint = value;
    request.dewPointGiven = true;
    request.lineFields.dewPoint = 0;
  } else if (name == "--raw") {
    request.raw = true;
  } else if (name == "--batch") {
    request.batch = true;
  } else if (name == "--explain") {
    request.explain = true;
  }
  if (name == InputOption(request.command)) request.inputGiven = true;
  return "";
}

Parsed Error(std::string text) { return {Asked::Compute, {}, std::move(text)}; }

}  // namespace

Parsed ParseWords(const std::vector<std::string>& words, Request& request) {
  std::size_t i = 1;
  if (i == words.size()) return Error("missing command: pressure, altitude, sea-level, pressure-altitude or density-altitude");
  const std::string& first = words[i];
  if (first == "--help" || first == "-h") return {Asked::Help, "", ""};
  if (first == "--version") return {Asked::Version, "", ""};
  if (IsOptionWord(first)) return Error("unrecognized option '" + first + "'");
  const NamedCommand* command = nullptr;
  for (const NamedCommand& known : kCommands) {
    if (known.name == first) command = &known;
  }
  if (command == nullptr) return Error("unknown command '" + first + "'");
  request.command = command->command;

  bool optionsEnded = false;
  bool help = false;
  bool version = false;
  bool altitudeGiven = false;
  for (++i; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || !IsOptionWord(word)) {
      request.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == "-h") {
      help = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string_view name = std::string_view(word).substr(0, equals);
    const Option* option = Find(name, request.command);
    if (option == nullptr) {
      if (const std::string commands = CommandsOf(name); !commands.empty()) {
        return Error("'" + word + "' is an option of " + commands + ", not of " + std::string(command->name));
      }
      return Error("unrecognized option '" + word + "'");
    }
    if (option->valued == kNone && equals != std::string::npos) {
      return Error("option '" + std::string(name) + "' doesn't allow an argument");
    }
    if (option->valued == kText && equals == std::string::npos && i + 1 == words.size()) {
      return Error("option '" + word + "' requires an argument");
    }
    if (name == "--help") {
      help = true;
      continue;
    }
    if (name == "--version") {
      version = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (option->valued == kText) {
      value = words[++i];
    }
    if (std::string error = Set(request, name, value); !error.empty()) return Error(std::move(error));
    altitudeGiven |= name == "--altitude" || name == "--altitude-field";
    const bool temperature = name == "--temperature" || name == "--no-temperature" ||
                             name == "--temperature-field" || name == "--temperature-unit";
    if (temperature && request.temperatureOption.empty()) request.temperatureOption = word;
  }
  if (help) return {Asked::Help, std::string(command->name), ""};
  if (version) return {Asked::Version, "", ""};

  if (request.command == Command::SeaLevel && !altitudeGiven) {
    return Error("missing option '--altitude' (the station's altitude)");
  }
  if (request.atmosphere == Atmosphere::Standard && !request.temperatureOption.empty()) {
    return Error("'" + request.temperatureOption +
                 "' cannot be used with --atmosphere=standard: the standard atmosphere has its own temperature "
                 "at every altitude");
  }
  if (request.elevationGiven != request.altimeterGiven) {
    return Error(std::string(request.elevationGiven ? "--elevation without --altimeter" : "--altimeter without --elevation") +
                 ": the two together give the station pressure");
  }
  if (request.FromElevation() &&
      (!request.operands.empty() || request.inputGiven || request.batch || request.lineFields.inputNamed)) {
    return Error("--elevation and --altimeter cannot be used with a station pressure (TEXT, --pressure, --batch or --field)");
  }
  if (request.command == Command::DensityAltitude && !request.temperatureTyped) {
    return Error("missing option '--temperature' (the outside air temperature)");
  }
  const std::string inputName = InputOption(request.command);
  if (!request.operands.empty() && request.batch) return Error("--batch cannot be used with TEXT operands");
  if (!request.operands.empty() && request.inputGiven) return Error(inputName + " cannot be used with TEXT operands");
  if (request.batch && request.inputGiven) return Error("--batch cannot be used with " + inputName);
  if (request.lineFields.On()) {
    // The texts come from the fields of stdin's lines only.
    if (!request.operands.empty()) return Error("field mode (--field) cannot be used with TEXT operands");
    if (request.inputGiven) return Error("field mode (--field) cannot be used with " + inputName);
    if (request.explain) return Error("field mode (--field) cannot be used with --explain");
  }
  return {};
}

std::string HelpText(const std::string& command, const Request& defaults) {
  std::string names;  // of the results in a header
  for (const NamedCommand& known : kCommands) {
    if (!command.empty() && known.name != command) continue;
    if (!names.empty()) names += ", ";
    names += ResultName(known.command, defaults.units);
  }
  std::string text;
  const bool all = command.empty();
  const auto shows = [&](std::string_view name) { return all || command == name; };
  if (shows("pressure")) {
    text += "Usage: baroalt-cli pressure [TEXT...] [options]   altitude -> pressure (hPa, one decimal)\n";
  }
  if (shows("altitude")) {
    text += "Usage: baroalt-cli altitude [TEXT...] [options]   pressure -> altitude (whole metres)\n";
  }
  if (shows("sea-level")) {
    text +=
        "Usage: baroalt-cli sea-level [TEXT...] --altitude=TEXT [options]\n"
        "                                                  station pressure -> sea-level pressure (hPa)\n";
  }
  if (shows("pressure-altitude")) {
    text +=
        "Usage: baroalt-cli pressure-altitude [TEXT...] [options]\n"
        "       baroalt-cli pressure-altitude --elevation=TEXT --altimeter=TEXT [options]\n"
        "                                                  station pressure -> pressure altitude (m)\n";
  }
  if (shows("density-altitude")) {
    text +=
        "Usage: baroalt-cli density-altitude [TEXT...] --temperature=TEXT [options]\n"
        "       baroalt-cli density-altitude --elevation=TEXT --altimeter=TEXT --temperature=TEXT [options]\n"
        "                                                  station pressure and air -> density altitude (m)\n";
  }
  if (all) text += "       baroalt-cli --version | --help | -h\n";
  text +=
      "Converts between altitude above sea level and barometric pressure, as the baroalt window does;\n"
      "with --atmosphere=standard, and in pressure-altitude and density-altitude, in the ICAO standard\n"
      "atmosphere, which the window does not offer.\n"
      "The window's model is a constant gradient of 0.0065 K/m with a gas constant of 287.04, not the\n"
      "standard's 287.05287: below about 11 km it stays within a fraction of a hectopascal of the\n"
      "standard atmosphere, above it departs from it; --atmosphere=standard is the standard to 80 km.\n"
      "\n"
      "  TEXT                        input texts (the altitude for pressure, the pressure for\n"
      "                              altitude and sea-level), one result line each; \"-\" reads\n"
      "                              stdin's lines there\n";
  if (shows("pressure")) {
    text += "  --altitude=TEXT             (pressure) the altitude field, m, as one option (default \"0\")\n";
  }
  if (shows("sea-level")) {
    text += "  --altitude=TEXT             (sea-level) the station's altitude, m (required)\n";
  }
  if (shows("altitude") || shows("sea-level") || shows("pressure-altitude") || shows("density-altitude")) {
    text += "  --pressure=TEXT             (altitude, sea-level, pressure-altitude, density-altitude) the\n"
            "                              pressure field or station pressure, hPa, as one option\n"
            "                              (default \"" +
            defaults.pressure + "\")\n";
  }
  if (shows("pressure") || shows("altitude") || shows("sea-level")) {
    text +=
        "  --temperature=TEXT          temperature field, degrees C (default \"15\"); the box is checked\n"
        "  --no-temperature            temperature box unchecked (the field is still read, as in the window);\n"
        "                              the later of the two options decides the box\n"
        "  --atmosphere=MODEL          window (default): the window's model; standard: the ICAO standard\n"
        "                              atmosphere from -5000 to 80000 m (geopotential), where a given\n"
        "                              sea-level pressure is an altimeter's setting (QNH), which\n"
        "                              sea-level gives; no temperature option goes with it\n";
  }
  if (shows("density-altitude")) {
    text += "  --temperature=TEXT          (density-altitude) the outside air temperature, degrees C (required)\n"
            "  --dew-point=TEXT            (density-altitude) the air's dew point, -45 to 60 degrees C: moist air\n";
  }
  if (shows("pressure-altitude") || shows("density-altitude")) {
    text += "  --elevation=TEXT, --altimeter=TEXT  (pressure-altitude, density-altitude) the field's elevation,\n"
            "                              m, and the altimeter's setting, hPa, both instead of a station\n"
            "                              pressure: the pressure where the altimeter shows the elevation\n";
  }
  if (shows("pressure") || shows("altitude")) {
    text +=
        "  --sea-level-pressure=TEXT   (pressure, altitude) sea-level pressure box checked, with this\n"
        "                              text (default: unchecked)\n";
  }
  text +=
      "  --altitude-unit=UNIT        unit of every altitude typed and shown: m (default) or ft\n"
      "  --pressure-unit=UNIT        unit of every pressure typed and shown (default hPa):\n"
      "                              " +
      Units::Names(Quantity::Pressure) +
      "\n"
      "  --temperature-unit=UNIT     unit of the temperatures typed: C (default), F or K\n"
      "  --raw                       the unrounded result, shortest text that reads back as the same\n"
      "                              double, always with \".\" (read it back with LC_NUMERIC=C or LC_ALL=C)\n"
      "  --batch                     one input text per stdin line, one result per stdout line\n"
      "  --explain                   after each result, every value the computation stored, indented,\n"
      "                              then the shown text\n"
      "  --field=N                   field mode: the input text is field N of each stdin line (default 1);\n"
      "                              each line is printed as it is, then the delimiter and the result,\n"
      "                              then the line's own end; a bad line gets an empty result\n"
      "  --delimiter=X               fields are split at the character X, which also goes before the\n"
      "                              result (default: at runs of spaces and tabs, a tab before the\n"
      "                              result); never the locale's decimal separator\n"
      "  --header[=N]                the first N lines (default 1) get the result's name and unit\n"
      "                              (" + names + ") instead\n"
      "  --temperature-field=N       the temperature is field N of each line, read as --temperature\n";
  if (shows("pressure-altitude") || shows("density-altitude")) {
    text +=
        "  --elevation-field=N, --altimeter-field=N  (pressure-altitude, density-altitude) field N of each\n"
        "                              line, read as --elevation and --altimeter (--field is then not used)\n";
  }
  if (shows("density-altitude")) {
    text += "  --dew-point-field=N         (density-altitude) the dew point is field N, read as --dew-point\n";
  }
  if (shows("sea-level")) {
    text += "  --altitude-field=N          (sea-level) the station's altitude is field N, read as --altitude\n";
  }
  if (shows("pressure") || shows("altitude")) {
    text +=
        "  --sea-level-pressure-field=N  (pressure, altitude) the sea-level pressure is field N, read as\n"
        "                              --sea-level-pressure\n";
  }
  text += "  -h, --help                  this help\n";
  text += "  --version                   the version\n";
  text +=
      "\n"
      "Each option is a field's text exactly as typed in the window; the result is printed as the\n"
      "output field shows it, but in the standard atmosphere, which the window does not compute.\n"
      "The input texts (TEXT operands, or else stdin's lines, whatever stdin is) fill the\n"
      "altitude field for 'pressure' and the pressure field for\n"
      "'altitude', and are the station pressure for 'sea-level' (which needs the station's\n"
      "--altitude), 'pressure-altitude' and 'density-altitude'.\n"
      "Without any input text nothing is computed: a message says what is missing, status 1.\n"
      "\"--opt TEXT\" is \"--opt=TEXT\"; a repeated option's last value counts (of --temperature and\n"
      "--no-temperature, the later decides the box). Numbers use the\n"
      "locale's decimal separator: set LC_ALL=C for \".\" whatever the user's locale.\n"
      "The unit options set the unit of every text typed and every result (the start-up texts\n"
      "stay in m, hPa and degrees C); results show 2 decimals in kPa and inHg, 3 in psi, 4 in\n"
      "atm, 1 in hPa, mbar and mmHg, none in Pa, m and ft; in the standard atmosphere a pressure\n"
      "keeps at least 4 significant digits (54.75, 0.008863).\n"
      "Errors are the window's Japanese messages on stderr (see baroalt-cli(1)).\n"
      "Examples: baroalt-cli pressure 1000 3000\n"
      "          printf '900\\n700\\n' | baroalt-cli altitude --no-temperature\n"
      "          baroalt-cli sea-level 954.2 --altitude=520 --temperature=11.5\n"
      "          baroalt-cli pressure 5000 --altitude-unit=ft --pressure-unit=inHg --no-temperature\n"
      "          baroalt-cli pressure 20000 --atmosphere=standard\n"
      "          baroalt-cli pressure-altitude --elevation=5000 --altimeter=30.12 --altitude-unit=ft --pressure-unit=inHg\n"
      "          baroalt-cli density-altitude --elevation=5000 --altimeter=30.12 --temperature=30 --dew-point=20 \\\n"
      "              --altitude-unit=ft --pressure-unit=inHg\n"
      "          baroalt-cli sea-level --altitude=520 --field=2 --temperature-field=3 --delimiter=, --header <log.csv\n";
  return text;
}

}  // namespace baroalt::cli
