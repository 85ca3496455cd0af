// SPDX-License-Identifier: MIT
#pragma once

#include <cfenv>

namespace baroalt {

// Floating-point faults stay masked; the calculation clears the flags when it
// starts and tests them right after each operation and store, so the first
// fault becomes the matching exception.

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if defined(__x86_64__) && defined(__GNUC__)
// The model computes in long double, which is the x87 unit here, and its stores
// to double go through it as well, so its status word holds every fault the
// model can raise; the C library's SSE work (reading a text, pow) is handled
// where it happens. The C library's feclearexcept reloads the whole x87
// environment, which costs more than a pressure computation.
inline void ClearFaults() { asm volatile("fnclex"); }

inline int RaisedFaults() {
  unsigned short x87;
  asm volatile("fnstsw %0" : "=a"(x87));
  return static_cast<int>(x87 & kFaultFlags);
}
#else
inline void ClearFaults() { std::feclearexcept(FE_ALL_EXCEPT); }
inline int RaisedFaults() { return std::fetestexcept(kFaultFlags); }
#endif

[[noreturn]] void RaiseFault(int flags);

// Forces `value` to be computed here, before the flags are read, whatever the
// optimiser would like to move. A register constraint keeps it off the stack.
inline double Settle(double value) {
#if defined(__x86_64__) && defined(__GNUC__)
  asm volatile("" : "+x"(value));
  return value;
#else
  volatile double settled = value;
  return settled;
#endif
}

// Rounds an extended value to the double it is stored as, then turns the first
// fault raised so far (this store's overflow included) into its exception.
inline double Store(long double value) {
  const double stored = Settle(static_cast<double>(value));
  if (const int raised = RaisedFaults()) RaiseFault(raised);
  return stored;
}

}  // namespace baroalt
