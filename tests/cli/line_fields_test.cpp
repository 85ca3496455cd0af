// SPDX-License-Identifier: MIT
#include "line_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace baroalt::cli {
namespace {

// The fields wanted and no more, whatever the line holds past them.
TEST(SplitFields, GivesAtMostTheFieldsWanted) {
  const struct {
    const char* line;
    const char* delimiter;
    std::size_t most;
    std::vector<std::string_view> fields;
  } cases[] = {
      {"a,b,c,d", ",", 2, {"a", "b"}},     {"a,\"b,c\",d", ",", 2, {"a", "\"b,c\""}},
      {"a,b,\"c\",d", ",", 2, {"a", "b"}},  // a quote past the fields wanted is checked, not kept
      {"a,b", ",", 3, {"a", "b"}},         {" a  b\tc d ", "", 3, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> fields;
    EXPECT_EQ(SplitFields(c.line, c.delimiter, c.most, fields).field, 0u) << c.line;
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

// A quoted field's content; a text SplitFields would not have returned as
// one field (an unclosed quote, a lone quote inside) comes back as it is.
TEST(FieldText, TakesOffTheQuotesOfWhatSplitFieldsReturns) {
  const struct {
    const char* field;
    bool quoted;
    const char* text;
  } cases[] = {
      {"\"1013,25\"", true, "1013,25"},
      {"\"a \"\"b\"\"\"", true, "a \"b\""},
      {"\"\"", true, ""},
      {"\"x\"", false, "\"x\""},
      {"\"", true, "\""},
      {"\"a\"b\"", true, "\"a\"b\""},
      {"\"a\"\"", true, "\"a\"\""},
      {"\"ab", true, "\"ab"},
      {"plain", true, "plain"},
  };
  for (const auto& c : cases) {
    std::string text = "stale";
    FieldText(c.field, c.quoted, text);
    EXPECT_EQ(text, c.text) << c.field;
  }
}

}  // namespace
}  // namespace baroalt::cli
