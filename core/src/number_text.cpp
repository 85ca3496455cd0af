// SPDX-License-Identifier: MIT
#include "baroalt/core/number_text.h"

#include <array>
#include <cfenv>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "baroalt/core/fpu.h"
#include "baroalt/core/platform.h"

namespace baroalt {

DecimalSeparator::DecimalSeparator(std::string_view utf8) {
  // Exactly one UTF-8 character, or the default.
  if (utf8.empty() || utf8.size() > bytes_.size()) return;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length != utf8.size()) return;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return;
  }
  std::memcpy(bytes_.data(), utf8.data(), length);
  size_ = length;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

// The powers of ten that are exact doubles.
constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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

namespace {

constexpr std::array<std::uint64_t, 19> kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, 19> powers{};
  std::uint64_t p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// m * 10^k * 2^-shift for m below 2^53, 10^k below 2^60 and a shift from 1 to
// 63: the whole part, and how the part cut off compares with one half (-1
// below, 0 exactly, 1 above). The product needs up to 113 bits: the compiler's
// 128-bit integers where the machine has them, else two halves.
struct Shifted {
  std::uint64_t whole;
  int beyond;
};
#if BAROALT_INT128
Shifted ShiftedProduct(std::uint64_t m, std::uint64_t p, unsigned shift) {
  __extension__ typedef unsigned __int128 Wide;
  const Wide product = static_cast<Wide>(m) * p;
  const Wide rest = product & ((static_cast<Wide>(1) << shift) - 1);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  return {static_cast<std::uint64_t>(product >> shift), rest > half ? 1 : rest == half ? 0 : -1};
}
#else
Shifted ShiftedProduct(std::uint64_t m, std::uint64_t p, unsigned shift) {
  // Schoolbook on 32-bit halves: high * 2^64 + low.
  const std::uint64_t mLow = m & 0xFFFFFFFF, mHigh = m >> 32;
  const std::uint64_t pLow = p & 0xFFFFFFFF, pHigh = p >> 32;
  const std::uint64_t lowLow = mLow * pLow;
  const std::uint64_t middle = (lowLow >> 32) + (mHigh * pLow & 0xFFFFFFFF) + mLow * pHigh;
  const std::uint64_t low = (middle << 32) | (lowLow & 0xFFFFFFFF);
  const std::uint64_t high = mHigh * pHigh + (mHigh * pLow >> 32) + (middle >> 32);
  const std::uint64_t rest = low & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return {(high << (64 - shift)) | (low >> shift), rest > half ? 1 : rest == half ? 0 : -1};
}
#endif

// The whole decimal expansion of a double from 0.1 up to 1E18 is within reach
// of 113-bit products: the value is m * 2^e with m below 2^53 and e above -57.
std::optional<SignificantDigits> EighteenDigitsExactly(double magnitude) {
  if (!(magnitude >= 0.1 && magnitude < 1e18)) return std::nullopt;
  int exponent = -1;  // the power of ten of the first digit
  while (magnitude >= kPowersOfTen[static_cast<std::size_t>(exponent + 1)]) ++exponent;

  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = static_cast<int>(bits >> 52) - 1075;
  // The first 18 digits as an integer, and whether what follows is above,
  // at or below one half of the last.
  std::uint64_t digits = 0;
  int beyond = -1;  // -1 below half, 0 exactly half, 1 above
  const std::uint64_t power = kIntegerPowersOfTen[static_cast<std::size_t>(17 - exponent)];
  if (e >= 0) {
    // At least 2^52, so below 10^18 the power of ten is at most 100 and e at most 7.
    digits = (m * power) << e;
  } else {
    // 0.1 has the lowest e, -56.
    const Shifted shifted = ShiftedProduct(m, power, static_cast<unsigned>(-e));
    digits = shifted.whole;
    beyond = shifted.beyond;
  }
  // To nearest, a tie to the even digit.
  if (beyond > 0 || (beyond == 0 && digits % 2 == 1)) ++digits;
  if (digits == kIntegerPowersOfTen[18]) {
    digits /= 10;
    ++exponent;
  }
  SignificantDigits d{};
  // Two halves of nine digits, written side by side: one long chain of
  // divisions would take longer than everything else here.
  std::uint64_t halves[2] = {digits / 1000000000, digits % 1000000000};
  for (std::size_t k = 9; k-- > 0;) {
    for (std::size_t half = 0; half < 2; ++half) {
      d.digits[half * 9 + k] = static_cast<char>('0' + halves[half] % 10);
      halves[half] /= 10;
    }
  }
  d.exponent = exponent;
  return d;
}

}  // namespace

