// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "baroalt/core/fpu.h"
#include "baroalt/core/number_text.h"

namespace baroalt {
namespace {

using namespace std::string_literals;

const DecimalSeparator kPoint{"."};
const DecimalSeparator kComma{","};
const DecimalSeparator kArabic{"٫"};  // U+066B, two bytes

std::string NotANumberMessage(const std::string& text) { return "'" + text + "' は浮動小数点数ではありません"; }

// Reads `text`; fails the test unless it gives the NotANumber fault naming
// the text unchanged, and leaves no fault flags for the computation that reads
// next.
void ExpectRejected(const std::string& text, const DecimalSeparator& separator) {
  ClearFaults();
  const Outcome<long double> read = ReadField(text, separator);
  if (read) {
    ADD_FAILURE() << "'" << text << "' read as " << static_cast<double>(*read);
  } else {
    EXPECT_EQ(read.fault().kind, FaultKind::NotANumber);
    EXPECT_EQ(read.fault().message, NotANumberMessage(text));
  }
  EXPECT_EQ(RaisedFaults(), 0) << "'" << text << "' left fault flags";
}

// Stores `value` as the calculation does: true when the store overflows, and
// only overflows.
bool StoreOverflows(long double value) {
  double stored = 0.0;
  const int raised = Store(value, stored);
  ClearFaults();
  return raised == FE_OVERFLOW;
}

struct Accepted {
  const char* text;
  long double value;
};

void ExpectAccepted(const Accepted& c, const DecimalSeparator& separator) {
  SCOPED_TRACE("text '"s + c.text + "'");
  const Outcome<long double> read = ReadField(c.text, separator);
  ASSERT_TRUE(read);
  const long double value = *read;
  EXPECT_EQ(value, c.value);
  EXPECT_EQ(std::signbit(value), std::signbit(c.value));
}

TEST(ReadField, AcceptsTheGrammarWithPoint) {
  const Accepted cases[] = {
      {"12.5", 12.5L},       {"  12.5  ", 12.5L},
      {"+7", 7.0L},          {"-7", -7.0L},
      {"1e", 1.0L},          {"1e+", 1.0L},
      {"1e-", 1.0L},         {"1e3", 1000.0L},
      {"1E-2", 0.01},  // the double nearest to 0.01, not the extended one
      {"0.1", 0.1},          {".", 0.0L},
      {"-.", -0.0L},         {".e3", 0.0L},  // the separator alone counts as the number
      {"-0", -0.0L},         {"-0.000e12", -0.0L},
      {".5", 0.5L},          {"5.", 5.0L},
      {"1e00004", 1e4L},  // leading zeros in the exponent cost nothing
      {"0e4999", 0.0L},   // zero times any power is zero
      {"1e-400", 0.0L},   // below the smallest double: zero, silently
      {"-1e-400", -0.0L},    {"4.9e-324", 4.9e-324},
      {"1013.25", 1013.25L}, {"1.7976931348623158e308", 1.7976931348623157e308},  // rounds down to the largest double
  };
  for (const auto& c : cases) ExpectAccepted(c, kPoint);
}

TEST(ReadField, ReadsTheNearestDouble) {
  // Rounding to extended first and then to double would miss this one.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(*ReadField("1e126", kPoint))), 0x5A17A2ECC414A03FULL);
  EXPECT_EQ(static_cast<double>(*ReadField("901.1483749677806", kPoint)), 901.1483749677806);

  // Short texts, the usual input, against the library's reading: up to 17
  // digits, the separator anywhere, exponents well past the powers of ten that
  // are exact doubles.
  std::mt19937_64 random(20261216);
  for (int round = 0; round < 200000; ++round) {
    std::string digits = std::to_string(random() % 100000000000000000ULL);
    digits.resize(1 + static_cast<std::size_t>(random() % digits.size()));
    const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
    const int exponent = static_cast<int>(random() % 61) - 30;
    const std::string plain = digits.substr(0, point) + "." + digits.substr(point) + "e" + std::to_string(exponent);
    double expected = 0.0;
    std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    std::string text = plain;
    text[point] = ',';
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(*ReadField(text, kComma))),
              std::bit_cast<std::uint64_t>(expected))
        << text;
  }
}

