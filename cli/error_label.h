// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "streams.h"

namespace baroalt::cli {

// What goes before a computation's messages: "line N: ", "operand N: " (the
// kind in the user's language), or nothing. Made into text only when there
// is a message, not for every line.
struct Label {
  const char* kind = nullptr;
  unsigned long long number = 0;
};

// Writes a computation's message to the error stream, after its label.
void Complain(Output& output, Label label, std::string_view text);

}  // namespace baroalt::cli
