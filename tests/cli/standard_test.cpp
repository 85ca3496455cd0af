// SPDX-License-Identifier: MIT
// The standard atmosphere in the companion: --atmosphere=standard, a pilot's
// pressure altitude and density altitude, their units, messages and field
// mode. The model's own numbers are checked in the core's tests.
#include <gtest/gtest.h>

#include <regex>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "companion_run.h"

namespace baroalt::cli {
namespace {

using harness::Companion;
using harness::Outcome;

// Rebuilds the command line for a failure message: {"pressure", "0"} gives "baroalt-cli pressure
// 0". Words are not quoted, so one with spaces round it shows only as wider gaps.
std::string Named(const std::vector<const char*>& words) {
  std::string named = "baroalt-cli";
  // The inner parentheses are needed because += groups from the right; the space goes in first,
  // then the word is added to the same string.
  for (const char* word : words) (named += ' ') += word;
  return named;
}

// An altimeter setting shifts altitudes by its own pressure altitude. 1020 hPa is about -56 m, so
// 1000 m under that setting is 944 m in the standard, where the pressure is 904.9 hPa. With an
// elevation of 0 the shift is all that is left, which gives 1457 m for 850 hPa and -698 m for 1100
// hPa.
TEST(StandardAtmosphere, ShowsTheStandardsPressuresAltitudesAndSettings) {
  // A pressure just past an end of the range still counts as that end while it is off by less than
  // half its last typed digit. The pressure at -5000 m is 1776.87 hPa: 1776.9 is 0.03 over with
  // 0.05 allowed, and 1777 is 0.13 over with 0.5 allowed, so both give -5000. That is what lets a
  // pressure printed by one command be typed into the other.
  const struct {
    // Typed as in a shell: an option's value may follow = or be the next word, "-5000" among the
    // values is a number and not an option, and spaces round a number do not count.
    std::vector<const char*> words;
    // The whole of stdout, one line for each value in the order typed. Trailing zeros matter:
    // 8.680 keeps its four significant digits.
    const char* out;
  } cases[] = {
      // Pressures keep 4 significant digits where hPa's one decimal would not.
      {{"pressure", "0", "11000", "20000", "32000", "80000", "-5000", "--atmosphere=standard"},
       "1013.3\n226.3\n54.75\n8.680\n0.008863\n1776.9\n"},
      {{"pressure", "80000", "--atmosphere=standard", "--pressure-unit=Pa"}, "0.8863\n"},
      {{"pressure", "80000", "--atmosphere=standard", "--pressure-unit=atm"}, "0.000008747\n"},
      {{"pressure", "65617", "--atmosphere=standard", "--altitude-unit=ft", "--pressure-unit=inHg"}, "1.617\n"},
      {{"altitude", "54.75", "8.680", "1013.25", "--atmosphere", "standard"}, "20000\n32000\n0\n"},
      // The ends' pressures as tabled and shown read back, as does a limit shown in ft.
      {{"altitude", "0.0088627", "0.008863", "8.8627e-3", "1776.9", "1776.87", "--atmosphere=standard"},
       "80000\n80000\n80000\n-5000\n-5000\n"},
      {{"altitude", " 0.0002617 ", "--atmosphere=standard", "--pressure-unit=inHg"}, "80000\n"},
      {{"altitude", "0.0088627e0", "88.627E-4", "1777", "--atmosphere=standard"}, "80000\n80000\n-5000\n"},
      {{"altitude", "0.0002617", "--atmosphere=standard", "--pressure-unit=inHg", "--altitude-unit=ft"}, "262467\n"},
      {{"pressure-altitude", "0.0088627"}, "80000\n"},
      {{"pressure", "262467.1", "-16404.1", "--atmosphere=standard", "--altitude-unit=ft"}, "0.008863\n1776.9\n"},
      // The settings at the range's ends.
      {{"pressure-altitude", "--elevation=0", "--altimeter=850"}, "1457\n"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1100"}, "-698\n"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=25.11", "--pressure-unit=inHg"}, "1454\n"},
      // An altimeter set to 30.12 inHg at 24.60 inHg; the window's model would say 5496.
      {{"altitude", "24.60", "--sea-level-pressure=30.12", "--atmosphere=standard", "--pressure-unit=inHg",
        "--altitude-unit=ft"},
       "5502\n"},
      {{"pressure", "1000", "--atmosphere=standard", "--sea-level-pressure=1020"}, "904.9\n"},
      // The QNH a weather report gives for a station at 520 m.
      {{"sea-level", "954.2", "--altitude=520", "--atmosphere=standard"}, "1015.2\n"},
      // The window's model stays what it was, by default and by name.
      {{"pressure", "20000", "--no-temperature"}, "43.3\n"},
      {{"pressure", "20000", "--no-temperature", "--atmosphere=window"}, "43.3\n"},
      // A pilot's two figures, for a 5000 ft field at 30.12 inHg and 30 degrees C, dry and
      // with a dew point of 20 degrees C: in ft and inHg, and in m and hPa.
      {{"pressure-altitude", "--elevation=5000", "--altimeter=30.12", "--altitude-unit=ft", "--pressure-unit=inHg"},
       "4817\n"},
      {{"pressure-altitude", "--elevation=1524", "--altimeter=1019.98"}, "1468\n"},
      {{"pressure-altitude", "848.9", "1013.25", "54.75"}, "1468\n0\n20000\n"},
      {{"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=30", "--altitude-unit=ft",
        "--pressure-unit=inHg"},
       "7579\n"},
      {{"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=86", "--dew-point=68",
        "--altitude-unit=ft", "--pressure-unit=inHg", "--temperature-unit=F"},
       "7917\n"},
      {{"density-altitude", "--elevation=1524", "--altimeter=1019.98", "--temperature=30"}, "2310\n"},
      {{"density-altitude", "--elevation=1524", "--altimeter=1019.98", "--temperature=30", "--dew-point=20"}, "2413\n"},
      {{"density-altitude", "1013.25", "--temperature=15"}, "0\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.out, c.out) << Named(c.words);
    // An empty stderr is part of success, so even a warning beside a right result fails the row.
    // EXPECT rather than ASSERT lets the remaining rows run.
    EXPECT_EQ(outcome.err, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 0) << Named(c.words);
  }
}

// Which texts are named depends on what was out of range. -4990 m alone is inside, but the setting
// 1020 takes it some 56 m lower, past -5000, so the message speaks of the sum. With 1013.25 the
// shift is zero, and -5001 is named by itself.
TEST(StandardAtmosphere, MessagesNameTheTextsAsTypedInTheirUnits) {
  // The other side of the half-digit rule: 0.008862 is 0.0000007 below the pressure at 80000 m
  // with 0.0000005 allowed, and 1776.95 is 0.08 over with 0.005 allowed. Zero is refused however
  // it is written, although 0.0 lies within half a digit of that end.
  const struct {
    // A setting out of range is matched against likely slips before the plain range message. In
    // hPa or mbar, 25 and 30.12 are taken for inches, while 24.9 and 33.5 are not. Four digits,
    // with or without A or Q in either case, are tried as a report's group: 3012 reads as 30.12
    // inHg and q0998 as 998 hPa. The reading must itself be a possible setting, so 9999 gets the
    // range message, and Q3012 and A9999 are no numbers at all.
    std::vector<const char*> words;
    // Without the program's name in front and the full stop behind, which the loop adds. Limits
    // converted to another unit are rounded into the range, so that a limit as shown is itself
    // accepted: 850 hPa is 25.1005 inHg and shows as 25.11, 1100 hPa is 32.483 and shows as 32.48,
    // and 262467.19 ft shows as 262467.1.
    const char* err;
  } cases[] = {
      {{"pressure", "--altitude=80000.5", "--atmosphere=standard"}, "'80000.5' m is outside -5000 m to 80000 m"},
      {{"pressure", "--altitude=300000", "--atmosphere=standard", "--altitude-unit=ft"},
       "'300000' ft is outside -16404.1 ft to 262467.1 ft"},
      // The range applies to the altitude plus the setting's: both are named.
      {{"pressure", "--altitude=-4990", "--atmosphere=standard", "--sea-level-pressure=1020"},
       "the sum of '-4990' m and the pressure altitude of the altimeter setting '1020' hPa is outside -5000 m to 80000 "
       "m"},
      {{"pressure", "--altitude=-5001", "--atmosphere=standard", "--sea-level-pressure=1013.25"},
       "'-5001' m is outside -5000 m to 80000 m"},
      {{"pressure-altitude", "--elevation=262467.1", "--altimeter=29.91", "--altitude-unit=ft", "--pressure-unit=inHg"},
       "the sum of '262467.1' ft and the pressure altitude of the altimeter setting '29.91' inHg is outside -16404.1 "
       "ft to 262467.1 ft"},
      {{"altitude", "--pressure=1800", "--atmosphere=standard", "--pressure-unit=inHg", "--altitude-unit=ft"},
       "the altitude for '1800' inHg is outside -16404.1 ft to 262467.1 ft"},
      {{"altitude", "--pressure=0", "--atmosphere=standard"}, "the altitude for '0' hPa is outside -5000 m to 80000 m"},
      {{"pressure", "--altitude=0", "--atmosphere=standard", "--sea-level-pressure=-1"},
       "the altimeter setting '-1' hPa is 0 or less"},
      {{"sea-level", "--pressure=954.2", "--altitude=90000", "--atmosphere=standard"},
       "the altitude '90000' m is outside -5000 m to 80000 m"},
      {{"pressure-altitude", "--elevation=80000", "--altimeter=1000"},
       "the sum of '80000' m and the pressure altitude of the altimeter setting '1000' hPa is outside -5000 m to 80000 "
       "m"},
      // An altimeter setting outside 850 to 1100 hPa: what it probably was, or the range in the unit typed.
      {{"pressure-altitude", "--elevation=5000", "--altimeter=30.12", "--altitude-unit=ft"},
       "the altimeter setting '30.12' hPa looks like inches of mercury: give --pressure-unit=inHg"},
      {{"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=30", "--altitude-unit=ft"},
       "the altimeter setting '30.12' hPa looks like inches of mercury: give --pressure-unit=inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=25", "--pressure-unit=mbar"},
       "the altimeter setting '25' mbar looks like inches of mercury: give --pressure-unit=inHg"},
      {{"pressure-altitude", "--elevation=5000", "--altimeter=1.5", "--altitude-unit=ft"},
       "the altimeter setting '1.5' hPa is outside 850 hPa to 1100 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=24.9"},
       "the altimeter setting '24.9' hPa is outside 850 hPa to 1100 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=a2992"},
       "the altimeter setting 'a2992' looks like a report's group: 29.92 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=q0998"},
       "the altimeter setting 'q0998' looks like a report's group: 998 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=Q3012"}, "'Q3012' is not a number"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=33.5"},
       "the altimeter setting '33.5' hPa is outside 850 hPa to 1100 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1100.1"},
       "the altimeter setting '1100.1' hPa is outside 850 hPa to 1100 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=3012"},
       "the altimeter setting '3012' hPa looks like a report's group: 30.12 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=A3012"},
       "the altimeter setting 'A3012' looks like a report's group: 30.12 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=Q1013"},
       "the altimeter setting 'Q1013' looks like a report's group: 1013 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=Q0998", "--pressure-unit=inHg"},
       "the altimeter setting 'Q0998' looks like a report's group: 998 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1013", "--pressure-unit=inHg"},
       "the altimeter setting '1013' inHg looks like a report's group: 1013 hPa"},
      // A group out of any range, or a letter that is no group's, is no number.
      {{"pressure-altitude", "--elevation=0", "--altimeter=A9999"}, "'A9999' is not a number"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=B3012"}, "'B3012' is not a number"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=9999"},
       "the altimeter setting '9999' hPa is outside 850 hPa to 1100 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1.5", "--pressure-unit=inHg"},
       "the altimeter setting '1.5' inHg is outside 25.11 inHg to 32.48 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=30.12", "--pressure-unit=kPa"},
       "the altimeter setting '30.12' kPa is outside 85 kPa to 110 kPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=2", "--pressure-unit=atm"},
       "the altimeter setting '2' atm is outside 0.8389 atm to 1.0856 atm"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1e9", "--pressure-unit=Pa"},
       "the altimeter setting '1e9' Pa is outside 85000 Pa to 110000 Pa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=20", "--pressure-unit=psi"},
       "the altimeter setting '20' psi is outside 12.329 psi to 15.954 psi"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=900", "--pressure-unit=mmHg"},
       "the altimeter setting '900' mmHg is outside 637.6 mmHg to 825 mmHg"},
      {{"pressure", "--altitude=500", "--atmosphere=standard", "--sea-level-pressure=849.9"},
       "the altimeter setting '849.9' hPa is outside 850 hPa to 1100 hPa"},
      {{"altitude", "--pressure=900", "--atmosphere=standard", "--sea-level-pressure=30.12"},
       "the altimeter setting '30.12' hPa looks like inches of mercury: give --pressure-unit=inHg"},
      // Air at or below 0 K.
      {{"density-altitude", "--pressure=1013.25", "--temperature=-300"},
       "the temperature '-300' ℃ is at or below absolute zero"},
      {{"density-altitude", "--pressure=1013.25", "--temperature=-273.15"},
       "the temperature '-273.15' ℃ is at or below absolute zero"},
      {{"density-altitude", "--pressure=1013.25", "--temperature=-460", "--temperature-unit=F"},
       "the temperature '-460' ℉ is at or below absolute zero"},
      {{"density-altitude", "--pressure=1013.25", "--temperature=0", "--temperature-unit=K"},
       "the temperature '0' K is at or below absolute zero"},
      // A pressure beyond an end by half its last digit or more.
      {{"altitude", "--pressure=0.008862", "--atmosphere=standard"},
       "the altitude for '0.008862' hPa is outside -5000 m to 80000 m"},
      {{"altitude", "--pressure=1776.95", "--atmosphere=standard"},
       "the altitude for '1776.95' hPa is outside -5000 m to 80000 m"},
      {{"altitude", "--pressure=0.0", "--atmosphere=standard"},
       "the altitude for '0.0' hPa is outside -5000 m to 80000 m"},
      {{"pressure-altitude", "--elevation=5000", "--altimeter=0", "--pressure-unit=inHg"},
       "the altimeter setting '0' inHg is 0 or less"},
      {{"density-altitude", "--pressure=1000", "--temperature=20", "--dew-point=-50"},
       "the dew point '-50' ℃ is outside -45 ℃ to 60 ℃"},
      {{"density-altitude", "--pressure=1000", "--temperature=200", "--dew-point=150", "--temperature-unit=F"},
       "the dew point '150' ℉ is outside -49 ℉ to 140 ℉"},
      {{"density-altitude", "--pressure=100", "--temperature=55", "--dew-point=50"},
       "the water vapour pressure at the dew point '50' ℃ reaches the pressure '100' hPa"},
      {{"density-altitude", "--pressure=1050", "--temperature=-90"},
       "the altitude for the density of air at '1050' hPa and '-90' ℃ is outside -5000 m to 80000 m"},
      // A station pressure from the elevation is named as it would be shown.
      {{"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=-200", "--altitude-unit=ft",
        "--pressure-unit=inHg"},
       "the altitude for the density of air at '25.07' inHg and '-200' ℃ is outside -16404.1 ft to 262467.1 ft"},
      {{"density-altitude", "--pressure=abc", "--temperature=20"}, "'abc' is not a number"},
      {{"density-altitude", "--pressure=900", "--temperature=20", "--dew-point=x"}, "'x' is not a number"},
      {{"pressure", "--altitude=1e400", "--atmosphere=standard"}, "floating-point overflow"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + ".\n") << Named(c.words);
    // A failed calculation leaves stdout empty, so a script reading it gets no half result.
    EXPECT_EQ(outcome.out, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
}

