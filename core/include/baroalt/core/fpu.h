// SPDX-License-Identifier: MIT
#pragma once

#include <cfenv>

#include "baroalt/core/fault.h"
#include "baroalt/core/platform.h"

namespace baroalt {

// Floating-point faults stay masked; the calculation clears the fault flags when it
// starts and tests them at each store (see Store), so the first fault becomes
// the computation's fault.

inline constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if BAROALT_X87_STATUS_WORD
// The model computes in long double, which is the x87 unit here, and its stores
// to double go through it as well, so its status word holds every fault the
// model can raise; the C library's SSE work (reading a text, pow) is handled
// where it happens.
//
// Replaces std::fetestexcept(kFaultFlags), which also reads MXCSR and merges
// the two: the SSE flags there are the C library's (pow's inexact, a read's
// overflow already turned into its fault), not the model's, and the merge
// costs as much again. fnstsw is the one instruction that reads the x87
// flags alone.
inline int RaisedFaults() {
  unsigned short x87;
  asm volatile("fnstsw %0" : "=a"(x87));
  return static_cast<int>(x87 & kFaultFlags);
}

// Replaces std::feclearexcept(FE_ALL_EXCEPT), which stores, edits and
// reloads the whole x87 environment and costs more than a pressure
// computation; fnclex clears the flags alone, and only when a fault is
// raised, which is nearly never, since each one is cleared where it is found.
// The flags that are not faults (inexact, underflow) are read by nothing and
// may stay.
inline void ClearFaults() {
  if (RaisedFaults() != 0) [[unlikely]] {
    asm volatile("fnclex");
  }
}
#else
inline void ClearFaults() { std::feclearexcept(FE_ALL_EXCEPT); }
inline int RaisedFaults() { return std::fetestexcept(kFaultFlags); }
#endif

// The first of the raised `flags` as a fault, clearing the flags: the next
// computation starts clean, whatever this one left behind.
Fault FaultOf(int flags);

// Forces `value` to be computed here, before the flags are read, whatever the
// optimiser would like to move. The empty asm with a register constraint
// replaces the volatile variable of the other machines, which would send the
// value through memory on the path of every stored value that is not finite.
inline double Settle(double value) {
#if BAROALT_X87_STATUS_WORD
  asm volatile("" : "+x"(value));
  return value;
#else
  volatile double settled = value;
  return settled;
#endif
}

// Rounds an extended value to the double it is stored as; returns the faults
// raised so far (this store's overflow included), 0 when none.
// Each fault of the model leaves a NaN or an infinity in the value stored
// next (0/0, x/0 and overflow give nothing else, and no step between two
// stores turns one back into a finite number), so a finite value proves no
// fault and the flags, whose read waits for the x87 unit, are read only
// otherwise.
inline int Store(long double value, double& stored) {
  stored = static_cast<double>(value);
  if (__builtin_isfinite(stored)) [[likely]]
    return 0;
  return (stored = Settle(stored), RaisedFaults());
}

}  // namespace baroalt
