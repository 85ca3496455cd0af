// SPDX-License-Identifier: MIT
#include "baroalt/cli/cli.h"
#include "companion_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace baroalt::cli {
namespace {

using harness::Companion;
using harness::Outcome;
using harness::RunOn;
using harness::Slurp;

// A table row's words, as a failing row names itself.
template <class Words>
std::string Named(const Words& words) {
  // Builds the command line a table row stands for: the words {"pressure", "0"} give "baroalt-cli
  // pressure 0". Words are joined by single spaces without quoting, so an empty word shows only as
  // an extra space.
  std::string named = "baroalt-cli";
  // The parentheses matter: the space is appended first and yields the string itself, to which the
  // word is then appended.
  for (const auto& word : words) (named += ' ') += word;
  return named;
}

// Each row must give exact stdout, empty stderr and status 0. At altitude 0 the result is 1013.25,
// which lies exactly between two one-decimal values and is exact in binary; the expected "1013.3"
// rounds that half up, where a plain printf with one decimal, rounding half to even, would give
// 1013.2. --raw prints the unrounded number instead.
TEST(Companion, PrintsWhatTheOutputFieldWouldShow) {
  // --temperature is the air temperature at the altitude, and a sea-level temperature is derived
  // from it at 0.0065 degrees per metre. For 1000 m and the default 15 degrees that is 21.5, and
  // 1013.25 * (288.15 / 294.65)^5.2561 gives 901.1. With --no-temperature the 288.15 K is taken at
  // sea level instead, so 1013.25 * (1 - 6.5 / 288.15)^5.2561 gives 898.7 at the same altitude.
  const struct {
    std::vector<const char*> words;
    const char* out;
  } cases[] = {
      {{"pressure", "0"}, "1013.3\n"},
      {{"pressure", "--altitude=1000"}, "901.1\n"},
      {{"pressure", "--altitude", "-500"}, "1075.5\n"},  // a text starting with "-" after a space
      {{"pressure", "--altitude=-500", "--no-temperature"}, "1074.8\n"},
      {{"pressure", "--altitude", "1000", "--sea-level-pressure", "1000"}, "889.4\n"},
      {{"pressure", "--sea-level-pressure=1000", "--altitude=1000", "--no-temperature"}, "887.0\n"},
      {{"pressure", "--temperature", "-56.5", "--altitude", "11000"}, "226.3\n"},
      {{"altitude", "1013.3"}, "0\n"},
      {{"altitude", "--pressure", "900"}, "1011\n"},
      {{"altitude", "--pressure=900", "--no-temperature"}, "988\n"},
      {{"altitude", "--pressure=850", "--raw"}, "1506.7291259765625\n"},
      {{"altitude", "1013.3", "--raw"}, "-0.3814697265625\n"},
      {{"pressure", "--altitude=1000", "--raw"}, "901.1483749677807\n"},
      {{"pressure", "--altitude", " 1000 "}, "901.1\n"},
      // Absolute zero at the altitude: a zero base, whose positive power is an ordinary 0.
      {{"pressure", "--altitude=65536", "--temperature=-273.15"}, "0.0\n"},
  };
  for (const auto& c : cases) {
    // The default third argument leaves the decimal separator a point; tests of the comma pass it
    // explicitly.
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.out, c.out) << Named(c.words);
    EXPECT_EQ(outcome.err, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 0) << Named(c.words);
  }
}

// The version request wins over the rest of the command line: with "sea-level 954.2" before it,
// stdout still holds the notice alone and no computed line.
TEST(Companion, VersionNamesTheLicence) {
  // Also after a command, as --help works there.
  for (const std::vector<const char*>& words :
       {std::vector<const char*>{"--version"}, {"pressure", "--version"}, {"sea-level", "954.2", "--version"}}) {
    const Outcome outcome = Companion(words);
    EXPECT_EQ(outcome.out,
              "baroalt-cli 1.0.1.0\n"
              "Copyright (C) 2026 The baroalt developers\n"
              "License MIT: <https://opensource.org/licenses/MIT>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n")
        << words.back();
    EXPECT_EQ(outcome.status, 0);
  }
}

