// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "baroalt/core/version.h"
#include "error_label.h"
#include "line_fields.h"
#include "messages.h"
#include "options.h"
#include "request.h"
#include "session.h"
#include "streams.h"

namespace baroalt::cli {

namespace {

// What a line over the limit is told, in plain and field mode alike.
std::string TooLong() { return Filled(_("line longer than %s bytes"), {std::to_string(kMaxLine)}); }

// Every line of the input as the input field's text; numbers the lines on
// from `lineNumber`. False when any failed; with --invalid=abort it is the
// last line read.
bool ComputeLines(Session& session, LineReader& reader, const Request& request, unsigned long long& lineNumber,
                  const char* lineWord) {
  bool allComputed = true;
  std::string line;
  bool tooLong = false;
  while (reader.Next(line, tooLong)) {
    const Label label{lineWord, ++lineNumber};
    if (tooLong) {
      session.Fail(label, TooLong());
      allComputed = false;
    } else if (!session.Compute(&line, label, true)) {
      allComputed = false;
    }
    if (!allComputed && request.invalid == Invalid::Abort) break;
  }
  return allComputed;
}

// Field mode: each record as it is, then the delimiter and the result
// computed from its fields (on the header records, the result's name), then
// the record's own line end. False when any record failed; with
// --invalid=abort it is the last one read.
bool ComputeFieldLines(Session& session, LineReader& reader, const Request& request, Output& output,
                       unsigned long long& lineNumber, const char* lineWord) {
  const LineFields& wanted = request.lineFields;
  const bool quoting = !wanted.delimiter.empty();
  const std::string_view delimiter = quoting ? std::string_view(wanted.delimiter) : "\t";
  const std::vector<NamedField> order = FieldsInReadingOrder(request);
  std::size_t most = 0;
  for (const NamedField& field : order) most = std::max(most, field.number);
  const std::string name = HeaderFields(request, delimiter, quoting);
  RecordReader records(reader, wanted.delimiter, most);
  Record record;
  const std::vector<std::string_view>& fields = record.fields;
  std::string input;
  const auto at = [&](std::size_t number) -> std::optional<std::string_view> {
    if (number == 0) return std::nullopt;
    return fields[number - 1];
  };
  // Without them every line's settings are the options' texts, as the session starts with.
  const bool settingsPerLine = wanted.temperature != 0 || wanted.altitude != 0 || wanted.seaLevelPressure != 0 ||
                               wanted.elevation != 0 || wanted.altimeter != 0 || wanted.dewPoint != 0;
  bool allComputed = true;
  unsigned long long taken = 0;
  std::string before;
  while (allComputed || request.invalid != Invalid::Abort) {
    if (!records.Next(record)) break;
    lineNumber = record.line;
    const Label label{lineWord, record.line};
    const std::string_view end = record.carriageReturn ? "\r\n" : "\n";
    before.clear();
    if (record.line == 1 && reader.ByteOrderMark()) before = "\xEF\xBB\xBF";  // the file stays one for its readers
    before += record.text;  // empty when too long: that line is not held
    // The quote that never closed is closed on its line, so that a CSV reader
    // of the output takes the next line as a record of its own.
    if (record.unclosed != Unclosed::No) [[unlikely]] {
      before += '"';
    }
    before += delimiter;
    session.Frame(before, end);
    const bool header = ++taken <= wanted.header;
    if (record.tooLong) {
      session.Fail(label, TooLong());
      allComputed = false;
      continue;
    }
    if (header) {
      output.Line(before, name, end);
      continue;
    }
    if (record.fault.field != 0) [[unlikely]] {
      session.Fail(label, QuoteMessage(record.fault, record.unclosed));
      allComputed = false;
      continue;
    }
    const auto missing =
        std::find_if(order.begin(), order.end(), [&](const NamedField& field) { return field.number > fields.size(); });
    if (missing != order.end()) {
      session.Fail(label, Filled(P_("field %1$s (%2$s) is missing: the line has %3$s field",
                                    "field %1$s (%2$s) is missing: the line has %3$s fields", fields.size()),
                                 {std::to_string(missing->number), _(missing->holds), std::to_string(fields.size())}));
      allComputed = false;
      continue;
    }
    if (settingsPerLine) {
      session.TakeLine({at(wanted.temperature), at(wanted.altitude), at(wanted.seaLevelPressure), at(wanted.elevation),
                        at(wanted.altimeter), at(wanted.dewPoint)},
                       quoting);
    }
    // With the elevation and the setting, no station pressure is read.
    if (request.FromElevation()) {
      allComputed &= session.Compute(nullptr, label, true);
    } else {
      if (wanted.input != 0) FieldText(fields[wanted.input - 1], quoting, input);
      allComputed &= session.Compute(&input, label, true);
    }
  }
  return allComputed;
}

// Field mode with the elevation and the setting: the fields a line was wanted
// for, which are the elevation and the setting where both are fields.
std::string NoLineForFields(const Request& request) {
  const LineFields& wanted = request.lineFields;
  if (wanted.elevation != 0 && wanted.altimeter != 0) {
    return _("no line on stdin to take the elevation and the altimeter setting from");
  }
  const std::vector<NamedField> fields = FieldsInReadingOrder(request);
  std::string named;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) named += k + 1 == fields.size() ? _(" and ") : _(", ");
    named += Filled(_("%1$s (%2$s)"), {std::to_string(fields[k].number), _(fields[k].holds)});
  }
  return Filled(P_("no line on stdin to take field %s from", "no line on stdin to take fields %s from", fields.size()),
                {named});
}

