// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "companion_run.h"

namespace baroalt::cli {
namespace {

using harness::Outcome;

Outcome Companion(std::vector<const char*> words, const std::optional<std::string>& input = std::nullopt,
                  const char* separator = ".") {
  return harness::RunCompanion(std::move(words), input, separator);
}

constexpr const char* kNotANumber = "' は浮動小数点数ではありません.\n";

TEST(FieldMode, AWeatherStationsCsvLogKeepsEveryLineAndGetsItsResult) {
  // A byte-order mark, CR LF line ends, a header, a bad temperature and a
  // line cut short, as a station's logger writes them.
  const Outcome outcome = Companion({"sea-level", "--altitude=520", "--field=2", "--temperature-field=3",
                                     "--delimiter=,", "--header"},
                                    "\xEF\xBB\xBFtime,station_hPa,temp_C\r\n"
                                    "2026-12-16T06:00Z,954.2,11.5\r\n"
                                    "2026-12-16T07:00Z,954.9,x\r\n"
                                    "2026-12-16T08:00Z,955.1\r\n"
                                    "2026-12-16T09:00Z,953.8,10.5\r\n");
  EXPECT_EQ(outcome.out,
            "\xEF\xBB\xBFtime,station_hPa,temp_C,sea_level_pressure_hPa\r\n"
            "2026-12-16T06:00Z,954.2,11.5,1015.3\r\n"
            "2026-12-16T07:00Z,954.9,x,\r\n"
            "2026-12-16T08:00Z,955.1,\r\n"
            "2026-12-16T09:00Z,953.8,10.5,1015.1\r\n");
  EXPECT_EQ(outcome.err, std::string("baroalt-cli: line 3: 'x") + kNotANumber +
                             "baroalt-cli: line 4: field 3 (temperature) is missing: the line has 2 fields\n");
  EXPECT_EQ(outcome.status, 1);
  // Each result is what the window shows for that line's texts.
  EXPECT_EQ(Companion({"sea-level", "953.8", "--altitude=520", "--temperature=10.5"}).out, "1015.1\n");
}

TEST(FieldMode, APilotsColumnsInTheirUnits) {
  // `paste` output (a tab) and a hand-typed line (spaces): elevations beside
  // altimeter settings, in feet and inches of mercury.
  const Outcome outcome = Companion({"pressure", "--altitude-unit=ft", "--pressure-unit=inHg", "--no-temperature",
                                     "--sea-level-pressure-field=2", "--header"},
                                    "elevation_ft\tqnh_inHg\n5000\t30.12\n  1050   29.92  \n");
  EXPECT_EQ(outcome.out,
            "elevation_ft\tqnh_inHg\tpressure_inHg\n"
            "5000\t30.12\t25.06\n"
            "  1050   29.92  \t28.80\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(Companion({"pressure", "5000", "--altitude-unit=ft", "--pressure-unit=inHg", "--no-temperature",
                       "--sea-level-pressure=30.12"})
                .out,
            "25.06\n");
}

