// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "baroalt/core/calculator.h"
#include "baroalt/core/exceptions.h"
#include "baroalt/core/text_fields.h"
#include "baroalt/core/version.h"
#include "streams.h"

namespace baroalt::cli {

namespace {

// Put before every option value and operand so that the parser never sees an
// empty text (which it takes for a missing one) or a text starting with "-"
// (which it takes for an option); taken off again after parsing.
constexpr char kValueMark = '\x1f';

constexpr std::array<std::string_view, 4> kValueOptions = {"--altitude", "--pressure", "--temperature",
                                                            "--sea-level-pressure"};
constexpr std::array<std::string_view, 6> kFlags = {"--no-temperature", "--raw", "--batch",
                                                     "--explain",        "--help", "-h"};

constexpr const char* kTryHelp = "Try 'baroalt-cli --help' for more information.\n";

// What goes before a computation's messages: "line N: ", "operand N: ", or
// nothing. Made into text only when there is a message, not for every line.
struct Label {
  const char* kind = nullptr;
  unsigned long long number = 0;
};

std::string Unmarked(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), kValueMark), text.end());
  return text;
}

TextFields FieldsFor(const Request& request) {
  TextFields fields;
  fields[Edit::Edit1] = request.altitude;
  fields[Edit::Edit2] = request.temperature;
  fields[Edit::Edit3] = request.pressure;
  fields[Edit::Edit4] = request.seaLevelPressure;
  fields.seaLevelPressureGiven = request.seaLevelPressureGiven;
  fields.temperatureGiven = request.temperatureGiven;
  fields.mode = request.mode;
  return fields;
}