std::string MissingInput(const Request& request) {
  const Command command = request.command;
  const bool altitude = FieldsOfCommand(command).input == Field::Altitude;
  const bool station =
      command == Command::SeaLevel || command == Command::PressureAltitude || command == Command::DensityAltitude;
  if (request.FromElevation()) return NoLineForFields(request);
  if (command == Command::Atmosphere && !request.lineFields.On()) {
    return request.from == AtmosphereFrom::Altitude   ? _("no altitude given: no TEXT operand and no line on stdin")
           : request.from == AtmosphereFrom::Pressure ? _("no pressure given: no TEXT operand and no line on stdin")
                                                      : _("no density given: no TEXT operand and no line on stdin");
  }
  if (request.lineFields.On()) {
    // Field mode takes neither operands nor the input field's option.
    const char* pattern = station    ? _("no station pressure given: no line on stdin to take field %s from")
                          : altitude ? _("no altitude given: no line on stdin to take field %s from")
                                     : _("no pressure given: no line on stdin to take field %s from");
    return Filled(pattern, {std::to_string(request.lineFields.input)});
  }
  return station    ? _("no station pressure given: no TEXT operand, no --pressure=TEXT and no line on stdin")
         : altitude ? _("no altitude given: no TEXT operand, no --altitude=TEXT and no line on stdin")
                    : _("no pressure given: no TEXT operand, no --pressure=TEXT and no line on stdin");
}

// A dew point above the temperature, both given as options: a usage error,
// since no line could be computed. "" when not.
std::string DewPointAboveTemperature(const Request& request, const DecimalSeparator& separator) {
  if (!request.dewPointGiven || request.lineFields.dewPoint != 0 || request.lineFields.temperature != 0) return "";
  const Units& units = request.units;
  const Outcome<long double> dewPoint =
      ReadField(units.FieldText(Quantity::Temperature, request.dewPoint, separator), separator);
  const Outcome<long double> temperature =
      ReadField(units.FieldText(Quantity::Temperature, request.temperature, separator), separator);
  if (!dewPoint || !temperature || !(*dewPoint > *temperature)) return "";
  return Filled(_("the dew point '%1$s' is above the temperature '%2$s': air holds no more water than its "
                  "temperature allows"),
                {request.dewPoint, request.temperature});
}

// Why a delimiter would cut the data, or "" when it would not: a line end
// splits lines before fields are split, a quote opens quoted fields, and the
// characters of numbers would cut them in two.
std::string DelimiterFault(const std::string& delimiter, const DecimalSeparator& separator) {
  if (delimiter.empty()) return "";
  if (delimiter == "\n" || delimiter == "\r") {
    return Filled(_("the delimiter '%s' is a line end: fields are split within a line"), {delimiter});
  }
  if (delimiter == "\"") return Filled(_("the delimiter '%s' is the quote that quoted fields start with"), {delimiter});
  if (delimiter == separator.View()) {
    return Filled(_("the delimiter '%s' is the locale's decimal separator: it would cut numbers in two"), {delimiter});
  }
  if (delimiter.size() == 1 && std::string_view("0123456789+-.eE").find(delimiter[0]) != std::string_view::npos) {
    return Filled(_("the delimiter '%s' can be part of a number: it would cut numbers in two"), {delimiter});
  }
  return "";
}

