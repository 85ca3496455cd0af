// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace baroalt {

// What the calculator's fields hold.
enum class Field { Altitude, Temperature, Pressure, SeaLevelPressure };

// Which way a computation converts.
enum class Direction { ToPressure, ToAltitude };

// What the calculation needs of the window: the fields' texts, whether the
// temperature and the sea-level pressure are given, and the direction. The
// window implements it over its controls; the companion over plain strings.
class CalculatorFields {
 public:
  // The whole text, unchanged, in UTF-8.
  virtual std::string Text(Field field) const = 0;
  virtual void SetText(Field field, const std::string& text) = 0;
  virtual bool TemperatureGiven() const = 0;
  virtual bool SeaLevelPressureGiven() const = 0;
  virtual Direction Converting() const = 0;

 protected:
  ~CalculatorFields() = default;
};

}  // namespace baroalt
