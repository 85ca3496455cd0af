// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "baroalt/core/calculator.h"
#include "baroalt/core/number_text.h"

namespace baroalt::cli {

// What --explain prints of one computation: one value a line, indented under
// the result, as "name value"; the values of a residual evaluation indented
// once more. Every value is written with the separator the program reads in
// this locale, so that it reads back as the number it names.
class Explainer final : public Explanation {
 public:
  explicit Explainer(const DecimalSeparator& separator) : separator_(separator) {}

  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  // A line of its own: a value's name and its shortest text.
  void Line(std::size_t indent, std::string_view name, std::string_view value);

  void Value(std::string_view name, long double value) override;
  void Evaluation(double x) override;
  void Range(double lo, double residualLo, double hi, double residualHi, bool root) override;
  void Pass(int pass, double lo, double mid, double hi, double residualLo, double residualMid, bool movedLo) override;

 private:
  DecimalSeparator separator_;
  std::string text_;
  bool inEvaluation_ = false;
};

}  // namespace baroalt::cli
