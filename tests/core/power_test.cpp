// SPDX-License-Identifier: MIT
#include "baroalt/core/power.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "baroalt/core/fpu.h"

namespace baroalt {
namespace {

struct Recorder {
  std::vector<std::string> reports;
  PowerReport hook() {
    return [this](const std::string& text) { reports.push_back(text); };
  }
};

TEST(Power, ReportsAndReturnsAsTheRuntimeDoes) {
  const double inf = HUGE_VAL;
  const struct {
    double base, exponent;
    const char* report;  // "" for none
    double value;        // NaN: expect not-a-number
  } cases[] = {
      {1.0, 5.256115470371323, "", 1.0},
      {2.0, 10.0, "", 1024.0},
      {-0.5, 5.256115470371323, "pow: DOMAIN error", NAN},
      {-0.0, 5.256115470371323, "", 0.0},  // zero to a positive power is 0, no report
      {0.0, 5.256115470371323, "", 0.0},
      {0.0, -5.256115470371323, "pow: DOMAIN error", inf},
      {1e300, 5.256115470371323, "pow: OVERFLOW error", inf},
      {2.0, 1024.0, "pow: OVERFLOW error", inf},
      {2.0, 1023.999, "pow: OVERFLOW error", inf},  // finite, but past the limit on exponent * ln(base)
      {4.0, 511.5, "", 0x1p1023},                   // near the end, inside the limits, and exact
      {1e-300, 5.256115470371323, "", 0.0},
      {2.0, -1023.0, "", std::ldexp(1.0, -1023)},  // subnormal, inside the limits
      {inf, 5.256115470371323, "pow: OVERFLOW error", inf},
      {NAN, 5.256115470371323, "", NAN},
      {1.0, NAN, "", NAN},  // the C library gives 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pow(" << c.base << ", " << c.exponent << ")");
    Recorder recorder;
    // Every flag, not only the model's x87 ones: each case answers for itself.
    std::feclearexcept(FE_ALL_EXCEPT);
    const double value = Power(c.base, c.exponent, recorder.hook());
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(recorder.reports,
              std::string(c.report).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report});
    // Nothing left behind that the model would take for its own fault.
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
  }
}

TEST(Power, FaultsRaisedWhileReportingAreNotKept) {
  std::feclearexcept(FE_ALL_EXCEPT);
  Power(-1.0, 2.5, [](const std::string&) {
    volatile double zero = 0.0;
    volatile double x = 1.0 / zero;
    (void)x;
  });
  EXPECT_EQ(std::fetestexcept(kFaultFlags), 0);
}

}  // namespace
}  // namespace baroalt
