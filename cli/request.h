// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "baroalt/cli/units.h"
#include "baroalt/core/atmosphere.h"
#include "baroalt/core/fields.h"

namespace baroalt::cli {

// The companion's commands: the window's two directions, the sea-level
// pressure of a station, which the window has no mode for, and a pilot's two
// altitudes, which are the standard atmosphere's, and every property of the
// standard atmosphere at a height.
enum class Command { Pressure, Altitude, SeaLevel, PressureAltitude, DensityAltitude, Atmosphere };

// What the atmosphere command's input texts are.
enum class AtmosphereFrom { Altitude, Pressure, Density };

// The model the first three compute with: the window's, or the standard atmosphere.
enum class Atmosphere { Window, Standard };

// What a command reads and gives. The two directions are the core's to
// decide; the sea-level command reads the station pressure into the pressure
// field and gives a pressure.
struct CommandFields {
  Field input;  // the field the input texts fill
  Quantity inputQuantity;
  Quantity result;
};
CommandFields FieldsOfCommand(Command command);

// Field mode: the texts are fields of each line of stdin, numbered from 1.
struct LineFields {
  std::size_t input = 0;        // --field; 0: not in field mode
  std::size_t temperature = 0;  // line by line; 0: the option's own text
  std::size_t altitude = 0;     // the station's altitude (sea-level)
  std::size_t seaLevelPressure = 0;
  std::size_t elevation = 0;  // a pilot's two commands
  std::size_t altimeter = 0;
  std::size_t dewPoint = 0;
  bool inputNamed = false;  // --field itself was given
  std::string delimiter;    // "": runs of spaces and tabs
  std::size_t header = 0;   // lines that get the result's name instead
  bool On() const { return input != 0; }
};

// What an input that fails does (--invalid): each is reported and the run
// fails at its end; or reported and the run succeeds; or neither; or it is
// reported and ends the run.
enum class Invalid { Fail, Warn, Ignore, Abort };

// What one run of the companion was asked to do: the window's fields and
// switches as texts and flags, plus where the input texts come from and how
// to print.
struct Request {
  Command command = Command::Pressure;
  std::string altitude = "0";
  std::string temperature = "15";
  std::string pressure;          // start-up text with the separator in use
  std::string seaLevelPressure;  // likewise
  bool temperatureGiven = true;
  bool seaLevelPressureGiven = false;
  bool inputGiven = false;            // --altitude or --pressure, whichever is the input
  std::vector<std::string> operands;  // input texts; "-" stands for stdin's lines
  bool raw = false;
  bool batch = false;
  bool explain = false;
  Units units;                    // of the texts typed and of the results
  bool temperatureTyped = false;  // the default "15" stays degrees C in any unit
  LineFields lineFields;
  Atmosphere atmosphere = Atmosphere::Window;
  std::string temperatureOption;  // the first temperature option given, as typed
  // A pilot's two commands: the field's elevation with the altimeter's
  // setting instead of a station pressure, and the air's dew point.
  std::string elevation;
  std::string altimeter;
  std::string dewPoint;
  bool elevationGiven = false;  // as an option or a field
  bool altimeterGiven = false;
  bool dewPointGiven = false;
  // The atmosphere command's: the properties shown, what the texts are, and
  // the air's deviation from the standard's temperature (degrees of the
  // temperature unit, as typed).
  std::vector<AtmosphereProperty> outputs{AtmosphereProperty::Temperature, AtmosphereProperty::Pressure,
                                          AtmosphereProperty::Density, AtmosphereProperty::SpeedOfSound};
  AtmosphereFrom from = AtmosphereFrom::Altitude;
  std::string isaDeviation;
  bool isaDeviationGiven = false;
  // Altitudes typed and shown are geometric heights.
  bool geometric = false;

  // Whether the standard atmosphere computes.
  bool Standard() const {
    return atmosphere == Atmosphere::Standard || command == Command::PressureAltitude ||
           command == Command::DensityAltitude || command == Command::Atmosphere;
  }
  // Whether the station pressure comes from the elevation and the setting.
  bool FromElevation() const { return elevationGiven && altimeterGiven; }
  Invalid invalid = Invalid::Fail;
};

// The window's direction for the command: the sea-level command reads as the
// altitude one does, which it never computes.
Direction DirectionOf(Command command);

}  // namespace baroalt::cli
