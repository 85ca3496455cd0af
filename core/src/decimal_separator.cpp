// SPDX-License-Identifier: MIT
#include <cstring>

#include "baroalt/core/number_text.h"
#include "baroalt/core/utf8.h"

namespace baroalt {

DecimalSeparator::DecimalSeparator(std::string_view utf8) {
  // Exactly one UTF-8 character, or the default.
  const std::size_t length = Utf8Length(utf8);
  if (length == 0 || length != utf8.size()) return;
  std::memcpy(bytes_.data(), utf8.data(), length);
  size_ = length;
}

}  // namespace baroalt