SignificantDigits EighteenDigits(double magnitude) {
  if (const auto exact = EighteenDigitsExactly(magnitude)) return *exact;
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  SignificantDigits d{};
  const char* p = buffer;
  std::size_t count = 0;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) d.digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
  d.exponent = exponent;
  return d;
}

namespace {

// Adds one at the last of the `count` digits; true when the carry ran off the
// front, which makes one digit more. `digits` has room for it.
bool CarryInto(char* digits, std::size_t& count) {
  for (std::size_t k = count; k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  std::memmove(digits + 1, digits, count++);
  digits[0] = '1';
  return true;
}

std::string GeneralForm(double magnitude, bool negative, std::string_view sep) {
  const SignificantDigits d = EighteenDigits(magnitude);
  char buffer[16];
  std::size_t count = 15;
  std::memcpy(buffer, d.digits.data(), count);
  int exponent = d.exponent;
  if (d.digits[15] >= '5' && CarryInto(buffer, count)) {
    --count;
    ++exponent;
  }
  while (count > 1 && buffer[count - 1] == '0') --count;
  const std::string_view digits(buffer, count);
  std::string out;
  if (negative) out += '-';
  out += digits[0];
  if (digits.size() > 1) {
    out += sep;
    out += digits.substr(1);
  }
  out += 'E';
  if (exponent < 0) {
    out += '-';
    exponent = -exponent;
  }
  out += std::to_string(exponent);
  return out;
}

}  // namespace

std::string FormatResult(double value, Picture picture, const DecimalSeparator& separator) {
  return FormatDecimals(value, picture == Picture::OneDecimal ? 1 : 0, separator);
}

std::string FormatDecimals(double value, int decimals, const DecimalSeparator& separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  const std::string_view sep = separator.View();
  if (magnitude >= 1e18) return GeneralForm(magnitude, negative, sep);

  // Digits from the first significant one down to the last decimal: below
  // 1E18 at most 18 plus the decimals, one more for a carry.
  std::array<char, 19 + kMostDecimals> digits{};
  std::size_t count = 0;
  int lead = 0;  // power of ten of digits[0]
  if (magnitude != 0.0) {
    const SignificantDigits d = EighteenDigits(magnitude);
    const int kept = d.exponent + 1 + decimals;
    if (kept > 0) {
      count = static_cast<std::size_t>(kept < 18 ? kept : 18);
      std::memcpy(digits.data(), d.digits.data(), count);
      while (count < static_cast<std::size_t>(kept)) digits[count++] = '0';
      lead = d.exponent;
      if (kept < 18 && d.digits[static_cast<std::size_t>(kept)] >= '5' && CarryInto(digits.data(), count)) ++lead;
    } else if (kept == 0 && d.digits[0] >= '5') {
      digits[count++] = '1';
      lead = -decimals;
    }
  }
  // Pad to at least one whole digit plus the decimals.
  if (count == 0 || lead < 0) {
    const auto zeros = static_cast<std::size_t>(count == 0 ? 1 + decimals : -lead);
    std::memmove(digits.data() + zeros, digits.data(), count);
    std::memset(digits.data(), '0', zeros);
    count += zeros;
  }
  const std::string_view shown(digits.data(), count);
  const bool allZero = shown.find_first_not_of('0') == std::string_view::npos;
  const std::size_t whole = count - static_cast<std::size_t>(decimals);
  std::string out;
  out.reserve(count + 1 + sep.size());
  if (negative && !allZero) out += '-';
  out += shown.substr(0, whole);
  if (decimals > 0) {
    out += sep;
    out += shown.substr(whole);
  }
  return out;
}

std::string FormatShortest(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string InitialPressureText(const DecimalSeparator& separator) {
  std::string text = "1013";
  text += separator.View();
  text += '3';
  return text;
}

}  // namespace baroalt
