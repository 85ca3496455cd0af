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

using harness::Companion;
using harness::Outcome;

constexpr const char* kNotANumber = "' is not a number.\n";

TEST(FieldMode, AWeatherStationsCsvLogKeepsEveryLineAndGetsItsResult) {
  // A byte-order mark, CR LF line ends, a header, a bad temperature and a
  // line cut short, as a station's logger writes them.
  const Outcome outcome =
      Companion({"sea-level", "--altitude=520", "--field=2", "--temperature-field=3", "--delimiter=,", "--header"},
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
       "baroalt-cli: line 1: 'x' is not a number.\n"
       "baroalt-cli: line 2: 'abc' is not a number.\n"
       "baroalt-cli: line 3: 'y' is not a number.\n"},
      {{"altitude", "--temperature-field=1", "--field=2"},
       "x 900\n15 abc\ny abc\n15 900\n",
       "baroalt-cli: line 1: 'x' is not a number.\n"
       "baroalt-cli: line 2: 'abc' is not a number.\n"
       "baroalt-cli: line 3: 'abc' is not a number.\n"},
      {{"sea-level", "--altitude-field=3", "--temperature-field=2", "--field=1"},
       "a b c\n954.2 b c\n954.2 11.5 c\n954.2 11.5 20000\n-1 11.5 20000\n954.2 11.5 520\n",
       "baroalt-cli: line 1: 'a' is not a number.\n"
       "baroalt-cli: line 2: 'b' is not a number.\n"
       "baroalt-cli: line 3: 'c' is not a number.\n"
       "baroalt-cli: line 4: the altitude '20000' m is outside -10000 m to 10000 m.\n"
       "baroalt-cli: line 5: the pressure '-1' hPa is 0 or less.\n"},
      // A range message names the line's own text, in its unit.
      {{"sea-level", "--altitude-field=2", "--altitude-unit=ft"},
       "954.2 40000\n954.2 1706\n",
       "baroalt-cli: line 1: the altitude '40000' ft is outside -32808.3 ft to 32808.3 ft.\n"},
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
      {{"pressure", "--delimiter=,"}, ",1000\n", ",1000,\n", "baroalt-cli: line 1: '' is not a number.\n"},
      {{"pressure", "--field=2"},
       "\n",
       "\t\n",
       "baroalt-cli: line 1: field 2 (altitude) is missing: the line has 0 fields\n"},
      {{"pressure", "--field=2"},
       "1000\n",
       "1000\t\n",
       "baroalt-cli: line 1: field 2 (altitude) is missing: the line has 1 field\n"},
      {{"altitude", "--field=2", "--sea-level-pressure-field=4"},
       "a 900 b\n",
       "a 900 b\t\n",
       "baroalt-cli: line 1: field 4 (sea-level pressure) is missing: the line has 3 fields\n"},
      // A header of several lines; the result's name in its unit.
      {{"altitude", "--header=2", "--altitude-unit=ft"},
       "x\ny\n900\n",
       "x\taltitude_ft\ny\taltitude_ft\n900\t3317\n",
       ""},
      {{"sea-level", "--altitude=0", "--header", "--pressure-unit=kPa"},
       "p\n101.325\n",
       "p\tsea_level_pressure_kPa\n101.325\t101.33\n",
       ""},
      // The delimiter may be any one character.
      {{"pressure", "--delimiter=\xC2\xA7", "--field=2"},
       "a\xC2\xA7"
       "1000\n",
       "a\xC2\xA7"
       "1000\xC2\xA7"
       "901.1\n",
       ""},
      {{"pressure", "--delimiter=\xF4\x8F\xBF\xBF", "--field=2"},
       "a\xF4\x8F\xBF\xBF"
       "1000\n",
       "a\xF4\x8F\xBF\xBF"
       "1000\xF4\x8F\xBF\xBF"
       "901.1\n",
       ""},
      // NAN keeps its place, and the run fails.
      {{"pressure", "--field=1", "--no-temperature"},
       "50000\n",
       "50000\tNAN\n",
       "baroalt-cli: line 1: pow: DOMAIN error\n"},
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
  // No line at all is no reading; field mode names what it needed.
  EXPECT_EQ(Companion({"sea-level", "--altitude=520", "--field=2"}, "").err,
            "baroalt-cli: no station pressure given: no line on stdin to take field 2 from\n");
}

