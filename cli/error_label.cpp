// SPDX-License-Identifier: MIT
#include "error_label.h"

#include <cstdio>

namespace baroalt::cli {

void Complain(Output& output, Label label, std::string_view text) {
  if (label.kind == nullptr) {
    output.Message({}, text);
    return;
  }
  char prefix[48];
  const int length = std::snprintf(prefix, sizeof prefix, "%s %llu: ", label.kind, label.number);
  output.Message(std::string_view(prefix, static_cast<std::size_t>(length)), text);
}

}  // namespace baroalt::cli