// A computation error has status 1, apart from the 2 of a usage error, and has no "Try --help"
// line. Here the input comes from an option, so stdout stays quite empty; a bad TEXT operand or
// stdin line leaves an empty line in its place, as OperandsAreInputTextsInOrder shows.
TEST(Companion, ComputationErrorsAreOneLineOnStderr) {
  // The numbers are chosen to hit distinct failures. -279.65 at 1000 m derives a sea-level
  // temperature of -273.15, zero kelvin, as divisor; -273.15 at 0 m makes it zero over zero. For
  // 5000 hPa even the lowest altitude tried, -10000 m, yields only about 3880 hPa at 15 degrees.
  // At -250 degrees that same end has 23.15 - 65 = -41.85 K at sea level, so the power gets a
  // negative base. The "%s%n" row checks that a text quoted in a message is not taken as a format.
  const struct {
    std::vector<const char*> words;
    const char* err;
  } cases[] = {
      {{"pressure", "--altitude", "abc"}, "baroalt-cli: 'abc' is not a number.\n"},
      {{"pressure", "--altitude="}, "baroalt-cli: '' is not a number.\n"},
      {{"pressure", "--altitude", ""}, "baroalt-cli: '' is not a number.\n"},
      {{"pressure", "--altitude", "--raw"}, "baroalt-cli: '--raw' is not a number.\n"},
      {{"pressure", "--altitude=0", "--temperature", "x", "--no-temperature"}, "baroalt-cli: 'x' is not a number.\n"},
      {{"pressure", "--altitude", "%s%n"}, "baroalt-cli: '%s%n' is not a number.\n"},
      {{"pressure", "--altitude", "1e400"}, "baroalt-cli: floating-point overflow.\n"},
      {{"pressure", "--altitude=0", "--temperature", "-273.15"}, "baroalt-cli: invalid floating-point operation.\n"},
      {{"pressure", "--temperature", "-279.65", "--altitude", "1000"},
       "baroalt-cli: floating-point division by zero.\n"},
      {{"altitude", "--pressure", "5000"},
       "baroalt-cli: the altitude for '5000' hPa is outside -10000 m to 10000 m.\n"},
      {{"altitude", "--pressure=1013.3", "--temperature", "-250"},
       "baroalt-cli: pow: DOMAIN error\nbaroalt-cli: invalid floating-point operation.\n"},
      {{"pressure", "--temperature", "-273.15", "--altitude", "0"}, "baroalt-cli: invalid floating-point operation.\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    // Comparing the whole of stderr also proves that nothing follows the first message, for
    // instance a second error from a computation that went on.
    EXPECT_EQ(outcome.err, c.err) << Named(c.words);
    EXPECT_EQ(outcome.out, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
}

// Differs from the errors above in that stdout keeps a line, yet the status is still 1. Without
// temperature the base is 1 - 0.0065 * altitude / 288.15, which turns negative above about 44331
// m: 50000 gives -0.128, and a fractional power of that is a domain error. At -1e300 the base is
// near 2e295, whose power is beyond the range of a double.
TEST(Companion, APowerReportKeepsTheResultLineButTheRunFails) {
  // NAN and INF are shown, as the window shows them, so that columns stay
  // aligned; they are no result for a script.
  const struct {
    std::vector<const char*> words;
    std::optional<std::string> input;
    const char* out;
    const char* err;
  } cases[] = {
      {{"pressure", "50000", "--no-temperature"}, std::nullopt, "NAN\n", "baroalt-cli: pow: DOMAIN error\n"},
      {{"pressure", "-1e300", "--no-temperature"}, std::nullopt, "INF\n", "baroalt-cli: pow: OVERFLOW error\n"},
      {{"pressure", "--altitude=-1e300", "--no-temperature", "--raw"},
       std::nullopt,
       "inf\n",
       "baroalt-cli: pow: OVERFLOW error\n"},
      {{"sea-level", "954.2", "--altitude=520", "--temperature=-273.15"},
       std::nullopt,
       "NAN\n",
       "baroalt-cli: pow: DOMAIN error\n"},
      {{"pressure", "50000", "--no-temperature", "--pressure-unit=inHg"},
       std::nullopt,
       "NAN\n",
       "baroalt-cli: pow: DOMAIN error\n"},
      {{"pressure", "--no-temperature"},
       "1000\n50000\n0\n",
       "898.7\nNAN\n1013.3\n",
       "baroalt-cli: line 2: pow: DOMAIN error\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, c.input);
    // The second word serves as the label, so each row added here needs at least two words.
    EXPECT_EQ(outcome.out, c.out) << c.words[1];
    EXPECT_EQ(outcome.err, c.err) << c.words[1];
    EXPECT_EQ(outcome.status, 1) << c.words[1];
  }
}

// Usage errors are found before any result is printed: status 2, an empty stdout, and exactly two
// lines on stderr. The option is quoted as it was typed, with its "=value" if it had one, so both
// spellings have rows. Changing the set of commands or the commands an option belongs to changes
// these texts.
TEST(Companion, BadUsageIsOneLineNamingTheWordThenAPointerToHelp) {
  // Each row stores only the middle of the message; the loop adds the program name before it and
  // the pointer to --help after it. The dew-point rows sit on the refused side of the comparison:
  // 20.5 against 20, and 60 against 50 with both in Fahrenheit.
  const struct {
    std::vector<const char*> words;
    const char* message;
  } cases[] = {
      {{}, "missing command: pressure, altitude, sea-level, pressure-altitude, density-altitude or atmosphere"},
      {{"pres"}, "unknown command 'pres'"},
      {{"--nonsense"}, "unrecognized option '--nonsense'"},
      {{"--nonsense", "pressure"}, "unrecognized option '--nonsense'"},
      {{"pressure", "--bogus"}, "unrecognized option '--bogus'"},
      // Options of other commands, named as typed.
      {{"pressure", "--pressure=900"},
       "'--pressure=900' is an option of altitude, sea-level, pressure-altitude and density-altitude, not of pressure"},
      {{"altitude", "--altitude", "900"}, "'--altitude' is an option of pressure and sea-level, not of altitude"},
      {{"sea-level", "--altitude=520", "--sea-level-pressure=1000"},
       "'--sea-level-pressure=1000' is an option of pressure and altitude, not of sea-level"},
      {{"pressure", "--altitude"}, "option '--altitude' requires an argument"},
      {{"pressure", "--raw=yes"}, "option '--raw' doesn't allow an argument"},
      {{"pressure", "--altitude=1", "2"}, "--altitude cannot be used with TEXT operands"},
      {{"pressure", "--batch", "2"}, "--batch cannot be used with TEXT operands"},
      {{"altitude", "--batch", "--pressure=2"}, "--batch cannot be used with --pressure"},
      // The standard atmosphere has its own temperatures; a pilot's commands are that atmosphere.
      {{"pressure", "1000", "--atmosphere=standard", "--temperature=5"},
       "'--temperature=5' cannot be used with --atmosphere=standard: the standard atmosphere has its own "
       "temperature at every altitude"},
      {{"altitude", "--no-temperature", "900", "--atmosphere", "standard"},
       "'--no-temperature' cannot be used with --atmosphere=standard: the standard atmosphere has its own "
       "temperature at every altitude"},
      {{"sea-level", "--altitude=5", "--temperature-unit=F", "--atmosphere=standard"},
       "'--temperature-unit=F' cannot be used with --atmosphere=standard: the standard atmosphere has its own "
       "temperature at every altitude"},
      {{"pressure", "--atmosphere=standard", "--temperature-field=2"},
       "'--temperature-field=2' cannot be used with --atmosphere=standard: the standard atmosphere has its own "
       "temperature at every altitude"},
      {{"pressure", "1", "--atmosphere=icao"}, "invalid argument 'icao' for '--atmosphere' (window, standard)"},
      {{"pressure-altitude", "900", "--atmosphere=standard"},
       "'--atmosphere=standard' is an option of pressure, altitude and sea-level, not of pressure-altitude"},
      {{"pressure-altitude", "900", "--temperature=5"},
       "'--temperature=5' is an option of pressure, altitude, sea-level and density-altitude, not of "
       "pressure-altitude"},
      {{"pressure-altitude", "--elevation=5000"},
       "--elevation without --altimeter: the two together give the station pressure"},
      {{"density-altitude", "--altimeter-field=2", "--temperature=5"},
       "--altimeter without --elevation: the two together give the station pressure"},
      {{"pressure-altitude", "900", "--elevation=5000", "--altimeter=1013"},
       "--elevation and --altimeter cannot be used with a station pressure (TEXT, --pressure, --batch or --field)"},
      {{"pressure-altitude", "--pressure=900", "--elevation=5000", "--altimeter=1013"},
       "--elevation and --altimeter cannot be used with a station pressure (TEXT, --pressure, --batch or --field)"},
      {{"density-altitude", "--field=1", "--elevation-field=2", "--altimeter=1013", "--temperature=5"},
       "--elevation and --altimeter cannot be used with a station pressure (TEXT, --pressure, --batch or --field)"},
      {{"density-altitude", "900"}, "missing option '--temperature' (the outside air temperature)"},
      {{"density-altitude", "900", "--temperature=20", "--dew-point=20.5"},
       "the dew point '20.5' is above the temperature '20': air holds no more water than its temperature allows"},
      {{"density-altitude", "900", "--temperature=50", "--dew-point=60", "--temperature-unit=F"},
       "the dew point '60' is above the temperature '50': air holds no more water than its temperature allows"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    // The message is the label here because the first row has no words at all to name it by.
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              std::string("baroalt-cli: ") + c.message + "\nTry 'baroalt-cli --help' for more information.\n");
  }
  // Help is a successful run with its text on stdout. Only a fragment is looked for, so the
  // wording around it can change without touching this test.
  for (const char* help : {"--help", "-h"}) {
    const Outcome outcome = Companion({help});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("LC_ALL=C"), std::string::npos);
  }
  // Help after a command is that command's own: it must list the option and say which quantity the
  // input texts stand for.
  const Outcome commandHelp = Companion({"altitude", "--help"});
  EXPECT_NE(commandHelp.out.find("--pressure"), std::string::npos);
  EXPECT_NE(commandHelp.out.find("input texts (the pressure)"), std::string::npos);
}

// Output keeps one line for each input text, in order, and a text that fails leaves its line
// empty, so results can be matched to inputs by position. A lone operand's error has no number;
// among several it is named by its position, as in "operand 3". A "-" is replaced by the lines of
// stdin, whose errors count lines instead: "0 - 3000" with two lines on stdin gives four output
// lines.
TEST(Companion, OperandsAreInputTextsInOrder) {
  // The first word alone selects the command; a later "altitude" is just a text that is no number.
  // After "--" a word such as "-x" is an operand too, while "-500" needs no "--" because it reads
  // as a number.
  const struct {
    std::vector<const char*> words;
    std::optional<std::string> input;
    const char* out;
    const char* err;
    int status;
  } cases[] = {
      {{"pressure", "1000", "3000"}, std::nullopt, "901.1\n718.2\n", "", 0},
      {{"altitude", "850"}, std::nullopt, "1507\n", "", 0},
      {{"pressure", "-500"}, std::nullopt, "1075.5\n", "", 0},  // a number, not an option
      {{"pressure", "--", "-x"}, std::nullopt, "\n", "baroalt-cli: '-x' is not a number.\n", 1},
      {{"pressure", "abc"}, std::nullopt, "\n", "baroalt-cli: 'abc' is not a number.\n", 1},
      {{"pressure", "abc", "1000", ""},
       std::nullopt,
       "\n901.1\n\n",
       "baroalt-cli: operand 1: 'abc' is not a number.\n"
       "baroalt-cli: operand 3: '' is not a number.\n",
       1},
      {{"pressure", "0", "-", "3000"},
       "1000\nx\n",
       "1013.3\n901.1\n\n718.2\n",
       "baroalt-cli: line 2: 'x' is not a number.\n",
       1},
      {{"pressure", "altitude"}, std::nullopt, "\n", "baroalt-cli: 'altitude' is not a number.\n", 1},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, c.input);
    EXPECT_EQ(outcome.out, c.out) << Named(c.words);
    EXPECT_EQ(outcome.err, c.err) << Named(c.words);
    EXPECT_EQ(outcome.status, c.status) << Named(c.words);
  }
}

// Without any operand or input option, stdin is read as though --batch had been given. The last
// check puts a line on stdin that would give 901.1, so the expected 1013.3 can only come from
// --altitude=0.
TEST(Companion, ReadsTextsFromAPipedOrRedirectedStdinWhenNoneIsGiven) {
  // stdin here is a file: the texts come from it, as with --batch.
  const Outcome piped = Companion({"pressure"}, "1000\n");
  EXPECT_EQ(piped.out, "901.1\n");
  EXPECT_EQ(piped.status, 0);
  // An input text given: stdin is not read.
  EXPECT_EQ(Companion({"pressure", "--altitude=0"}, "1000\n").out, "1013.3\n");
}

// Guards the difference between no text and an empty text. No text at all prints nothing on stdout
// and reports what was missing; an empty line or an empty operand is a text that fails to be a
// number and gets its empty output line. In both cases the status is 1.
TEST(Companion, MissingInputIsNeverANumber) {
  // Not one input text, whatever stdin holds: the start-up texts would pass
  // for a reading that never came.
  const char* const noAltitude =
      "baroalt-cli: no altitude given: no TEXT operand, no --altitude=TEXT and no line on stdin\n";
  const char* const noStation =
      "baroalt-cli: no station pressure given: no TEXT operand, no --pressure=TEXT and no line on stdin\n";
  // An empty std::string is a stdin with no bytes, which must behave as /dev/null does. A "-" that
  // yields no lines is an error only if nothing else was given: "1000 -" still succeeds with
  // status 0.
  const struct {
    std::vector<const char*> words;
    std::optional<std::string> input;  // none: /dev/null
    const char* out;
    const char* err;
    int status;
  } cases[] = {
      {{"pressure"}, std::nullopt, "", noAltitude, 1},
      {{"pressure"}, "", "", noAltitude, 1},
      {{"pressure", "--batch"}, "", "", noAltitude, 1},
      {{"pressure", "-"}, "", "", noAltitude, 1},
      {{"pressure", "-", "-"}, "\xEF\xBB\xBF", "", noAltitude, 1},  // the byte-order mark alone
      {{"altitude", "--no-temperature"},
       std::nullopt,
       "",
       "baroalt-cli: no pressure given: no TEXT operand, no --pressure=TEXT and no line on stdin\n",
       1},
      {{"sea-level", "--altitude=520"}, std::nullopt, "", noStation, 1},
      // What is given is computed.
      {{"pressure", "--altitude=1000"}, std::nullopt, "901.1\n", "", 0},
      {{"pressure", "1000", "-"}, "", "901.1\n", "", 0},
      {{"sea-level", "--altitude=520", "--pressure=954.2"}, std::nullopt, "1014.5\n", "", 0},
      // An empty text is a text.
      {{"pressure"}, "\n", "\n", "baroalt-cli: line 1: '' is not a number.\n", 1},
      {{"pressure", ""}, std::nullopt, "\n", "baroalt-cli: '' is not a number.\n", 1},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, c.input);
    EXPECT_EQ(outcome.out, c.out) << c.words.back();
    EXPECT_EQ(outcome.err, c.err) << c.words.back();
    EXPECT_EQ(outcome.status, c.status) << c.words.back();
  }
}

// The fourth argument of Companion sets the decimal separator. It applies to the texts read and to
// the rounded results, and the built-in sea-level pressure still has to work under it, which the
// first check shows by using that default.
TEST(Companion, DefaultsAndOutputFollowTheSeparator) {
  EXPECT_EQ(Companion({"pressure", "0"}, std::nullopt, ",").out, "1013,3\n");
  EXPECT_EQ(Companion({"altitude", "1013,3"}, std::nullopt, ",").out, "0\n");
  EXPECT_EQ(Companion({"pressure", "0", "--sea-level-pressure=1000,5"}, std::nullopt, ",").out, "1000,5\n");
  EXPECT_EQ(Companion({"altitude", "1013,3", "--raw"}, std::nullopt, ",").out,
            "-0.3814697265625\n");  // raw is always "."
  // The point is refused outright under a comma separator, rather than read as a fraction or
  // skipped as a grouping mark.
  EXPECT_EQ(Companion({"pressure", "--altitude=1.5"}, std::nullopt, ",").err, "baroalt-cli: '1.5' is not a number.\n");
}

// Six input lines must give six output lines: the bad one and the blank one become empty, the
// power error keeps its NAN, and the final "10000" counts although no newline ends it. One failed
// line is enough for status 1, but the lines after it are still computed.
TEST(Companion, BatchComputesEveryLineAndNumbersTheErrors) {
  const Outcome pressure = Companion({"pressure", "--batch", "--no-temperature"}, "0\n1000\r\nabc\n\n50000\n10000");
  EXPECT_EQ(pressure.out, "1013.3\n898.7\n\n\nNAN\n264.3\n");
  EXPECT_EQ(pressure.err,
            "baroalt-cli: line 3: 'abc' is not a number.\n"
            "baroalt-cli: line 4: '' is not a number.\n"
            "baroalt-cli: line 5: pow: DOMAIN error\n");
  EXPECT_EQ(pressure.status, 1);

  // The altitude comes from halving a 20000 m range 18 times, so raw results lie on a grid of
  // 20000 / 2^18 = 0.0762939453125 m. For 1013.3 hPa, slightly above the default 1013.25, the
  // result is five such steps below zero, and it is shown rounded as "0", not "-0".
  const Outcome altitude = Companion({"altitude", "--batch", "--raw"}, "850\n1013.3\n");
  EXPECT_EQ(altitude.out, "1506.7291259765625\n-0.3814697265625\n");
  EXPECT_EQ(altitude.err, "");
  EXPECT_EQ(altitude.status, 0);

  EXPECT_EQ(Companion({"pressure", "--batch"}, "").out, "");
}

// Makes the reader join lines that are split between two reads. Each pair of short lines takes 8
// bytes, 120000 bytes in all, and mixes both line endings, so a CR may be separated from its LF.
TEST(Companion, BatchHandlesLinesAcrossReadBlocks) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 30000; ++i) {
    input += i % 2 ? "1000\n" : "0\r\n";
    expected += i % 2 ? "901.1\n" : "1013.3\n";
  }
  // The leading blanks are ignored when the number is read, so a line of 200004 characters still
  // has the value 1000 and shows whether all its pieces were joined.
  input += std::string(200000, ' ') + "1000\n";  // one line longer than a block
  expected += "901.1\n";
  const Outcome outcome = Companion({"pressure", "--batch"}, input);
  EXPECT_EQ(outcome.out, expected);
  EXPECT_EQ(outcome.status, 0);
}