TEST(FieldMode, QuotedCsvFieldsAreTheirContent) {
  // As loggers and spreadsheets write them: every field quoted, a comma inside
  // quotes, a quote inside written twice; the line comes back as it was.
  const struct {
    std::vector<const char*> words;
    const char* input;
    const char* out;
    const char* err;
  } cases[] = {
      {{"sea-level", "--altitude=520", "--field=2", "--temperature-field=3", "--delimiter=,"},
       "\"2026-12-16 06:00\",\"954.2\",\"11.5\"\r\n",
       "\"2026-12-16 06:00\",\"954.2\",\"11.5\",1015.3\r\n",
       ""},
      {{"sea-level", "--altitude=520", "--field=3", "--temperature-field=4", "--delimiter=,"},
       "\"Tokyo, JP\",\"a,b,,\",954.2,11.5\n",
       "\"Tokyo, JP\",\"a,b,,\",954.2,11.5,1015.3\n",
       ""},
      // A message names the field's text: its content, each "" one quote.
      {{"pressure", "--delimiter=;", "--field=2"},
       "a;\"10\"\"00\";b\n",
       "a;\"10\"\"00\";b;\n",
       "baroalt-cli: line 1: '10\"00' is not a number.\n"},
      {{"pressure", "--delimiter=,"}, "\"\",x\n", "\"\",x,\n", "baroalt-cli: line 1: '' is not a number.\n"},
      // Text after the closing quote, and a quote that never closes, also in a
      // field after the ones read: the line's columns cannot be told apart.
      {{"pressure", "--delimiter=,"},
       "\"1000\"m,x\n1000\n",
       "\"1000\"m,x,\n1000,901.1\n",
       "baroalt-cli: line 1: field 1: text after its closing quote\n"},
      {{"pressure", "--delimiter=,"},
       "1000,\"Tokyo, JP\n",
       "1000,\"Tokyo, JP\",\n",
       "baroalt-cli: line 1: field 2: its quote does not close before the end of the input\n"},
      {{"pressure", "--delimiter=\xC2\xA7", "--field=2"},
       "\"\xC2\xA7\"\xC2\xA7\"1000\"\xC2\xA7\"x\"y\n",
       "\"\xC2\xA7\"\xC2\xA7\"1000\"\xC2\xA7\"x\"y\xC2\xA7\n",
       "baroalt-cli: line 1: field 3: text after its closing quote\n"},
      // A quote inside a field that does not start with one is text.
      {{"pressure", "--delimiter=,", "--field=2"}, "5\" rain,1000\n", "5\" rain,1000,901.1\n", ""},
      // Runs of blanks split a line as they always did: quotes are no part of that.
      {{"pressure", "--field=1"}, "\"1000\"\n", "\"1000\"\t\n", "baroalt-cli: line 1: '\"1000\"' is not a number.\n"},
      // A result that would hold the delimiter is quoted, so the column stays one.
      {{"pressure", "--delimiter=N", "--no-temperature"},
       "50000\n",
       "50000N\"NAN\"\n",
       "baroalt-cli: line 1: pow: DOMAIN error\n"},
      {{"pressure", "--delimiter=_", "--header"}, "alt\n1000\n", "alt_\"pressure_hPa\"\n1000_901.1\n", ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, std::string(c.input));
    EXPECT_EQ(outcome.out, c.out) << c.input;
    EXPECT_EQ(outcome.err, c.err) << c.input;
    EXPECT_EQ(outcome.status, *c.err == '\0' ? 0 : 1) << c.input;
  }
}

