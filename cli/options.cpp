// SPDX-License-Identifier: MIT
#include "options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "atmosphere_columns.h"
#include "baroalt/core/utf8.h"
#include "line_fields.h"

namespace baroalt::cli {

namespace {

// The commands by name.
struct NamedCommand {
  std::string_view name;
  Command command;
};

constexpr std::array<NamedCommand, 6> kCommands = {{
    {"pressure", Command::Pressure},
    {"altitude", Command::Altitude},
    {"sea-level", Command::SeaLevel},
    {"pressure-altitude", Command::PressureAltitude},
    {"density-altitude", Command::DensityAltitude},
    {"atmosphere", Command::Atmosphere},
}};

// The commands an option belongs to, one bit a command.
constexpr unsigned For(Command command) { return 1u << static_cast<unsigned>(command); }
// The three that compute in either model, and a pilot's two, which are the
// standard atmosphere's.
constexpr unsigned kModels = For(Command::Pressure) | For(Command::Altitude) | For(Command::SeaLevel);
constexpr unsigned kPilots = For(Command::PressureAltitude) | For(Command::DensityAltitude);
constexpr unsigned kAtmosphere = For(Command::Atmosphere);
constexpr unsigned kAll = kModels | kPilots | kAtmosphere;
constexpr unsigned kAirTemperature = kModels | For(Command::DensityAltitude);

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

// Any field option turns field mode on, with the input in field 1 unless said.
void FieldMode(Request& request) {
  if (request.lineFields.input == 0) request.lineFields.input = 1;
}

// A field option's field number; why the text is refused, or "".
std::string FieldNumber(Request& request, const std::string& text, std::size_t& field) {
  FieldMode(request);
  field = Count(text);
  return field == 0 ? "a field number: 1, 2, ..." : "";
}

// The altitude field's text, which is also sea-level's station altitude.
std::string TakeAltitude(Request& request, const std::string& text) {
  request.altitude = text;
  request.lineFields.altitude = 0;  // the later of this and --altitude-field counts
  return "";
}

// An option without a text sets one switch of the request.
template <bool Request::*kSwitch, bool kValue = true>
std::string Switch(Request& request, const std::string&) {
  request.*kSwitch = kValue;
  return "";
}

std::string TakeUnit(Request& request, Quantity quantity, const std::string& text) {
  return request.units.Choose(quantity, text) ? "" : Units::Names(quantity);
}

std::string TakeTemperature(Request& request, const std::string& text) {
  request.temperature = text;
  request.temperatureTyped = true;
  request.temperatureGiven = true;  // the later of this and --no-temperature decides the box
  request.lineFields.temperature = 0;
  return "";
}

// One option; --help shows them in this order.
struct Option {
  std::string_view name;
  // "=TEXT": a text after "=" or as the next word; "[=N]": one only after
  // "="; "": none.
  std::string_view argument;
  unsigned commands;  // that take it; the others' help leaves it out
  // The lines after the first go below it, the commands are named before it
  // when not all take it, and {pressure}, {pressure units} and {results} are
  // filled in.
  std::string_view help;
  // Takes the option's text: why the text is refused, or "". None for the
  // options the parser answers itself.
  std::string (*take)(Request& request, const std::string& text);
};

constexpr std::array<Option, 37> kOptions = {
    {
        {"--altitude", "=TEXT", For(Command::Pressure), "the altitude field, m, as one option (default \"0\")",
         TakeAltitude},
        {"--altitude", "=TEXT", For(Command::SeaLevel), "the station's altitude, m (required)", TakeAltitude},
        {"--pressure", "=TEXT", For(Command::Altitude) | For(Command::SeaLevel) | kPilots,
         "the pressure field (the station pressure), hPa, as one\noption (default \"{pressure}\")",
         [](Request& request, const std::string& text) -> std::string {
           request.pressure = text;
           return "";
         }},
        {"--temperature", "=TEXT", kModels,
         "the temperature at the altitude, degrees C (default \"15\", the box\n"
         "checked, as the window starts); the box is checked",
         TakeTemperature},
        {"--temperature", "=TEXT", For(Command::DensityAltitude), "the outside air temperature, degrees C (required)",
         TakeTemperature},
        {"--no-temperature", "", kModels,
         "temperature box unchecked: 15 degrees C at sea level instead (the\n"
         "field is still read, as in the window); the later of the two options\n"
         "decides the box",
         Switch<&Request::temperatureGiven, false>},
        {"--sea-level-pressure", "=TEXT", For(Command::Pressure) | For(Command::Altitude),
         "sea-level pressure box checked, with this\ntext (default: unchecked)",
         [](Request& request, const std::string& text) -> std::string {
           request.seaLevelPressure = text;
           request.seaLevelPressureGiven = true;
           request.lineFields.seaLevelPressure = 0;
           return "";
         }},
        {"--atmosphere", "=MODEL", kModels,
         "window (default): the window's model; standard: the ICAO standard\n"
         "atmosphere from -5000 to 80000 m (geopotential), where a given\n"
         "sea-level pressure is an altimeter's setting (QNH), which\n"
         "sea-level gives; no temperature option goes with it",
         [](Request& request, const std::string& text) -> std::string {
           if (text != "window" && text != "standard") return "window, standard";
           request.atmosphere = text == "window" ? Atmosphere::Window : Atmosphere::Standard;
           return "";
         }},
        {"--elevation", "=TEXT", kPilots,
         "the field's elevation, m; with --altimeter instead of a\n"
         "station pressure: the pressure where the altimeter shows it",
         [](Request& request, const std::string& text) -> std::string {
           request.elevation = text;
           request.elevationGiven = true;
           request.lineFields.elevation = 0;
           return "";
         }},
        {"--altimeter", "=TEXT", kPilots, "the altimeter's setting, hPa; with --elevation",
         [](Request& request, const std::string& text) -> std::string {
           request.altimeter = text;
           request.altimeterGiven = true;
           request.lineFields.altimeter = 0;
           return "";
         }},
        {"--dew-point", "=TEXT", For(Command::DensityAltitude), "the air's dew point, -45 to 60 degrees C: moist air",
         [](Request& request, const std::string& text) -> std::string {
           request.dewPoint = text;
           request.dewPointGiven = true;
           request.lineFields.dewPoint = 0;
           return "";
         }},
        {"--output", "=LIST", kAtmosphere,
         "the properties shown, in this order, comma-separated, or all\n"
         "(default temperature,pressure,density,speed-of-sound); the names\n"
         "are listed below",
         [](Request& request, const std::string& text) { return ReadAtmosphereOutput(text, request.outputs); }},
        {"--from", "=WHAT", kAtmosphere,
         "what the input texts are: altitude (default), pressure or density;\n"
         "the altitude of a pressure or density is found, then every property\n"
         "there",
         [](Request& request, const std::string& text) -> std::string {
           constexpr std::pair<std::string_view, AtmosphereFrom> kFrom[] = {{"altitude", AtmosphereFrom::Altitude},
                                                                            {"pressure", AtmosphereFrom::Pressure},
                                                                            {"density", AtmosphereFrom::Density}};
           for (const auto& [name, from] : kFrom) {
             if (text == name) {
               request.from = from;
               return "";
             }
           }
           return "altitude, pressure, density";
         }},
        {"--isa-deviation", "=DT", kAtmosphere,
         "the air DT degrees of the temperature unit warmer (ISA + DT) than\n"
         "the standard at each pressure altitude, its pressure the standard's;\n"
         "every other property follows from that temperature (not with\n"
         "--from=density)",
         [](Request& request, const std::string& text) -> std::string {
           request.isaDeviation = text;
           request.isaDeviationGiven = true;
           return "";
         }},
        {"--geometric", "", kModels | kAtmosphere,
         "the altitudes typed and shown are geometric heights (GPS, a\n"
         "balloon's), z = r H / (r - H) with r = 6356766 m, not geopotential\n"
         "ones; with --atmosphere=standard (pressure, altitude, sea-level)",
         Switch<&Request::geometric>},
        {"--geometric", "", kPilots, "refused: pressure and density altitude are geopotential by definition",
         Switch<&Request::geometric>},
        {"--altitude-unit", "=UNIT", kAll, "unit of every altitude typed and shown: m (default) or ft",
         [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Altitude, text); }},
        {"--pressure-unit", "=UNIT", kAll, "unit of every pressure typed and shown (default hPa):\n{pressure units}",
         [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Pressure, text); }},
        {"--temperature-unit", "=UNIT", kAirTemperature | kAtmosphere,
         "unit of the temperatures typed and shown: C (default), F, K or R",
         [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Temperature, text); }},
        {"--density-unit", "=UNIT", kAtmosphere,
         "unit of every density typed and shown: kg/m3 (default),\nslug/ft3 or lb/ft3",
         [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Density, text); }},
        {"--speed-unit", "=UNIT", kAtmosphere,
         "unit of the speeds shown (of sound, mean particle speed): m/s\n(default), km/h, kt, ft/s or mph",
         [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Speed, text); }},
        {"--raw", "", kAll,
         "the unrounded result, shortest text that reads back as the same\n"
         "double, always with \".\" (read it back with LC_NUMERIC=C or LC_ALL=C)",
         Switch<&Request::raw>},
        {"--batch", "", kAll, "one input text per stdin line, one result per stdout line (empty\nwhere it fails)",
         Switch<&Request::batch>},
        {"--invalid", "=MODE", kAll,
         "what an input that fails does (a line, an operand): fail (default:\n"
         "its message, status 1 at the end), warn (its message, status 0),\n"
         "ignore (no message, status 0), abort (its message, then nothing more\n"
         "is read, status 1)",
         [](Request& request, const std::string& text) -> std::string {
           constexpr std::pair<std::string_view, Invalid> kModes[] = {{"fail", Invalid::Fail},
                                                                      {"warn", Invalid::Warn},
                                                                      {"ignore", Invalid::Ignore},
                                                                      {"abort", Invalid::Abort}};
           for (const auto& [name, mode] : kModes) {
             if (text == name) {
               request.invalid = mode;
               return "";
             }
           }
           return "fail, warn, ignore, abort";
         }},
        {"--explain", "", kAll, "after each result, every value the computation stored, indented,\nthen the shown text",
         Switch<&Request::explain>},
        {"--field", "=N", kAll,
         "field mode: the input text is field N of each stdin line (default 1);\n"
         "each line is printed as it is, then the delimiter and the result,\n"
         "then the line's own end; a bad line gets an empty result",
         [](Request& request, const std::string& text) {
           request.lineFields.inputNamed = true;
           return FieldNumber(request, text, request.lineFields.input);
         }},
        {"--delimiter", "=X", kAll,
         "fields are split at the character X outside double quotes (quoted\n"
         "as in CSV), which also goes before the result (default: at runs of\n"
         "spaces and tabs, a tab before the result); not a line end, a quote\n"
         "or a character of numbers (a digit, + - . e E, the decimal separator)",
         [](Request& request, const std::string& text) -> std::string {
           FieldMode(request);
           if (text.empty() || Utf8Length(text) != text.size()) return "one character";
           request.lineFields.delimiter = text;
           return "";
         }},
        {"--header", "[=N]", kAll,
         "the first N lines (default 1) get the result's name and unit\n({results}) instead; N only as --header=N",
         [](Request& request, const std::string& text) -> std::string {
           FieldMode(request);
           request.lineFields.header = text.empty() ? 1 : Count(text);
           return request.lineFields.header == 0 ? "a number of lines: 1, 2, ..." : "";
         }},
        {"--temperature-field", "=N", kAirTemperature, "the temperature is field N of each line, read as --temperature",
         [](Request& request, const std::string& text) {
           // As --temperature, line by line.
           request.temperatureTyped = true;
           request.temperatureGiven = true;
           return FieldNumber(request, text, request.lineFields.temperature);
         }},
        {"--altitude-field", "=N", For(Command::SeaLevel), "the station's altitude is field N, read as --altitude",
         [](Request& request, const std::string& text) {
           return FieldNumber(request, text, request.lineFields.altitude);
         }},
        {"--sea-level-pressure-field", "=N", For(Command::Pressure) | For(Command::Altitude),
         "the sea-level pressure is field N, read as\n--sea-level-pressure",
         [](Request& request, const std::string& text) {
           request.seaLevelPressureGiven = true;
           return FieldNumber(request, text, request.lineFields.seaLevelPressure);
         }},
        {"--elevation-field", "=N", kPilots,
         "the elevation is field N, read as --elevation (with the\nsetting given, --field is not used)",
         [](Request& request, const std::string& text) {
           request.elevationGiven = true;
           return FieldNumber(request, text, request.lineFields.elevation);
         }},
        {"--altimeter-field", "=N", kPilots, "the altimeter's setting is field N, read as --altimeter",
         [](Request& request, const std::string& text) {
           request.altimeterGiven = true;
           return FieldNumber(request, text, request.lineFields.altimeter);
         }},
        {"--dew-point-field", "=N", For(Command::DensityAltitude), "the dew point is field N, read as --dew-point",
         [](Request& request, const std::string& text) {
           request.dewPointGiven = true;
           return FieldNumber(request, text, request.lineFields.dewPoint);
         }},
        {"--help", "", kAll, "this help", nullptr},
        {"--version", "", kAll, "the version", nullptr},
    }};

