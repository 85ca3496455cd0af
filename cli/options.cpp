// SPDX-License-Identifier: MIT
#include "options.h"

#include <array>
#include <string_view>

namespace baroalt::cli {

namespace {

// One option: its name, whether it takes a text, and the command it belongs
// to ("" for both).
struct Option {
  std::string_view name;
  bool valued;
  std::string_view command;
};

constexpr std::array<Option, 9> kOptions = {{
    {"--altitude", true, "pressure"},
    {"--pressure", true, "altitude"},
    {"--temperature", true, ""},
    {"--no-temperature", false, ""},
    {"--sea-level-pressure", true, ""},
    {"--raw", false, ""},
    {"--batch", false, ""},
    {"--explain", false, ""},
    {"--help", false, ""},
}};

bool IsOptionWord(std::string_view word) {
  return word.size() > 1 && word[0] == '-' &&
         (word[1] == '-' || (word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z'));
}

const Option* Find(std::string_view name, std::string_view command) {
  for (const Option& option : kOptions) {
    if (option.name == name && (option.command.empty() || option.command == command)) return &option;
  }
  return nullptr;
}

void Set(Request& request, std::string_view name, const std::string& value) {
  if (name == "--altitude") {
    request.altitude = value;
    request.inputGiven = true;
  } else if (name == "--pressure") {
    request.pressure = value;
    request.inputGiven = true;
  } else if (name == "--temperature") {
    request.temperature = value;
  } else if (name == "--sea-level-pressure") {
    request.seaLevelPressure = value;
    request.seaLevelPressureGiven = true;
  } else if (name == "--no-temperature") {
    request.temperatureGiven = false;
  } else if (name == "--raw") {
    request.raw = true;
  } else if (name == "--batch") {
    request.batch = true;
  } else if (name == "--explain") {
    request.explain = true;
  }
}

Parsed Error(std::string text) { return {Asked::Compute, {}, std::move(text)}; }

}  // namespace

Parsed ParseWords(const std::vector<std::string>& words, Request& request) {
  std::size_t i = 1;
  if (i == words.size()) return Error("missing command: pressure or altitude");
  const std::string& first = words[i];
  if (first == "--help" || first == "-h") return {Asked::Help, "", ""};
  if (first == "--version") return {Asked::Version, "", ""};
  if (IsOptionWord(first)) return Error("unrecognized option '" + first + "'");
  if (first != "pressure" && first != "altitude") return Error("unknown command '" + first + "'");
  const std::string& command = first;
  request.mode = command == "altitude" ? 1 : 0;

  bool optionsEnded = false;
  bool help = false;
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
    const Option* option = Find(name, command);
    if (option == nullptr) return Error("unrecognized option '" + word + "'");
    if (!option->valued && equals != std::string::npos) {
      return Error("option '" + std::string(name) + "' doesn't allow an argument");
    }
    if (option->valued && equals == std::string::npos && i + 1 == words.size()) {
      return Error("option '" + word + "' requires an argument");
    }
    if (name == "--help") {
      help = true;
    } else if (option->valued) {
      Set(request, name, equals == std::string::npos ? words[++i] : word.substr(equals + 1));
    } else {
      Set(request, name, {});
    }
  }
  if (help) return {Asked::Help, command, ""};

  const std::string inputName = request.mode == 0 ? "--altitude" : "--pressure";
  if (!request.operands.empty() && request.batch) return Error("--batch cannot be used with TEXT operands");
  if (!request.operands.empty() && request.inputGiven) return Error(inputName + " cannot be used with TEXT operands");
  if (request.batch && request.inputGiven) return Error("--batch cannot be used with " + inputName);
  return {};
}

std::string HelpText(const std::string& command, const Request& defaults) {
  std::string text;
  const bool both = command.empty();
  if (both || command == "pressure") {
    text += "Usage: baroalt-cli pressure [TEXT...] [options]   altitude -> pressure (hPa, one decimal)\n";
  }
  if (both || command == "altitude") {
    text += "Usage: baroalt-cli altitude [TEXT...] [options]   pressure -> altitude (whole metres)\n";
  }
  if (both) text += "       baroalt-cli --version | --help | -h\n";
  text +=
      "Converts between altitude above sea level and barometric pressure, as the baroalt window does.\n"
      "\n"
      "  TEXT                        input texts (the altitude for pressure, the pressure for\n"
      "                              altitude), one result line each; \"-\" reads stdin's lines there\n";
  if (both || command == "pressure") {
    text += "  --altitude=TEXT             (pressure) the altitude field, m, as one option (default \"0\")\n";
  }
  if (both || command == "altitude") {
    text += "  --pressure=TEXT             (altitude) the pressure field, hPa, as one option (default \"" +
            defaults.pressure + "\")\n";
  }
  text +=
      "  --temperature=TEXT          temperature field, degrees C (default \"15\"; the box is checked)\n"
      "  --no-temperature            temperature box unchecked (the field is still read, as in the window)\n"
      "  --sea-level-pressure=TEXT   sea-level pressure box checked, with this text (default: unchecked)\n"
      "  --raw                       the unrounded result, shortest text that reads back as the same\n"
      "                              double, always with \".\"\n"
      "  --batch                     one input text per stdin line, one result per stdout line\n"
      "  --explain                   after each result, every value the computation stored, indented,\n"
      "                              then the shown text\n"
      "  -h, --help                  this help\n";
  if (both) text += "  --version                   the version\n";
  text +=
      "\n"
      "Each option is a field's text exactly as typed in the window; the result is printed as the\n"
      "output field shows it. The input texts (TEXT operands, --batch, or a pipe or file on stdin\n"
      "when none is given) fill the altitude field for 'pressure' and the pressure field for\n"
      "'altitude'. \"--opt TEXT\" is \"--opt=TEXT\"; a repeated option's last value counts. Numbers\n"
      "use the locale's decimal separator: set LC_ALL=C for \".\" whatever the user's locale.\n"
      "Errors are the window's Japanese messages on stderr (see baroalt-cli(1)).\n"
      "Examples: baroalt-cli pressure 1000 3000\n"
      "          printf '900\\n700\\n' | baroalt-cli altitude --no-temperature\n";
  return text;
}

}  // namespace baroalt::cli
