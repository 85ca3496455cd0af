// SPDX-License-Identifier: MIT
#pragma once

#include "baroalt/core/number_text.h"

namespace baroalt {

// The user's decimal separator from the system locale (LC_ALL, LC_NUMERIC,
// LANG), "." when it is not a single character.
DecimalSeparator SystemDecimalSeparator();

}  // namespace baroalt
