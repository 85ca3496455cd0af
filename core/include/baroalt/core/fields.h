// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace baroalt {

enum class Edit { Edit1, Edit2, Edit3, Edit4 };  // altitude, temperature, pressure, sea-level pressure
enum class CheckBox { CheckBox1, CheckBox2 };   // sea-level pressure given, temperature given

// What the calculation needs of the window: the fields' texts, the two boxes
// and the mode. The window implements it over its widgets; the companion over
// plain strings.
class CalculatorFields {
 public:
  // The whole text, unchanged, in UTF-8.
  virtual std::string Text(Edit edit) const = 0;
  virtual void SetText(Edit edit, const std::string& text) = 0;
  virtual bool Checked(CheckBox box) const = 0;
  // RadioGroup1's item index, the mode (see FieldsOfMode).
  virtual int ItemIndex() const = 0;

 protected:
  ~CalculatorFields() = default;
};

}  // namespace baroalt