// Checks both sides of the limit. The first line has 1048577 bytes and fails; the second has
// 1048572 blanks plus "1000", exactly 1048576 bytes, and is computed. The reader must drop the
// rest of the long line up to its newline, otherwise the remainder would count as a line and shift
// the results.
TEST(Companion, ALineOverOneMebibyteFailsAsThatLineAndTheBatchGoesOn) {
  const std::size_t limit = std::size_t{1} << 20;
  const std::string input = std::string(limit + 1, '1') + "\n" + std::string(limit - 4, ' ') + "1000\n0";
  const Outcome outcome = Companion({"pressure", "--batch"}, input);
  EXPECT_EQ(outcome.out, "\n901.1\n1013.3\n");
  EXPECT_EQ(outcome.err, "baroalt-cli: line 1: line longer than 1048576 bytes\n");
  EXPECT_EQ(outcome.status, 1);
}

// Runs the companion on streams that fail; returns the status and stderr.
std::pair<int, std::string> OnStreams(std::vector<const char*> words, std::FILE* in, std::FILE* out) {
  // Only stderr is a temporary file, to be read back at the end; the caller chooses the other two
  // streams so that they fail. The out stream is closed here, so a caller must not use it after
  // the call.
  std::FILE* err = std::tmpfile();
  const int status = RunOn(std::move(words), in, out, err);
  std::fclose(out);
  return {status, Slurp(err)};
}

