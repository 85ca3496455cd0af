// SPDX-License-Identifier: MIT
// The companion over the shared table of inputs (tests/data/answers.tsv):
// every machine the tests run on, native or under qemu-user, must show the
// same results and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "baroalt/cli/cli.h"
#include "companion_run.h"

namespace baroalt::cli {
namespace {

// "\n", "\t", "\s" (a space) and "\\" as in the table's heading.
std::string Unescape(const std::string& field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      text += field[i];
      continue;
    }
    const char c = field[++i];
    text += c == 'n' ? '\n' : c == 't' ? '\t' : c == 's' ? ' ' : c;
  }
  return text;
}

std::vector<std::string> Split(const std::string& line, char at) {
  std::vector<std::string> parts(1);
  for (const char c : line) {
    if (c == at) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

TEST(SharedAnswers, EveryRowShowsItsResultsAndMessages) {
  std::ifstream table(BAROALT_ANSWERS);
  ASSERT_TRUE(table) << BAROALT_ANSWERS;
  std::string line;
  int number = 0;
  int rows = 0;
  int unchecked = 0;
  while (std::getline(table, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, '\t');
    ASSERT_EQ(fields.size(), 7u) << "line " << number << " needs seven fields";
    ++rows;
    const harness::MessagesIn language(fields[0].c_str());
    if (!language.Set() && !fields[6].empty()) {
      // Its messages would be English: the row's English twin stands for it.
      ++unchecked;
      continue;
    }
    std::vector<std::string> words;
    for (const std::string& word : Split(fields[2], ' ')) words.push_back(Unescape(word));
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    // No input: stdin is /dev/null, as at a prompt with nothing piped in.
    const std::string input = Unescape(fields[3]);
    const harness::Outcome run =
        harness::RunCompanion(std::move(argv), input.empty() ? std::nullopt : std::optional(input), fields[1]);

    SCOPED_TRACE("answers.tsv line " + std::to_string(number) + " (" + fields[0] + "): " + fields[2]);
    EXPECT_EQ(std::to_string(run.status), fields[4]);
    EXPECT_EQ(run.out, Unescape(fields[5]));
    EXPECT_EQ(run.err, Unescape(fields[6]));
  }
  EXPECT_GT(rows, 0) << "no rows in " << BAROALT_ANSWERS;
  if (unchecked > 0) {
    std::printf("%d rows with messages not run: their locale is not installed\n", unchecked);
  }
}

}  // namespace
}  // namespace baroalt::cli
