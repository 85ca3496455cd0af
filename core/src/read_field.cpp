// SPDX-License-Identifier: MIT
// ReadField: a field's text to a number, as the calculation reads it.
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "baroalt/core/fpu.h"
#include "baroalt/core/number_text.h"
#include "baroalt/core/platform.h"
#include "decimal_digits.h"

namespace baroalt {

namespace {

using detail::IsDigit;
using detail::kPowersOfTen;

// A number as its text writes it, found by Scan: the digits before and after
// the separator as they are in the text, and the exponent written after them.
struct Scanned {
  bool negative = false;
  std::string_view whole;
  bool separated = false;
  std::string_view fraction;
  int exponent = 0;
  // The power of ten of the first non-zero digit, to tell underflow from
  // overflow; none when every digit is zero.
  std::optional<long long> lead;
};

// The x87 extended format's range decides which texts beyond the double range
// are numbers, on every machine alike. The smallest magnitude it rounds to
// infinity is (2^65 - 1) * 2^16319, of 4933 digits, made the first time a text
// comes that close: IEEE 754's overflow threshold under round to nearest, ties
// to even, halfway between the largest finite value (2^64 - 1) * 2^16320 and
// 2^16384. Its digits come from exact schoolbook multiplication by powers of
// two in base 10^9.
constexpr long long kExtendedLimitPower = 4932;
const std::string& ExtendedLimitDigits() {
  static const std::string digits = [] {
    constexpr std::uint64_t kBase = 1000000000;
    std::vector<std::uint64_t> limbs = {419103231, 893488147, 36};  // 2^65 - 1, lowest first
    for (int left = 16319; left > 0; left -= 29) {
      const int step = left < 29 ? left : 29;
      std::uint64_t carry = 0;
      for (auto& limb : limbs) {
        const std::uint64_t v = (limb << step) + carry;
        limb = v % kBase;
        carry = v / kBase;
      }
      while (carry != 0) {
        limbs.push_back(carry % kBase);
        carry /= kBase;
      }
    }
    std::string text = std::to_string(limbs.back());
    for (std::size_t k = limbs.size() - 1; k-- > 0;) {
      const std::string part = std::to_string(limbs[k]);
      text.append(9 - part.size(), '0');
      text += part;
    }
    return text;
  }();
  return digits;
}

// Whether the magnitude whose first significant digit has the power of ten
// `power` rounds to a finite x87 extended value: below the limit, by the
// power of ten and then digit by digit against the limit's exact digits.
bool InsideExtendedRange(const Scanned& number, long long power) {
  if (power != kExtendedLimitPower) return power < kExtendedLimitPower;
  const std::string& limit = ExtendedLimitDigits();
  std::size_t at = 0;  // digits of the limit compared so far
  for (const std::string_view digits : {number.whole, number.fraction}) {
    for (const char digit : digits) {
      if (at == 0 && digit == '0') continue;
      if (at == limit.size()) {
        if (digit != '0') return false;
        continue;
      }
      if (digit != limit[at]) return digit < limit[at];
      ++at;
    }
  }
  // Equal so far: below unless the limit's remaining digits are all zeros (a tie rounds away).
  return limit.find_first_not_of('0', at) != std::string::npos;
}

// The grammar of a field's number: spaces, a sign, digits with at most one
// separator among or around them, an exponent, spaces. False when the text is
// none. Filled in where it lies: an optional returned would be copied
// through memory in parts too small for the processor to forward, which
// costs more than the scan.
bool Scan(std::string_view text, const DecimalSeparator& separator, Scanned& number) {
  const std::string_view sep = separator.View();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  if (i < n && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';

  // Takes a run of digits, whole (before the separator) or not.
  const auto takeDigits = [&](bool wholePart) {
    const std::size_t from = i;
    while (i < n && IsDigit(text[i])) ++i;
    const long long firstPower = wholePart ? static_cast<long long>(i - from) - 1 : -1;
    for (std::size_t k = from; k < i && !number.lead; ++k) {
      if (text[k] != '0') number.lead = firstPower - static_cast<long long>(k - from);
    }
    return text.substr(from, i - from);
  };
  number.whole = takeDigits(true);
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    number.separated = true;
    number.fraction = takeDigits(false);
  }
  if (number.whole.empty() && !number.separated) return false;

  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Digits are taken only while the exponent is below 500, so 4999 is the
    // largest that can be written and a fifth significant digit is left over.
    int exponent = 0;
    while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    number.exponent = negativeExponent ? -exponent : exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  return i == n;
}

long double Signed(const Scanned& number, long double magnitude) { return number.negative ? -magnitude : magnitude; }

// Clinger's fast path (Clinger, "How to Read Floating Point Numbers
// Accurately", 1990): up to 15 significant digits and a power of ten up to 22
// make two exact doubles, and one IEEE 754 multiplication or division of them
// rounds to the nearest. Nothing when the number is not of that kind.
std::optional<double> ExactFastPath(const Scanned& number) {
  std::uint64_t digits = 0;
  int significant = 0;
  for (const std::string_view run : {number.whole, number.fraction}) {
    for (std::size_t k = 0; k < run.size() && significant <= 15; ++k) {
      if (digits != 0 || run[k] != '0') ++significant;
      digits = digits * 10 + static_cast<std::uint64_t>(run[k] - '0');
    }
  }
  const long long power = number.exponent - static_cast<long long>(number.fraction.size());
  if (significant > 15 || power < -22 || power > 22) return std::nullopt;
  const auto d = static_cast<double>(digits);
  return power >= 0 ? d * kPowersOfTen[static_cast<std::size_t>(power)]
                    : d / kPowersOfTen[static_cast<std::size_t>(-power)];
}

// The value of a scanned number: the double nearest to it, or beyond the
// double range the x87 extended format's range decides. Nothing when it is
// no number at all.
std::optional<long double> ValueOf(const Scanned& number) {
  // A lone separator, or only zeros: a zero of the text's sign.
  if (!number.lead) return Signed(number, 0.0L);
  if (const std::optional<double> exact = ExactFastPath(number)) return Signed(number, *exact);

  // The number in a form from_chars reads whatever the separator: the digits
  // with "." for the separator, then "e" and the exponent.
  std::string normal(number.whole);
  if (number.separated) {
    normal += '.';
    normal += number.fraction;
  }
  normal += 'e';
  char buffer[8];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, number.exponent);
  normal.append(buffer, written.ptr);

