// SPDX-License-Identifier: MIT
#include "options.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "atmosphere_columns.h"
#include "baroalt/core/utf8.h"
#include "line_fields.h"
#include "messages.h"

namespace baroalt::cli {

namespace {

// The commands by name.
struct NamedCommand {
  // Compared whole and case-sensitively with the first word after the program's name, so an
  // abbreviation such as "press" is unknown.
  std::string_view name;
  Command command;
};

// HelpText uses a command's position here as its index into kCommandHelp, so both tables must keep
// the same order. NamesOf also lists commands in this order in error messages.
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
// `--geometric` has a row of its own for these two, which lets ParseWords answer it with the
// reason it is refused.
constexpr unsigned kPilots = For(Command::PressureAltitude) | For(Command::DensityAltitude);
constexpr unsigned kAtmosphere = For(Command::Atmosphere);
// The general help shows the options whose mask equals this one exactly. A new command has to be
// added here, or its bit in an option's mask would drop that option from the general help.
constexpr unsigned kAll = kModels | kPilots | kAtmosphere;
// The commands that work with an air temperature. pressure-altitude is left out, so a temperature
// option there is reported as belonging to the other commands.
constexpr unsigned kAirTemperature = kModels | For(Command::DensityAltitude);

// A field or line count: digits, 1 or more; 0 when not.
std::size_t Count(const std::string& text) {
  // Also the guard against overflow: `count` is at most 1048576 before another digit is added, so
  // it never passes 10485769 and fits even in 32 bits.
  constexpr std::size_t kMost = std::size_t{1} << 20;  // more fields than a line can hold
  std::size_t count = 0;
  for (const char c : text) {
    // A sign, a space or a decimal point refuses the whole text: "+2", " 2" and "2.0" all give 0.
    if (c < '0' || c > '9') return 0;
    count = count * 10 + static_cast<std::size_t>(c - '0');
    if (count > kMost) return 0;
  }
  // An empty text comes here with 0 and so is refused like "0". Leading zeros do no harm: "007"
  // gives 7.
  return count;
}

// Any field option turns field mode on, with the input in field 1 unless said.
void FieldMode(Request& request) {
  // 0 stands for "no field chosen yet", so the order of the options does not matter: `--field=3
  // --delimiter=;` keeps 3, and `--delimiter=; --field=3` first sets 1, which --field then
  // overwrites.
  if (request.lineFields.input == 0) request.lineFields.input = 1;
}

// A field option's field number; why the text is refused, or "".
std::string FieldNumber(Request& request, const std::string& text, std::size_t& field) {
  // Has to come before the assignment below, because for --field `field` is lineFields.input
  // itself. The other way round, `--field=0` would store 0, FieldMode would turn it into 1, and
  // the test for 0 would let the refused number through.
  FieldMode(request);
  field = Count(text);
  // N_ only marks the text for the catalogue. ParseWords translates the reason when it builds the
  // message.
  return field == 0 ? N_("a field number: 1, 2, ...") : "";
}

// The altitude field's text, which is also sea-level's station altitude.
std::string TakeAltitude(Request& request, const std::string& text) {
  // Kept as typed, with no check that it is a number, so a text that cannot be read is not refused
  // while the options are parsed.
  request.altitude = text;
  request.lineFields.altitude = 0;  // the later of this and --altitude-field counts
  return "";
}

// An option without a text sets one switch of the request.
template <bool Request::*kSwitch, bool kValue = true>
std::string Switch(Request& request, const std::string&) {
  // The member is a template argument, so each Switch<...> is a plain function that fits
  // Option::take. The text can be ignored: the options using it have an empty `argument`, and
  // ParseWords refuses a "=..." after those.
  request.*kSwitch = kValue;
  return "";
}

std::string TakeUnit(Request& request, Quantity quantity, const std::string& text) {
  // When the name is refused, the reason is the list of the quantity's unit names, which the user
  // then sees in brackets after the refused text.
  return request.units.Choose(quantity, text) ? "" : Units::Names(quantity);
}

std::string TakeTemperature(Request& request, const std::string& text) {
  request.temperature = text;
  // Unlike temperatureGiven, this is not cleared by --no-temperature. It records that a
  // temperature was supplied at all, which is what ParseWords requires for density-altitude.
  request.temperatureTyped = true;
  request.temperatureGiven = true;  // the later of this and --no-temperature decides the box
  request.lineFields.temperature = 0;
  return "";
}

// One option; --help shows them in this order.
struct Option {
  // May stand in several rows, when the help or the handling differs by command. The rows of one
  // name must not share a command: Find would take the first of them, and the help would show
  // both.
  std::string_view name;
  // "=TEXT": a text after "=" or as the next word; "[=N]": one only after
  // "="; "": none.
  std::string_view argument;
  // An OR of For(...) bits. Find needs the command's bit set here, and CommandsTaking joins the
  // masks of all rows of a name to tell the user where the option does belong.
  unsigned commands;  // that take it; the others' help leaves it out
  // One paragraph, marked with N_, wrapped where it is shown; {pressure},
  // {pressure units} and {results} are filled in.
  const char* help;
  // Takes the option's text: why the text is refused, or "". None for the
  // options the parser answers itself.
  std::string (*take)(Request& request, const std::string& text);
};

// A lookup goes by name and command together, so `--altitude` means the input for pressure but the
// station's altitude for sea-level. The `take` functions only store or check one text. Rules
// between options are left to ParseWords, which applies them once all words are read.
constexpr std::array<Option, 37> kOptions = {{
    {"--altitude", "=TEXT", For(Command::Pressure), N_("the altitude field, m, as one option (default \"0\")"),
     TakeAltitude},
    {"--altitude", "=TEXT", For(Command::SeaLevel), N_("the station's altitude, m (required)"), TakeAltitude},
    {"--pressure", "=TEXT", For(Command::Altitude) | For(Command::SeaLevel) | kPilots,
     N_("the pressure field (the station pressure), hPa, as one option (default \"{pressure}\")"),
     [](Request& request, const std::string& text) -> std::string {
       // No field number is cleared here, unlike in the options that have a "-field" twin: this
       // text is the command's input, whose field is --field's, and ParseWords refuses the two
       // together.
       request.pressure = text;
       return "";
     }},
    {"--temperature", "=TEXT", kModels,
     N_("the temperature at the altitude, degrees C (default \"15\", the box checked, as the window starts); "
        "the box is checked"),
     TakeTemperature},
    {"--temperature", "=TEXT", For(Command::DensityAltitude), N_("the outside air temperature, degrees C (required)"),
     TakeTemperature},
    {"--no-temperature", "", kModels,
     N_("temperature box unchecked: 15 degrees C at sea level instead (the field is still read, as in the "
        "window); the later of the two options decides the box"),
     Switch<&Request::temperatureGiven, false>},
    {"--sea-level-pressure", "=TEXT", For(Command::Pressure) | For(Command::Altitude),
     N_("sea-level pressure box checked, with this text (default: unchecked)"),
     [](Request& request, const std::string& text) -> std::string {
       request.seaLevelPressure = text;
       request.seaLevelPressureGiven = true;
       // Drops a field number set earlier, so that of `--sea-level-pressure-field=2
       // --sea-level-pressure=1020` the later one, the fixed text, counts for every line.
       request.lineFields.seaLevelPressure = 0;
       return "";
     }},
    {"--atmosphere", "=MODEL", kModels,
     N_("window (default): the window's model, a gradient of 0.0065 K/m with a gas constant of 287.04, not the "
        "standard's 287.05287: with --no-temperature it stays within a fraction of a hectopascal of the standard "
        "atmosphere below about 11 km and departs from it above; with the default temperature (15 degrees C at "
        "the altitude typed) it is the standard only near sea level (pressure 10000: 347.8 where the standard "
        "has 264.4); standard: the ICAO standard atmosphere from -5000 to 80000 m (geopotential), where a given "
        "sea-level pressure is an altimeter's setting (QNH) of 850 to 1100 hPa, which sea-level gives; no "
        "temperature option goes with it"),
     [](Request& request, const std::string& text) -> std::string {
       // Not marked with N_, because these words must be typed as they stand. ParseWords still
       // passes them through gettext, which returns a text it has no translation for unchanged.
       if (text != "window" && text != "standard") return "window, standard";
       request.atmosphere = text == "window" ? Atmosphere::Window : Atmosphere::Standard;
       return "";
     }},
    {"--elevation", "=TEXT", kPilots,
     N_("the field's elevation, m; with --altimeter instead of a station pressure: the pressure where the "
        "altimeter shows it"),
     [](Request& request, const std::string& text) -> std::string {
       request.elevation = text;
       // Set by --elevation-field too, so the check that elevation and altimeter come as a pair
       // accepts any mix, such as `--elevation-field=1 --altimeter=1013`.
       request.elevationGiven = true;
       request.lineFields.elevation = 0;
       return "";
     }},
    {"--altimeter", "=TEXT", kPilots,
     N_("the altimeter's setting, hPa (850 to 1100 hPa in any unit); with --elevation"),
     [](Request& request, const std::string& text) -> std::string {
       request.altimeter = text;
       request.altimeterGiven = true;
       request.lineFields.altimeter = 0;
       return "";
     }},
    {"--dew-point", "=TEXT", For(Command::DensityAltitude), N_("the air's dew point, -45 to 60 degrees C: moist air"),
     [](Request& request, const std::string& text) -> std::string {
       request.dewPoint = text;
       request.dewPointGiven = true;
       request.lineFields.dewPoint = 0;
       return "";
     }},
    {"--output", "=LIST", kAtmosphere,
     N_("the properties shown, in this order, comma-separated, or all (default "
        "temperature,pressure,density,speed-of-sound); the names are listed below"),
     [](Request& request, const std::string& text) { return ReadAtmosphereOutput(text, request.outputs); }},
    {"--from", "=WHAT", kAtmosphere,
     N_("what the input texts are: altitude (default), pressure or density; the altitude of a pressure or "
        "density is found, then every property there"),
     [](Request& request, const std::string& text) -> std::string {
       constexpr std::pair<std::string_view, AtmosphereFrom> kFrom[] = {{"altitude", AtmosphereFrom::Altitude},
                                                                        {"pressure", AtmosphereFrom::Pressure},
                                                                        {"density", AtmosphereFrom::Density}};
       // Only an exact match changes the request. After a refusal `from` keeps its earlier value
       // and the reason lists the three words accepted.
       for (const auto& [name, from] : kFrom) {
         if (text == name) {
           request.from = from;
           return "";
         }
       }
       return "altitude, pressure, density";
     }},
    {"--isa-deviation", "=DT", kAtmosphere,
     N_("the air DT degrees of the temperature unit warmer (ISA + DT) than the standard at each pressure "
        "altitude, its pressure the standard's; every other property follows from that temperature (not with "
        "--from=density)"),
     [](Request& request, const std::string& text) -> std::string {
       // Stored unread. The temperature unit may still change with a later --temperature-unit, so
       // the number's meaning is not settled until all words are parsed.
       request.isaDeviation = text;
       request.isaDeviationGiven = true;
       return "";
     }},
    {"--geometric", "", kModels | kAtmosphere,
     N_("the altitudes typed and shown are geometric heights (GPS, a balloon's), z = r H / (r - H) with r = "
        "6356766 m, not geopotential ones; with --atmosphere=standard (pressure, altitude, sea-level)"),
     Switch<&Request::geometric>},
    {"--geometric", "", kPilots, N_("refused: pressure and density altitude are geopotential by definition"),
     Switch<&Request::geometric>},
    {"--altitude-unit", "=UNIT", kAll, N_("unit of every altitude typed and shown: m (default) or ft"),
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Altitude, text); }},
    {"--pressure-unit", "=UNIT", kAll, N_("unit of every pressure typed and shown (default hPa): {pressure units}"),
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Pressure, text); }},
    {"--temperature-unit", "=UNIT", kAirTemperature | kAtmosphere,
     N_("unit of the temperatures typed and shown: C (default), F, K or R"),
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Temperature, text); }},
    {"--density-unit", "=UNIT", kAtmosphere,
     N_("unit of every density typed and shown: kg/m3 (default), slug/ft3 or lb/ft3"),
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Density, text); }},
    {"--speed-unit", "=UNIT", kAtmosphere,
     N_("unit of the speeds shown (of sound, mean particle speed): m/s (default), km/h, kt, ft/s or mph"),
     [](Request& request, const std::string& text) { return TakeUnit(request, Quantity::Speed, text); }},
    {"--raw", "", kAll,
     N_("the unrounded result, shortest text that reads back as the same double, always with \".\" (read it "
        "back with LC_NUMERIC=C or LC_ALL=C)"),
     Switch<&Request::raw>},
    {"--batch", "", kAll, N_("one input text per stdin line, one result per stdout line (empty where it fails)"),
     Switch<&Request::batch>},
    {"--invalid", "=MODE", kAll,
     N_("what an input that fails does (a line, an operand): fail (default: its message, status 1 at the end), "
        "warn (its message, status 0), ignore (no message, status 0), abort (its message, then nothing more is "
        "read, status 1)"),
     [](Request& request, const std::string& text) -> std::string {
       constexpr std::pair<std::string_view, Invalid> kModes[] = {
           {"fail", Invalid::Fail}, {"warn", Invalid::Warn}, {"ignore", Invalid::Ignore}, {"abort", Invalid::Abort}};
       // The last --invalid given wins, since a match simply overwrites the mode. A word that is
       // not in the table leaves the mode alone and returns the choices.
       for (const auto& [name, mode] : kModes) {
         if (text == name) {
           request.invalid = mode;
           return "";
         }
       }
       return "fail, warn, ignore, abort";
     }},
    {"--explain", "", kAll, N_("after each result, every value the computation stored, indented, then the shown text"),
     Switch<&Request::explain>},
    {"--field", "=N", kAll,
     N_("field mode: the input text is field N of each stdin line (default 1); each line is printed as it is, "
        "then the delimiter and the result, then the line's own end; a bad line gets an empty result"),
     [](Request& request, const std::string& text) {
       // Tells a --field that was typed from the field 1 that FieldMode fills in for the other
       // field options. ParseWords needs the difference: with --elevation and --altimeter an
       // explicit --field is refused, but `--elevation-field=1` has to remain possible.
       request.lineFields.inputNamed = true;
       return FieldNumber(request, text, request.lineFields.input);
     }},
    {"--delimiter", "=X", kAll,
     N_("fields are split at the character X outside double quotes (quoted as in CSV), which also goes before "
        "the result (default: at runs of spaces and tabs, a tab before the result); not a line end, a quote or a "
        "character of numbers (a digit, + - . e E, the decimal separator)"),
     [](Request& request, const std::string& text) -> std::string {
       FieldMode(request);
       if (text.empty() || Utf8Length(text) != text.size()) return N_("one character");
       request.lineFields.delimiter = text;
       return "";
     }},
    {"--header", "[=N]", kAll,
     N_("the first N lines (default 1) get the result's name and unit ({results}) instead; N only as "
        "--header=N"),
     [](Request& request, const std::string& text) -> std::string {
       FieldMode(request);
       // A bare `--header` and `--header=` both arrive as an empty text and mean one line. The
       // empty case is taken out first because Count would give 0 for it, which is kept for
       // refused texts such as `--header=0`.
       request.lineFields.header = text.empty() ? 1 : Count(text);
       return request.lineFields.header == 0 ? N_("a number of lines: 1, 2, ...") : "";
     }},
    {"--temperature-field", "=N", kAirTemperature, N_("the temperature is field N of each line, read as --temperature"),
     [](Request& request, const std::string& text) {
       // As --temperature, line by line.
       request.temperatureTyped = true;
       // A later --no-temperature clears this flag but leaves the field number set below, so the
       // column stays named.
       request.temperatureGiven = true;
       return FieldNumber(request, text, request.lineFields.temperature);
     }},
    {"--altitude-field", "=N", For(Command::SeaLevel), N_("the station's altitude is field N, read as --altitude"),
     [](Request& request, const std::string& text) { return FieldNumber(request, text, request.lineFields.altitude); }},
    {"--sea-level-pressure-field", "=N", For(Command::Pressure) | For(Command::Altitude),
     N_("the sea-level pressure is field N, read as --sea-level-pressure"),
     [](Request& request, const std::string& text) {
       // The flag is the same one --sea-level-pressure sets, so the box counts as checked whether
       // the text is fixed or comes from each line.
       request.seaLevelPressureGiven = true;
       return FieldNumber(request, text, request.lineFields.seaLevelPressure);
     }},
    {"--elevation-field", "=N", kPilots,
     N_("the elevation is field N, read as --elevation (with the setting given, --field is not used)"),
     [](Request& request, const std::string& text) {
       request.elevationGiven = true;
       return FieldNumber(request, text, request.lineFields.elevation);
     }},
    {"--altimeter-field", "=N", kPilots, N_("the altimeter's setting is field N, read as --altimeter"),
     [](Request& request, const std::string& text) {
       request.altimeterGiven = true;
       return FieldNumber(request, text, request.lineFields.altimeter);
     }},
    {"--dew-point-field", "=N", For(Command::DensityAltitude),
     N_("the dew point is field N, read as --dew-point; an empty field is dry air"),
     [](Request& request, const std::string& text) {
       // Marks the air as possibly moist for the whole run. Whether a given line has a dew point
       // is decided by its field, as the help text above says.
       request.dewPointGiven = true;
       return FieldNumber(request, text, request.lineFields.dewPoint);
     }},
    {"--help", "", kAll, N_("this help; after a command, that command's"), nullptr},
    {"--version", "", kAll, N_("the version"), nullptr},
}};

