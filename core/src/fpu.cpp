// SPDX-License-Identifier: MIT
#include "baroalt/core/fpu.h"

#include <string>

namespace baroalt {

// Turns raised floating-point flags into one Fault and clears them. Invalid outranks division by
// zero; anything else counts as overflow.
Fault FaultOf(int flags) {
  ClearFaults();
  const FaultKind kind = (flags & FE_INVALID)     ? FaultKind::InvalidOperation
                         : (flags & FE_DIVBYZERO) ? FaultKind::ZeroDivide
                                                  : FaultKind::Overflow;
  return {kind, std::string(FixedMessage(kind))};
}

}  // namespace baroalt
