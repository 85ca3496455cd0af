// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "baroalt/core/number_text.h"

namespace baroalt {
namespace {

const DecimalSeparator kPoint{"."};
const DecimalSeparator kComma{","};

struct Case {
  double value;
  Picture picture;
  const char* text;
};

TEST(FormatResult, RoundsHalfAwayFromZeroOnTheExactDouble) {
  constexpr auto D = Picture::OneDecimal;
  constexpr auto W = Picture::Whole;
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1013.25, D, "1013.3"},
      {1000.0, D, "1000.0"},
      {0.95, D, "0.9"},  // the double lies below 0.95
      {99.95, D, "100.0"},
      {-0.05, D, "-0.1"},
      {-0.04, D, "0.0"},  // rounds to zero: no minus
      {-0.0, D, "0.0"},
      {0.0, W, "0"},
      {-0.3814697265625, W, "0"},
      {2.5, W, "3"},
      {-2.5, W, "-3"},
      {0.5, W, "1"},
      {0.49999999999999994, W, "0"},
      {9999.9237060546875, W, "10000"},
      {1506.7291259765625, W, "1507"},
      {901.1483749677806, D, "901.1"},
      {5e-324, D, "0.0"},
      {123456789012345.67, D, "123456789012345.7"},
      {999999999999999872.0, W, "999999999999999872"},  // the largest double below 1E18 keeps the picture
      {1e18, D, "1E18"},
      {1.5e20, W, "1.5E20"},
      {-2.3456789012345678e25, D, "-2.34567890123457E25"},
      {9.999999999999999e22, D, "1E23"},
      {DBL_MAX, D, "1.79769313486232E308"},
      {std::numeric_limits<double>::quiet_NaN(), D, "NAN"},
      {-std::numeric_limits<double>::quiet_NaN(), W, "NAN"},
      {inf, D, "INF"},
      {-inf, W, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatResult(c.value, c.picture, kPoint), c.text) << c.value;
}

// What a result is rounded from, against the library's own rounding to 18
// significant digits: random doubles over the whole range, and exact ties at
// the 18th digit, which go to the even digit.
// Every result the solver can give, -10000 + k * 625 / 8192 m, both ways
// round: whole metres half away from zero, against integer arithmetic on
// the exact fraction. Ties are among them.
TEST(FormatResult, ShowsEverySolverResultRoundedToTheMetre) {
  int ties = 0;
  for (long long k = 0; k <= (1 << 18); ++k) {
    const long long numerator = -10000LL * 8192 + 625 * k;         // over 8192
    const double value = static_cast<double>(numerator) / 8192.0;  // exact
    const long long magnitude = numerator < 0 ? -numerator : numerator;
    const long long whole = (2 * magnitude + 8192) / (2 * 8192);
    ties += magnitude % 8192 == 4096;
    const std::string expected = (numerator < 0 && whole != 0 ? "-" : "") + std::to_string(whole);
    ASSERT_EQ(FormatResult(value, Picture::Whole, kPoint), expected) << k;
    ASSERT_EQ(FormatResult(-value, Picture::Whole, kPoint),
              (numerator > 0 && whole != 0 ? "-" : "") + std::to_string(whole))
        << k;
  }
  EXPECT_GT(ties, 0);
}

TEST(EighteenDigits, AgreesWithTheLibrary) {
  const auto expectAgreement = [](double value) {
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17).ptr;
    const std::string text(buffer, end);
    const SignificantDigits d = EighteenDigits(value);
    std::string digits = text.substr(0, 1) + text.substr(2, 17);
    ASSERT_EQ(std::string(d.digits.data(), d.digits.size()), digits) << text;
    ASSERT_EQ(d.exponent, std::stoi(text.substr(20))) << text;
  };
  std::mt19937_64 random(20261216);
  for (int round = 0; round < 300000; ++round) {
    // Any positive finite double, then one from 0.01 to 1E19.
    expectAgreement(std::bit_cast<double>(random() % 0x7FF0000000000000ULL));
    expectAgreement(
        std::ldexp(1.0 + std::ldexp(static_cast<double>(random() >> 12), -52), static_cast<int>(random() % 71) - 7));
    // n / 2^k with 19 significant digits: 1 + 2^-18 is 1.000003814697265625.
    expectAgreement(std::ldexp(static_cast<double>((random() >> 11) | 1), -static_cast<int>(random() % 57)));
  }
  for (const double edge : {0.1, std::nextafter(0.1, 0.0), 1.0, std::nextafter(1.0, 0.0), 1e17, 1e18,
                            std::nextafter(1e18, 0.0), 1.0 + std::ldexp(1.0, -18), 1.0 + 3 * std::ldexp(1.0, -18)}) {
    expectAgreement(edge);
  }
}

TEST(FormatResult, WritesTheSeparatorItIsGiven) {
  EXPECT_EQ(FormatResult(1013.25, Picture::OneDecimal, kComma), "1013,3");
  EXPECT_EQ(FormatResult(1.5e20, Picture::OneDecimal, kComma), "1,5E20");
  EXPECT_EQ(FormatResult(2.5, Picture::Whole, kComma), "3");
  EXPECT_EQ(FormatResult(0.25, Picture::OneDecimal, DecimalSeparator("٫")), "0٫3");
}

TEST(FormatShortest, ReadsBackAsTheSameDouble) {
  EXPECT_EQ(FormatShortest(-0.0762939453125), "-0.0762939453125");
  EXPECT_EQ(FormatShortest(0.1), "0.1");
  EXPECT_EQ(FormatShortest(1e300), "1e+300");
  EXPECT_EQ(FormatShortest(std::numeric_limits<double>::quiet_NaN()), "nan");
  EXPECT_EQ(FormatShortest(-std::numeric_limits<double>::infinity()), "-inf");
  for (const double value : {901.1483749677806, 1.0 / 3.0, 5e-324, DBL_MAX}) {
    EXPECT_EQ(static_cast<double>(*ReadField(FormatShortest(value), kPoint)), value);
  }
}

TEST(InitialPressureText, UsesTheSeparator) {
  EXPECT_EQ(InitialPressureText(kPoint), "1013.3");
  EXPECT_EQ(InitialPressureText(kComma), "1013,3");
}

}  // namespace
}  // namespace baroalt