// Beyond the double range the x87 extended format's range decides, on every
// machine whatever its long double: below its limit (2^65 - 1) * 2^16319 =
// 1.189731495357231765053511589829488667966254004695567...e4932 a text is a number
// whose store overflows; from the limit on it is not a number.
TEST(ReadField, BeyondDoubleTheExtendedLimitDecides) {
  const std::string overflowing[] = {
      "1e400",
      "-1.18e4932",
      "1.7976931348623159e308",
      "11.8e4931",
      "0.000118e4936",
      "1.18973149535723176505e4932",
      "-1.18973149535723176505351158982948866796625400e4932",
      "1.18973149535723176505351158982948866796625400469e4932",
  };
  for (const auto& text : overflowing) {
    const Outcome<long double> read = ReadField(text, kPoint);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(std::signbit(*read), text[0] == '-') << text;
    EXPECT_TRUE(StoreOverflows(*read)) << text;
  }
  EXPECT_EQ(RaisedFaults(), 0);
  for (const std::string text :
       {"1.2e4932", "11.9e4931", "1.1897314953572317650536e4932",
        "1.189731495357231765053511589829488667966254004696e4932", "-1e4933", "0.00012e4936"}) {
    ExpectRejected(text, kPoint);
  }
}

TEST(ReadField, RejectsEverythingElse) {
  const std::string cases[] = {
      "",
      " ",
      "   ",
      "-",
      "+",
      "- 7",
      "+-7",
      "--7",
      "\t12.5",
      "12.5\t",
      "12.5\n",
      "\n",
      "1,000",
      "1.2.3",
      "1 e3",
      "1e 3",
      "e3",
      "-e3",
      "INF",
      "inf",
      "NAN",
      "nan",
      "0x10",
      "１２",
      "\xE3\x80\x80"
      "12",      // full-width space
      "1e5000",  // the fifth exponent digit is left over
      "1e-9999",
      "1e0005000",
      "1e4999",  // beyond the extended range
      "1.2e4932",
      "1e3.5",
      "1.5 x",
      "7 7",
      "1e3e3",
      "%s%n%1",
      "1\0"s
      "2",
      "\0"s,
  };
  for (const auto& text : cases) ExpectRejected(text, kPoint);
}

TEST(ReadField, FollowsTheSeparatorItIsGiven) {
  const Accepted comma[] = {
      {"1,5", 1.5L}, {",5", 0.5L}, {"1013,3", 1013.3}, {"1,000", 1.0L}, {"-,", -0.0L}, {" 2,5e2 ", 250.0L},
  };
  for (const auto& c : comma) ExpectAccepted(c, kComma);
  for (const std::string text : {"1.5", "1013.3", "1,5,", "1.000,5"}) ExpectRejected(text, kComma);

  ExpectAccepted({"1٫5", 1.5L}, kArabic);
  for (const std::string text : {"1.5", "1,5",
                                 "1\xD9"
                                 "5",
                                 "1\xD9"})
    ExpectRejected(text, kArabic);
}

TEST(DecimalSeparator, TakesOneCharacterElsePoint) {
  EXPECT_EQ(DecimalSeparator(",").View(), ",");
  EXPECT_EQ(DecimalSeparator("٫").View(), "٫");
  EXPECT_EQ(DecimalSeparator("").View(), ".");
  EXPECT_EQ(DecimalSeparator(",,").View(), ".");
  EXPECT_EQ(DecimalSeparator("\xD9").View(), ".");  // a cut multi-byte character
  EXPECT_EQ(DecimalSeparator().View(), ".");
}

TEST(ReadField, HugeTexts) {
  const std::string zeros(100000, '0');
  ExpectAccepted({("1." + zeros).c_str(), 1.0L}, kPoint);
  ExpectAccepted({("0." + zeros + "1").c_str(), 0.0L}, kPoint);
  ExpectAccepted({("0.3" + std::string(100000, '3')).c_str(), 1.0 / 3.0}, kPoint);
  ExpectRejected("1" + zeros, kPoint);  // 1e100000: beyond extended
  ExpectRejected(std::string(100000, '9'), kPoint);
  ExpectRejected(std::string(100000, ' ') + "x", kPoint);
  // The message carries the whole text, however long.
  ExpectRejected(zeros + "x", kPoint);
}

TEST(ReadField, AnyBytesReadOrGiveTheConversionFault) {
  std::mt19937 random(20261216);
  const std::string alphabet = "0123456789 +-.,eE\t\0\xff\xd9\xab%sn"s;
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 24, '\0');
    for (char& c : text) {
      c = round % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    }
    const Outcome<long double> read = ReadField(text, round % 3 ? kPoint : kComma);
    if (read) {
      EXPECT_FALSE(std::isnan(*read)) << text;
    } else {
      ASSERT_EQ(read.fault().message, NotANumberMessage(text));
    }
  }
}

}  // namespace
}  // namespace baroalt