// The shortest text that reads back as the same value: a double's where the
// value is one, else the extended value's.
std::string Exact(long double value) {
  const auto narrow = static_cast<double>(value);
  if (static_cast<long double>(narrow) == value || value != value) return FormatShortest(narrow);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The computations of one run, over one set of fields, as the window keeps
// them between two presses of its button.
class Session final : public Explanation {
 public:
  Session(const Request& request, const DecimalSeparator& separator, Output& output)
      : request_(request),
        separator_(separator),
        fields_(FieldsFor(request)),
        output_(output),
        report_([this](const std::string& text) { Complain(text); }),
        calculator_(fields_, state_, separator_, report_, request.explain ? this : nullptr) {
    state_.StoreConstants();
  }

  // One computation with `input` as the input field's text (or the request's
  // own texts when null). `label` goes before its messages; a listed input
  // (a line or an operand) has an output line also when it fails. False when
  // it failed.
  bool Compute(const std::string* input, Label label, bool listed) {
    const ModeFields mode = FieldsOfMode(request_.mode);
    label_ = label;
    if (input != nullptr && NotANumberFirst(*input)) {
      Complain(WithFullStop(NotANumberMessage(*input)));
      if (listed) output_.Line("");
      return false;
    }
    if (input != nullptr) fields_.SetText(mode.input, *input);
    explanation_.clear();
    bool computed = false;
    std::string shown;
    try {
      if (request_.raw) {
        const double value = calculator_.Calculate();
        output_.Line(FormatShortest(value));
        if (request_.explain) {
          shown = FormatResult(value, mode.picture, separator_);
        }
      } else {
        calculator_.Compute();
        shown = fields_.Text(mode.output);
        output_.Line(shown);
      }
      computed = true;
    } catch (const Exception& error) {
      Complain(WithFullStop(error.Message()));
      if (listed) output_.Line("");
    }
    if (request_.explain) {
      if (computed) Explain(2, "shown", shown);
      output_.Text(explanation_);
    }
    return computed;
  }

  // A listed input that cannot be computed at all.
  void Fail(Label label, const std::string& text) {
    label_ = label;
    Complain(text);
    output_.Line("");
  }

  // What --explain prints: one value a line, indented under the result, as
  // "name value"; the values of a residual evaluation indented once more.
  void Value(std::string_view name, long double value) override {
    Explain(inEvaluation_ ? 4 : 2, name, Exact(value));
    if (name == "residual") inEvaluation_ = false;
  }
  void Evaluation(double x) override {
    Explain(2, "evaluate", FormatShortest(x));
    inEvaluation_ = true;
  }
  void Range(double lo, double residualLo, double hi, double residualHi, bool root) override {
    Explain(2, "range", "lo " + FormatShortest(lo) + " residual_lo " + FormatShortest(residualLo) + " hi " +
                            FormatShortest(hi) + " residual_hi " + FormatShortest(residualHi) +
                            (root ? " root inside" : " root outside"));
  }
  void Pass(int pass, double lo, double mid, double hi, double residualLo, double residualMid,
            bool movedLo) override {
    Explain(2, "pass",
            std::to_string(pass) + " lo " + FormatShortest(lo) + " mid " + FormatShortest(mid) + " hi " +
                FormatShortest(hi) + " residual_lo " + FormatShortest(residualLo) + " residual_mid " +
                FormatShortest(residualMid) + (movedLo ? " set lo" : " set hi"));
  }

 private:
  // Whether `input` fails as the first error of its computation because it is
  // not a number; then the computation is skipped, since an exception costs
  // many times a good line. Only where that is certain: the fields read
  // before the input are the same in every computation, so one trial with a
  // text that is no field's decides for the whole run. Not with --explain,
  // which shows what was read before the failure.
  bool NotANumberFirst(const std::string& input) {
    if (request_.explain || TryReadField(input, separator_)) return false;
    if (!inputFailsFirst_) {
      std::string marker = "x";
      for (const std::string& text : fields_.Texts()) {
        if (text.size() >= marker.size()) marker.assign(text.size() + 1, 'x');
      }
      TextFields trialFields = fields_;
      trialFields.SetText(FieldsOfMode(request_.mode).input, marker);
      CalculationState trialState;
      trialState.StoreConstants();
      const PowerReport silent = [](const std::string&) {};
      Calculator trial(trialFields, trialState, separator_, silent);
      inputFailsFirst_ = false;
      try {
        if (request_.raw) {
          trial.Calculate();
        } else {
          trial.Compute();
        }
      } catch (const Exception& error) {
        inputFailsFirst_ = error.Message() == NotANumberMessage(marker);
      }
    }
    return *inputFailsFirst_;
  }

  void Explain(std::size_t indent, std::string_view name, std::string_view value) {
    explanation_.append(indent, ' ');
    explanation_ += name;
    explanation_ += ' ';
    explanation_ += value;
    explanation_ += '\n';
  }

  void Complain(const std::string& text) {
    if (label_.kind == nullptr) {
      output_.Message({}, text);
      return;
    }
    char prefix[48];
    const int length = std::snprintf(prefix, sizeof prefix, "%s %llu: ", label_.kind, label_.number);
    output_.Message(std::string_view(prefix, static_cast<std::size_t>(length)), text);
  }

  const Request& request_;
  DecimalSeparator separator_;
  TextFields fields_;
  CalculationState state_;
  Output& output_;
  PowerReport report_;
  Calculator calculator_;
  Label label_;
  std::string explanation_;
  bool inEvaluation_ = false;
  std::optional<bool> inputFailsFirst_;
};

// Every line of the input as the input field's text; numbers the lines on
// from `lineNumber`. False when any failed.
bool ComputeLines(Session& session, LineReader& reader, unsigned long long& lineNumber) {
  bool allComputed = true;
  std::string line;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    const Label label{"line", ++lineNumber};
    if (tooLong) {
      session.Fail(label, "line longer than " + std::to_string(kMaxLine) + " bytes");
      allComputed = false;
    } else if (!session.Compute(&line, label, true)) {
      allComputed = false;
    }
  }
  return allComputed;
}

// Standard input holds texts to read: a pipe, a file or the like, but not a
// terminal, /dev/null or a closed descriptor.
bool InputWaiting(std::FILE* in) {
  const int fd = fileno(in);
  struct stat given {};
  if (fd < 0 || fstat(fd, &given) != 0 || isatty(fd)) return false;
  struct stat null {};
  return !(S_ISCHR(given.st_mode) && stat("/dev/null", &null) == 0 && null.st_rdev == given.st_rdev);
}

