// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "request.h"

namespace baroalt::cli {

// What the words ask for beyond a computation.
enum class Asked { Compute, Help, Version };

struct Parsed {
  Asked asked = Asked::Compute;
  std::string command;  // for Help: the command's help, or "" for all
  std::string error;    // a usage error, without "baroalt-cli: "; "" when none
};

// Reads the words after the program's name as GNU programs do: "--name=TEXT"
// or "--name TEXT" (any text, also one that is empty or starts with "-"), a
// repeated option's last value wins, "--" ends the options, and a word that
// starts with "-" and then a letter or "-" is an option; others are TEXT
// operands ("-500", "-"). A usage error names the word as it was typed. A
// unit's name is checked where it is given, as GNU programs check an
// argument from a list.
// `request` must hold the defaults.
Parsed ParseWords(const std::vector<std::string>& words, Request& request);

// The help for `command` ("pressure", "altitude", "sea-level"), or for all
// with "".
std::string HelpText(const std::string& command, const Request& defaults);

}  // namespace baroalt::cli
