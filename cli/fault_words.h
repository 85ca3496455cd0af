// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "baroalt/core/fault.h"

namespace baroalt::cli {

// A fault's message in the user's language, naming `first` and `second` (as
// the core's FixedMessage, TextMessage and PairMessage name them) in
// `words`; in Japanese, the window's own message.
std::string Worded(FaultKind kind, std::string_view first = {}, std::string_view second = {},
                   const RangeWords& words = {});

// An altimeter setting's message (SettingRange, or a setting that is no
// number but reads as a weather report's group), as the core's
// SettingMessage says it; in Japanese, its words.
std::string WordedSetting(std::string_view text, const SettingWords& words);

// A message the core worded, in the user's language: a text that is no
// number (the fault's text) or a fault of the computation itself. The
// others, about the texts as typed, are worded where those are known.
void WordCoreFault(Fault& fault);

}  // namespace baroalt::cli