TEST(Companion, UnwritableOutputAndUnreadableInputAreErrors) {
  // On Linux /dev/full can be opened but refuses each write with "No space left on device". Output
  // is buffered, so with one short result the failure may only show when the buffer is flushed,
  // and the run must still notice it.
  auto full = OnStreams({"pressure", "1000"}, std::fopen("/dev/null", "r"), std::fopen("/dev/full", "w"));
  EXPECT_EQ(full.first, 1);
  EXPECT_EQ(full.second, "baroalt-cli: write error: No space left on device\n");

  // A batch stops at the first failed write: one message, not one per block.
  std::FILE* lines = std::tmpfile();
  // 100000 results of 6 bytes each are 600000 bytes, enough to fill an output buffer many times,
  // so a run that carried on after the failure would have many chances to repeat the message.
  for (int i = 0; i < 100000; ++i) std::fputs("1000\n", lines);
  // Writing left the position at the end of the file; without the rewind the batch would find no
  // lines.
  std::rewind(lines);
  full = OnStreams({"pressure", "--batch"}, lines, std::fopen("/dev/full", "w"));
  EXPECT_EQ(full.first, 1);
  EXPECT_EQ(full.second, "baroalt-cli: write error: No space left on device\n");

  // A directory can be opened for reading, but reading from it fails. This tells a read error
  // apart from an ordinary end of input, which would be reported as a missing altitude.
  const auto directory = OnStreams({"pressure", "--batch"}, std::fopen("/", "r"), std::tmpfile());
  EXPECT_EQ(directory.first, 1);
  EXPECT_EQ(directory.second, "baroalt-cli: read error: Is a directory\n");
}

