// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "baroalt/core/fields.h"
#include "baroalt/core/number_text.h"

namespace baroalt {

// The window's fields and switches over plain strings, as the window starts:
// the companion computes on it, tests and benchmarks stand it in for the window.
class TextFields final : public CalculatorFields {
 public:
  explicit TextFields(const DecimalSeparator& separator = DecimalSeparator{})
      : texts_{"0", "15", InitialPressureText(separator), InitialPressureText(separator)} {}

  std::string Text(Edit edit) const override { return texts_[Index(edit)]; }
  void SetText(Edit edit, const std::string& text) override { texts_[Index(edit)] = text; }
  bool Checked(CheckBox box) const override {
    return box == CheckBox::CheckBox1 ? seaLevelPressureGiven : temperatureGiven;
  }
  int ItemIndex() const override { return mode; }

  std::string& operator[](Edit edit) { return texts_[Index(edit)]; }
  const std::array<std::string, 4>& Texts() const { return texts_; }

  bool seaLevelPressureGiven = false;  // CheckBox1
  bool temperatureGiven = true;        // CheckBox2
  int mode = 0;                        // RadioGroup1

 private:
  static std::size_t Index(Edit edit) { return static_cast<std::size_t>(edit); }
  std::array<std::string, 4> texts_;
};

}  // namespace baroalt
