// SPDX-License-Identifier: MIT
// How far apart two results are, for the tests of the core and the companion.
#pragma once

#include <bit>
#include <cstdint>

namespace baroalt {

// How many doubles lie between two positive ones.
inline std::uint64_t UlpsApart(double a, double b) {
  const auto x = std::bit_cast<std::uint64_t>(a);
  const auto y = std::bit_cast<std::uint64_t>(b);
  return x > y ? x - y : y - x;
}

}  // namespace baroalt
