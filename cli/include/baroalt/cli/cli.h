// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "baroalt/core/number_text.h"

namespace baroalt::cli {

// The program's words as Run takes them.
std::vector<std::string> PrepareArguments(int argc, const char* const* argv);

// Runs the companion on already split arguments; returns the exit status.
// Output that cannot be written, and input that cannot be read, end it with
// status 1. Reads `in` through its descriptor, a line as soon as it is there.
int Run(const std::vector<std::string>& args, const DecimalSeparator& separator, std::FILE* in, std::FILE* out,
        std::FILE* err);

// The messages from here on in the language the user's locale asks for, as
// gettext chooses it (LC_ALL, LC_MESSAGES, LANG; LANGUAGE unless that is C),
// from the catalogues under `folder` (LANG/LC_MESSAGES/baroalt-cli.mo),
// always as UTF-8; English without one. Only LC_MESSAGES is taken from the
// environment: numbers are read with the separator passed to Run.
void UseUserLanguage(const char* folder);

// Closes standard output at the end of main, as GNU programs do: a failure
// not reported yet turns the status into 1 with "write error" on `err`.
int CloseOutput(int status, std::FILE* out, std::FILE* err);

}  // namespace baroalt::cli