TEST(StandardAtmosphere, FieldModeTakesEachLinesTemperatureDewPointAndSetting) {
  // The second argument is the run's stdin. The header line is passed through with the new
  // column's name added, and the delimiter given for reading is also the one written before the
  // result; without the option that is a tab.
  const Outcome log = Companion(
      {"density-altitude", "--field=2", "--temperature-field=3", "--dew-point-field=4", "--delimiter=,", "--header"},
      "time,hPa,C,dew\nt1,848.9,30,20\nt2,848.9,15,20\nt3,848.9,x,1\nt4,848.9,30,\nt5,848.9,30,\"\"\n"
      "t6,848.9,30,x\n");
  // A line without a dew point is dry air; one that is text is still a bad line.
  EXPECT_EQ(
      log.out,
      "time,hPa,C,dew,density_altitude_m\nt1,848.9,30,20,2413\nt2,848.9,15,20,\nt3,848.9,x,1,\nt4,848.9,30,,2310\n"
      "t5,848.9,30,\"\",2310\nt6,848.9,30,x,\n");
  EXPECT_EQ(log.err,
            "baroalt-cli: line 3: the dew point '20' ℃ is above the temperature '15' ℃.\n"
            "baroalt-cli: line 4: 'x' is not a number.\n"
            "baroalt-cli: line 7: 'x' is not a number.\n");
  // One bad line is enough for status 1, even though the good lines were calculated.
  EXPECT_EQ(log.status, 1);

  // The elevation and the setting from each line instead of a station pressure.
  const Outcome fields = Companion({"density-altitude", "--elevation-field=1", "--altimeter-field=2",
                                    "--temperature-field=3", "--altitude-unit=ft", "--pressure-unit=inHg"},
                                   "5000 30.12 30\n5000 30.12 15\n1000\n");
  // The first line gives the same 7579 ft as the options do in the table test above. The short
  // line is kept as well, followed by the tab and nothing.
  EXPECT_EQ(fields.out, "5000 30.12 30\t7579\n5000 30.12 15\t5925\n1000\t\n");
  // Fields 2 and 3 are both absent from "1000", but only the first of them is reported. This
  // message has no full stop at its end, unlike those about a value.
  EXPECT_EQ(fields.err, "baroalt-cli: line 3: field 2 (altimeter setting) is missing: the line has 1 field\n");
  // Options and fields may be mixed: the elevation is given once for all lines, the setting is
  // read from each. The name of the added column carries the unit asked for, here ft.
  const Outcome pilots = Companion({"pressure-altitude", "--elevation=5000", "--altimeter-field=1", "--header",
                                    "--altitude-unit=ft", "--pressure-unit=inHg"},
                                   "setting\n30.12\n29.92\n");
  // 29.92 inHg is 1013.21 hPa, a little below the standard's sea-level pressure.
  EXPECT_EQ(pilots.out, "setting\tpressure_altitude_ft\n30.12\t4817\n29.92\t5001\n");
  EXPECT_EQ(pilots.status, 0);

  // Each sea-level pressure of a line is that line's altimeter setting.
  const Outcome settings =
      Companion({"altitude", "--atmosphere=standard", "--sea-level-pressure-field=2"}, "850 1013.25\n850 1020\n");
  // The same 850 hPa twice: 1457 m under the standard setting, and 56 m more under 1020 hPa, which
  // makes 1513.
  EXPECT_EQ(settings.out, "850 1013.25\t1457\n850 1020\t1513\n");
}

