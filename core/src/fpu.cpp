// SPDX-License-Identifier: MIT
#include "baroalt/core/fpu.h"

#include "baroalt/core/exceptions.h"

namespace baroalt {

void RaiseFault(int flags) {
  // The next computation starts clean, whatever this one left behind.
  ClearFaults();
  if (flags & FE_INVALID) throw EInvalidOp();
  if (flags & FE_DIVBYZERO) throw EZeroDivide();
  throw EOverflow();
}

}  // namespace baroalt
