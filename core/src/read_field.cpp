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

// Where the digits are, before and after the separator.
struct Run {
  std::size_t from = 0;
  std::size_t to = 0;
};

// The x87 extended format's range decides which texts beyond the double range
// are numbers, on every machine alike. The smallest magnitude it rounds to
// infinity is (2^65 - 1) * 2^16319, of 4933 digits, made the first time a text
// comes that close.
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
// `power` rounds to a finite x87 extended value: below the limit.
bool InsideExtendedRange(std::string_view text, const Run (&runs)[2], long long power) {
  if (power != kExtendedLimitPower) return power < kExtendedLimitPower;
  const std::string& limit = ExtendedLimitDigits();
  std::size_t at = 0;  // digits of the limit compared so far
  for (const Run& run : runs) {
    for (std::size_t k = run.from; k < run.to; ++k) {
      if (at == 0 && text[k] == '0') continue;
      if (at == limit.size()) {
        if (text[k] != '0') return false;
        continue;
      }
      if (text[k] != limit[at]) return text[k] < limit[at];
      ++at;
    }
  }
  // Equal so far: below unless the limit's remaining digits are all zeros (a tie rounds away).
  return limit.find_first_not_of('0', at) != std::string::npos;
}

// The number in the text, nothing when it is none.
std::optional<long double> NumberIn(std::string_view text, const DecimalSeparator& separator) {
  const std::string_view sep = separator.View();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  Run runs[2];
  // Power of ten of the first non-zero digit, to tell underflow from overflow;
  // none when every digit is zero.
  std::optional<long long> lead;
  // Takes a run of digits, whole (before the separator) or not; true when there were any.
  const auto takeDigits = [&](bool wholePart) {
    const std::size_t from = i;
    while (i < n && IsDigit(text[i])) ++i;
    const long long firstPower = wholePart ? static_cast<long long>(i - from) - 1 : -1;
    for (std::size_t k = from; k < i && !lead; ++k) {
      if (text[k] != '0') lead = firstPower - static_cast<long long>(k - from);
    }
    runs[wholePart ? 0 : 1] = {from, i};
    return i > from;
  };
  bool tookSomething = takeDigits(true);
  bool separated = false;
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    tookSomething = separated = true;
    takeDigits(false);
  }
  if (!tookSomething) return std::nullopt;

  int exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Digits are taken only while the exponent is below 500, so 4999 is the
    // largest that can be written and a fifth significant digit is left over.
    while (i < n && IsDigit(text[i]) && exponent < 500) exponent = exponent * 10 + (text[i++] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return std::nullopt;

  // A lone separator, or only zeros: a zero of the text's sign.
  if (!lead) return negative ? -0.0L : 0.0L;

  // Up to 15 significant digits and a power of ten up to 22 make two exact
  // doubles, and one multiplication or division of them rounds to the nearest.
  {
    std::uint64_t digits = 0;
    int significant = 0;
    for (const Run& run : runs) {
      for (std::size_t k = run.from; k < run.to && significant <= 15; ++k) {
        if (digits != 0 || text[k] != '0') ++significant;
        digits = digits * 10 + static_cast<std::uint64_t>(text[k] - '0');
      }
    }
    const long long power = exponent - static_cast<long long>(runs[1].to - runs[1].from);
    if (significant <= 15 && power >= -22 && power <= 22) {
      const auto d = static_cast<double>(digits);
      const double value = power >= 0 ? d * kPowersOfTen[static_cast<std::size_t>(power)]
                                       : d / kPowersOfTen[static_cast<std::size_t>(-power)];
      return negative ? -static_cast<long double>(value) : value;
    }
  }

  // The number in a form from_chars reads whatever the separator: the digits
  // with "." for the separator, then "e" and the exponent.
  std::string normal(text.substr(runs[0].from, runs[0].to - runs[0].from));
  if (separated) {
    normal += '.';
    normal += text.substr(runs[1].from, runs[1].to - runs[1].from);
  }
  normal += 'e';
  char buffer[8];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, exponent);
  normal.append(buffer, written.ptr);

  const char* first = normal.data();
  const char* last = first + normal.size();
  // Straight to double: rounding through extended first would miss the nearest double.
  double value = 0.0;
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc()) return negative ? -static_cast<long double>(value) : value;

  // Out of the double range: the attempt leaves at most underflow and inexact,
  // which are not faults.
  if (*lead + exponent < 0) return negative ? -0.0L : 0.0L;  // below the smallest subnormal
  // Beyond the double range: the extended range decides whether it is a number
  // at all; storing it then overflows.
  if (!InsideExtendedRange(text, runs, *lead + exponent)) return std::nullopt;
  if constexpr (kWideLongDouble) {
    long double wide = 0.0L;
    std::from_chars(first, last, wide, std::chars_format::general);
    return negative ? -wide : wide;
  } else {
    // Nothing wider to hold it: an infinity with the overflow flag up stores
    // as the same overflow.
    std::feraiseexcept(FE_OVERFLOW);
    return negative ? -HUGE_VALL : HUGE_VALL;
  }
}

}  // namespace

Outcome<long double> ReadField(std::string_view text, const DecimalSeparator& separator) {
  if (const std::optional<long double> value = NumberIn(text, separator)) return *value;
  return Fault{FaultKind::NotANumber, TextMessage(FaultKind::NotANumber, text)};
}

}  // namespace baroalt
