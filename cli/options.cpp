// SPDX-License-Identifier: MIT
#include "options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "baroalt/core/utf8.h"
#include "line_fields.h"

namespace baroalt::cli {

namespace {

// The commands by name.
struct NamedCommand {
  std::string_view name;
  Command command;
};

constexpr std::array<NamedCommand, 3> kCommands = {{
    {"pressure", Command::Pressure},
    {"altitude", Command::Altitude},
    {"sea-level", Command::SeaLevel},
}};

// The commands an option belongs to, one bit a command.
constexpr unsigned For(Command command) { return 1u << static_cast<unsigned>(command); }
constexpr unsigned kAll = For(Command::Pressure) | For(Command::Altitude) | For(Command::SeaLevel);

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

std::string TakeUnit(Request& request, Quantity quantity, const std::string& text) {
  return request.units.Choose(quantity, text) ? "" : Units::Names(quantity);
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

constexpr std::array<Option, 21> kOptions = {{
    {"--altitude", "=TEXT", For(Command::Pressure), "the altitude field, m, as one option (default \"0\")",
     TakeAltitude},
    {"--altitude", "=TEXT", For(Command::SeaLevel), "the station's altitude, m (required)", TakeAltitude},
    {"--pressure", "=TEXT", For(Command::Altitude) | For(Command::SeaLevel),
     "the pressure field, hPa, as one option\n(default \"{pressure}\")",
     [](Request& request, const std::string& text) -> std::string {
       request.pressure = text;
       return "";
     }},
    {"--temperature", "=TEXT", kAll,
     "the temperature at the altitude, degrees C (default \"15\", the box\n"
     "checked, as the window starts); the box is checked",
     [](Request& request, const std::string& text) -> std::string {
       request.temperature = text;
       request.temperatureTyped = true;
       request.temperatureGiven = true;  // the later of this and --no-temperature decides the box
       request.lineFields.temperature = 0;
       return "";
     }},
    {"--no-temperature", "", kAll,
     "temperature box unchecked: 15 degrees C at sea level instead (the\n"
     "field is still read, as in the window); the later of the two options\n"
     "decides the box",
     [](Request& request, const std::string&) -> std::string {
       request.temperatureGiven = false;
       return "";
     }},
    {"--sea-level-pressure", "=TEXT", For(Command::Pressure) | For(Command::Altitude),
     "sea-level pressure box checked, with this\ntext (default: unchecked)",
     [](Request& request, const std::string& text) -> std::string {
       request.seaLevelPressure = text;
       request.seaLevelPressureGiven = true;
       request.lineFields.seaLevelPressure = 0;
       return "";
     }},
    {"--altitude-unit", "=UNIT", kAll, "unit of every altitude typed and shown: m (default) or ft",
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Altitude, text); }},
    {"--pressure-unit", "=UNIT", kAll, "unit of every pressure typed and shown (default hPa):\n{pressure units}",
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Pressure, text); }},
    {"--temperature-unit", "=UNIT", kAll, "unit of the temperature typed: C (default), F or K",
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Temperature, text); }},
    {"--raw", "", kAll,
     "the unrounded result, shortest text that reads back as the same\n"
     "double, always with \".\" (read it back with LC_NUMERIC=C or LC_ALL=C)",
     [](Request& request, const std::string&) -> std::string {
       request.raw = true;
       return "";
     }},
    {"--batch", "", kAll, "one input text per stdin line, one result per stdout line (empty\nwhere it fails)",
     [](Request& request, const std::string&) -> std::string {
       request.batch = true;
       return "";
     }},
    {"--invalid", "=MODE", kAll,
     "what an input that fails does (a line, an operand): fail (default:\n"
     "its message, status 1 at the end), warn (its message, status 0),\n"
     "ignore (no message, status 0), abort (its message, then nothing more\n"
     "is read, status 1)",
     [](Request& request, const std::string& text) -> std::string {
       constexpr std::pair<std::string_view, Invalid> kModes[] = {
           {"fail", Invalid::Fail}, {"warn", Invalid::Warn}, {"ignore", Invalid::Ignore}, {"abort", Invalid::Abort}};
       for (const auto& [name, mode] : kModes) {
         if (text == name) {
           request.invalid = mode;
           return "";
         }
       }
       return "fail, warn, ignore, abort";
     }},
    {"--explain", "", kAll,
     "after each result, every value the computation stored, indented,\nthen the shown text",
     [](Request& request, const std::string&) -> std::string {
       request.explain = true;
       return "";
     }},
    {"--field", "=N", kAll,
     "field mode: the input text is field N of each stdin line (default 1);\n"
     "each line is printed as it is, then the delimiter and the result,\n"
     "then the line's own end; a bad line gets an empty result",
     [](Request& request, const std::string& text) {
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
    {"--temperature-field", "=N", kAll, "the temperature is field N of each line, read as --temperature",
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

// "pressure and altitude", or with ", " between them.
std::string NamesOf(unsigned commands, std::string_view between) {
  std::string names;
  for (const NamedCommand& known : kCommands) {
    if ((commands & For(known.command)) == 0) continue;
    if (!names.empty()) names += between;
    names += known.name;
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
  if (i == words.size()) return Error("missing command: pressure, altitude or sea-level");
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
      if (words[i - 1] == "--header" && request.operands.empty()) headerWord = word;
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
      // Two commands at most: an option of all is everyone's.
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
  }
  if (help) return {Asked::Help, std::string(command->name), ""};
  if (version) return {Asked::Version, "", ""};

  if (request.command == Command::SeaLevel && !altitudeGiven) {
    return Error("missing option '--altitude' (the station's altitude)");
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
  if (all) text += "       baroalt-cli --version | --help | -h\n";
  text +=
      "Converts between altitude above sea level and barometric pressure, as the baroalt window does.\n"
      "\n"
      "  TEXT                        input texts (the altitude for pressure, the pressure for\n"
      "                              altitude and sea-level), one result line each; \"-\" reads\n"
      "                              stdin's lines there\n";
  for (const Option& option : kOptions) {
    if (!all && (option.commands & For(Named(command)->command)) == 0) continue;
    std::string label = "  ";
    if (option.name == "--help") label += std::string(kHelpLetter) + ", ";
    label += std::string(option.name) + std::string(option.argument);
    label.resize(std::max(label.size() + 2, kHelpColumn), ' ');
    std::string help = option.commands == kAll ? "" : "(" + NamesOf(option.commands, ", ") + ") ";
    help += option.help;
    Fill(help, "{pressure}", defaults.pressure);
    Fill(help, "{pressure units}", Units::Names(Quantity::Pressure));
    Fill(help, "{results}", names);
    Fill(help, "\n", "\n" + std::string(kHelpColumn, ' '));
    text += label + help + "\n";
  }
  text +=
      "\n"
      "Each option is a field's text exactly as typed in the window; the result is printed as the\n"
      "output field shows it. The input texts (TEXT operands, or else stdin's lines, whatever\n"
      "stdin is) fill the altitude field for 'pressure' and the pressure field for\n"
      "'altitude' and the station pressure for 'sea-level', which needs the station's --altitude.\n"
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
      "atm, 1 in hPa, mbar and mmHg, none in Pa, m and ft.\n"
      "Errors are the window's Japanese messages on stderr (see baroalt-cli(1)).\n"
      "Examples: baroalt-cli pressure 1000 3000\n"
      "          printf '900\\n700\\n' | baroalt-cli altitude --no-temperature\n"
      "          baroalt-cli sea-level 954.2 --altitude=520 --temperature=11.5\n"
      "          baroalt-cli pressure 5000 --altitude-unit=ft --pressure-unit=inHg --no-temperature\n"
      "          baroalt-cli sea-level --altitude=520 --field=2 --temperature-field=3 --delimiter=, --header <log.csv\n";
  return text;
}

}  // namespace baroalt::cli
