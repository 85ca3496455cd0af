// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "baroalt/cli/units.h"
#include "baroalt/core/fault.h"

namespace baroalt::cli {

// Rewords the standard atmosphere's fault of an altimeter setting typed as
// `typed` in the run's pressure unit: one outside the range (SettingRange)
// says what it probably was (inches of mercury typed as hPa, a weather
// report's group) or else the range in that unit; a text that is no number
// (NotANumber) but a report's group says so. Other faults stay as they are.
void RewordSetting(Fault& fault, std::string_view typed, const Units& units, const DecimalSeparator& separator);

// Half a unit of the last digit of a number typed as `typed`, a text the core
// reads as a number, in the text's own unit: 0.00000005 for "0.0088627",
// 0.00000005 for "8.8627e-3", 0.5 for "1777".
long double HalfLastDigit(std::string_view typed, const DecimalSeparator& separator);

}  // namespace baroalt::cli