TEST(FieldMode, CsvRecordsAsSpreadsheetsWriteThem) {
  // A quoted field may hold line breaks: the record is echoed whole, its
  // result goes before its own line end, its messages name the line it
  // starts on, and later lines keep the numbers an editor gives them.
  const struct {
    std::vector<const char*> words;
    const char* input;
    const char* out;
    const char* err;
    const char* separator;
  } cases[] = {
      // A spreadsheet's export with a note of two lines.
      {{"altitude", "--field=2", "--delimiter=,", "--header"},
       "note,p\r\n\"multi\r\nline\",954.2\r\n",
       "note,p,altitude_m\r\n\"multi\r\nline\",954.2,509\r\n",
       "",
       "."},
      {{"pressure", "--field=2", "--delimiter=,"}, "\"a\nb\",1000\n", "\"a\nb\",1000,901.1\n", "", "."},
      // Two fields with breaks in one record, then lines counted as lines.
      {{"pressure", "--field=2", "--delimiter=,"},
       "\"x\r\ny\",1000,\"z\r\n\r\nw\"\r\nnext,abc\r\n\"\n\",3000\n",
       "\"x\r\ny\",1000,\"z\r\n\r\nw\",901.1\r\nnext,abc,\r\n\"\n\",3000,718.2\n",
       "baroalt-cli: line 5: 'abc' is not a number.\n",
       "."},
      // Quotes written as two beside a break stay in the field; a closing
      // quote before a break ends the record there.
      {{"pressure", "--field=2", "--delimiter=,"},
       "\"5\"\" rain\"\"\n\"\"more\"\" x\nc\",1000\n\"a\"\"\"\nb,2000\n",
       "\"5\"\" rain\"\"\n\"\"more\"\" x\nc\",1000,901.1\n\"a\"\"\",\nb,2000,803.5\n",
       "baroalt-cli: line 4: field 2 (altitude) is missing: the line has 1 field\n",
       "."},
      // A message shows a field's line break as the bytes it is.
      {{"pressure", "--delimiter=;"},
       "\"10\r\n00\";x\n",
       "\"10\r\n00\";x;\n",
       "baroalt-cli: line 1: '10\\x0d\\x0a00' is not a number.\n",
       "."},
      // Text after a closing quote is a fault of the whole record.
      {{"pressure", "--delimiter=,", "--field=2"},
       "\"a\nb\"c,1000\n3000,3000\n",
       "\"a\nb\"c,1000,\n3000,3000,718.2\n",
       "baroalt-cli: line 1: field 1: text after its closing quote\n",
       "."},
      {{"pressure", "--delimiter=,", "--field=2"},
       "\"a\"b,\"c\nd\",1000\n3000,3000\n",
       "\"a\"b,\"c\nd\",1000,\n3000,3000,718.2\n",
       "baroalt-cli: line 1: field 1: text after its closing quote\n",
       "."},
      // A stray quote at the start, in the middle and at the end: that line
      // alone is bad, closed before its line end, and nothing after it is lost.
      {{"pressure", "--delimiter=,"},
       "\"1000\r\n2000\r\n3000\r\n",
       "\"1000\",\r\n2000,803.5\r\n3000,718.2\r\n",
       "baroalt-cli: line 1: field 1: its quote does not close before the end of the input\n",
       "."},
      {{"pressure", "--delimiter=,", "--field=2"},
       "a,1000\nb,\"2000\nc,3000\n",
       "a,1000,901.1\nb,\"2000\",\nc,3000,718.2\n",
       "baroalt-cli: line 2: field 2: its quote does not close before the end of the input\n",
       "."},
      {{"pressure", "--delimiter=,"},
       "1000\n\"3000",
       "1000,901.1\n\"3000\",\n",
       "baroalt-cli: line 2: field 1: its quote does not close before the end of the input\n",
       "."},
      // The lines after a given-up record are records again, each with its
      // own quotes: here line 2 opens one of its own that never closes.
      {{"pressure", "--delimiter=,", "--field=2"},
       "\"1000\na\"b,\"c\nd,3000\n",
       "\"1000\",\na\"b,\"c\",\nd,3000,718.2\n",
       "baroalt-cli: line 1: field 1: its quote does not close before the end of the input\n"
       "baroalt-cli: line 2: field 2: its quote does not close before the end of the input\n",
       "."},
      // A header's quote that never closes: closed, and the header still named.
      {{"pressure", "--delimiter=,", "--header"}, "\"alt\n1000\n", "\"alt\",pressure_hPa\n1000,901.1\n", "", "."},
      // The byte-order mark stays before the first record.
      {{"pressure", "--delimiter=,", "--field=2"},
       "\xEF\xBB\xBF\"a\r\nb\",1000\r\n",
       "\xEF\xBB\xBF\"a\r\nb\",1000,901.1\r\n",
       "",
       "."},
      // Under a comma locale, with ";".
      {{"sea-level", "--altitude=520", "--field=2", "--delimiter=;"},
       "\"Station\r\nNord\";\"954,2\"\r\n",
       "\"Station\r\nNord\";\"954,2\";1014,5\r\n",
       "",
       ","},
      // Without a delimiter nothing is quoted: one line, one record.
      {{"pressure", "--field=2"}, "\"a 1000\nb\" 2000\n", "\"a 1000\t901.1\nb\" 2000\t803.5\n", "", "."},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, std::string(c.input), c.separator);
    EXPECT_EQ(outcome.out, c.out) << c.input;
    EXPECT_EQ(outcome.err, c.err) << c.input;
    EXPECT_EQ(outcome.status, *c.err == '\0' ? 0 : 1) << c.input;
  }
}

