// SPDX-License-Identifier: MIT
#include "request.h"

#include "baroalt/core/calculator.h"

namespace baroalt::cli {

namespace {

// Translates a command into the core's terms: the direction, the field its input text fills, and
// the quantities it reads and gives. The standard atmosphere's and sea-level commands are settled
// by hand; the window's two directions go through DirectionOf to the core's own table of fields.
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

}  // namespace

Direction DirectionOf(Command command) {
  return command == Command::Pressure ? Direction::ToPressure : Direction::ToAltitude;
}

CommandFields FieldsOfCommand(Command command) {
  if (command == Command::Atmosphere) return {Field::Altitude, Quantity::Altitude, Quantity::Altitude};
  if (command == Command::SeaLevel) return {Field::Pressure, Quantity::Pressure, Quantity::Pressure};
  if (command == Command::PressureAltitude || command == Command::DensityAltitude) {
    return {Field::Pressure, Quantity::Pressure, Quantity::Altitude};
  }
  // Only the Pressure and Altitude commands get here, so DirectionOf's fallback for other commands
  // does not matter.
  const DirectionFields fields = FieldsOf(DirectionOf(command));
  return {fields.input, QuantityOf(fields.input), QuantityOf(fields.output)};
}

}  // namespace baroalt::cli
