#pragma once

#include <cfenv>

namespace baroalt {

// Floating-point faults stay masked; the calculation clears the flags when it
// starts and tests them right after each operation and store, so the first
// fault becomes the matching exception.

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

inline void ClearFaults() { std::feclearexcept(FE_ALL_EXCEPT); }

[[noreturn]] void RaiseFault(int flags);

// Forces `value` to be computed here, before the flags are read, whatever the
// optimiser would like to move.
template <class T>
inline T Settle(T value) {
#if defined(__GNUC__)
  asm volatile("" : "+m"(value));
  return value;
#else
  volatile T settled = value;
  return settled;
#endif
}

template <class T>
inline T Checked(T value) {
  value = Settle(value);
  if (const int raised = std::fetestexcept(kFaultFlags)) RaiseFault(raised);
  return value;
}

// Rounds an extended value to the double it is stored as, faulting on overflow.
inline double Store(long double value) { return Checked(static_cast<double>(value)); }

}  // namespace baroalt
