// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace baroalt {

namespace detail {
inline bool Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace detail

// The length of the UTF-8 character at the start of `text`, or 0 when the
// bytes there are none: empty, a stray continuation byte, an overlong form, a
// surrogate, beyond U+10FFFF, or cut short. Inline: the companion's escaping
// asks it for every character it writes.
inline std::size_t Utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!detail::Continuation(byte(i))) return 0;
  }
  const unsigned second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

// Where the last character of a non-empty text starts: its last byte that is
// not a continuation byte.
inline std::size_t LastCharacterStart(std::string_view text) {
  std::size_t last = text.size() - 1;
  while (last > 0 && detail::Continuation(static_cast<unsigned char>(text[last]))) --last;
  return last;
}

}  // namespace baroalt
