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

std::string Slurp(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

TEST(SharedAnswers, EveryRowShowsItsResultsAndMessages) {
  std::ifstream table(BAROALT_ANSWERS);
  ASSERT_TRUE(table) << BAROALT_ANSWERS;
  std::string line;
  int number = 0;
  int rows = 0;
  while (std::getline(table, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Split(line, '\t');
    ASSERT_EQ(fields.size(), 6u) << "line " << number << " needs six fields";
    ++rows;
    std::vector<std::string> words = {"baroalt-cli"};
    for (const std::string& word : Split(fields[1], ' ')) words.push_back(Unescape(word));
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());

    // No input: stdin is /dev/null, as at a prompt with nothing piped in.
    const std::string input = Unescape(fields[2]);
    std::FILE* in = input.empty() ? std::fopen("/dev/null", "r") : std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    const int status = cli::Run(PrepareArguments(static_cast<int>(argv.size()), argv.data()),
                           DecimalSeparator(fields[0]), in, out, err);
    std::fclose(in);
    const std::string shown = Slurp(out);
    const std::string messages = Slurp(err);

    SCOPED_TRACE("answers.tsv line " + std::to_string(number) + ": " + fields[1]);
    EXPECT_EQ(std::to_string(status), fields[3]);
    EXPECT_EQ(shown, Unescape(fields[4]));
    EXPECT_EQ(messages, Unescape(fields[5]));
  }
  EXPECT_GT(rows, 0) << "no rows in " << BAROALT_ANSWERS;
}

}  // namespace
}  // namespace baroalt::cli
