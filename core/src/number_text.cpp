// SPDX-License-Identifier: MIT
#include "baroalt/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"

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

[[noreturn]] void ThrowNotANumber(std::string_view text) {
  std::string message;
  message.reserve(text.size() + 48);
  message += '\'';
  message += text;
  message += "' は浮動小数点数ではありません";
  throw EConvertError(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

long double ReadField(std::string_view text, const DecimalSeparator& separator) {
  const std::string_view sep = separator.View();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The number in a form from_chars reads whatever the separator: the digits
  // with "." for the separator, then "e" and the exponent.
  std::string normal;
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
    normal.append(text.data() + from, i - from);
    return i > from;
  };
  bool tookSomething = takeDigits(true);
  if (text.substr(i, sep.size()) == sep) {
    i += sep.size();
    tookSomething = true;
    normal += '.';
    takeDigits(false);
  }
  if (!tookSomething) ThrowNotANumber(text);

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
  if (i != n) ThrowNotANumber(text);

  // A lone separator, or only zeros: a zero of the text's sign.
  if (!lead) return negative ? -0.0L : 0.0L;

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

  // Out of the double range: what the attempt left in the flags is not a fault
  // of the caller's computation.
  ClearFaults();
  if (*lead + exponent < 0) return negative ? -0.0L : 0.0L;  // below the smallest subnormal
  // Beyond the double range: the extended range decides whether it is a number
  // at all; storing it then overflows.
  long double wide = 0.0L;
  auto [wideEnd, wideError] = std::from_chars(first, last, wide, std::chars_format::general);
  ClearFaults();
  if (wideError != std::errc() || std::isinf(wide)) ThrowNotANumber(text);
  return negative ? -wide : wide;
}

namespace {

// The value's 18 significant digits, rounded to nearest, and the power of ten
// of the first one.
struct Digits {
  char digits[18];
  int exponent;
};

Digits EighteenDigits(double magnitude) {
  char buffer[40];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
  Digits d{};
  const char* p = buffer;
  int count = 0;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) d.digits[count++] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
  d.exponent = exponent;
  return d;
}

// Adds one at the last digit of `digits`; true when the carry ran off the front.
bool CarryInto(std::string& digits) {
  for (std::size_t k = digits.size(); k-- > 0;) {
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

std::string GeneralForm(double magnitude, bool negative, std::string_view sep) {
  const Digits d = EighteenDigits(magnitude);
  std::string digits(d.digits, 15);
  int exponent = d.exponent;
  if (d.digits[15] >= '5' && CarryInto(digits)) {
    digits.pop_back();
    ++exponent;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (negative) out += '-';
  out += digits[0];
  if (digits.size() > 1) {
    out += sep;
    out.append(digits, 1);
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
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  const std::string_view sep = separator.View();
  if (magnitude >= 1e18) return GeneralForm(magnitude, negative, sep);

  const int decimals = picture == Picture::OneDecimal ? 1 : 0;
  // Digits from the first significant one down to the picture's last place.
  std::string digits;
  int lead = 0;  // power of ten of digits[0]
  if (magnitude != 0.0) {
    const Digits d = EighteenDigits(magnitude);
    const int kept = d.exponent + 1 + decimals;
    if (kept > 0) {
      digits.assign(d.digits, static_cast<std::size_t>(kept < 18 ? kept : 18));
      digits.append(static_cast<std::size_t>(kept > 18 ? kept - 18 : 0), '0');
      lead = d.exponent;
      if (kept < 18 && d.digits[kept] >= '5' && CarryInto(digits)) ++lead;
    } else if (kept == 0 && d.digits[0] >= '5') {
      digits = "1";
      lead = -decimals;
    }
  }
  // Pad to at least one whole digit plus the decimals.
  if (digits.empty() || lead < 0) {
    const int zeros = digits.empty() ? 1 + decimals : -lead;
    digits.insert(0, static_cast<std::size_t>(zeros), '0');
  }
  const bool allZero = digits.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (negative && !allZero) out += '-';
  const std::size_t whole = digits.size() - static_cast<std::size_t>(decimals);
  out.append(digits, 0, whole);
  if (decimals > 0) {
    out += sep;
    out.append(digits, whole);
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
