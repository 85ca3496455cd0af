// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "baroalt/core/calculator.h"
#include "baroalt/core/exceptions.h"
#include "baroalt/core/fault.h"
#include "baroalt/core/text_fields.h"
#include "baroalt/core/version.h"
#include "line_fields.h"
#include "options.h"
#include "streams.h"

namespace baroalt::cli {

namespace {

constexpr const char* kTryHelp = "Try 'baroalt-cli --help' for more information.\n";

// What goes before a computation's messages: "line N: ", "operand N: ", or
// nothing. Made into text only when there is a message, not for every line.
struct Label {
  const char* kind = nullptr;
  unsigned long long number = 0;
};

Quantity QuantityOf(Field field) {
  switch (field) {
    case Field::Altitude:
      return Quantity::Altitude;
    case Field::Temperature:
      return Quantity::Temperature;
    case Field::Pressure:
    case Field::SeaLevelPressure:
      break;
  }
  return Quantity::Pressure;
}

// The window's direction for the command: the sea-level command reads as the
// altitude one does, which it never computes.
Direction DirectionOf(Command command) {
  return command == Command::Pressure ? Direction::ToPressure : Direction::ToAltitude;
}

// The texts typed, in the core's units; the start-up texts stay as they are.
TextFields FieldsFor(const Request& request, const DecimalSeparator& separator) {
  const Units& units = request.units;
  TextFields fields;
  fields[Field::Altitude] = units.FieldText(Quantity::Altitude, request.altitude, separator);  // "0" in any unit
  fields[Field::Temperature] =
      request.temperatureTyped ? units.FieldText(Quantity::Temperature, request.temperature, separator)
                               : request.temperature;
  fields[Field::Pressure] = FieldsOfCommand(request.command).input == Field::Pressure && request.inputGiven
                            ? units.FieldText(Quantity::Pressure, request.pressure, separator)
                            : request.pressure;
  fields[Field::SeaLevelPressure] = request.seaLevelPressureGiven
                            ? units.FieldText(Quantity::Pressure, request.seaLevelPressure, separator)
                            : request.seaLevelPressure;
  fields.seaLevelPressureGiven = request.seaLevelPressureGiven;
  fields.temperatureGiven = request.temperatureGiven;
  fields.direction = DirectionOf(request.command);  // asked only for the window's directions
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
        fields_(FieldsFor(request, separator)),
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
    const CommandFields command = FieldsOfCommand(request_.command);
    const Units& units = request_.units;
    label_ = label;
    if (input != nullptr && units.Plain()) {
      fields_.SetText(command.input, *input);
    } else if (input != nullptr) {
      fields_.SetText(command.input, units.FieldText(command.inputQuantity, *input, separator_));
    }
    explanation_.clear();
    const std::optional<std::string> shown = Shown(command);
    if (!shown) {
      units.Reword(fault_, input ? *input : request_.pressure, *typedAltitude_, separator_);
      Complain(WithFullStop(std::move(fault_.message)));
      if (listed) output_.Line(before_, "", end_);
    }
    if (request_.explain) {
      if (shown) Explain(2, "shown", *shown);
      output_.Text(explanation_);
    }
    // NAN or INF: the window shows them, but a script must not take them for
    // a result. The line keeps its place and the power function's report,
    // which every such result comes with, names the fault.
    return shown.has_value() && finite_;
  }

  // Field mode: the texts of this line's fields for the options taken line by
  // line (null where the option's own text stays), each read as that option
  // reads its text.
  void TakeLine(const std::string* temperature, const std::string* altitude, const std::string* seaLevelPressure) {
    const Units& units = request_.units;
    if (temperature) {
      fields_.SetText(Field::Temperature, units.FieldText(Quantity::Temperature, *temperature, separator_));
    }
    if (altitude) fields_.SetText(Field::Altitude, units.FieldText(Quantity::Altitude, *altitude, separator_));
    if (seaLevelPressure) {
      fields_.SetText(Field::SeaLevelPressure, units.FieldText(Quantity::Pressure, *seaLevelPressure, separator_));
    }
    typedAltitude_ = altitude ? altitude : &request_.altitude;
  }
  // What each output line has before and after its result: in field mode
  // the input line and the delimiter, and that line's own end.
  void Frame(std::string_view before, std::string_view end) {
    before_ = before;
    end_ = end;
  }

