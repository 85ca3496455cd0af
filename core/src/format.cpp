// SPDX-License-Identifier: MIT
// Results as text: the window's pictures, other decimals, the shortest form.
#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "baroalt/core/number_text.h"
#include "decimal_digits.h"

namespace baroalt {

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
  // The digits' buffer below has room for kMostDecimals.
  assert(decimals >= 0 && decimals <= kMostDecimals);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  const std::string_view sep = separator.View();
  if (magnitude >= 1e18) return GeneralForm(magnitude, negative, sep);
  // Whole numbers of a magnitude below 1E4 with at most 14 binary places,
  // every result of the altitude solver among them: its decimal expansion
  // has at most 18 significant digits, so they are the value itself, and the
  // rounding goes by the exact fraction.
  if (decimals == 0 && magnitude < 1e4) {
    const double scaled = magnitude * 16384.0;  // exact: a power of two
    if (scaled == std::floor(scaled)) {
      double whole = std::floor(magnitude);
      if (magnitude - whole >= 0.5) whole += 1.0;
      const auto units = static_cast<unsigned>(whole);
      char text[8];
      char* end = text;
      if (negative && units != 0) *end++ = '-';
      end = std::to_chars(end, text + sizeof text, units).ptr;
      return std::string(text, end);
    }
  }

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

std::string FormatSignificant(double value, int significant, const DecimalSeparator& separator) {
  assert(significant >= 1 && significant <= 17);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0.0) return "0";
  const double magnitude = std::fabs(value);
  char digits[18];
  auto count = static_cast<std::size_t>(significant);
  // The value scaled by an exact power of ten to `significant` whole digits,
  // then rounded: one rounding of the scaling, so a value within about 1e-15
  // of a tie may go either way, where the eighteen digits below would cost
  // as much again as the whole property line.
  // The first digit's power of ten from the binary exponent: it or one below.
  int exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30102999566398120));
  int shift = significant - 1 - exponent;
  if (significant <= 15 && std::abs(shift) + 1 < static_cast<int>(detail::kPowersOfTen.size())) {
    const auto scaled = [&](int by) {
      return by >= 0 ? magnitude * detail::kPowersOfTen[static_cast<std::size_t>(by)]
                     : magnitude / detail::kPowersOfTen[static_cast<std::size_t>(-by)];
    };
    double whole = scaled(shift);
    if (whole >= detail::kPowersOfTen[count]) {
      ++exponent;
      whole = scaled(--shift);
    }
    auto rounded = static_cast<std::uint64_t>(std::floor(whole + 0.5));
    if (static_cast<double>(rounded) >= detail::kPowersOfTen[count]) {
      rounded /= 10;
      ++exponent;
    }
    for (std::size_t k = count; k-- > 0; rounded /= 10) digits[k] = static_cast<char>('0' + rounded % 10);
  } else {
    const SignificantDigits d = EighteenDigits(magnitude);
    std::memcpy(digits, d.digits.data(), count);
    exponent = d.exponent;
    if (d.digits[count] >= '5' && CarryInto(digits, count)) {
      --count;
      ++exponent;
    }
  }
  const std::string_view sep = separator.View();
  std::string out;
  if (std::signbit(value)) out += '-';
  if (exponent < -4 || exponent >= 6) {
    while (count > 1 && digits[count - 1] == '0') --count;
    out += digits[0];
    if (count > 1) (out += sep).append(digits + 1, count - 1);
    out += 'E';
    out += std::to_string(exponent);
    return out;
  }
  if (exponent < 0) {
    ((out += '0') += sep).append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits, count);
    return out;
  }
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (whole > count) {
    out.append(digits, count);
    out.append(whole - count, '0');
    return out;
  }
  out.append(digits, whole);
  if (whole < count) (out += sep).append(digits + whole, count - whole);
  return out;
}

int DecimalsFor(double value, int least, int significant) {
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return least;
  // The first digit's power of ten, as shown: a value that rounds up to the
  // next power keeps one digit more, which is still enough.
  const int wanted = significant - 1 - EighteenDigits(magnitude).exponent;
  return std::clamp(wanted, least, kMostDecimals);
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
