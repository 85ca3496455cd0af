// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "baroalt/cli/units.h"
#include "request.h"

namespace baroalt::cli {

// A field whose quotes cannot be read: its number (0 when every field is
// fine) and whether text follows its closing quote or its quote never closes.
struct QuoteFault {
  std::size_t field = 0;
  bool unclosed = false;
};

// The first `most` fields of `line`: split at each `delimiter`, or, when it
// is empty, at runs of spaces and tabs, with blanks before the first and
// after the last field no part of any. With a delimiter, a field whose first
// byte is '"' is quoted as CSV writers quote: it runs to its closing quote,
// may hold the delimiter, and holds a quote as "". Such a field comes back
// with its quotes (FieldText takes them off). The quotes of every field of
// the line are checked, also past `most`; the first that cannot be read is
// returned.
QuoteFault SplitFields(std::string_view line, std::string_view delimiter, std::size_t most,
                       std::vector<std::string_view>& fields);

// A field's text as SplitFields returned it: with a delimiter, a quoted
// field's content with each "" as one quote; else the field itself.
void FieldText(std::string_view field, bool quoted, std::string& text);

// What a quote fault says about its field.
std::string QuoteMessage(const QuoteFault& fault);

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
// What the header lines get: the result's name, or the atmosphere command's
// column names separated by `delimiter`; with `quoting`, each name that holds
// the delimiter quoted.
std::string HeaderFields(const Request& request, std::string_view delimiter, bool quoting);

}  // namespace baroalt::cli