  // A listed input that cannot be computed at all.
  void Fail(Label label, const std::string& text) {
    label_ = label;
    Complain(text);
    output_.Line(before_, "", end_);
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
  // Whether the result is computed as a value and shown here rather than by
  // the window's compute command: unrounded, in another unit, or the
  // sea-level pressure, which the window does not compute.
  bool ByValue() const { return request_.raw || request_.command == Command::SeaLevel || !request_.units.Plain(); }

  // Computes the command on the fields as they are and prints its result:
  // the text shown, or nothing at a fault, which is left in fault_.
  std::optional<std::string> Shown(const CommandFields& command) {
    const Units& units = request_.units;
    if (!ByValue()) {
      Outcome<double> result = calculator_.Compute();
      if (!result) return Failed(std::move(result).fault());
      finite_ = std::isfinite(*result);
      std::string shown = fields_.Text(FieldsOf(DirectionOf(request_.command)).output);
      output_.Line(before_, shown, end_);
      return shown;
    }
    Outcome<double> result =
        request_.command == Command::SeaLevel ? calculator_.CalcSeaLevelPressure() : calculator_.Calculate();
    if (!result) return Failed(std::move(result).fault());
    Outcome<double> converted = units.Result(command.result, *result);
    if (!converted) return Failed(std::move(converted).fault());
    const double value = *converted;
    finite_ = std::isfinite(value);
    if (request_.raw) output_.Line(before_, FormatShortest(value), end_);
    if (!units.Plain() && request_.explain) Explain(2, units.Name(command.result), FormatShortest(value));
    std::string shown;
    if (!request_.raw || request_.explain) shown = units.Shown(command.result, value, separator_);
    if (!request_.raw) output_.Line(before_, shown, end_);
    return shown;
  }

  std::optional<std::string> Failed(Fault&& fault) {
    fault_ = std::move(fault);
    return std::nullopt;
  }

  // A value's line, with the separator the program reads in this locale, so
  // that every value of an explanation reads back as the number it names.
  void Explain(std::size_t indent, std::string_view name, std::string_view value) {
    explanation_.append(indent, ' ');
    explanation_ += name;
    explanation_ += ' ';
    const std::string_view separator = separator_.View();
    for (const char c : value) {
      if (c == '.') {
        explanation_ += separator;
      } else {
        explanation_ += c;
      }
    }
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
  Fault fault_{};
  bool finite_ = true;  // the last result
  const std::string* typedAltitude_ = &request_.altitude;  // as typed, for the range messages
  std::string_view before_;
  std::string_view end_ = "\n";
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

// Field mode: each line as it is, then the delimiter and the result computed
// from its fields (on the header lines, the result's name), then the line's
// own end. False when any line failed.
bool ComputeFieldLines(Session& session, LineReader& reader, const Request& request, Output& output,
                       unsigned long long& lineNumber) {
  const LineFields& wanted = request.lineFields;
  const std::string_view delimiter = wanted.delimiter.empty() ? "\t" : std::string_view(wanted.delimiter);
  const std::vector<NamedField> order = FieldsInReadingOrder(request);
  std::size_t most = 0;
  for (const NamedField& field : order) most = std::max(most, field.number);
  const std::string name = ResultName(request.command, request.units);
  std::vector<std::string_view> fields;
  std::string input;
  std::string temperature;
  std::string altitude;
  std::string seaLevelPressure;
  const auto take = [&](std::size_t number, std::string& text) -> const std::string* {
    if (number == 0) return nullptr;
    text.assign(fields[number - 1]);
    return &text;
  };
  bool allComputed = true;
  std::string line;
  std::string before;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    const Label label{"line", ++lineNumber};
    const std::string_view end = reader.CarriageReturn() ? "\r\n" : "\n";
    before.clear();
    if (lineNumber == 1 && reader.ByteOrderMark()) before = "\xEF\xBB\xBF";  // the file stays one for its readers
    before += line;  // empty when too long: that line is not held
    before += delimiter;
    session.Frame(before, end);
    if (tooLong) {
      session.Fail(label, "line longer than " + std::to_string(kMaxLine) + " bytes");
      allComputed = false;
      continue;
    }
    if (lineNumber <= wanted.header) {
      output.Line(before, name, end);
      continue;
    }
    SplitFields(line, wanted.delimiter, most, fields);
    const auto missing = std::find_if(order.begin(), order.end(),
                                      [&](const NamedField& field) { return field.number > fields.size(); });
    if (missing != order.end()) {
      session.Fail(label, "field " + std::to_string(missing->number) + " (" + missing->holds +
                              ") is missing: the line has " + std::to_string(fields.size()) +
                              (fields.size() == 1 ? " field" : " fields"));
      allComputed = false;
      continue;
    }
    take(wanted.input, input);
    session.TakeLine(take(wanted.temperature, temperature), take(wanted.altitude, altitude),
                     take(wanted.seaLevelPressure, seaLevelPressure));
    allComputed &= session.Compute(&input, label, true);
  }
  return allComputed;
}

std::string MissingInput(Command command) {
  const bool altitude = FieldsOfCommand(command).input == Field::Altitude;
  const char* what = command == Command::SeaLevel ? "station pressure" : altitude ? "altitude" : "pressure";
  const char* option = altitude ? "--altitude" : "--pressure";
  return std::string("no ") + what + " given: no TEXT operand, no " + option + "=TEXT and no line on stdin";
}

int UsageError(std::FILE* err, const std::string& message) {
  std::string line = "baroalt-cli: ";
  AppendEscaped(line, message);
  line += '\n';
  line += kTryHelp;
  std::fputs(line.c_str(), err);
  return 2;
}

int RunChecked(const std::vector<std::string>& words, const DecimalSeparator& separator, std::FILE* in,
               std::FILE* out, std::FILE* err) {
  Request request;
  request.pressure = InitialPressureText(separator);
  request.seaLevelPressure = InitialPressureText(separator);
  const Parsed parsed = ParseWords(words, request);
  if (!parsed.error.empty()) return UsageError(err, parsed.error);

  Output output(out, err);
  if (parsed.asked == Asked::Help) {
    output.Text(HelpText(parsed.command, request));
    output.Flush();
    return 0;
  }
  if (parsed.asked == Asked::Version) {
    output.Text(
        "baroalt-cli " BAROALT_FILE_VERSION
        "\nCopyright (C) 2026 The baroalt developers"
        "\nLicense MIT: <https://opensource.org/licenses/MIT>."
        "\nThis is free software: you are free to change and redistribute it."
        "\nThere is NO WARRANTY, to the extent permitted by law.\n");
    output.Flush();
    return 0;
  }

  if (!request.lineFields.delimiter.empty() && request.lineFields.delimiter == separator.View()) {
    return UsageError(err, "the delimiter '" + request.lineFields.delimiter +
                               "' is the locale's decimal separator: it would cut numbers in two");
  }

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
  } else if (request.lineFields.On()) {
    LineReader reader(in, output);
    computed = ComputeFieldLines(session, reader, request, output, lineNumber);
  } else if (!request.inputGiven) {
    // Whatever stdin is: a terminal waits for lines, /dev/null has none.
    LineReader reader(in, output);
    computed = ComputeLines(session, reader, lineNumber);
  } else {
    computed = session.Compute(nullptr, Label{}, false);
  }
  if (!request.inputGiven && lineNumber == 0 &&
      std::all_of(request.operands.begin(), request.operands.end(), [](const std::string& text) { return text == "-"; })) {
    // The start-up texts would give a plausible number for a reading that never came.
    output.Message({}, MissingInput(request.command));
    computed = false;
  }
  output.Flush();
  return computed ? 0 : 1;
}

}  // namespace

CommandFields FieldsOfCommand(Command command) {
  if (command == Command::SeaLevel) return {Field::Pressure, Quantity::Pressure, Quantity::Pressure};
  const DirectionFields fields = FieldsOf(DirectionOf(command));
  return {fields.input, QuantityOf(fields.input), QuantityOf(fields.output)};
}

std::vector<std::string> PrepareArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv, argv + argc);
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
