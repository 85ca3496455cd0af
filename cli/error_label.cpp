// SPDX-License-Identifier: MIT
#include "error_label.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace baroalt::cli {

void Complain(Output& output, Label label, std::string_view text) {
  if (label.kind == nullptr) {
    output.Message({}, text);
    return;
  }
  // Without printf, whose parsing of its format costs as much as the rest of a bad line.
  char prefix[48];
  const std::size_t kind = std::min(std::strlen(label.kind), sizeof prefix - 24);
  std::memcpy(prefix, label.kind, kind);
  prefix[kind] = ' ';
  char* end = std::to_chars(prefix + kind + 1, prefix + sizeof prefix - 2, label.number).ptr;
  *end++ = ':';
  *end++ = ' ';
  output.Message(std::string_view(prefix, static_cast<std::size_t>(end - prefix)), text);
}

}  // namespace baroalt::cli
