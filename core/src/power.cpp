// SPDX-License-Identifier: MIT
#include "baroalt/core/power.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace baroalt {

namespace {
constexpr long double kExpLimit = 709.78125L;
}  // namespace

// The front end may run a whole event loop while it shows the report; whatever
// that leaves in the flags is not this computation's fault.
void ReportPower(const PowerReport& report, const char* text) {
  if (!report) return;
  std::fenv_t env;
  std::feholdexcept(&env);
  report(text);
  std::fesetenv(&env);
}

double PowerInFull(double base, double exponent, const PowerReport& report) {
  if (std::isnan(base) || std::isnan(exponent)) return std::numeric_limits<double>::quiet_NaN();
  if (base < 0.0) {
    // The model's exponent is never an integer, so a negative base has no real power.
    ReportPower(report, "pow: DOMAIN error");
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (base == 0.0) {
    // Zero to a positive power is an ordinary 0, as the C library gives it;
    // only a negative exponent has no finite answer.
    if (exponent > 0.0) return 0.0;
    if (exponent == 0.0) return 1.0;
    ReportPower(report, "pow: DOMAIN error");
    return std::numeric_limits<double>::infinity();
  }
  const double result = std::pow(base, exponent);
  if (result > 1e-300 && result < 1e300) return result;

  // Near or beyond the ends the limits decide, on exponent * ln(base): a
  // positive base and a number for the exponent, so the product is a number.
  const long double t = static_cast<long double>(exponent) * std::log(static_cast<long double>(base));
  if (t >= kExpLimit) {
    // The report stands for the overflow the C library may have flagged; the
    // flag would be taken for the model's own fault. (Underflow, the other
    // end's flag, is not one of the faults.)
    std::feclearexcept(FE_OVERFLOW);
    ReportPower(report, "pow: OVERFLOW error");
    return std::numeric_limits<double>::infinity();
  }
  if (t <= -kExpLimit) return 0.0;
  return result;
}

}  // namespace baroalt