// At most one CR is dropped, and only at the end of a line; a byte-order mark is dropped only
// before the first line. Elsewhere these bytes belong to the text, which then is no number, and
// the message shows them escaped.
TEST(Companion, ReadsLinesAsPeoplesFilesHaveThem) {
  const struct {
    // In the rows the byte-order mark is a literal of its own because a hexadecimal escape takes
    // in all hex digits that follow: joined with "1000" it would run on into the number.
    const char* input;
    const char* out;
    const char* err;
  } cases[] = {
      {"1000\r", "901.1\n", ""},  // a last line ending in CR only
      {"0\r\n1000\r", "1013.3\n901.1\n", ""},
      {"\xEF\xBB\xBF"
       "1000\n0\n",
       "901.1\n1013.3\n", ""},  // a byte-order mark before line 1
      {"0\n\xEF\xBB\xBF"
       "1000\n",
       "1013.3\n\n", "baroalt-cli: line 2: '\\xef\\xbb\\xbf1000' is not a number.\n"},  // only at the start
      {"1000\r\r\n", "\n", "baroalt-cli: line 1: '1000\\x0d' is not a number.\n"},      // one CR dropped
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion({"pressure", "--batch"}, std::string(c.input));
    EXPECT_EQ(outcome.out, c.out) << c.input;
    EXPECT_EQ(outcome.err, c.err) << c.input;
  }
}

