// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "baroalt/core/fields.h"
#include "baroalt/core/number_text.h"

namespace baroalt {

// The window's fields and switches over plain strings, as the window starts:
// the companion computes on it, tests and benchmarks stand it in for the window.
class TextFields final : public CalculatorFields {
 public:
  explicit TextFields(const DecimalSeparator& separator = DecimalSeparator{})
      : texts_{"0", "15", InitialPressureText(separator), InitialPressureText(separator)} {}

  std::string Text(Field field) const override { return texts_[Index(field)]; }
  void SetText(Field field, const std::string& text) override { texts_[Index(field)] = text; }
  bool TemperatureGiven() const override { return temperatureGiven; }
  bool SeaLevelPressureGiven() const override { return seaLevelPressureGiven; }
  Direction Converting() const override { return direction; }

  std::string& operator[](Field field) { return texts_[Index(field)]; }
  std::string_view View(Field field) const { return texts_[Index(field)]; }
  const std::array<std::string, 4>& Texts() const { return texts_; }

  bool seaLevelPressureGiven = false;
  bool temperatureGiven = true;
  Direction direction = Direction::ToPressure;

 private:
  static std::size_t Index(Field field) { return static_cast<std::size_t>(field); }
  std::array<std::string, 4> texts_;
};

}  // namespace baroalt