// The same fault has two outcomes. From a field it spoils one line and the run goes on; from an
// option it would spoil every line, so the run stops before the first.
TEST(StandardAtmosphere, ASettingOutOfRangeIsABadLineOrAnOptionReportedOnce) {
  // From a line's field: that line is bad, the others compute.
  const Outcome fields = Companion({"pressure-altitude", "--elevation-field=1", "--altimeter-field=2"},
                                   "1524 1019.98\n1524 30.12\n1524 A3012\n1524 Q1019\n");
  EXPECT_EQ(fields.out, "1524 1019.98\t1468\n1524 30.12\t\n1524 A3012\t\n1524 Q1019\t\n");
  // The reading is only suggested, not used: Q1019 would be a setting within the range, yet its
  // result stays empty until the text is corrected.
  EXPECT_EQ(fields.err,
            "baroalt-cli: line 2: the altimeter setting '30.12' hPa looks like inches of mercury: give "
            "--pressure-unit=inHg.\n"
            "baroalt-cli: line 3: the altimeter setting 'A3012' looks like a report's group: 30.12 inHg.\n"
            "baroalt-cli: line 4: the altimeter setting 'Q1019' looks like a report's group: 1019 hPa.\n");
  EXPECT_EQ(fields.status, 1);
  const Outcome settings =
      Companion({"altitude", "--atmosphere=standard", "--sea-level-pressure-field=2", "--pressure-unit=inHg"},
                "25 30.12\n25 1013\n");
  // 25 inHg is 1490 m in the standard, and the setting 30.12 adds 56 m.
  EXPECT_EQ(settings.out, "25 30.12\t1546\n25 1013\t\n");
  EXPECT_EQ(settings.err,
            "baroalt-cli: line 2: the altimeter setting '1013' inHg looks like a report's group: 1013 hPa.\n");
  // As an option every line reads: once, naming it, before any line.
  const struct {
    std::vector<const char*> words;
    const char* err;
  } once[] = {
      {{"altitude", "--batch", "--atmosphere=standard", "--sea-level-pressure=30.12"},
       "--sea-level-pressure: the altimeter setting '30.12' hPa looks like inches of mercury: give "
       "--pressure-unit=inHg"},
      {{"altitude", "--atmosphere=standard", "--sea-level-pressure=Q1013"},
       "--sea-level-pressure: the altimeter setting 'Q1013' looks like a report's group: 1013 hPa"},
      {{"pressure-altitude", "--elevation-field=1", "--altimeter=1.5", "--pressure-unit=inHg"},
       "--altimeter: the altimeter setting '1.5' inHg is outside 25.11 inHg to 32.48 inHg"},
      // The window's model reads its sea-level field as the window does.
      {{"altitude", "--sea-level-pressure=A3012"}, "--sea-level-pressure: 'A3012' is not a number"},
      {{"density-altitude", "--elevation-field=1", "--altimeter=A3012", "--temperature=20"},
       "--altimeter: the altimeter setting 'A3012' looks like a report's group: 30.12 inHg"},
  };
  for (const auto& c : once) {
    // Two good lines are waiting on stdin. Were the option checked line by line, its message would
    // come twice; the exact comparison below allows it once.
    const Outcome outcome = Companion(c.words, "900\n800\n");
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + ".\n") << Named(c.words);
    EXPECT_EQ(outcome.out, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
  // The window's model takes any sea-level pressure, as the window does.
  const Outcome window = Companion({"altitude", "900", "--sea-level-pressure=1200"});
  // 1200 hPa is above the 1100 limit, but no --atmosphere=standard is given, and the limits on a
  // setting belong to that model.
  EXPECT_EQ(window.status, 0);
  EXPECT_EQ(window.err, "");
}

TEST(StandardAtmosphere, NoLineNamesTheFieldsALineWasWantedFor) {
  const struct {
    // One or two missing inputs are named with their field numbers. When the elevation and the
    // setting both come from the line, they are named without numbers.
    std::vector<const char*> words;
    const char* err;
  } cases[] = {
      {{"density-altitude", "--elevation=5000", "--altimeter=1013", "--temperature=20", "--dew-point-field=3"},
       "no line on stdin to take field 3 (dew point) from"},
      {{"density-altitude", "--elevation=5000", "--altimeter=1013", "--temperature-field=2"},
       "no line on stdin to take field 2 (temperature) from"},
      {{"density-altitude", "--elevation=5000", "--altimeter=1013", "--temperature-field=1", "--dew-point-field=2"},
       "no line on stdin to take fields 1 (temperature) and 2 (dew point) from"},
      {{"density-altitude", "--elevation=5000", "--altimeter-field=2", "--temperature=20"},
       "no line on stdin to take field 2 (altimeter setting) from"},
      {{"pressure-altitude", "--elevation-field=1", "--altimeter-field=2"},
       "no line on stdin to take the elevation and the altimeter setting from"},
  };
  for (const auto& c : cases) {
    // No second argument, so the run finds no line to read although its options call for fields.
    const Outcome outcome = Companion(c.words);
    // Only a line end is added here: these messages, like the one about a missing field, have no
    // full stop.
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + "\n") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
}

TEST(StandardAtmosphere, ExplainShowsTheLayerUsed) {
  const Outcome high = Companion({"pressure", "20000", "--atmosphere=standard", "--explain"});
  // The first word of each line, then the values that are the standard's own.
  std::string names;
  // Each turn starts at the beginning of a line. The output has to end in a newline: only then
  // does the position after the last one equal size() and end the loop.
  for (std::size_t at = 0; at < high.out.size(); at = high.out.find('\n', at) + 1) {
    // Steps over the indent that the explaining lines have; the word then runs to the next space
    // or line end, so a line of one word works too.
    const std::size_t start = high.out.find_first_not_of(' ', at);
    (names += names.empty() ? "" : " ") += high.out.substr(start, high.out.find_first_of(" \n", start) - start);
  }
  // Comparing the joined names fixes their order and lets no further line slip in. The plain
  // answer, 54.75, stays on the first line, ahead of the explanation.
  EXPECT_EQ(names, "54.75 layer_base layer_temperature layer_pressure layer_gradient result shown");
  // 20000 m is the base of the layer that warms by 1 K/km.
  for (const char* line : {"\n  layer_base 20000\n", "\n  layer_temperature 216.65\n", "\n  layer_pressure 54.748",
                           "\n  layer_gradient 0.001\n", "\n  result 54.748", "\n  shown 54.75\n"}) {
    // The leading newline and indent tie each text to the start of a line. Those that also end in
    // a newline fix the whole value; the others, such as 54.748, fix the first digits and leave
    // the rest free.
    EXPECT_NE(high.out.find(line), std::string::npos) << line << " in\n" << high.out;
  }

  // Steps are shown in the units of the calculation, whatever was typed: 30.12 inHg at 5000 ft
  // appears as a station pressure of 848.87 hPa. At 303.15 K the dry part, about 825.6 hPa, weighs
  // 0.949 kg/m3 and the 23.3 hPa of vapour 0.017, together the 0.965 expected. Only the end goes
  // back to feet, 7916.6, which is shown as 7917.
  const Outcome density = Companion({"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=30",
                                     "--dew-point=20", "--altitude-unit=ft", "--pressure-unit=inHg", "--explain"});
  for (const char* line : {"\n  station_pressure 848.87", "\n  vapour_pressure 23.3", "\n  density 0.965",
                           "\n  layer_base 0\n", "\n  layer_gradient -0.0065\n", "\n  ft 7916.6", "\n  shown 7917\n"}) {
    EXPECT_NE(density.out.find(line), std::string::npos) << line << " in\n" << density.out;
  }
  // Looks for the letters anywhere in the output, so a new line whose name merely contains them
  // would fail here as well.
  EXPECT_EQ(density.out.find("pass"), std::string::npos);
}

TEST(StandardAtmosphere, HelpAndManualSayWhatTheWindowsModelIs) {
  // Must match the help word for word. The help is unwrapped before the search, so its line breaks
  // may move, but a change of wording has to be made in both places.
  const std::string sentence = "with --no-temperature it stays within a fraction of a hectopascal";
  for (const char* command : {"pressure", "altitude", "sea-level"}) {
    Outcome help = Companion({command, "--help"});
    // As one paragraph, wherever its lines break.
    help.out = std::regex_replace(help.out, std::regex("\n +"), " ");
    EXPECT_NE(help.out.find(sentence), std::string::npos) << command;
    EXPECT_NE(help.out.find("--atmosphere=MODEL"), std::string::npos) << command;
  }
  // Not unwrapped like the help above: an option's name has no space in it where a line could
  // break.
  const Outcome pilot = Companion({"density-altitude", "--help"});
  for (const char* option : {"--elevation=TEXT", "--dew-point=TEXT", "--dew-point-field=N", "--elevation-field=N"}) {
    EXPECT_NE(pilot.out.find(option), std::string::npos) << option;
  }
  // The pilot's commands work in the standard atmosphere without being asked, as the rows above
  // show, so their help must not offer a choice of model.
  EXPECT_EQ(pilot.out.find("--atmosphere=MODEL"), std::string::npos);

  std::ifstream manual(BAROALT_CLI_MANUAL);
  // The braces matter: with parentheses this line could be read as the declaration of a function.
  // Stream buffer iterators also keep the white space that >> would skip.
  const std::string page{std::istreambuf_iterator<char>(manual), std::istreambuf_iterator<char>()};
  // A manual that cannot be opened reads as an empty page. Stopping here shows its path instead of
  // three failed searches.
  ASSERT_FALSE(page.empty()) << BAROALT_CLI_MANUAL;
  // The page is searched as it stands, with its line breaks, so this phrase has to stay on one
  // line of the manual's source.
  EXPECT_NE(page.find("the gas constant 287.04, not the standard's 287.05287"), std::string::npos);
  EXPECT_NE(page.find("geopotential"), std::string::npos);
  EXPECT_NE(page.find("pressure-altitude"), std::string::npos);
}

}  // namespace
}  // namespace baroalt::cli