// Input is quoted in messages, so control bytes, invalid UTF-8 and direction overrides must come
// out as "\x" with two hex digits, while printable characters stay readable. A backslash is
// doubled, so that the four typed characters \x1b cannot be mistaken for an escaped ESC byte.
TEST(Companion, MessagesShowTheBytesThatATerminalWouldActOnEscaped) {
  const struct {
    // A std::string rather than a char pointer, because one row holds a NUL. That row passes its
    // length 3, without which the text would end after "1", and splits the literal so that the
    // digit 2 does not become part of the octal escape.
    std::string text;
    const char* shown;
  } cases[] = {
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // would retitle the terminal and ring
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("1\0"
                   "2",
                   3),
       "1\\x002"},
      {"1\r2\t3\x7f", "1\\x0d2\\x093\\x7f"},
      {"a\\x1b", "a\\\\x1b"},  // a backslash in the line stays told apart from an escape
      {"\xc2\x9b"
       "31m",
       "\\xc2\\x9b31m"},           // C1 control sequence introducer
      {"\xff\xc3", "\\xff\\xc3"},  // not UTF-8
      {"\xe2\x80\xae"
       "cba",
       "\\xe2\\x80\\xaecba"},  // right-to-left override
      {"高度 ü", "高度 ü"},    // characters are shown as they are
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion({"pressure", "--batch"}, c.text + "\n");
    EXPECT_EQ(outcome.err, "baroalt-cli: line 1: '" + std::string(c.shown) + "' is not a number.\n") << c.shown;
    // The same for an option's text (which cannot hold a NUL) and in the words of a usage error.
    if (c.text.find('\0') == std::string::npos) {
      // The prefix "baroalt-cli: '" is 14 characters long, so the escaped text must begin at index
      // 14. No line number comes in between, since the text is an option's.
      EXPECT_EQ(Companion({"pressure", "--altitude", c.text.c_str()}).err.find(c.shown), 14u) << c.shown;
    }
  }
  EXPECT_EQ(Companion({"\x1b[2J"}).err,
            "baroalt-cli: unknown command '\\x1b[2J'\nTry 'baroalt-cli --help' for more information.\n");
}

