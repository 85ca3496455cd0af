// SPDX-License-Identifier: MIT
#include "session.h"

#include <cmath>
#include <utility>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"

namespace baroalt::cli {

namespace {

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

}  // namespace

Session::Session(const Request& request, const DecimalSeparator& separator, Output& output)
    : request_(request),
      separator_(separator),
      fields_(FieldsFor(request, separator)),
      output_(output),
      report_([this](const std::string& text) { Say(text); }),
      explainer_(separator),
      calculator_(fields_, state_, separator_, report_, request.explain ? &explainer_ : nullptr) {
  state_.StoreConstants();
}

bool Session::Compute(const std::string* input, Label label, bool listed) {
  const CommandFields command = FieldsOfCommand(request_.command);
  const Units& units = request_.units;
  label_ = label;
  if (input != nullptr && units.Plain()) {
    fields_.SetText(command.input, *input);
  } else if (input != nullptr) {
    fields_.SetText(command.input, units.FieldText(command.inputQuantity, *input, separator_));
  }
  explainer_.Clear();
  const std::optional<std::string> shown = Shown(command);
  if (!shown) {
    units.Reword(fault_, input ? *input : request_.pressure, *typedAltitude_, separator_);
    Say(WithFullStop(std::move(fault_.message)));
    if (listed) output_.Line(before_, "", end_);
  }
  if (request_.explain) {
    if (shown) explainer_.Line(2, "shown", *shown);
    output_.Text(explainer_.Text());
  }
  // NAN or INF: the window shows them, but a script must not take them for a
  // result. The line keeps its place and the power function's report, which
  // every such result comes with, names the fault.
  return shown.has_value() && finite_;
}

void Session::TakeLine(const std::string* temperature, const std::string* altitude,
                       const std::string* seaLevelPressure) {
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

void Session::Fail(Label label, const std::string& text) {
  label_ = label;
  Say(text);
  output_.Line(before_, "", end_);
}

void Session::Say(std::string_view text) {
  if (request_.invalid != Invalid::Ignore) Complain(output_, label_, text);
}

void Session::Put(std::string_view text) {
  const std::string& delimiter = request_.lineFields.delimiter;
  // Only a delimiter of letters can be in a result ("NAN"); results hold no quote.
  if (delimiter.empty() || text.find(delimiter) == std::string_view::npos) [[likely]] {
    output_.Line(before_, text, end_);
  } else {
    output_.Line(before_, "\"" + std::string(text) + '"', end_);
  }
}

std::optional<std::pair<std::string, std::string>> Session::FixedFault() const {
  const LineFields& lines = request_.lineFields;
  // As the computation reads and stores a field.
  double value = 0.0;
  const auto unreadable = [&](Field field) -> std::optional<Fault> {
    ClearFaults();
    Outcome<long double> read = ReadField(fields_.Text(field), separator_);
    if (!read) return std::move(read).fault();
    if (const int raised = Store(*read, value)) return FaultOf(raised);
    return std::nullopt;
  };
  std::optional<Fault> fault;
  const char* name = nullptr;
  if (lines.temperature == 0 && (fault = unreadable(Field::Temperature))) {
    name = "--temperature";
  } else if (request_.command == Command::SeaLevel && lines.altitude == 0) {
    if ((fault = unreadable(Field::Altitude))) {
      name = "--altitude";
    } else if (!(value >= kSolverLow && value <= kSolverHigh)) {
      fault = Fault{FaultKind::StationAltitude, TextMessage(FaultKind::StationAltitude, fields_.Text(Field::Altitude)),
                    Field::Altitude};
      name = "--altitude";
    }
  }
  if (name == nullptr && request_.seaLevelPressureGiven && lines.seaLevelPressure == 0 &&
      (fault = unreadable(Field::SeaLevelPressure))) {
    name = "--sea-level-pressure";
  }
  if (name == nullptr) return std::nullopt;
  request_.units.Reword(*fault, request_.pressure, request_.altitude, separator_);
  return std::pair{std::string(name), WithFullStop(std::move(fault->message))};
}

bool Session::ByValue() const { return request_.raw || request_.command == Command::SeaLevel || !request_.units.Plain(); }

std::optional<std::string> Session::Shown(const CommandFields& command) {
  const Units& units = request_.units;
  if (!ByValue()) {
    Outcome<double> result = calculator_.Compute();
    if (!result) return Failed(std::move(result).fault());
    finite_ = std::isfinite(*result);
    std::string shown = fields_.Text(FieldsOf(DirectionOf(request_.command)).output);
    Put(shown);
    return shown;
  }
  Outcome<double> result =
      request_.command == Command::SeaLevel ? calculator_.CalcSeaLevelPressure() : calculator_.Calculate();
  if (!result) return Failed(std::move(result).fault());
  Outcome<double> converted = units.Result(command.result, *result);
  if (!converted) return Failed(std::move(converted).fault());
  const double value = *converted;
  finite_ = std::isfinite(value);
  if (request_.raw) Put(FormatShortest(value));
  if (!units.Plain() && request_.explain) explainer_.Line(2, units.Name(command.result), FormatShortest(value));
  std::string shown;
  if (!request_.raw || request_.explain) shown = units.Shown(command.result, value, separator_);
  if (!request_.raw) Put(shown);
  return shown;
}

std::optional<std::string> Session::Failed(Fault&& fault) {
  fault_ = std::move(fault);
  return std::nullopt;
}

}  // namespace baroalt::cli