// The one short option, --help's.
constexpr std::string_view kHelpLetter = "-h";

// A "-" counts as an option's start only before another "-" or an ASCII letter, so negative
// numbers can be typed as inputs: "-500", "-.5" and "-" alone are operands, while "-h", "--" and
// "-x" are option words.
bool IsOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' &&
         (word[1] == '-' || (word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

// The pointer leads into kCommands itself, which HelpText relies on when it subtracts the table's
// start to get an index. Null for a name that is not there, the empty one included.
const NamedCommand* Named(std::string_view name) {
  for (const NamedCommand& known : kCommands) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

// Null covers two cases: a name no command knows, and one that only other commands take.
// ParseWords calls CommandsTaking to tell them apart.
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
    // Joined over all rows of the name: `--altitude` has one row for pressure and one for
    // sea-level, and the message has to name both.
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
    // `last` goes before the final name only. With " and ", three names become "pressure, altitude
    // and sea-level": ", " at k = 1 and " and " at k = 2. A single name gets no separator.
    if (k > 0) names += k + 1 == taking.size() ? last : ", ";
    names += taking[k];
  }
  return names;
}

// The option whose text is the command's input, as the input texts are.
std::string InputOption(Command command) {
  // The atmosphere command takes neither of these options, so for it ParseWords never sets
  // inputGiven, whichever name is returned.
  return FieldsOfCommand(command).input == Field::Altitude ? "--altitude" : "--pressure";
}

// Where --help starts an option's help, and its further lines.
constexpr std::size_t kHelpColumn = 26;

// Replaces every `from` in `text` with `to`.
void Fill(std::string& text, std::string_view from, std::string_view to) {
  // The search goes on behind the inserted text, so a `to` that contains `from` is not replaced
  // again. `from` must not be empty, since find would then match at every position and the loop
  // would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// An error carries Asked::Compute as an ordinary run does, so a caller has to look at the text to
// tell them apart. The plain `{}` at the end of ParseWords leaves it empty.
Parsed Error(std::string text) { return {Asked::Compute, {}, std::move(text)}; }

}  // namespace

// Works in two stages. The loop hands each option's text to its `take` function, in the order
// typed. Only then are combinations checked, so a conflict is found whichever option came first.
// `words[0]` is skipped as the program's own name, so `words` must hold at least that. On an error
// `request` may already be partly changed and should not be used.
Parsed ParseWords(const std::vector<std::string>& words, Request& request) {
  std::size_t i = 1;
  if (i == words.size()) {
    return Error(
        _("missing command: pressure, altitude, sea-level, pressure-altitude, density-altitude or atmosphere"));
  }
  const std::string& first = words[i];
  // Without a command only this first word counts; whatever follows --help or --version here is
  // not looked at.
  if (first == "--help" || first == kHelpLetter) return {Asked::Help, "", ""};
  if (first == "--version") return {Asked::Version, "", ""};
  // Options go after the command, so `--raw pressure 1000` stops here. Testing this before the
  // name lookup gives a message about an option, not about an unknown command.
  if (IsOptionWord(first)) return Error(Filled(_("unrecognized option '%s'"), {first}));
  const NamedCommand* command = Named(first);
  if (command == nullptr) return Error(Filled(_("unknown command '%s'"), {first}));
  request.command = command->command;

  bool optionsEnded = false;
  bool help = false;
  bool version = false;
  bool altitudeGiven = false;
  std::string headerWord;  // an operand right after a bare --header, which was meant as its number
  for (++i; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Comes before the test for "--", so that a second "--" after the first is an operand like any
    // other word.
    if (optionsEnded || !IsOptionWord(word)) {
      // Only a bare `--header` directly before the first operand is of interest, as in `--header
      // 2`. The word is still an operand; it is remembered so that field mode can explain the
      // mistake more precisely than by refusing operands in general.
      if (words[i - 1] == "--header" && request.operands.empty() && Count(word) != 0) headerWord = word;
      request.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // "-h" has no row in kOptions, only a label in the help, so it has to be answered before the
    // lookup, which would call it unrecognized.
    if (word == kHelpLetter) {
      help = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    // Without a "=", `equals` is npos and the name is the whole word. The view points into
    // `words`, which outlives it.
    const std::string_view name = std::string_view(word).substr(0, equals);
    const Option* option = Find(name, request.command);
    if (option == nullptr) {
      // An option of another command gets its own message. `pressure --dew-point=5` yields
      // "'--dew-point=5' is an option of density-altitude, not of pressure".
      if (const unsigned commands = CommandsTaking(name); commands != 0) {
        // TRANSLATORS: between the last two commands of a list.
        const char* const last = _(" and ");
        return Error(
            Filled(_("'%1$s' is an option of %2$s, not of %3$s"), {word, NamesOf(commands, last), command->name}));
      }
      return Error(Filled(_("unrecognized option '%s'"), {word}));
    }
    // False for "[=N]", which begins with "[". Such an option takes a text after "=" but does not
    // consume the next word, so in `--header 2` the 2 is left as an operand.
    const bool takesText = option->argument.starts_with('=');
    if (option->argument.empty() && equals != std::string::npos) {
      return Error(Filled(_("option '%s' doesn't allow an argument"), {name}));
    }
    // Only the last word can lack its text, since otherwise the next word is taken. `--altitude=`
    // passes here with an empty text.
    if (takesText && equals == std::string::npos && i + 1 == words.size()) {
      return Error(Filled(_("option '%s' requires an argument"), {word}));
    }
    // The answer waits until the loop is done, so a mistyped option after --help is still
    // reported.
    if (option->take == nullptr) {
      help |= name == "--help";
      version |= name == "--version";
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (takesText) {
      // Takes the next word whatever it looks like, so `--altitude -500` works, but `--altitude
      // --raw` reads "--raw" as the altitude. The check above makes sure there is a next word.
      value = words[++i];
    }
    // The reason is translated only when it is not empty. gettext answers an empty text with the
    // catalogue's header, not with an empty string.
    if (const std::string reason = option->take(request, value); !reason.empty()) {
      return Error(Filled(_("invalid argument '%1$s' for '%2$s' (%3$s)"), {value, name, _(reason.c_str())}));
    }
    // Together with operands and --batch this is one of the sources of input that must not be
    // mixed; the checks after the loop compare them in pairs.
    if (name == InputOption(request.command)) request.inputGiven = true;
    altitudeGiven |= name == "--altitude" || name == "--altitude-field";
    const bool temperature = name == "--temperature" || name == "--no-temperature" || name == "--temperature-field" ||
                             name == "--temperature-unit";
    // Keeps the first temperature option as typed, for example "--temperature=10". It serves both
    // as the flag for the check against --atmosphere=standard and as the word quoted in its
    // message.
    if (temperature && request.temperatureOption.empty()) request.temperatureOption = word;
  }
  // Ahead of the combination checks, so `sea-level --help` works without the required --altitude.
  // With both asked for, the help wins over the version.
  if (help) return {Asked::Help, std::string(command->name), ""};
  if (version) return {Asked::Version, "", ""};

  if (request.command == Command::SeaLevel && !altitudeGiven) {
    return Error(_("missing option '--altitude' (the station's altitude)"));
  }
  if (request.atmosphere == Atmosphere::Standard && !request.temperatureOption.empty()) {
    return Error(Filled(_("'%s' cannot be used with --atmosphere=standard: the standard atmosphere has its own "
                          "temperature at every altitude"),
                        {request.temperatureOption}));
  }
  // Unequal means exactly one of the two was given; both or neither pass.
  if (request.elevationGiven != request.altimeterGiven) {
    return Error(request.elevationGiven
                     ? _("--elevation without --altimeter: the two together give the station pressure")
                     : _("--altimeter without --elevation: the two together give the station pressure"));
  }
  // The pair already yields the station pressure, so every other source of it is refused, operands
  // and stdin included.
  if (request.FromElevation() &&
      (!request.operands.empty() || request.inputGiven || request.batch || request.lineFields.inputNamed)) {
    return Error(
        _("--elevation and --altimeter cannot be used with a station pressure (TEXT, --pressure, --batch or --field)"));
  }
  // Has to come before the next check. These two commands do not take --atmosphere, so that check
  // would tell the user to add an option they would be refused.
  if (request.geometric &&
      (request.command == Command::PressureAltitude || request.command == Command::DensityAltitude)) {
    return Error(Filled(_("--geometric cannot be used with %s: pressure and density altitude are geopotential by "
                          "definition"),
                        {command->name}));
  }
  // The atmosphere command is exempt because it has no --atmosphere option to give, and its
  // properties are the standard's anyway.
  if (request.geometric && request.command != Command::Atmosphere && request.atmosphere != Atmosphere::Standard) {
    return Error(
        _("--geometric needs --atmosphere=standard: the window's model has no geometric heights, its altitudes are "
          "those of its one temperature gradient"));
  }
  if (request.isaDeviationGiven && request.from == AtmosphereFrom::Density) {
    return Error(
        _("--isa-deviation cannot be used with --from=density: a density has no altitude in closed form in air "
          "off the standard's temperature"));
  }
  if (request.command == Command::DensityAltitude && !request.temperatureTyped) {
    return Error(_("missing option '--temperature' (the outside air temperature)"));
  }
  const std::string inputName = InputOption(request.command);
  // This and the next two checks cover each pair of operands, --batch and the input option. Having
  // none of them is not an error here; the help says stdin's lines are read then.
  if (!request.operands.empty() && request.batch) return Error(_("--batch cannot be used with TEXT operands"));
  if (!request.operands.empty() && request.inputGiven) {
    return Error(Filled(_("%s cannot be used with TEXT operands"), {inputName}));
  }
  if (request.batch && request.inputGiven) return Error(Filled(_("--batch cannot be used with %s"), {inputName}));
  if (request.lineFields.On()) {
    // The texts come from the fields of stdin's lines only.
    if (!headerWord.empty()) {
      // Tested before the operands in general, because the remembered word is one of them. For
      // `--field=1 --header 2` the user is told to write --header=2.
      return Error(Filled(_("'--header %1$s': --header takes its number as --header=%1$s; field mode takes no TEXT "
                            "operands"),
                          {headerWord}));
    }
    if (!request.operands.empty()) return Error(_("field mode (--field) cannot be used with TEXT operands"));
    if (request.inputGiven) return Error(Filled(_("field mode (--field) cannot be used with %s"), {inputName}));
    if (request.explain) return Error(_("field mode (--field) cannot be used with --explain"));
  }
  return {};
}

namespace {

// The widest a help line may be, in terminal columns.
constexpr std::size_t kHelpWidth = 79;

struct CommandHelp {
  std::string_view name;
  // Shown beside the name in the general help, and as the paragraph under the usage in the
  // command's own.
  const char* summary;  // marked with N_
  // After "baroalt-cli NAME": each way to call it.
  std::array<std::string_view, 2> usages;
  // Every line must end in "\n", the last one too: HelpText prints up to each line end it finds
  // and would leave out a rest without one.
  std::string_view examples;  // commands, one a line
};

// In the order of kCommands, because HelpText picks the entry by the command's position there. An
// empty second usage means there is only one way to call the command.
constexpr std::array<CommandHelp, 6> kCommandHelp = {{
    {"pressure",
     N_("altitude -> pressure (hPa, one decimal)"),
     {"[TEXT...] [OPTION...]", ""},
     "baroalt-cli pressure 1000 3000\n"
     "baroalt-cli pressure 20000 --atmosphere=standard\n"},
    {"altitude",
     N_("pressure -> altitude (whole metres)"),
     {"[TEXT...] [OPTION...]", ""},
     "baroalt-cli altitude 850\n"
     "printf '900\\n700\\n' | baroalt-cli altitude --no-temperature\n"},
    {"sea-level",
     N_("station pressure -> sea-level pressure (hPa)"),
     {"[TEXT...] --altitude=TEXT [OPTION...]", ""},
     "baroalt-cli sea-level 954.2 --altitude=520 --temperature=11.5\n"
     "baroalt-cli sea-level --altitude=520 --field=2 --delimiter=, <log.csv\n"},
    {"pressure-altitude",
     N_("station pressure -> pressure altitude (m)"),
     {"[TEXT...] [OPTION...]", "--elevation=TEXT --altimeter=TEXT [OPTION...]"},
     "baroalt-cli pressure-altitude 843.1\n"
     "baroalt-cli pressure-altitude --elevation=5000 --altimeter=30.12 \\\n"
     "    --altitude-unit=ft --pressure-unit=inHg\n"},
    {"density-altitude",
     N_("station pressure and air -> density altitude (m)"),
     {"[TEXT...] --temperature=TEXT [OPTION...]", "--elevation=TEXT --altimeter=TEXT --temperature=TEXT [OPTION...]"},
     "baroalt-cli density-altitude --elevation=5000 --altimeter=30.12 \\\n"
     "    --temperature=30 --dew-point=20 --altitude-unit=ft --pressure-unit=inHg\n"},
    {"atmosphere",
     N_("altitude -> the standard atmosphere's properties"),
     {"[TEXT...] [OPTION...]", ""},
     "baroalt-cli atmosphere 30000 --geometric\n"
     "baroalt-cli atmosphere 11000 --output=all\n"},
}};

// The option lines of every option `commands` take all of (only those every
// command takes, for the whole help).
std::string OptionLines(unsigned commands, bool all, const Request& defaults, const std::string& results) {
  std::string text;
  for (const Option& option : kOptions) {
    // With `all` set, `commands` is ignored and only rows for every command pass; otherwise any
    // row that shares a bit with `commands` does.
    if (all ? option.commands != kAll : (option.commands & commands) == 0) continue;
    std::string label = "  ";
    if (option.name == "--help") label += std::string(kHelpLetter) + ", ";
    label += std::string(option.name) + std::string(option.argument);
    // Translated before the placeholders are filled, since the catalogue knows the text only with
    // them. A translation has to keep {pressure}, {pressure units} and {results} spelled exactly
    // so, or they are shown unfilled.
    std::string help = _(option.help);
    Fill(help, "{pressure}", defaults.pressure);
    Fill(help, "{pressure units}", Units::Names(Quantity::Pressure));
    Fill(help, "{results}", results);
    label += ' ';  // at least two spaces before the text, or it goes below
    // "  --altitude-unit=UNIT " takes 23 columns, so it is padded to 26 and the help starts on the
    // same line. "  --sea-level-pressure=TEXT " takes 28 and stands on a line of its own, with the
    // help below it.
    text += Wrapped(label, help, kHelpColumn, kHelpWidth);
  }
  return text;
}

// "Usage: " and each way to call, wrapped under the first.
std::string UsageLines(const CommandHelp& command) {
  const std::string usage = _("Usage:");
  const std::string more = _("or:");
  // Measured in columns, not bytes, because a translated label may have wide or multibyte
  // characters. In English it is 6 for "Usage:" plus one space, so 7.
  const std::size_t indent = std::max(DisplayWidth(usage), DisplayWidth(more)) + 1;
  std::string text;
  for (const std::string_view way : command.usages) {
    if (way.empty()) continue;
    const std::string& label = text.empty() ? usage : more;
    // Aligns the labels at their right end: "or:" gets 7 - 1 - 3 = 3 spaces in front. The
    // subtraction cannot go below zero, as `indent` comes from the wider of the two labels.
    const std::string padded = std::string(indent - 1 - DisplayWidth(label), ' ') + label;
    text += Wrapped(padded, "baroalt-cli " + std::string(command.name) + " " + std::string(way), indent, kHelpWidth);
  }
  return text;
}

}  // namespace

// `command` must be empty, for the general help, or a name from kCommands, as ParseWords returns
// it. The pressure text and the units shown in the help come from `defaults`, so they follow that
// request and are not written here a second time.
std::string HelpText(const std::string& command, const Request& defaults) {
  std::string text;
  if (command.empty()) {
    text +=
        Wrapped(_("Usage:"), "baroalt-cli COMMAND [TEXT...] [OPTION...]", DisplayWidth(_("Usage:")) + 1, kHelpWidth);
    text += Wrapped("",
                    _("Converts between altitude above sea level and barometric pressure, as the baroalt window "
                      "does, or in the ICAO standard atmosphere."),
                    0, kHelpWidth);
    text += '\n';
    text += _("Commands:");
    text += '\n';
    for (const CommandHelp& each : kCommandHelp) {
      // The longest name, "pressure-altitude", ends at column 19 with its two leading spaces, so
      // 21 leaves two spaces before the summary. A longer name would push its summary to the next
      // line.
      text += Wrapped("  " + std::string(each.name), _(each.summary), 21, kHelpWidth);
    }
    text += '\n';
    text += _("Options every command takes:");
    text += '\n';
    std::string results;  // of every command, in a header
    for (const NamedCommand& known : kCommands) {
      if (!results.empty()) results += ", ";
      // The results fill {results} in --header's help. Here every command's result is listed; a
      // command's own help names just its own.
      results += ResultName(known.command, defaults.units);
    }
    text += OptionLines(kAll, true, defaults, results);
    text += '\n';
    text += Wrapped("", _("'baroalt-cli COMMAND --help' for a command's options."), 0, kHelpWidth);
    text += Wrapped("",
                    _("Numbers are read and shown with the locale's decimal separator (\".\" with LC_ALL=C); "
                      "messages go to stderr in the locale's language. See baroalt-cli(1)."),
                    0, kHelpWidth);
    return text;
  }
  const NamedCommand* named = Named(command);
  // `named` is used without a test for null, so this relies on the name being a known one. The
  // index is right only while both tables have the same order.
  const CommandHelp& help = kCommandHelp[static_cast<std::size_t>(named - kCommands.data())];
  text += UsageLines(help);
  text += Wrapped("", _(help.summary), 0, kHelpWidth);
  text += '\n';
  const bool altitudeIn = FieldsOfCommand(named->command).input == Field::Altitude;
  // Also true for atmosphere, which is why that command is tested first below.
  const bool stationIn = named->command != Command::Pressure && named->command != Command::Altitude;
  // The texts are marked here and translated where they are filled in. The last case, plain
  // pressure, is left for the altitude command.
  const char* input = named->command == Command::Atmosphere ? N_("what --from says")
                      : altitudeIn                          ? N_("the altitude")
                      : stationIn                           ? N_("the station pressure")
                                                            : N_("the pressure");
  text += Wrapped("  TEXT ",
                  Filled(_("input texts (%s), one result line each; \"-\" reads stdin's lines there; without any, "
                           "stdin's lines"),
                         {_(input)}),
                  kHelpColumn, kHelpWidth);
  text += OptionLines(For(named->command), false, defaults, ResultName(named->command, defaults.units));
  if (named->command == Command::Atmosphere) {
    text += '\n';
    text += Wrapped("",
                    _("The properties (--output), each at the altitude given or found, in the ICAO standard "
                      "atmosphere (Doc 7488) from -5000 to 80000 m geopotential; the units of the first four and the "
                      "altitudes follow the unit options, the others are SI: temperature (C), pressure (hPa), "
                      "density (kg/m3), speed-of-sound (m/s), dynamic-viscosity (Pa s), kinematic-viscosity (m2/s), "
                      "thermal-conductivity (W/(m K)), gravity (m/s2), specific-weight (N/m3), "
                      "pressure-scale-height (m), number-density (1/m3), mean-free-path (m), mean-particle-speed "
                      "(m/s), collision-frequency (1/s), temperature-ratio, pressure-ratio, density-ratio (to "
                      "288.15 K, 101325 Pa, 1.225 kg/m3), geopotential-altitude (m), geometric-altitude (m), layer "
                      "(troposphere, tropopause, stratosphere, stratopause, mesosphere)."),
                    0, kHelpWidth);
    text += Wrapped("",
                    _("One line for each input text, the properties separated by tabs (in field mode appended with "
                      "the line's delimiter); 6 significant digits (2.54714E25 below 1E-4 or from 1E6 on), "
                      "temperatures with 3 decimals, altitudes whole."),
                    0, kHelpWidth);
  }
  text += '\n';
  text += _("Examples:");
  text += '\n';
  std::string_view examples = help.examples;
  // Each step prints one line with two spaces in front and cuts it off with its line end. An
  // example continued with a backslash is indented the same way, on top of the spaces it already
  // has.
  for (std::size_t end; (end = examples.find('\n')) != std::string_view::npos; examples.remove_prefix(end + 1)) {
    text += "  ";
    text += examples.substr(0, end);
    text += '\n';
  }
  return text;
}

}  // namespace baroalt::cli
