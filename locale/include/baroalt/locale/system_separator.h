// SPDX-License-Identifier: MIT
#pragma once

#include "baroalt/core/number_text.h"

namespace baroalt {

// The user's decimal separator: the radix character of the C library's locale
// named by LC_ALL, LC_NUMERIC or LANG (the first set), as UTF-8; "." for a
// locale that is not installed or a separator that is not one character.
// Reads the environment each time; the process's locale is not touched.
DecimalSeparator SystemDecimalSeparator();

}  // namespace baroalt
