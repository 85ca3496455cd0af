// SPDX-License-Identifier: MIT
// The significant digits of a double, exact: 113-bit arithmetic.
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

#include "baroalt/core/number_text.h"
#include "baroalt/core/platform.h"
#include "decimal_digits.h"

namespace baroalt {

namespace {

using detail::IsDigit;
using detail::kPowersOfTen;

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
  assert(shift >= 1 && shift <= 63);
  __extension__ typedef unsigned __int128 Wide;
  const Wide product = static_cast<Wide>(m) * p;
  const Wide rest = product & ((static_cast<Wide>(1) << shift) - 1);
  const Wide half = static_cast<Wide>(1) << (shift - 1);
  return {static_cast<std::uint64_t>(product >> shift), rest > half ? 1 : rest == half ? 0 : -1};
}
#else
Shifted ShiftedProduct(std::uint64_t m, std::uint64_t p, unsigned shift) {
  assert(shift >= 1 && shift <= 63);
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
  assert(magnitude > 0.0 && magnitude <= std::numeric_limits<double>::max());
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

}  // namespace baroalt
