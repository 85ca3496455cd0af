// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "baroalt/cli/units.h"
#include "request.h"

namespace baroalt::cli {

// The first `most` fields of `line`: split at each `delimiter`, or, when it
// is empty, at runs of spaces and tabs, with blanks before the first and
// after the last field no part of any.
void SplitFields(std::string_view line, std::string_view delimiter, std::size_t most,
                 std::vector<std::string_view>& fields);

// The field mode's fields of one line, in the order the window reads them
// for the command (so that a line's first fault is the window's), with the
// field number and what it holds.
struct NamedField {
  std::size_t number;
  const char* holds;
};
std::vector<NamedField> FieldsInReadingOrder(const Request& request);

// The header lines' new field: the result's name and unit, "altitude_ft".
std::string ResultName(Command command, const Units& units);

}  // namespace baroalt::cli
