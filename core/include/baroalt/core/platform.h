// SPDX-License-Identifier: MIT
#pragma once

// What each machine the program is built for gives the calculation, decided
// here alone: the format of long double, whether the x87 status word holds the
// model's faults, and whether the compiler has 128-bit integers. A machine not
// listed stops the build, since every shown result depends on these answers.

#include <limits>

namespace baroalt {

enum class LongDoubleFormat {
  X87Extended,  // 64-bit significand, 15-bit exponent
  Quad,         // IEEE binary128
  Double,       // long double is double itself
};

#if !defined(__x86_64__) && !defined(__i386__) && !defined(__aarch64__) && !defined(__arm__)
#error \
    "baroalt knows amd64, i386, arm64 and armhf: say in core/include/baroalt/core/platform.h what this machine's long double is"
#endif

inline constexpr LongDoubleFormat kLongDoubleFormat =
#if defined(__x86_64__) || defined(__i386__)
    LongDoubleFormat::X87Extended;
#elif defined(__aarch64__)
    LongDoubleFormat::Quad;
#else
    LongDoubleFormat::Double;
#endif

// On amd64 the model's extended work and its stores to double run on the x87
// unit, whose status word then holds every fault; i386 builds may keep
// doubles in SSE registers, so there the C library's flags are read.
#if defined(__x86_64__)
#define BAROALT_X87_STATUS_WORD 1
#else
#define BAROALT_X87_STATUS_WORD 0
#endif

// 128-bit integers on the 64-bit machines.
#if defined(__x86_64__) || defined(__aarch64__)
#define BAROALT_INT128 1
#else
#define BAROALT_INT128 0
#endif

static_assert(std::numeric_limits<long double>::digits == (kLongDoubleFormat == LongDoubleFormat::X87Extended ? 64
                                                           : kLongDoubleFormat == LongDoubleFormat::Quad      ? 113
                                                                                                              : 53),
              "long double is not the format this machine is listed with");
#if BAROALT_X87_STATUS_WORD && !defined(__GNUC__)
#error "the x87 status word is read with GNU inline assembly"
#endif
#if BAROALT_INT128 && !defined(__SIZEOF_INT128__)
#error "this machine is listed with 128-bit integers, which the compiler does not have"
#endif

// Whether long double reaches beyond the double range (x87 extended, IEEE
// quad), as the model's intermediate values rely on; where it does not, the
// few places that need the range take another way.
inline constexpr bool kWideLongDouble = kLongDoubleFormat != LongDoubleFormat::Double;

}  // namespace baroalt