// Each row is run twice, once with the repeats and once with only the values that should count,
// and the outputs must agree. The superseded "abc" shows that an overridden text is not even read.
// "M" giving the same result as the metres used by default shows that the unit's letter case does
// not matter.
TEST(Companion, ARepeatedOptionsLastValueCounts) {
  const struct {
    std::vector<const char*> words;
    std::vector<const char*> same;
  } cases[] = {
      {{"pressure", "--temperature=10", "--temperature=20", "1000"}, {"pressure", "--temperature=20", "1000"}},
      {{"pressure", "--temperature", "abc", "--temperature", "20", "1000"}, {"pressure", "--temperature=20", "1000"}},
      {{"pressure", "--altitude", "1", "--altitude=2000"}, {"pressure", "2000"}},
      {{"altitude", "--pressure=1", "--pressure", "900", "--no-temperature", "--no-temperature"},
       {"altitude", "900", "--no-temperature"}},
      {{"pressure", "--sea-level-pressure=9", "--sea-level-pressure", "1000", "1000"},
       {"pressure", "--sea-level-pressure=1000", "1000"}},
      {{"altitude", "--raw", "850", "--raw"}, {"altitude", "--raw", "850"}},
      {{"pressure", "--pressure-unit=inHg", "--pressure-unit", "hPa", "1000"}, {"pressure", "1000"}},
      {{"sea-level", "--altitude=1", "--altitude", "520", "--altitude-unit=ft", "--altitude-unit=M", "954.2"},
       {"sea-level", "--altitude=520", "954.2"}},
      // The later of --temperature and --no-temperature decides the box.
      {{"pressure", "1000", "--no-temperature", "--temperature=20"}, {"pressure", "1000", "--temperature=20"}},
      {{"pressure", "1000", "--temperature=20", "--no-temperature"}, {"pressure", "1000", "--no-temperature"}},
      {{"altitude", "700", "--no-temperature", "--temperature", "-20", "--no-temperature", "--temperature=-20"},
       {"altitude", "700", "--temperature=-20"}},
  };
  for (const auto& c : cases) {
    const Outcome repeated = Companion(c.words);
    const Outcome once = Companion(c.same);
    EXPECT_EQ(repeated.status, 0) << repeated.err;
    EXPECT_EQ(repeated.err, "");
    EXPECT_EQ(repeated.out, once.out) << Named(c.words);
  }
  // A fixed number besides the comparisons: 20 degrees gives 902.9 where the default 15 gives
  // 901.1, so the temperature option demonstrably took effect after --no-temperature.
  EXPECT_EQ(Companion({"pressure", "1000", "--no-temperature", "--temperature=20"}).out, "902.9\n");
  // Unchecked at the end, the temperature text is still read, as the window reads its field.
  EXPECT_EQ(Companion({"pressure", "--altitude=1000", "--temperature=x", "--no-temperature"}).err,
            "baroalt-cli: 'x' is not a number.\n");
  // Help after a complete command line still replaces the computation.
  const Outcome help = Companion({"pressure", "1000", "-h"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("-h, --help"), std::string::npos);
}

// Most rows hold two bad texts, and the one reported reveals which is read first. The last row
// needs a valid altitude, since otherwise the sea-level pressure would not be reached. In the
// batch row a failed line does not stop the next one.
TEST(Companion, ALineThatIsNoNumberFailsWithTheFirstErrorOfItsComputation) {
  const struct {
    std::vector<const char*> words;
    const char* input;
    const char* err;
  } cases[] = {
      {{"pressure", "--batch"},
       "x\ny\n",
       "baroalt-cli: line 1: 'x' is not a number.\n"
       "baroalt-cli: line 2: 'y' is not a number.\n"},
      // The temperature is read before the altitude, the pressure before the
      // temperature, the sea-level pressure last. (A line's own fields are read
      // in this order too: FieldMode tests it; an option no line can read is
      // reported once before any line.)
      {{"pressure", "--altitude=x", "--temperature=t"}, "", "baroalt-cli: 't' is not a number.\n"},
      {{"pressure", "--altitude=x", "--temperature=1e400"}, "", "baroalt-cli: floating-point overflow.\n"},
      {{"altitude", "--pressure=x", "--temperature=t", "--raw"}, "", "baroalt-cli: 'x' is not a number.\n"},
      {{"pressure", "--altitude=x", "--sea-level-pressure=s", "--raw"}, "", "baroalt-cli: 'x' is not a number.\n"},
      {{"pressure", "--altitude=0", "--sea-level-pressure=s", "--raw"}, "", "baroalt-cli: 's' is not a number.\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, std::string(c.input));
    EXPECT_EQ(outcome.err, c.err) << Named(c.words);
    EXPECT_EQ(outcome.status, 1);
  }
}

// The operand before "-" is already computed when reading stdin fails, and its result must not be
// lost with the buffer. The run ends at the read error: the final "0" would print 1013.3, and it
// is absent from the expected output.
TEST(Companion, OutputComputedBeforeAReadErrorIsWritten) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunOn({"pressure", "1000", "-", "0"}, std::fopen("/", "r"), out, err);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(Slurp(out), "901.1\n");
  EXPECT_EQ(Slurp(err), "baroalt-cli: read error: Is a directory\n");
}

TEST(Companion, StdoutAndStderrInOnePlaceKeepTheirOrder) {
  // One file open once for both, as "2>&1" leaves it.
  std::FILE* out = std::tmpfile();
  // dup gives a second descriptor with the same file position, so writes through either stream
  // follow one another instead of overwriting. Each FILE still has its own buffer, so the order
  // holds only if pending results are flushed before a message is written.
  std::FILE* err = fdopen(dup(fileno(out)), "w");
  std::FILE* in = std::tmpfile();
  std::fputs("0\nx\n1000\n", in);
  std::rewind(in);
  EXPECT_EQ(RunOn({"pressure"}, in, out, err), 1);
  // Closing flushes anything still held in this stream before the shared file is read back through
  // out.
  std::fclose(err);
  EXPECT_EQ(Slurp(out), "1013.3\nbaroalt-cli: line 2: 'x' is not a number.\n\n901.1\n");
}

// The explanation must use the comma throughout, including the raw-precision values, so that a
// value can be copied from it into an input. No full stop may occur anywhere in the output.
TEST(Companion, AnExplanationUsesTheSeparatorThatIsRead) {
  for (const std::vector<const char*>& words : {std::vector<const char*>{"pressure", "1000,5", "--explain"},
                                                std::vector<const char*>{"altitude", "850,5", "--explain"}}) {
    const Outcome outcome = Companion(words, std::nullopt, ",");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out.find('.'), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("  SeaLevelPressure 1013,25\n"), std::string::npos);
    // Every value reads back: given as the input field's text, it computes.
    std::size_t from = outcome.out.find('\n') + 1;
    for (std::size_t to; (to = outcome.out.find('\n', from)) != std::string::npos; from = to + 1) {
      const std::string line = outcome.out.substr(from, to - from);
      // The value is whatever follows the line's last space: "  SeaLevelPressure 1013,25" yields
      // "1013,25".
      const std::string value = line.substr(line.rfind(' ') + 1);
      // Skips the lines that describe the search range, which carry several values, and those that
      // end in a word instead of a number.
      if (line.find(" lo ") != std::string::npos || value == "inside" || value == "lo" || value == "hi") continue;
      // The altitude option serves only as a parser here. The value may be a temperature or an
      // exponent; what counts is that the text is accepted and computes.
      EXPECT_EQ(Companion({"pressure", "--altitude", value.c_str(), "--raw"}, std::nullopt, ",").status, 0) << line;
    }
  }
}

