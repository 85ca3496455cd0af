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

// Half a unit of the last digit of a number typed as `typed`, in the text's
// own unit: 0.00005 for "0.0088627", 5e-8 for "8.8627e-4"; 0 for a text that is
// no plain number.
long double HalfLastDigit(std::string_view typed, const DecimalSeparator& separator);

}  // namespace baroalt::cli
