// SPDX-License-Identifier: MIT
#include "explainer.h"

#include <charconv>

namespace baroalt::cli {

namespace {

// The shortest text that reads back as the same value: a double's where the
// value is one, else the extended value's.
std::string Exact(long double value) {
  // A value that survives the round trip through double, such as 0.5, gets the double's shorter
  // text; 0.1 held in a wider long double does not. NaN equals nothing, itself included, so it
  // needs the second test to take this path.
  const auto narrow = static_cast<double>(value);
  if (static_cast<long double>(narrow) == value || value != value) return FormatShortest(narrow);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// Numbers arrive with a point, and each one in the value becomes the locale's separator: "0.5"
// turns into "0,5" with a comma. The name is written unchanged.
void Explainer::Line(std::size_t indent, std::string_view name, std::string_view value) {
  text_.append(indent, ' ');
  text_ += name;
  text_ += ' ';
  const std::string_view separator = separator_.View();
  for (const char c : value) {
    if (c == '.') {
      text_ += separator;
    } else {
      text_ += c;
    }
  }
  text_ += '\n';
}

void Explainer::Value(std::string_view name, long double value) {
  Line(inEvaluation_ ? 4 : 2, name, Exact(value));
  // Cleared after the line is written, so the residual itself is still indented by 4 and the next
  // value returns to 2.
  if (name == "residual") inEvaluation_ = false;
}

void Explainer::Evaluation(double x) {
  Line(2, "evaluate", FormatShortest(x));
  inEvaluation_ = true;
}

void Explainer::Range(double lo, double residualLo, double hi, double residualHi, bool root) {
  Line(2, "range",
       "lo " + FormatShortest(lo) + " residual_lo " + FormatShortest(residualLo) + " hi " + FormatShortest(hi) +
           " residual_hi " + FormatShortest(residualHi) + (root ? " root inside" : " root outside"));
}

// The last words tell which end of the bracket mid replaces: "set lo" when movedLo is true,
// otherwise "set hi".
void Explainer::Pass(int pass, double lo, double mid, double hi, double residualLo, double residualMid, bool movedLo) {
  Line(2, "pass",
       std::to_string(pass) + " lo " + FormatShortest(lo) + " mid " + FormatShortest(mid) + " hi " +
           FormatShortest(hi) + " residual_lo " + FormatShortest(residualLo) + " residual_mid " +
           FormatShortest(residualMid) + (movedLo ? " set lo" : " set hi"));
}

}  // namespace baroalt::cli