  const char* first = normal.data();
  const char* last = first + normal.size();
  // Straight to double: rounding through extended first would miss the nearest double.
  double value = 0.0;
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc()) return Signed(number, value);

  // Out of the double range: the attempt leaves at most underflow and inexact,
  // which are not faults.
  const long long power = *number.lead + number.exponent;
  if (power < 0) return Signed(number, 0.0L);  // below the smallest subnormal
  // Beyond the double range: the extended range decides whether it is a number
  // at all; storing it then overflows.
  if (!InsideExtendedRange(number, power)) return std::nullopt;
  if constexpr (kWideLongDouble) {
    long double wide = 0.0L;
    std::from_chars(first, last, wide, std::chars_format::general);
    return Signed(number, wide);
  } else {
    // Nothing wider to hold it: an infinity with the overflow flag up stores
    // as the same overflow.
    std::feraiseexcept(FE_OVERFLOW);
    return Signed(number, HUGE_VALL);
  }
}

}  // namespace

Outcome<long double> ReadField(std::string_view text, const DecimalSeparator& separator) {
  if (Scanned number; Scan(text, separator, number)) {
    if (const std::optional<long double> value = ValueOf(number)) return *value;
  }
  return Fault{FaultKind::NotANumber, TextMessage(FaultKind::NotANumber, text), std::nullopt, std::string(text)};
}

}  // namespace baroalt