TEST(FieldMode, ARecordIsHeldToTheLimitOfALine) {
  // A record of 1048576 bytes before its own line end (its CRs counted) is
  // read; one byte more gives up its first line, and the next line is read
  // as a record again.
  const std::string after = "\r\nb\",1000\r";
  for (const std::size_t bytes : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
    const std::string opened = "\"" + std::string(bytes - 1 - after.size(), 'a');
    const Outcome outcome = Companion({"pressure", "--delimiter=,", "--field=2"}, opened + after + "\n");
    if (bytes == std::size_t{1} << 20) {
      EXPECT_EQ(outcome.out, opened + "\r\nb\",1000,901.1\r\n");
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_EQ(outcome.out, opened + "\",\r\nb\",1000,901.1\r\n");
      EXPECT_EQ(outcome.err, "baroalt-cli: line 1: field 1: its quote does not close within 1048576 bytes\n");
    }
  }
  // A line over the limit ends every record still open before it, also one
  // begun on a line read again (line 2 opens a quote in either reading).
  const Outcome longLine = Companion({"pressure", "--delimiter=,", "--field=2"},
                                     "\"x\na\"b,\"c\n" + std::string(2 << 20, 'y') + "\nz,3000\n");
  EXPECT_EQ(longLine.out, "\"x\",\na\"b,\"c\",\n,\nz,3000,718.2\n");
  EXPECT_EQ(longLine.err,
            "baroalt-cli: line 1: field 1: its quote does not close within 1048576 bytes\n"
            "baroalt-cli: line 2: field 2: its quote does not close within 1048576 bytes\n"
            "baroalt-cli: line 3: line longer than 1048576 bytes\n");
  // A record given up for its length leaves its later lines a record of
  // their own where they fit.
  const std::string first = "\"" + std::string(300000, 'x');
  const std::string second = "a\"b,\"" + std::string(400000, 'c');
  const std::string third = std::string(400000, 'd') + "\",1000";
  const Outcome refit =
      Companion({"pressure", "--delimiter=,", "--field=3"}, first + "\n" + second + "\n" + third + "\n");
  EXPECT_EQ(refit.out, first + "\",\n" + second + "\n" + third + ",901.1\n");
  EXPECT_EQ(refit.err, "baroalt-cli: line 1: field 1: its quote does not close within 1048576 bytes\n");
  // Many short lines after a stray quote: each is read, and counted.
  std::string lines = "\"x,1000\r\n";
  std::string out = "\"x,1000\",\r\n";
  for (int k = 0; k < 140000; ++k) {
    lines += "y,3000\r\n";
    out += "y,3000,718.2\r\n";
  }
  lines += "z,abc\r\n";
  out += "z,abc,\r\n";
  const Outcome many = Companion({"pressure", "--delimiter=,", "--field=2"}, lines);
  EXPECT_EQ(many.out, out);
  EXPECT_EQ(many.err,
            "baroalt-cli: line 1: field 1: its quote does not close within 1048576 bytes\n"
            "baroalt-cli: line 140002: 'abc' is not a number.\n");
}

