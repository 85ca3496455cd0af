// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "baroalt/core/fpu.h"
#include "baroalt/core/number_text.h"

namespace baroalt {
namespace {

// The exponent as written, saturated; texts with one of 5000 or more are not numbers.
long long WrittenExponent(const std::string& text) {
  // Finds the first e or E, so the digits of the mantissa are never counted. A text without one
  // has exponent 0.
  const auto e = text.find_first_of("eE");
  if (e == std::string::npos) return 0;
  long long value = 0;
  for (std::size_t i = e + 1; i < text.size(); ++i) {
    // Signs are skipped, so 1e-5000 gives 5000 just as 1e5000 does. Capping at every step keeps
    // value * 10 + 9 far inside long long, however many digits follow.
    if (text[i] >= '0' && text[i] <= '9') value = std::min(value * 10 + (text[i] - '0'), 1000000LL);
  }
  return value;
}

class DecimalCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(DecimalCorpus, ReadsTheNearestDoubleOrFailsAsTheGrammarSays) {
  std::ifstream file(std::string(BAROALT_CORPUS_DIR) + "/" + GetParam() + ".txt");
  ASSERT_TRUE(file) << GetParam();
  const DecimalSeparator point{"."};
  std::string line;
  int lines = 0;
  while (std::getline(file, line)) {
    ++lines;
    // Column 31 must exist, since the decimal text starts there and may not be empty.
    ASSERT_GT(line.size(), 31u) << line;
    // Columns 14 to 29 hold the expected double as 16 hex digits, for example 3FF0000000000000 for
    // 1.0.
    const std::uint64_t bits = std::stoull(line.substr(14, 16), nullptr, 16);
    const double expected = std::bit_cast<double>(bits);
    const std::string text = line.substr(31);
    if (const Outcome<long double> read = ReadField(text, point)) {
      const long double value = *read;
      double stored = static_cast<double>(value);
      if (std::isinf(expected)) {
        // Inside the extended range only: the store into the state overflows.
        EXPECT_EQ(Store(value, stored), FE_OVERFLOW) << text;
        // The overflow just provoked must not stay raised for the lines that follow.
        ClearFaults();
      } else {
        // Comparing bits rather than values tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(stored), bits) << text;
      }
    } else {
      // A refused text is accepted for two reasons only: an exponent of 5000 or more in either
      // direction, or an expected infinity.
      EXPECT_TRUE(WrittenExponent(text) >= 5000 || std::isinf(expected)) << text;
    }
  }
  // An empty file would otherwise pass without a single check.
  EXPECT_GT(lines, 0);
}

INSTANTIATE_TEST_SUITE_P(PublicVectors, DecimalCorpus,
                         ::testing::Values("freetype-2-7", "google-wuffs", "lemire-fast-float", "more-test-cases",
                                           "tencent-rapidjson"));

}  // namespace
}  // namespace baroalt
