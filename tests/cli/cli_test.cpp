// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace baroalt::cli {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

Outcome Companion(std::vector<const char*> words, const std::string& input = "", const char* separator = ".") {
  words.insert(words.begin(), "baroalt-cli");
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  const int status = Run(PrepareArguments(static_cast<int>(words.size()), words.data()),
                         DecimalSeparator(separator), in, out, err);
  std::fclose(in);
  return {status, Slurp(out), Slurp(err)};
}

TEST(Companion, PrintsWhatTheOutputFieldWouldShow) {
  const struct {
    std::vector<const char*> words;
    const char* out;
  } cases[] = {
      {{"pressure"}, "1013.3\n"},
      {{"pressure", "--altitude=1000"}, "901.1\n"},
      {{"pressure", "--altitude", "-500"}, "1075.5\n"},  // a text starting with "-" after a space
      {{"pressure", "--altitude=-500", "--no-temperature"}, "1074.8\n"},
      {{"pressure", "--altitude", "1000", "--sea-level-pressure", "1000"}, "889.4\n"},
      {{"pressure", "--sea-level-pressure=1000", "--altitude=1000", "--no-temperature"}, "887.0\n"},
      {{"pressure", "--temperature", "-56.5", "--altitude", "11000"}, "226.3\n"},
      {{"altitude"}, "0\n"},
      {{"altitude", "--pressure", "900"}, "1011\n"},
      {{"altitude", "--pressure=900", "--no-temperature"}, "988\n"},
      {{"altitude", "--pressure=850", "--raw"}, "1506.7291259765625\n"},
      {{"altitude", "--raw"}, "-0.3814697265625\n"},
      {{"pressure", "--altitude=1000", "--raw"}, "901.1483749677807\n"},
      {{"pressure", "--altitude", " 1000 "}, "901.1\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.out, c.out) << c.words.back();
    EXPECT_EQ(outcome.err, "") << c.words.back();
    EXPECT_EQ(outcome.status, 0) << c.words.back();
  }
}

TEST(Companion, VersionNamesTheLicence) {
  const Outcome outcome = Companion({"--version"});
  EXPECT_EQ(outcome.out,
            "baroalt-cli 1.0.1.0\n"
            "Copyright (C) 2026 The baroalt developers\n"
            "License MIT: <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(outcome.status, 0);
}

TEST(Companion, ComputationErrorsAreOneLineOnStderr) {
  const struct {
    std::vector<const char*> words;
    const char* err;
  } cases[] = {
      {{"pressure", "--altitude", "abc"}, "baroalt-cli: 'abc' は浮動小数点数ではありません.\n"},
      {{"pressure", "--altitude="}, "baroalt-cli: '' は浮動小数点数ではありません.\n"},
      {{"pressure", "--altitude", ""}, "baroalt-cli: '' は浮動小数点数ではありません.\n"},
      {{"pressure", "--altitude", "--raw"}, "baroalt-cli: '--raw' は浮動小数点数ではありません.\n"},
      {{"pressure", "--temperature", "x", "--no-temperature"}, "baroalt-cli: 'x' は浮動小数点数ではありません.\n"},
      {{"pressure", "--altitude", "%s%n"}, "baroalt-cli: '%s%n' は浮動小数点数ではありません.\n"},
      {{"pressure", "--altitude", "1e400"}, "baroalt-cli: 浮動小数点数のオーバーフロー.\n"},
      {{"pressure", "--temperature", "-273.15"}, "baroalt-cli: 不正な浮動小数点数演算命令.\n"},
      {{"pressure", "--temperature", "-279.65", "--altitude", "1000"}, "baroalt-cli: 0 による浮動小数点数除算.\n"},
      {{"altitude", "--pressure", "5000"},
       "baroalt-cli: '5000' hPa に対応する海抜は -10000 m から 10000 m の範囲外です.\n"},
      {{"altitude", "--temperature", "-250"}, "baroalt-cli: pow: DOMAIN error\nbaroalt-cli: 不正な浮動小数点数演算命令.\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.err, c.err) << c.words.back();
    EXPECT_EQ(outcome.out, "") << c.words.back();
    EXPECT_EQ(outcome.status, 1) << c.words.back();
  }
}

TEST(Companion, PowerReportsGoOnWithTheResult) {
  Outcome outcome = Companion({"pressure", "--altitude=50000", "--no-temperature"});
  EXPECT_EQ(outcome.out, "NAN\n");
  EXPECT_EQ(outcome.err, "baroalt-cli: pow: DOMAIN error\n");
  EXPECT_EQ(outcome.status, 0);
  outcome = Companion({"pressure", "--altitude=-1e300", "--no-temperature", "--raw"});
  EXPECT_EQ(outcome.out, "inf\n");
  EXPECT_EQ(outcome.err, "baroalt-cli: pow: OVERFLOW error\n");
}

TEST(Companion, BadUsageExitsWithTwoAndTheUsage) {
  const std::vector<std::vector<const char*>> cases = {
      {},
      {"sideways"},
      {"pressure", "--pressure=900"},  // the pressure is the output in this mode
      {"altitude", "--altitude=900"},
      {"pressure", "--altitude"},
      {"pressure", "--bogus"},
      {"pressure", "altitude"},
  };
  for (const auto& words : cases) {
    const Outcome outcome = Companion(words);
    EXPECT_EQ(outcome.status, 2) << (words.empty() ? "" : words.back());
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind("baroalt-cli: ", 0), 0u) << outcome.err;
    EXPECT_NE(outcome.err.find("Usage"), std::string::npos) << outcome.err;
  }
  const Outcome help = Companion({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("pressure"), std::string::npos);
}

TEST(Companion, DefaultsAndOutputFollowTheSeparator) {
  EXPECT_EQ(Companion({"pressure"}, "", ",").out, "1013,3\n");
  EXPECT_EQ(Companion({"altitude"}, "", ",").out, "0\n");
  EXPECT_EQ(Companion({"pressure", "--sea-level-pressure=1000,5"}, "", ",").out, "1000,5\n");
  EXPECT_EQ(Companion({"altitude", "--raw"}, "", ",").out, "-0.3814697265625\n");  // raw is always "."
  EXPECT_EQ(Companion({"pressure", "--altitude=1.5"}, "", ",").err,
            "baroalt-cli: '1.5' は浮動小数点数ではありません.\n");
}

TEST(Companion, BatchComputesEveryLineAndNumbersTheErrors) {
  const Outcome pressure =
      Companion({"pressure", "--batch", "--no-temperature"}, "0\n1000\r\nabc\n\n50000\n10000");
  EXPECT_EQ(pressure.out, "1013.3\n898.7\n\n\nNAN\n264.3\n");
  EXPECT_EQ(pressure.err,
            "baroalt-cli: line 3: 'abc' は浮動小数点数ではありません.\n"
            "baroalt-cli: line 4: '' は浮動小数点数ではありません.\n"
            "baroalt-cli: line 5: pow: DOMAIN error\n");
  EXPECT_EQ(pressure.status, 1);

  const Outcome altitude = Companion({"altitude", "--batch", "--raw"}, "850\n1013.3\n");
  EXPECT_EQ(altitude.out, "1506.7291259765625\n-0.3814697265625\n");
  EXPECT_EQ(altitude.err, "");
  EXPECT_EQ(altitude.status, 0);

  EXPECT_EQ(Companion({"pressure", "--batch"}, "").out, "");
}

TEST(Companion, BatchHandlesLinesAcrossReadBlocks) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 30000; ++i) {
    input += i % 2 ? "1000\n" : "0\r\n";
    expected += i % 2 ? "901.1\n" : "1013.3\n";
  }
  input += std::string(200000, ' ') + "1000\n";  // one line longer than a block
  expected += "901.1\n";
  const Outcome outcome = Companion({"pressure", "--batch"}, input);
  EXPECT_EQ(outcome.out, expected);
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace baroalt::cli