TEST(Companion, ExplainShowsEveryStoredValueAfterTheResult) {
  const Outcome pressure = Companion({"pressure", "1000", "--explain"});
  // The product is kept in long double, whose precision depends on the platform, so there is one
  // expected text each with 19, 34 and 16 significant digits. The result line below it is the same
  // everywhere, being rounded to double.
  const std::string product =
      harness::InThisLongDouble("901.1483749677806262", "901.1483749677806261713097768506486", "901.1483749677807");
  // The steps can be followed by hand: 15 + 0.0065 * 1000 = 21.5; 288.15 / 294.65 = 0.97794;
  // raised to 5.2561 that is 0.88936; times 1013.25 it is 901.148, shown as 901.1.
  EXPECT_EQ(pressure.out,
            "901.1\n"
            "  Temperature 15\n"
            "  Altitude 1000\n"
            "  SeaLevelPressure 1013.25\n"
            "  SeaLevelTemp 21.5\n"
            "  base 0.9779399287290005\n"
            "  exponent 5.256115470371323\n"
            "  power 0.8893642980190285\n"
            "  product " +
                product +
                "\n"
                "  result 901.1483749677807\n"
                "  shown 901.1\n");
  EXPECT_EQ(pressure.status, 0);

  // A solve: both ends, then one evaluation a pass; the last midpoint is the result.
  const Outcome altitude = Companion({"altitude", "--explain", "--raw", "850"});
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t to; (to = altitude.out.find('\n', from)) != std::string::npos; from = to + 1) {
    lines.push_back(altitude.out.substr(from, to - from));
  }
  // An assertion that ends the test, because front() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "1506.7291259765625");
  EXPECT_EQ(lines[1], "  Pressure 850");
  const auto count = [&](const std::string& prefix) {
    // rfind with position 0 can match only at the start, so this counts lines that begin with the
    // prefix. The indentation in the prefix is part of the match.
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  // Two evaluations for the ends of the range and one for each of the 18 passes make 20. Each
  // evaluation reports one residual, indented below it.
  EXPECT_EQ(count("  evaluate "), 20);
  EXPECT_EQ(count("    residual "), 20);
  EXPECT_EQ(count("  pass "), 18);
  EXPECT_EQ(count("  range lo -10000 residual_lo "), 1);
  // The last three lines are the final pass, the result and the shown value. Eighteen halvings
  // bring the 20000 m range down to about 0.076 m, and the last midpoint is returned unchanged.
  EXPECT_EQ(lines[lines.size() - 3].rfind("  pass 18 lo ", 0), 0u);
  EXPECT_NE(lines[lines.size() - 3].find(" mid 1506.7291259765625 "), std::string::npos);
  EXPECT_EQ(lines[lines.size() - 2], "  result 1506.7291259765625");
  // The shown value is still the rounded one although --raw put the unrounded number on the first
  // line.
  EXPECT_EQ(lines.back(), "  shown 1507");

  // In a batch each explanation follows its own result line; a failed line
  // explains as far as it got.
  const Outcome batch = Companion({"pressure", "--batch", "--explain"}, "0\nx\n");
  EXPECT_EQ(batch.out.rfind("1013.3\n  Temperature 15\n  Altitude 0\n", 0), 0u);
  // The empty line is the failed result of "x". Its explanation has the temperature, which is read
  // first, and stops before the altitude.
  EXPECT_NE(batch.out.find("  shown 1013.3\n\n  Temperature 15\n"), std::string::npos);
  EXPECT_EQ(batch.err, "baroalt-cli: line 2: 'x' is not a number.\n");
  // The solve reads the sea-level pressure at its first evaluation.
  EXPECT_EQ(Companion({"altitude", "--pressure=900", "--sea-level-pressure=x", "--explain"}).out,
            "  Pressure 900\n  Temperature 15\n  evaluate -10000\n");
}

}  // namespace
}  // namespace baroalt::cli