TEST(FieldMode, AFixedOptionNoLineCanReadIsReportedOnceBeforeAnyLine) {
  // Every line would fail on it, whatever it holds: one message, nothing on
  // stdout, and stdin is not read (here it could not be).
  const struct {
    std::vector<const char*> words;
    const char* err;
  } cases[] = {
      {{"sea-level", "--altitude=520m", "--field=2", "--delimiter=,"}, "--altitude: '520m' is not a number."},
      {{"pressure", "--batch", "--temperature=abc"}, "--temperature: 'abc' is not a number."},
      {{"altitude", "--sea-level-pressure=1O13"}, "--sea-level-pressure: '1O13' is not a number."},
      {{"pressure", "1000", "-", "3000", "--temperature=abc"}, "--temperature: 'abc' is not a number."},
      {{"pressure", "--batch", "--temperature=1e400"}, "--temperature: floating-point overflow."},
      {{"pressure", "--batch", "--sea-level-pressure=1e308", "--pressure-unit=Pa"}, ""},
      {{"pressure", "--batch", "--sea-level-pressure=1e308", "--pressure-unit=kPa"},
       "--sea-level-pressure: floating-point overflow."},
      {{"sea-level", "--altitude=20000", "--batch"},
       "--altitude: the altitude '20000' m is outside -10000 m to 10000 m."},
      {{"sea-level", "--altitude=40000", "--altitude-unit=ft", "--field=1"},
       "--altitude: the altitude '40000' ft is outside -32808.3 ft to 32808.3 ft."},
      // Read whatever the box says, as the window reads the field.
      {{"altitude", "--sea-level-pressure-field=2", "--no-temperature", "--temperature=t"},
       "--temperature: 't' is not a number."},
      // The first the window reads.
      {{"sea-level", "--altitude=x", "--temperature=y", "--batch"}, "--temperature: 'y' is not a number."},
      {{"pressure", "--sea-level-pressure=s", "--temperature=t", "--field=1"}, "--temperature: 't' is not a number."},
      {{"altitude", "--sea-level-pressure=s", "--temperature-field=2"}, "--sea-level-pressure: 's' is not a number."},
      // A pilot's fixed texts beside a field of the line.
      {{"pressure-altitude", "--elevation-field=1", "--altimeter=zz", "--delimiter=,"},
       "--altimeter: 'zz' is not a number."},
      {{"density-altitude", "--elevation=1e999", "--altimeter-field=2", "--temperature=30"},
       "--elevation: floating-point overflow."},
      {{"density-altitude", "--temperature=30", "--dew-point=q", "--field=1"}, "--dew-point: 'q' is not a number."},
      {{"density-altitude", "--elevation-field=1", "--altimeter-field=2", "--temperature=t", "--dew-point=q"},
       "--temperature: 't' is not a number."},
  };
  for (const auto& c : cases) {
    std::vector<const char*> words = c.words;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = harness::RunOn(words, std::fopen("/", "r"), out, err);
    const std::string named = std::string(c.words[0]) + " " + c.words[1];
    if (*c.err == '\0') {  // readable: the lines are read, here a read error
      EXPECT_EQ(harness::Slurp(err), "baroalt-cli: read error: Is a directory\n") << named;
      harness::Slurp(out);
      continue;
    }
    EXPECT_EQ(status, 1) << named;
    EXPECT_EQ(harness::Slurp(out), "") << named;
    EXPECT_EQ(harness::Slurp(err), std::string("baroalt-cli: ") + c.err + "\n") << named;
  }
  // An option a field takes the place of is not read; the input field's own
  // option, one computation, fails as that computation.
  EXPECT_EQ(Companion({"pressure", "--temperature=abc", "--temperature-field=2"}, "1000 15\n").out, "1000 15\t901.1\n");
  EXPECT_EQ(Companion({"sea-level", "--altitude=x", "--altitude-field=2"}, "954.2 520\n").out, "954.2 520\t1014.5\n");
  EXPECT_EQ(Companion({"pressure", "--altitude=1000", "--temperature=abc"}).err,
            "baroalt-cli: 'abc' is not a number.\n");
  EXPECT_EQ(Companion({"pressure-altitude", "--elevation=x", "--altimeter=1013"}).err,
            "baroalt-cli: 'x' is not a number.\n");
}