// The one short option, --help's.
constexpr std::string_view kHelpLetter = "-h";

bool IsOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' &&
         (word[1] == '-' || (word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

const NamedCommand* Named(std::string_view name) {
  for (const NamedCommand& known : kCommands) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

const Option* Find(std::string_view name, Command command) {
  for (const Option& option : kOptions) {
    if (option.name == name && (option.commands & For(command)) != 0) return &option;
  }
  return nullptr;
}

// The commands that take an option; 0 for a word that names none.
unsigned CommandsTaking(std::string_view name) {
  unsigned commands = 0;
  for (const Option& option : kOptions) {
    if (option.name == name) commands |= option.commands;
  }
  return commands;
}

// "pressure, altitude and sea-level", or with ", " between all of them.
std::string NamesOf(unsigned commands, std::string_view last) {
  std::vector<std::string_view> taking;
  for (const NamedCommand& known : kCommands) {
    if ((commands & For(known.command)) != 0) taking.push_back(known.name);
  }
  std::string names;
  for (std::size_t k = 0; k < taking.size(); ++k) {
    if (k > 0) names += k + 1 == taking.size() ? last : ", ";
    names += taking[k];
  }
  return names;
}

// The option whose text is the command's input, as the input texts are.
std::string InputOption(Command command) {
  return FieldsOfCommand(command).input == Field::Altitude ? "--altitude" : "--pressure";
}

// Where --help starts an option's help, and its further lines.
constexpr std::size_t kHelpColumn = 30;

// Replaces every `from` in `text` with `to`.
void Fill(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

Parsed Error(std::string text) { return {Asked::Compute, {}, std::move(text)}; }

}  // namespace

Parsed ParseWords(const std::vector<std::string>& words, Request& request) {
  std::size_t i = 1;
  if (i == words.size()) {
    return Error("missing command: pressure, altitude, sea-level, pressure-altitude, density-altitude or atmosphere");
  }
  const std::string& first = words[i];
  if (first == "--help" || first == kHelpLetter) return {Asked::Help, "", ""};
  if (first == "--version") return {Asked::Version, "", ""};
  if (IsOptionWord(first)) return Error("unrecognized option '" + first + "'");
  const NamedCommand* command = Named(first);
  if (command == nullptr) return Error("unknown command '" + first + "'");
  request.command = command->command;

  bool optionsEnded = false;
  bool help = false;
  bool version = false;
  bool altitudeGiven = false;
  std::string headerWord;  // an operand right after a bare --header, which was meant as its number
  for (++i; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnded || !IsOptionWord(word)) {
      if (words[i - 1] == "--header" && request.operands.empty() && Count(word) != 0) headerWord = word;
      request.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == kHelpLetter) {
      help = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string_view name = std::string_view(word).substr(0, equals);
    const Option* option = Find(name, request.command);
    if (option == nullptr) {
      if (const unsigned commands = CommandsTaking(name); commands != 0) {
        return Error("'" + word + "' is an option of " + NamesOf(commands, " and ") + ", not of " +
                     std::string(command->name));
      }
      return Error("unrecognized option '" + word + "'");
    }
    const bool takesText = option->argument.starts_with('=');
    if (option->argument.empty() && equals != std::string::npos) {
      return Error("option '" + std::string(name) + "' doesn't allow an argument");
    }
    if (takesText && equals == std::string::npos && i + 1 == words.size()) {
      return Error("option '" + word + "' requires an argument");
    }
    if (option->take == nullptr) {
      help |= name == "--help";
      version |= name == "--version";
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (takesText) {
      value = words[++i];
    }
    if (const std::string reason = option->take(request, value); !reason.empty()) {
      return Error("invalid argument '" + value + "' for '" + std::string(name) + "' (" + reason + ")");
    }
    if (name == InputOption(request.command)) request.inputGiven = true;
    altitudeGiven |= name == "--altitude" || name == "--altitude-field";
    const bool temperature = name == "--temperature" || name == "--no-temperature" || name == "--temperature-field" ||
                             name == "--temperature-unit";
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
    return Error(
        std::string(request.elevationGiven ? "--elevation without --altimeter" : "--altimeter without --elevation") +
        ": the two together give the station pressure");
  }
  if (request.FromElevation() &&
      (!request.operands.empty() || request.inputGiven || request.batch || request.lineFields.inputNamed)) {
    return Error(
        "--elevation and --altimeter cannot be used with a station pressure (TEXT, --pressure, --batch or --field)");
  }
  if (request.geometric &&
      (request.command == Command::PressureAltitude || request.command == Command::DensityAltitude)) {
    return Error("--geometric cannot be used with " + std::string(command->name) +
                 ": pressure and density altitude are geopotential by definition");
  }
  if (request.geometric && request.command != Command::Atmosphere && request.atmosphere != Atmosphere::Standard) {
    return Error(
        "--geometric needs --atmosphere=standard: the window's model has no geometric heights, its altitudes are "
        "those of its one temperature gradient");
  }
  if (request.isaDeviationGiven && request.from == AtmosphereFrom::Density) {
    return Error(
        "--isa-deviation cannot be used with --from=density: a density has no altitude in closed form in air "
        "off the standard's temperature");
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
    if (!headerWord.empty()) {
      return Error("'--header " + headerWord + "': --header takes its number as --header=" + headerWord +
                   "; field mode takes no TEXT operands");
    }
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
  if (shows("atmosphere")) {
    text +=
        "Usage: baroalt-cli atmosphere [TEXT...] [options]\n"
        "                                                  altitude -> the standard atmosphere's properties\n";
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
      "                              altitude, the station pressure for the others, for atmosphere\n"
      "                              what --from says), one result line each; \"-\" reads stdin's\n"
      "                              lines there\n";
  for (const Option& option : kOptions) {
    if (!all && (option.commands & For(Named(command)->command)) == 0) continue;
    std::string label = "  ";
    if (option.name == "--help") label += std::string(kHelpLetter) + ", ";
    label += std::string(option.name) + std::string(option.argument);
    label.resize(std::max(label.size() + 2, kHelpColumn), ' ');
    // One command's help is all its own; the whole help names who takes what.
    std::string help = !all || option.commands == kAll ? "" : "(" + NamesOf(option.commands, ", ") + ") ";
    help += option.help;
    Fill(help, "{pressure}", defaults.pressure);
    Fill(help, "{pressure units}", Units::Names(Quantity::Pressure));
    Fill(help, "{results}", names);
    Fill(help, "\n", "\n" + std::string(kHelpColumn, ' '));
    text += label + help + "\n";
  }
  if (shows("atmosphere")) {
    text +=
        "\n"
        "The properties of 'atmosphere' (--output), each at the altitude given or found, in the ICAO\n"
        "standard atmosphere (Doc 7488) from -5000 to 80000 m geopotential; the units of the first\n"
        "four and the altitudes follow the unit options, the others are SI:\n"
        "  temperature (C), pressure (hPa), density (kg/m3), speed-of-sound (m/s),\n"
        "  dynamic-viscosity (Pa s), kinematic-viscosity (m2/s), thermal-conductivity (W/(m K)),\n"
        "  gravity (m/s2), specific-weight (N/m3), pressure-scale-height (m), number-density (1/m3),\n"
        "  mean-free-path (m), mean-particle-speed (m/s), collision-frequency (1/s),\n"
        "  temperature-ratio, pressure-ratio, density-ratio (to 288.15 K, 101325 Pa, 1.225 kg/m3),\n"
        "  geopotential-altitude (m), geometric-altitude (m), layer (troposphere, tropopause,\n"
        "  stratosphere, stratopause, mesosphere).\n"
        "One line for each input text, the properties separated by tabs (in field mode appended with\n"
        "the line's delimiter); 6 significant digits (2.54714E25 below 1E-4 or from 1E6 on),\n"
        "temperatures with 3 decimals, altitudes whole.\n";
  }
  text +=
      "\n"
      "Each option is a field's text exactly as typed in the window; the result is printed as the\n"
      "output field shows it, but in the standard atmosphere, which the window does not compute.\n"
      "The input texts (TEXT operands, or else stdin's lines, whatever stdin is) fill the\n"
      "altitude field for 'pressure' and the pressure field for\n"
      "'altitude', and are the station pressure for 'sea-level' (which needs the station's\n"
      "--altitude), 'pressure-altitude' and 'density-altitude'.\n"
      "Without any input text nothing is computed: a message says what is missing, status 1.\n"
      "An input line or operand always gives a line, empty when it fails; --altitude or --pressure\n"
      "as the input gives one only when it computes. Options every line reads are read once first:\n"
      "one that cannot be read is reported once, before any line, with status 1.\n"
      "Defaults are the window's as it starts: 1013.25 hPa at sea level and the temperature box\n"
      "checked with 15 degrees C at the altitude typed; --no-temperature takes 15 degrees C at sea level.\n"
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
      "          baroalt-cli pressure-altitude --elevation=5000 --altimeter=30.12 --altitude-unit=ft "
      "--pressure-unit=inHg\n"
      "          baroalt-cli density-altitude --elevation=5000 --altimeter=30.12 --temperature=30 --dew-point=20 \\\n"
      "              --altitude-unit=ft --pressure-unit=inHg\n"
      "          baroalt-cli sea-level --altitude=520 --field=2 --temperature-field=3 --delimiter=, --header "
      "<log.csv\n";
  return text;
}

}  // namespace baroalt::cli