TEST(FieldMode, EachLineNamesTheFirstFaultTheWindowWouldReportForItsTexts) {
  // The window reads the temperature before the altitude, and the pressure
  // before the temperature; the sea-level computation the station pressure,
  // the temperature, then the altitude. Which field fails varies by line, so
  // no decision made once for the run can name it.
  const struct {
    std::vector<const char*> words;
    const char* input;
    const char* err;
  } cases[] = {
      {{"pressure", "--temperature-field=1", "--field=2"},
       "x 1000\n15 abc\ny abc\n15 1000\n",
       "baroalt-cli: line 1: 'x' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 2: 'abc' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 3: 'y' は浮動小数点数ではありません.\n"},
      {{"altitude", "--temperature-field=1", "--field=2"},
       "x 900\n15 abc\ny abc\n15 900\n",
       "baroalt-cli: line 1: 'x' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 2: 'abc' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 3: 'abc' は浮動小数点数ではありません.\n"},
      {{"sea-level", "--altitude-field=3", "--temperature-field=2", "--field=1"},
       "a b c\n954.2 b c\n954.2 11.5 c\n954.2 11.5 20000\n-1 11.5 20000\n954.2 11.5 520\n",
       "baroalt-cli: line 1: 'a' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 2: 'b' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 3: 'c' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 4: 海抜 '20000' m は -10000 m から 10000 m の範囲外です.\n"
       "baroalt-cli: line 5: 気圧 '-1' hPa は 0 以下です.\n"},
      // A range message names the line's own text, in its unit.
      {{"sea-level", "--altitude-field=2", "--altitude-unit=ft"},
       "954.2 40000\n954.2 1706\n",
       "baroalt-cli: line 1: 海抜 '40000' ft は -32808.4 ft から 32808.4 ft の範囲外です.\n"},
      {{"altitude", "--sea-level-pressure-field=2", "--no-temperature", "--temperature=t"},
       "900 1013\n900 s\n",
       "baroalt-cli: line 1: 't' は浮動小数点数ではありません.\n"
       "baroalt-cli: line 2: 't' は浮動小数点数ではありません.\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, c.input);
    EXPECT_EQ(outcome.err, c.err) << c.input;
    EXPECT_EQ(outcome.status, 1);
  }
}

// The field appended to each line of field mode's output.
std::string AppendedFields(const std::string& out, char delimiter) {
  std::string appended;
  for (std::size_t start = 0; start < out.size();) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end - start);
    appended += line.substr(line.rfind(delimiter) + 1) + "\n";
    start = end + 1;
  }
  return appended;
}

TEST(FieldMode, GivesTheResultsOfPlainMode) {
  // Random readings in a log, after a time stamp: the appended field is what
  // plain batch mode prints for the column alone, and with a temperature per
  // line what one call per line with that --temperature prints.
  std::mt19937 random(21);
  std::uniform_real_distribution<double> pressure(300.0, 1100.0);
  std::uniform_real_distribution<double> temperature(-40.0, 40.0);
  for (const std::vector<const char*>& command :
       {std::vector<const char*>{"altitude"}, std::vector<const char*>{"sea-level", "--altitude=520"}}) {
    const auto with = [&](std::vector<const char*> more) {
      more.insert(more.begin(), command.begin(), command.end());
      return more;
    };
    std::string log;
    std::string column;
    std::string perLine;
    for (int k = 0; k < 300; ++k) {
      const std::string p = std::to_string(pressure(random));
      const std::string t = std::to_string(temperature(random));
      log += "t" + std::to_string(k) + ";" + p + ";" + t + "\n";
      column += p + "\n";
      const std::string option = "--temperature=" + t;
      perLine += Companion(with({option.c_str(), p.c_str()})).out;
    }
    const Outcome fields = Companion(with({"--field=2", "--delimiter=;"}), log);
    EXPECT_EQ(AppendedFields(fields.out, ';'), Companion(with({}), column).out) << command[0];
    const Outcome temperatures = Companion(with({"--field=2", "--delimiter=;", "--temperature-field=3"}), log);
    EXPECT_EQ(AppendedFields(temperatures.out, ';'), perLine) << command[0];
    EXPECT_EQ(temperatures.out.size(), log.size() + perLine.size()) << command[0];  // each line kept whole
  }
}