TEST(FieldMode, InvalidSaysWhatBadLinesDoToTheRun) {
  // A comment, a blank line, missing values and a line cut short, among good
  // lines: each bad one keeps its place; the mode decides messages, status
  // and whether the run goes on.
  const std::string fields = "time,p,T\n06:00,954.2,11.5\n# note\n07:00,,\n\n08:00,953.8,10.5\n";
  const std::string batch = "1000\n# note\n\nNA\n3000\n";
  const std::string fieldsOut =
      "time,p,T,sea_level_pressure_hPa\n06:00,954.2,11.5,1015.3\n# note,\n07:00,,,\n,\n08:00,953.8,10.5,1015.1\n";
  const std::string fieldsErr =
      "baroalt-cli: line 3: field 2 (station pressure) is missing: the line has 1 field\n"
      "baroalt-cli: line 4: '' is not a number.\n"
      "baroalt-cli: line 5: field 2 (station pressure) is missing: the line has 1 field\n";
  const std::string batchErr =
      "baroalt-cli: line 2: '# note' is not a number.\n"
      "baroalt-cli: line 3: '' is not a number.\n"
      "baroalt-cli: line 4: 'NA' is not a number.\n";
  const struct {
    const char* mode;
    int status;
    std::string fieldsOut, fieldsErr, batchOut, batchErr;
  } cases[] = {
      {"--invalid=fail", 1, fieldsOut, fieldsErr, "901.1\n\n\n\n718.2\n", batchErr},
      {"--invalid=warn", 0, fieldsOut, fieldsErr, "901.1\n\n\n\n718.2\n", batchErr},
      {"--invalid=ignore", 0, fieldsOut, "", "901.1\n\n\n\n718.2\n", ""},
      {"--invalid=abort", 1, "time,p,T,sea_level_pressure_hPa\n06:00,954.2,11.5,1015.3\n# note,\n",
       fieldsErr.substr(0, fieldsErr.find('\n') + 1), "901.1\n\n", batchErr.substr(0, batchErr.find('\n') + 1)},
  };
  for (const auto& c : cases) {
    const Outcome field = Companion(
        {"sea-level", "--altitude=520", "--field=2", "--temperature-field=3", "--delimiter=,", "--header", c.mode},
        fields);
    EXPECT_EQ(field.out, c.fieldsOut) << c.mode;
    EXPECT_EQ(field.err, c.fieldsErr) << c.mode;
    EXPECT_EQ(field.status, c.status) << c.mode;
    const Outcome plain = Companion({"pressure", "--batch", c.mode}, batch);
    EXPECT_EQ(plain.out, c.batchOut) << c.mode;
    EXPECT_EQ(plain.err, c.batchErr) << c.mode;
    EXPECT_EQ(plain.status, c.status) << c.mode;
  }
  // Every failure of a line: a NAN result and the power function's report
  // with it, a line too long, quotes; operands too.
  const Outcome nan = Companion({"pressure", "--no-temperature", "--invalid=ignore"}, "50000\n1000\n");
  EXPECT_EQ(nan.out, "NAN\n898.7\n");
  EXPECT_EQ(nan.err, "");
  EXPECT_EQ(nan.status, 0);
  const Outcome nanAbort = Companion({"pressure", "--no-temperature", "--invalid=abort"}, "50000\n1000\n");
  EXPECT_EQ(nanAbort.out, "NAN\n");
  EXPECT_EQ(nanAbort.status, 1);
  const Outcome quotes =
      Companion({"pressure", "--delimiter=,", "--invalid=warn"}, "\"1000\n" + std::string(2 << 20, '1') + "\n");
  EXPECT_EQ(quotes.out, "\"1000\",\n,\n");
  EXPECT_EQ(quotes.err,
            "baroalt-cli: line 1: field 1: its quote does not close within 1048576 bytes\n"
            "baroalt-cli: line 2: line longer than 1048576 bytes\n");
  EXPECT_EQ(quotes.status, 0);
  // A quote that never closes: its line is closed and kept, in every mode.
  const std::string stray = "baroalt-cli: line 1: field 1: its quote does not close before the end of the input\n";
  const struct {
    const char* mode;
    const char* out;
    std::string err;
    int status;
  } strays[] = {
      {"--invalid=fail", "\"1000\",\n3000,718.2\n", stray, 1},
      {"--invalid=warn", "\"1000\",\n3000,718.2\n", stray, 0},
      {"--invalid=ignore", "\"1000\",\n3000,718.2\n", "", 0},
      {"--invalid=abort", "\"1000\",\n", stray, 1},
  };
  for (const auto& c : strays) {
    const Outcome outcome = Companion({"pressure", "--delimiter=,", c.mode}, "\"1000\n3000\n");
    EXPECT_EQ(outcome.out, c.out) << c.mode;
    EXPECT_EQ(outcome.err, c.err) << c.mode;
    EXPECT_EQ(outcome.status, c.status) << c.mode;
  }
  const Outcome operands = Companion({"pressure", "abc", "1000", "--invalid=abort"});
  EXPECT_EQ(operands.out, "\n");
  EXPECT_EQ(operands.err, "baroalt-cli: operand 1: 'abc' is not a number.\n");
  EXPECT_EQ(operands.status, 1);
  EXPECT_EQ(Companion({"pressure", "abc", "1000", "--invalid=warn"}).status, 0);
  // What is no line's failure keeps status 1 in every mode.
  const Outcome fixed = Companion({"pressure", "--batch", "--temperature=abc", "--invalid=ignore"}, "1000\n");
  EXPECT_EQ(fixed.err, "baroalt-cli: --temperature: 'abc' is not a number.\n");
  EXPECT_EQ(fixed.status, 1);
  const Outcome none = Companion({"pressure", "--field=1", "--invalid=ignore"}, "");
  EXPECT_EQ(none.err, "baroalt-cli: no altitude given: no line on stdin to take field 1 from\n");
  EXPECT_EQ(none.status, 1);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(harness::RunOn({"pressure", "--batch", "--invalid=ignore"}, std::fopen("/", "r"), out, err), 1);
  EXPECT_EQ(harness::Slurp(err), "baroalt-cli: read error: Is a directory\n");
  harness::Slurp(out);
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
      {{"sea-level", "--altitude=520", "--delimiter=,"},
       ",",
       "the delimiter ',' is the locale's decimal separator: it would cut numbers in two"},
      {{"pressure", "--delimiter=."},
       ".",
       "the delimiter '.' is the locale's decimal separator: it would cut numbers in two"},
      {{"pressure", "--field=0"}, ".", "invalid argument '0' for '--field' (a field number: 1, 2, ...)"},
      {{"pressure", "--temperature-field=x"},
       ".",
       "invalid argument 'x' for '--temperature-field' (a field number: 1, 2, ...)"},
      {{"pressure", "--header=-1"}, ".", "invalid argument '-1' for '--header' (a number of lines: 1, 2, ...)"},
      {{"pressure", "--delimiter=ab"}, ".", "invalid argument 'ab' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter="}, ".", "invalid argument '' for '--delimiter' (one character)"},
      // One character as the core reads the decimal separator: no overlong form,
      // surrogate, code point beyond U+10FFFF, F5 to FF lead or lone continuation byte.
      {{"pressure", "--delimiter=\xC0\xAC"}, ".", "invalid argument '\\xc0\\xac' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xE0\x80\xAC"},
       ".",
       "invalid argument '\\xe0\\x80\\xac' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xED\xA0\x80"},
       ".",
       "invalid argument '\\xed\\xa0\\x80' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xF4\x90\x80\x80"},
       ".",
       "invalid argument '\\xf4\\x90\\x80\\x80' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\xF7\xBF\xBF\xBF"},
       ".",
       "invalid argument '\\xf7\\xbf\\xbf\\xbf' for '--delimiter' (one character)"},
      {{"pressure", "--delimiter=\x80"}, ".", "invalid argument '\\x80' for '--delimiter' (one character)"},
      {{"pressure", "--field=2", "1000"}, ".", "field mode (--field) cannot be used with TEXT operands"},
      {{"pressure", "--header", "--altitude=1000"}, ".", "field mode (--field) cannot be used with --altitude"},
      {{"altitude", "--field=1", "--explain"}, ".", "field mode (--field) cannot be used with --explain"},
      {{"pressure", "--altitude-field=2"}, ".", "'--altitude-field=2' is an option of sea-level, not of pressure"},
      {{"sea-level", "--field=2"}, ".", "missing option '--altitude' (the station's altitude)"},
      // Delimiters that would cut lines, quoted fields or numbers.
      {{"pressure", "--delimiter=\n"}, ".", "the delimiter '\\x0a' is a line end: fields are split within a line"},
      {{"pressure", "--delimiter=\r"}, ".", "the delimiter '\\x0d' is a line end: fields are split within a line"},
      {{"pressure", "--delimiter=\""}, ".", "the delimiter '\"' is the quote that quoted fields start with"},
      {{"pressure", "--delimiter=5"}, ".", "the delimiter '5' can be part of a number: it would cut numbers in two"},
      {{"pressure", "--delimiter=+"}, ".", "the delimiter '+' can be part of a number: it would cut numbers in two"},
      {{"pressure", "--delimiter=-"}, ".", "the delimiter '-' can be part of a number: it would cut numbers in two"},
      {{"pressure", "--delimiter=e"}, ".", "the delimiter 'e' can be part of a number: it would cut numbers in two"},
      {{"pressure", "--delimiter=E"}, ".", "the delimiter 'E' can be part of a number: it would cut numbers in two"},
      {{"pressure", "--delimiter=."}, ",", "the delimiter '.' can be part of a number: it would cut numbers in two"},
      // "--header N" is --header, then a TEXT operand.
      {{"pressure", "--header", "1"},
       ".",
       "'--header 1': --header takes its number as --header=1; field mode takes no TEXT operands"},
      {{"pressure", "--batch", "--invalid=skip"},
       ".",
       "invalid argument 'skip' for '--invalid' (fail, warn, ignore, abort)"},
      {{"pressure", "--header", "-"}, ".", "field mode (--field) cannot be used with TEXT operands"},
      {{"pressure", "--field=2", "--header", "2"},
       ".",
       "'--header 2': --header takes its number as --header=2; field mode takes no TEXT operands"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words, "1000\n", c.separator);
    EXPECT_EQ(outcome.status, 2) << c.message;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
              std::string("baroalt-cli: ") + c.message + "\nTry 'baroalt-cli --help' for more information.\n");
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