bool IsOptionWord(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         (arg[1] == '-' || (arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z'));
}

// Checks the words against the commands' options before the parser sees
// them, and marks the operands; returns the usage error, or "" when none.
// An operand may start with "-" when a digit, a separator, a blank or
// nothing follows ("-500", "-"); "--" ends the options.
std::string CheckWords(std::vector<std::string>& args) {
  std::size_t i = 1;
  if (i < args.size()) {
    const std::string& first = args[i];
    if (first == "--help" || first == "-h" || first == "--version") return "";
    if (IsOptionWord(first)) return "unrecognized option '" + Unmarked(first) + "'";
  }
  if (i == args.size()) return "missing command: pressure or altitude";
  const std::string& command = args[i];
  if (command != "pressure" && command != "altitude") return "unknown command '" + Unmarked(command) + "'";
  const std::string_view input = command == "pressure" ? "--altitude" : "--pressure";

  std::vector<std::string> checked(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  bool optionsEnded = false;
  for (++i; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsOptionWord(arg)) {
      const std::size_t equals = arg.find('=');
      const std::string name = arg.substr(0, equals);
      const bool valued = name == input || name == "--temperature" || name == "--sea-level-pressure";
      const bool flag = std::find(kFlags.begin(), kFlags.end(), name) != kFlags.end();
      if (valued && equals == std::string::npos) return "option '" + name + "' requires an argument";
      if (flag && equals != std::string::npos) return "option '" + name + "' doesn't allow an argument";
      if (!valued && !flag) return "unrecognized option '" + Unmarked(arg) + "'";
      checked.push_back(arg);
      continue;
    }
    checked.push_back(kValueMark + arg);
  }
  args = std::move(checked);
  return "";
}

void AddCommonOptions(CLI::App& command, Request& request, CLI::Option*& seaLevel, bool& noTemperature) {
  command.add_option("--temperature", request.temperature,
                     "temperature field, degrees C (default \"15\"; the box is checked)");
  command.add_flag("--no-temperature", noTemperature,
                   "temperature box unchecked (the field is still read, as in the window)");
  seaLevel = command.add_option("--sea-level-pressure", request.seaLevelPressure,
                                "sea-level pressure box checked, with this text (default: unchecked)");
  command.add_flag("--raw", request.raw,
                   "print the unrounded result as the shortest text that reads back as the same double");
  command.add_flag("--batch", request.batch,
                   "read the input field's texts from stdin, one a line; one result line each");
  command.add_flag("--explain", request.explain,
                   "after each result, every value the computation stored, indented, then the shown text");
  command.add_option("TEXT", request.operands,
                     "input field's texts, one result line each; \"-\" reads stdin's lines there")
      ->type_name("");
}

int UsageError(std::FILE* err, const std::string& message) {
  std::fprintf(err, "baroalt-cli: %s\n%s", Unmarked(message).c_str(), kTryHelp);
  return 2;
}

int RunChecked(std::vector<std::string> words, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
               std::FILE* err) {
  if (std::string problem = CheckWords(words); !problem.empty()) return UsageError(err, problem);

  Request request;
  request.pressure = InitialPressureText(separator);
  request.seaLevelPressure = InitialPressureText(separator);

  CLI::App app{"Converts between altitude above sea level and barometric pressure, as the baroalt window does.",
               "baroalt-cli"};
  app.set_version_flag("--version",
                       "baroalt-cli " BAROALT_FILE_VERSION
                       "\nCopyright (C) 2026 The baroalt developers"
                       "\nLicense MIT: <https://opensource.org/licenses/MIT>."
                       "\nThis is free software: you are free to change and redistribute it."
                       "\nThere is NO WARRANTY, to the extent permitted by law.");
  app.require_subcommand(1);
  const std::string footer =
      "Each option is a field's text exactly as typed in the window; the result is printed as the\n"
      "output field shows it. The input texts (TEXT operands, --batch, or a pipe or file on stdin\n"
      "when none is given) fill the altitude field for 'pressure' and the pressure field for\n"
      "'altitude'. Numbers use the locale's decimal separator: set LC_ALL=C for \".\" whatever\n"
      "the user's locale. Errors are the window's Japanese messages on stderr (see baroalt-cli(1)).\n"
      "Examples: baroalt-cli pressure 1000 3000\n"
      "          printf '900\\n700\\n' | baroalt-cli altitude --no-temperature";
  app.footer(footer);
  bool noTemperature = false;
  CLI::Option* seaLevel[2] = {nullptr, nullptr};
  CLI::Option* inputOption[2] = {nullptr, nullptr};
  CLI::App* pressure = app.add_subcommand("pressure", "altitude -> pressure in hPa");
  inputOption[0] = pressure->add_option("--altitude", request.altitude, "altitude field, m (default \"0\")");
  AddCommonOptions(*pressure, request, seaLevel[0], noTemperature);
  pressure->footer(footer);
  CLI::App* altitude = app.add_subcommand("altitude", "pressure -> altitude in m");
  inputOption[1] = altitude->add_option("--pressure", request.pressure,
                                        "pressure field, hPa (default \"" + request.pressure + "\")");
  AddCommonOptions(*altitude, request, seaLevel[1], noTemperature);
  altitude->footer(footer);

  Output output(out, err);
  std::vector<const char*> argv;
  argv.reserve(words.size());
  for (const auto& word : words) argv.push_back(word.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    output.Text(app.help());
    output.Flush();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    output.Text(app.help("", CLI::AppFormatMode::All));
    output.Flush();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    output.Line(version.what());
    output.Flush();
    return 0;
  } catch (const CLI::ParseError& error) {
    return UsageError(err, error.what());
  }
  for (std::string* text : {&request.altitude, &request.temperature, &request.pressure, &request.seaLevelPressure}) {
    if (!text->empty() && text->front() == kValueMark) text->erase(0, 1);
  }
  for (std::string& text : request.operands) text.erase(0, 1);
  request.mode = altitude->parsed() ? 1 : 0;
  request.temperatureGiven = !noTemperature;
  request.seaLevelPressureGiven = seaLevel[request.mode]->count() > 0;
  request.inputGiven = inputOption[request.mode]->count() > 0;
  const std::string inputName = request.mode == 0 ? "--altitude" : "--pressure";
  if (!request.operands.empty() && request.batch) return UsageError(err, "--batch cannot be used with TEXT operands");
  if (!request.operands.empty() && request.inputGiven) {
    return UsageError(err, inputName + " cannot be used with TEXT operands");
  }
  if (request.batch && request.inputGiven) return UsageError(err, "--batch cannot be used with " + inputName);

  Session session(request, separator, output);
  bool computed = true;
  unsigned long long lineNumber = 0;
  if (!request.operands.empty()) {
    const bool labelled = request.operands.size() > 1;
    LineReader reader(in, output);
    for (std::size_t k = 0; k < request.operands.size(); ++k) {
      const std::string& text = request.operands[k];
      if (text == "-") {
        computed &= ComputeLines(session, reader, lineNumber);
      } else {
        computed &= session.Compute(&text, labelled ? Label{"operand", k + 1} : Label{}, true);
      }
    }
  } else if (request.batch || (!request.inputGiven && InputWaiting(in))) {
    LineReader reader(in, output);
    computed = ComputeLines(session, reader, lineNumber);
  } else {
    computed = session.Compute(nullptr, Label{}, false);
  }
  output.Flush();
  return computed ? 0 : 1;
}

}  // namespace

std::vector<std::string> PrepareArguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    optionsEnded = optionsEnded || (i > 0 && arg == "--");
    for (const std::string_view option : kValueOptions) {
      if (i == 0 || optionsEnded || arg.compare(0, option.size(), option) != 0) continue;
      if (arg.size() == option.size() && i + 1 < argc) {
        arg = std::string(option) + '=' + kValueMark + argv[++i];
      } else if (arg.size() > option.size() && arg[option.size()] == '=') {
        arg.insert(option.size() + 1, 1, kValueMark);
      }
      break;
    }
    args.push_back(std::move(arg));
  }
  return args;
}

int Run(const std::vector<std::string>& args, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
        std::FILE* err) {
  try {
    return RunChecked(args, separator, in, out, err);
  } catch (const StreamFailure& failure) {
    std::fprintf(err, "baroalt-cli: %s: %s\n", failure.what, std::strerror(failure.error));
    return 1;
  }
}

int CloseOutput(int status, std::FILE* out, std::FILE* err) {
  // A write error was reported where it happened; a descriptor that was
  // closed from the start and never written to is no error.
  const bool reported = std::ferror(out) != 0;
  errno = 0;
  if (std::fclose(out) != 0 && !reported && errno != EBADF) {
    std::fprintf(err, "baroalt-cli: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace baroalt::cli
