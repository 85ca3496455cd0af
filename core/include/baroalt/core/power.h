// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

namespace baroalt {

// Receives "pow: DOMAIN error" or "pow: OVERFLOW error"; the computation goes on
// with the returned value once it returns.
using PowerReport = std::function<void(const std::string& text)>;

// base^exponent, accurate to the last bit of a double, with these cases:
// negative base: DOMAIN report, not-a-number; zero base: 0 for a positive
// exponent, DOMAIN report and +infinity for a negative one;
// exponent*ln(base) >= 709.78125: OVERFLOW report, +infinity; <= -709.78125:
// 0.0 silently. Leaves no fault flags behind.
double Power(double base, double exponent, const PowerReport& report);

}  // namespace baroalt
