// SPDX-License-Identifier: MIT
#include "session.h"

#include <cmath>
#include <utility>

#include "baroalt/core/exceptions.h"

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
      report_([this](const std::string& text) { Complain(output_, label_, text); }),
      explainer_(separator),
      calculator_(fields_, state_, separator_, report_, request.explain ? &explainer_ : nullptr) {
  state_.StoreConstants();
  // The run's texts stay as they are, but for those field mode takes from each line.
  if (request.lineFields.temperature == 0 && request.lineFields.seaLevelPressure == 0) calculator_.FixSettings();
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
  const std::optional<std::string_view> shown = Shown(command);
  if (!shown) {
    units.Reword(fault_, input ? *input : request_.pressure, *typedAltitude_, separator_);
    Complain(output_, label_, WithFullStop(std::move(fault_.message)));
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
  Complain(output_, label_, text);
  output_.Line(before_, "", end_);
}

bool Session::ByValue() const { return request_.raw || request_.command == Command::SeaLevel || !request_.units.Plain(); }

std::optional<std::string_view> Session::Shown(const CommandFields& command) {
  const Units& units = request_.units;
  if (!ByValue()) {
    Outcome<double> result = calculator_.Compute();
    if (!result) return Failed(std::move(result).fault());
    finite_ = std::isfinite(*result);
    const std::string_view shown = fields_.View(FieldsOf(DirectionOf(request_.command)).output);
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
  if (!units.Plain() && request_.explain) explainer_.Line(2, units.Name(command.result), FormatShortest(value));
  shown_.clear();
  if (!request_.raw || request_.explain) shown_ = units.Shown(command.result, value, separator_);
  if (!request_.raw) output_.Line(before_, shown_, end_);
  return std::string_view(shown_);
}

std::optional<std::string_view> Session::Failed(Fault&& fault) {
  fault_ = std::move(fault);
  return std::nullopt;
}

}  // namespace baroalt::cli