// Field and line numbers are decimal: every digit counts, and a number too
// large for any line is refused, not wrapped around to a small one.
TEST(FieldMode, FieldAndLineNumbersTakeEveryDigitAndNoOverflow) {
  EXPECT_EQ(Companion({"pressure", "--field=9", "--delimiter=,"}, "a,b,c,d,e,f,g,h,1000\n").out,
            "a,b,c,d,e,f,g,h,1000,901.1\n");
  EXPECT_EQ(Companion({"pressure", "--field=19", "--delimiter=,"}, "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,1000\n").out,
            "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,1000,901.1\n");
  std::string header;
  std::string named;
  for (int line = 0; line < 9; ++line) header += "h\n", named += "h\tpressure_hPa\n";
  EXPECT_EQ(Companion({"pressure", "--header=9"}, header + "1000\n").out, named + "1000\t901.1\n");
  for (const char* number : {"18446744073709551617", "1048577", "99999999999999999999999"}) {
    const Outcome outcome = Companion({"pressure", std::string("--field=").append(number).c_str()}, "1000\n");
    EXPECT_EQ(outcome.status, 2) << number;
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: invalid argument '") + number +
                               "' for '--field' (a field number: 1, 2, ...)\nTry 'baroalt-cli --help' for more "
                               "information.\n");
  }
}

}  // namespace
}  // namespace baroalt::cli