TEST(FieldMode, LinesAsPeoplesFilesHaveThem) {
  const struct {
    std::vector<const char*> words;
    const char* input;
    const char* out;
    const char* err;
  } cases[] = {
      // The last line without its end gets one; a CR alone there stays a CR LF.
      {{"pressure", "--field=1"}, "1000\n0", "1000\t901.1\n0\t1013.3\n", ""},
      {{"pressure", "--field=1"}, "1000\r", "1000\t901.1\r\n", ""},
      // Empty fields between delimiters are fields; blanks are not, by default.
      {{"pressure", "--field=3", "--delimiter=,"}, "a,,1000,\n", "a,,1000,,901.1\n", ""},
      {{"pressure", "--field=3"}, " \ta  b\t 1000 \n", " \ta  b\t 1000 \t901.1\n", ""},
      {{"pressure", "--delimiter=,"}, ",1000\n", ",1000,\n", "baroalt-cli: line 1: '' は浮動小数点数ではありません.\n"},
      {{"pressure", "--field=2"}, "\n", "\t\n",
       "baroalt-cli: line 1: field 2 (altitude) is missing: the line has 0 fields\n"},
      {{"pressure", "--field=2"}, "1000\n", "1000\t\n",
       "baroalt-cli: line 1: field 2 (altitude) is missing: the line has 1 field\n"},
      {{"altitude", "--field=2", "--sea-level-pressure-field=4"}, "a 900 b\n", "a 900 b\t\n",
       "baroalt-cli: line 1: field 4 (sea-level pressure) is missing: the line has 3 fields\n"},
      // A header of several lines; the result's name in its unit.
      {{"altitude", "--header=2", "--altitude-unit=ft"}, "x\ny\n900\n", "x\taltitude_ft\ny\taltitude_ft\n900\t3317\n",
       ""},
      {{"sea-level", "--altitude=0", "--header", "--pressure-unit=kPa"}, "p\n101.325\n",
       "p\tsea_level_pressure_kPa\n101.325\t101.33\n", ""},
      // The delimiter may be any one character.
      {{"pressure", "--delimiter=\xC2\xA7", "--field=2"}, "a\xC2\xA7" "1000\n", "a\xC2\xA7" "1000\xC2\xA7" "901.1\n", ""},
      {{"pressure", "--delimiter=\xF4\x8F\xBF\xBF", "--field=2"}, "a\xF4\x8F\xBF\xBF" "1000\n",
       "a\xF4\x8F\xBF\xBF" "1000\xF4\x8F\xBF\xBF" "901.1\n", ""},
      // NAN keeps its place, and the run fails.
      {{"pressure", "--field=1", "--no-temperature"}, "50000\n", "50000\tNAN\n", "baroalt-cli: line 1: pow: DOMAIN error\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, std::string(c.input));
    EXPECT_EQ(outcome.out, c.out) << c.input;
    EXPECT_EQ(outcome.err, c.err) << c.input;
  }
  // A line over the limit is not held: its text is not kept, its result is empty.
  const Outcome tooLong = Companion({"pressure", "--delimiter=,"}, std::string(3 << 20, '1') + "\r\n1000\n");
  EXPECT_EQ(tooLong.out, ",\n1000,901.1\n");
  EXPECT_EQ(tooLong.err, "baroalt-cli: line 1: line longer than 1048576 bytes\n");
  // No line at all is no reading.
  EXPECT_EQ(Companion({"pressure", "--field=1"}, "").err,
            "baroalt-cli: no altitude given: no TEXT operand, no --altitude=TEXT and no line on stdin\n");
}

TEST(FieldMode, PerLineFieldsAreTheirOptionsLineByLine) {
  // The later of a field option and its option counts, and the temperature
  // box follows the later of --temperature(-field) and --no-temperature.
  const struct {
    std::vector<const char*> words;
    const char* input;
    const char* out;
  } cases[] = {
      {{"pressure", "--temperature-field=2"}, "1000 20\n", "1000 20\t902.9\n"},
      {{"pressure", "--temperature-field=2", "--no-temperature"}, "1000 20\n", "1000 20\t898.7\n"},
      {{"pressure", "--no-temperature", "--temperature-field=2"}, "1000 20\n", "1000 20\t902.9\n"},
      {{"pressure", "--temperature-field=2", "--temperature=20"}, "1000 x\n", "1000 x\t902.9\n"},
      {{"pressure", "--temperature-unit=F", "--temperature-field=2"}, "1000 68\n", "1000 68\t902.9\n"},
      {{"sea-level", "--altitude-field=2", "--altitude-unit=ft"}, "954.2 1706\n", "954.2 1706\t1014.5\n"},
      {{"sea-level", "--altitude-field=2", "--altitude=520"}, "954.2 x\n", "954.2 x\t1014.5\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, std::string(c.input));
    EXPECT_EQ(outcome.out, c.out) << c.words.back();
    EXPECT_EQ(outcome.err, "") << c.words.back();
  }
}

TEST(FieldMode, BadUsage) {
  const struct {
    std::vector<const char*> words;
    const char* separator;
    const char* message;
  } cases[] = {
      {{"sea-level", "--altitude=520", "--delimiter=,"}, ",",
       "the delimiter ',' is the locale's decimal separator: it would cut numbers in two"},
      {{"pressure", "--delimiter=."}, ".", "the delimiter '.' is the locale's decimal separator: it would cut numbers in two"},
      {{"pressure", "--field=0"}, ".", "invalid argument '0' for '--field' (a field number: 1, 2, ...)"},
      {{"pressure", "--temperature-field=x"}, ".", "invalid argument 'x' for '--temperature-field' (a field number: 1, 2, ...)"},
      {{"pressure", "--header=-1"}, ".", "invalid argument '-1' for '--header' (a number of lines: 1, 2, ...)"},
      {{"pressure", "--delimiter=ab"}, ".", "invalid argument 'ab' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter="}, ".", "invalid argument '' for '--delimiter' (one character)"},
      // One character as the core reads the decimal separator: no overlong form,
      // surrogate, code point beyond U+10FFFF, F5 to FF lead or lone continuation byte.
      {{"pressure", "--delimiter=\xC0\xAC"}, ".", "invalid argument '\\xc0\\xac' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xE0\x80\xAC"}, ".",
       "invalid argument '\\xe0\\x80\\xac' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xED\xA0\x80"}, ".",
       "invalid argument '\\xed\\xa0\\x80' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xF4\x90\x80\x80"}, ".",
       "invalid argument '\\xf4\\x90\\x80\\x80' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xF7\xBF\xBF\xBF"}, ".",
       "invalid argument '\\xf7\\xbf\\xbf\\xbf' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\x80"}, ".", "invalid argument '\\x80' for '--delimiter' (one character)"},
      {{"pressure", "--field=2", "1000"}, ".", "field mode (--field) cannot be used with TEXT operands"},
      {{"pressure", "--header", "--altitude=1000"}, ".", "field mode (--field) cannot be used with --altitude"},
      {{"altitude", "--field=1", "--explain"}, ".", "field mode (--field) cannot be used with --explain"},
      {{"pressure", "--altitude-field=2"}, ".", "'--altitude-field=2' is an option of sea-level, not of pressure"},
      {{"sea-level", "--field=2"}, ".", "missing option '--altitude' (the station's altitude)"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, "1000\n", c.separator);
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.message +
                               "\nTry 'baroalt-cli --help' for more information.\n");
  }
  // The help names the options of the command and the header's name in the units chosen.
  const std::string help = Companion({"sea-level", "--help", "--pressure-unit=inHg"}).out;
  EXPECT_NE(help.find("(sea_level_pressure_inHg)"), std::string::npos);
  EXPECT_NE(help.find("--altitude-field=N"), std::string::npos);
  EXPECT_EQ(help.find("--sea-level-pressure-field"), std::string::npos);
  // "--header" takes its number after "=" only, as GNU programs' optional arguments.
  EXPECT_EQ(Companion({"pressure", "--header", "--field", "2"}, "h h\na 1000\n").out,
            "h h\tpressure_hPa\na 1000\t901.1\n");
}

}  // namespace
}  // namespace baroalt::cli
