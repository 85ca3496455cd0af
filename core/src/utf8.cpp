// SPDX-License-Identifier: MIT
#include "baroalt/core/utf8.h"

namespace baroalt {

namespace {
// Finds where characters begin and end in UTF-8 text: one function measures and validates the
// character at the front, the other finds the start of the last.
bool Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

std::size_t Utf8Length(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  // 80 to BF only continue a character, and C0 and C1 could only begin overlong forms, so none of
  // them leads.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!Continuation(byte(i))) return 0;
  }
  const unsigned second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogates
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

std::size_t LastCharacterStart(std::string_view text) {
  // `text` must not be empty, or size() - 1 wraps around.
  std::size_t last = text.size() - 1;
  while (last > 0 && Continuation(static_cast<unsigned char>(text[last]))) --last;
  return last;
}

}  // namespace baroalt