int UsageError(std::FILE* err, const std::string& message) {
  std::string line = "baroalt-cli: ";
  AppendEscaped(line, message);
  line += '\n';
  line += _("Try 'baroalt-cli --help' for more information.");
  line += '\n';
  std::fputs(line.c_str(), err);
  return 2;
}

int RunChecked(const std::vector<std::string>& words, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
               std::FILE* err) {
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
    output.Text("baroalt-cli " BAROALT_FILE_VERSION
                "\nCopyright (C) 2026 The baroalt developers"
                "\nLicense MIT: <https://opensource.org/licenses/MIT>."
                "\nThis is free software: you are free to change and redistribute it."
                "\nThere is NO WARRANTY, to the extent permitted by law.\n");
    output.Flush();
    return 0;
  }

  if (const std::string fault = DelimiterFault(request.lineFields.delimiter, separator); !fault.empty()) {
    return UsageError(err, fault);
  }

  if (const std::string error = DewPointAboveTemperature(request, separator); !error.empty()) {
    return UsageError(err, error);
  }

  Session session(request, separator, output);
  // The elevation with the setting, like the input field's option, is one
  // computation, which fails as that computation.
  const bool listed =
      !request.operands.empty() || request.lineFields.On() || (!request.inputGiven && !request.FromElevation());
  if (listed) {
    // Every line would fail on it: one message, before anything is read.
    if (const auto fixed = session.FixedFault()) {
      output.Message(fixed->first + ": ", fixed->second);
      output.Flush();
      return 1;
    }
  }
  bool computed = true;
  unsigned long long lineNumber = 0;
  // The labels' words, looked up once rather than for every message.
  const char* const lineWord = _("line");
  const char* const operandWord = _("operand");
  if (!request.operands.empty()) {
    const bool labelled = request.operands.size() > 1;
    LineReader reader(in, output);
    for (std::size_t k = 0; k < request.operands.size(); ++k) {
      if (!computed && request.invalid == Invalid::Abort) break;
      const std::string& text = request.operands[k];
      if (text == "-") {
        computed &= ComputeLines(session, reader, request, lineNumber, lineWord);
      } else {
        computed &= session.Compute(&text, labelled ? Label{operandWord, k + 1} : Label{}, true);
      }
    }
  } else if (request.lineFields.On()) {
    LineReader reader(in, output);
    computed = ComputeFieldLines(session, reader, request, output, lineNumber, lineWord);
  } else if (!request.inputGiven && !request.FromElevation()) {
    // Whatever stdin is: a terminal waits for lines, /dev/null has none.
    LineReader reader(in, output);
    computed = ComputeLines(session, reader, request, lineNumber, lineWord);
  } else {
    computed = session.Compute(nullptr, Label{}, false);
  }
  // Failed inputs fail the run unless the user said they may.
  const bool failed = !computed && (request.invalid == Invalid::Fail || request.invalid == Invalid::Abort);
  if (!request.inputGiven && (!request.FromElevation() || request.lineFields.On()) && lineNumber == 0 &&
      std::all_of(request.operands.begin(), request.operands.end(),
                  [](const std::string& text) { return text == "-"; })) {
    // The start-up texts would give a plausible number for a reading that never came.
    output.Message({}, MissingInput(request));
    output.Flush();
    return 1;
  }
  output.Flush();
  return failed ? 1 : 0;
}

}  // namespace

std::vector<std::string> PrepareArguments(int argc, const char* const* argv) {
  return std::vector<std::string>(argv, argv + argc);
}

int Run(const std::vector<std::string>& args, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
        std::FILE* err) {
  try {
    return RunChecked(args, separator, in, out, err);
  } catch (const StreamFailure& failure) {
    std::fprintf(err, "baroalt-cli: %s: %s\n", _(failure.what), std::strerror(failure.error));
    return 1;
  }
}

int CloseOutput(int status, std::FILE* out, std::FILE* err) {
  // A write error was reported where it happened; a descriptor that was
  // closed from the start and never written to is no error.
  const bool reported = std::ferror(out) != 0;
  errno = 0;
  if (std::fclose(out) != 0 && !reported && errno != EBADF) {
    std::fprintf(err, "baroalt-cli: %s: %s\n", _("write error"), std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace baroalt::cli
