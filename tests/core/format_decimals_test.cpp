// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "baroalt/core/number_text.h"

namespace baroalt {
namespace {

const DecimalSeparator kPoint{"."};

TEST(FormatDecimals, RoundsHalfAwayFromZeroAsTheWindowDoes) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.13"},  // exact ties go away from zero
      {-0.125, 2, "-0.13"},
      {0.0625, 3, "0.063"},
      {24.895, 2, "24.89"},     // the double lies below
      {9.99995, 4, "10.0000"},  // above, with a carry into a new digit
      {0.00005, 4, "0.0001"},
      {-0.00004, 4, "0.0000"},  // rounds to zero: no minus
      {101325.4, 0, "101325"},
      {0.5, 0, "1"},
      {14.6959487755, 3, "14.696"},
      {1013.25, 4, "1013.2500"},
      {5e-324, 4, "0.0000"},
      {999999999999999872.0, 4, "999999999999999872.0000"},  // the longest text below the general form
      {1e18, 4, "1E18"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
      {-inf, 3, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDecimals(c.value, c.decimals, kPoint), c.text) << c.value;
  EXPECT_EQ(FormatDecimals(29.9213, 2, DecimalSeparator(",")), "29,92");
}

// Rounds the 18 significant digits the library gives half away from zero to
// `decimals` places, by hand on the text.
std::string Reference(double value, int decimals) {
  char buffer[40];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17).ptr;
  const std::string text(buffer, end);
  const std::string digits = text.substr(0, 1) + text.substr(2, 17);
  const int exponent = std::stoi(text.substr(20));
  // The digits as a fixed-point number with plenty of room on both sides.
  std::string fixed(40, '0');
  fixed += digits;
  fixed += std::string(40, '0');
  const int point = 40 + exponent + 1;  // digits before the point
  const int last = point + decimals;    // one past the last kept digit
  std::string kept = fixed.substr(0, static_cast<std::size_t>(last));
  if (fixed[static_cast<std::size_t>(last)] >= '5') {
    for (std::size_t k = kept.size(); k-- > 0;) {
      if (kept[k] != '9') {
        ++kept[k];
        break;
      }
      kept[k] = '0';
    }
  }
  std::string whole = kept.substr(0, static_cast<std::size_t>(point));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  const std::string fraction = kept.substr(static_cast<std::size_t>(point));
  const bool zero = (whole + fraction).find_first_not_of('0') == std::string::npos;
  return (std::signbit(value) && !zero ? "-" : "") + whole + (decimals ? "." + fraction : "");
}

TEST(FormatDecimals, AgreesWithRoundingTheLibrarysDigitsByHand) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> magnitudes(-6.0, 17.5);
  for (int round = 0; round < 100000; ++round) {
    const double value = std::pow(10.0, magnitudes(random)) * (random() % 2 ? 1 : -1);
    const int decimals = static_cast<int>(random() % (kMostDecimals + 1));
    ASSERT_EQ(FormatDecimals(value, decimals, kPoint), Reference(value, decimals)) << value << " " << decimals;
  }
  // Ties on the exact double at every place.
  for (int decimals = 0; decimals <= kMostDecimals; ++decimals) {
    for (int n = -2000; n <= 2000; ++n) {
      const double value = std::ldexp(static_cast<double>(2 * n + 1), -decimals - 1) * std::pow(5.0, -decimals);
      ASSERT_EQ(FormatDecimals(value, decimals, kPoint), Reference(value, decimals)) << value;
    }
  }
}

TEST(FormatDecimals, IsTheWindowsPictureForOneAndNoDecimals) {
  std::mt19937_64 random(18);
  for (int round = 0; round < 100000; ++round) {
    const double value = std::bit_cast<double>(random());
    ASSERT_EQ(FormatDecimals(value, 1, kPoint), FormatResult(value, Picture::OneDecimal, kPoint)) << value;
    ASSERT_EQ(FormatDecimals(value, 0, kPoint), FormatResult(value, Picture::Whole, kPoint)) << value;
  }
}

}  // namespace
}  // namespace baroalt
