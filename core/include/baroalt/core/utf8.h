// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace baroalt {

// The length of the UTF-8 character at the start of `text`, or 0 when the
// bytes there are none: empty, a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, or cut short.
std::size_t Utf8Length(std::string_view text);

// Where the last character of a non-empty text starts: its last byte that is
// not a continuation byte.
std::size_t LastCharacterStart(std::string_view text);

}  // namespace baroalt
