// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <functional>
#include <string>

namespace baroalt {

// Receives "pow: DOMAIN error" or "pow: OVERFLOW error"; the computation goes on
// with the returned value once it returns.
using PowerReport = std::function<void(const std::string& text)>;

// Gives `report` the text, the floating-point flags kept as they were: what
// Power does, also for a report that is replayed.
void ReportPower(const PowerReport& report, const char* text);

// Power for any arguments, out of line; Power takes the model's usual case inline.
double PowerInFull(double base, double exponent, const PowerReport& report);

// base^exponent, accurate to the last bit of a double, with these cases:
// negative base: DOMAIN report, not-a-number; zero base: 0 for a positive
// exponent, DOMAIN report and +infinity for a negative one;
// exponent*ln(base) >= 709.78125: OVERFLOW report, +infinity; <= -709.78125:
// 0.0 silently. Leaves no fault flags behind.
inline double Power(double base, double exponent, const PowerReport& report) {
  // A positive base and a number for the exponent, as the solver has twenty
  // times a solve. Quiet comparisons: a NaN leaves no flag behind.
  if (__builtin_isgreater(base, 0.0) && !__builtin_isunordered(exponent, exponent)) {
    const double result = std::pow(base, exponent);
    // Comfortably inside the range: the C library's correctly rounded answer stands.
    if (__builtin_isgreater(result, 1e-300) && __builtin_isless(result, 1e300)) return result;
  }
  return PowerInFull(base, exponent, report);
}

}  // namespace baroalt
