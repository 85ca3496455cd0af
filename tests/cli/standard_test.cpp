// SPDX-License-Identifier: MIT
// The standard atmosphere in the companion: --atmosphere=standard, a pilot's
// pressure altitude and density altitude, their units, messages and field
// mode. The model's own numbers are checked in the core's tests.
#include <gtest/gtest.h>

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

std::string Named(const std::vector<const char*>& words) {
  std::string named = "baroalt-cli";
  for (const char* word : words) (named += ' ') += word;
  return named;
}

TEST(StandardAtmosphere, ShowsTheStandardsPressuresAltitudesAndSettings) {
  const struct {
    std::vector<const char*> words;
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
    EXPECT_EQ(outcome.err, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 0) << Named(c.words);
  }
}

TEST(StandardAtmosphere, MessagesNameTheTextsAsTypedInTheirUnits) {
  const struct {
    std::vector<const char*> words;
    const char* err;
  } cases[] = {
      {{"pressure", "--altitude=80000.5", "--atmosphere=standard"}, "'80000.5' m は -5000 m から 80000 m の範囲外です"},
      {{"pressure", "--altitude=300000", "--atmosphere=standard", "--altitude-unit=ft"},
       "'300000' ft は -16404.1 ft から 262467.1 ft の範囲外です"},
      // The range applies to the altitude plus the setting's: both are named.
      {{"pressure", "--altitude=-4990", "--atmosphere=standard", "--sea-level-pressure=1020"},
       "'-4990' m と高度計規正値 '1020' hPa の気圧高度の和は -5000 m から 80000 m の範囲外です"},
      {{"pressure", "--altitude=-5001", "--atmosphere=standard", "--sea-level-pressure=1013.25"},
       "'-5001' m は -5000 m から 80000 m の範囲外です"},
      {{"pressure-altitude", "--elevation=262467.1", "--altimeter=29.91", "--altitude-unit=ft", "--pressure-unit=inHg"},
       "'262467.1' ft と高度計規正値 '29.91' inHg の気圧高度の和は -16404.1 ft から 262467.1 ft の範囲外です"},
      {{"altitude", "--pressure=1800", "--atmosphere=standard", "--pressure-unit=inHg", "--altitude-unit=ft"},
       "'1800' inHg に対応する海抜は -16404.1 ft から 262467.1 ft の範囲外です"},
      {{"altitude", "--pressure=0", "--atmosphere=standard"},
       "'0' hPa に対応する海抜は -5000 m から 80000 m の範囲外です"},
      {{"pressure", "--altitude=0", "--atmosphere=standard", "--sea-level-pressure=-1"},
       "高度計規正値 '-1' hPa は 0 以下です"},
      {{"sea-level", "--pressure=954.2", "--altitude=90000", "--atmosphere=standard"},
       "海抜 '90000' m は -5000 m から 80000 m の範囲外です"},
      {{"pressure-altitude", "--elevation=80000", "--altimeter=1000"},
       "'80000' m と高度計規正値 '1000' hPa の気圧高度の和は -5000 m から 80000 m の範囲外です"},
      // An altimeter setting outside 850 to 1100 hPa: what it probably was, or the range in the unit typed.
      {{"pressure-altitude", "--elevation=5000", "--altimeter=30.12", "--altitude-unit=ft"},
       "高度計規正値 '30.12' hPa は水銀柱インチの値のようです: --pressure-unit=inHg を指定してください"},
      {{"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=30", "--altitude-unit=ft"},
       "高度計規正値 '30.12' hPa は水銀柱インチの値のようです: --pressure-unit=inHg を指定してください"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=25", "--pressure-unit=mbar"},
       "高度計規正値 '25' mbar は水銀柱インチの値のようです: --pressure-unit=inHg を指定してください"},
      {{"pressure-altitude", "--elevation=5000", "--altimeter=1.5", "--altitude-unit=ft"},
       "高度計規正値 '1.5' hPa は 850 hPa から 1100 hPa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=24.9"},
       "高度計規正値 '24.9' hPa は 850 hPa から 1100 hPa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=a2992"},
       "高度計規正値 'a2992' は気象通報の規正値の群のようです: 29.92 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=q0998"},
       "高度計規正値 'q0998' は気象通報の規正値の群のようです: 998 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=Q3012"}, "'Q3012' は浮動小数点数ではありません"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=33.5"},
       "高度計規正値 '33.5' hPa は 850 hPa から 1100 hPa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1100.1"},
       "高度計規正値 '1100.1' hPa は 850 hPa から 1100 hPa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=3012"},
       "高度計規正値 '3012' hPa は気象通報の規正値の群のようです: 30.12 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=A3012"},
       "高度計規正値 'A3012' は気象通報の規正値の群のようです: 30.12 inHg"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=Q1013"},
       "高度計規正値 'Q1013' は気象通報の規正値の群のようです: 1013 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=Q0998", "--pressure-unit=inHg"},
       "高度計規正値 'Q0998' は気象通報の規正値の群のようです: 998 hPa"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1013", "--pressure-unit=inHg"},
       "高度計規正値 '1013' inHg は気象通報の規正値の群のようです: 1013 hPa"},
      // A group out of any range, or a letter that is no group's, is no number.
      {{"pressure-altitude", "--elevation=0", "--altimeter=A9999"}, "'A9999' は浮動小数点数ではありません"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=B3012"}, "'B3012' は浮動小数点数ではありません"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=9999"},
       "高度計規正値 '9999' hPa は 850 hPa から 1100 hPa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1.5", "--pressure-unit=inHg"},
       "高度計規正値 '1.5' inHg は 25.11 inHg から 32.48 inHg の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=30.12", "--pressure-unit=kPa"},
       "高度計規正値 '30.12' kPa は 85 kPa から 110 kPa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=2", "--pressure-unit=atm"},
       "高度計規正値 '2' atm は 0.8389 atm から 1.0856 atm の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=1e9", "--pressure-unit=Pa"},
       "高度計規正値 '1e9' Pa は 85000 Pa から 110000 Pa の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=20", "--pressure-unit=psi"},
       "高度計規正値 '20' psi は 12.329 psi から 15.954 psi の範囲外です"},
      {{"pressure-altitude", "--elevation=0", "--altimeter=900", "--pressure-unit=mmHg"},
       "高度計規正値 '900' mmHg は 637.6 mmHg から 825 mmHg の範囲外です"},
      {{"pressure", "--altitude=500", "--atmosphere=standard", "--sea-level-pressure=849.9"},
       "高度計規正値 '849.9' hPa は 850 hPa から 1100 hPa の範囲外です"},
      {{"altitude", "--pressure=900", "--atmosphere=standard", "--sea-level-pressure=30.12"},
       "高度計規正値 '30.12' hPa は水銀柱インチの値のようです: --pressure-unit=inHg を指定してください"},
      // Air at or below 0 K.
      {{"density-altitude", "--pressure=1013.25", "--temperature=-300"}, "気温 '-300' ℃ は絶対零度以下です"},
      {{"density-altitude", "--pressure=1013.25", "--temperature=-273.15"}, "気温 '-273.15' ℃ は絶対零度以下です"},
      {{"density-altitude", "--pressure=1013.25", "--temperature=-460", "--temperature-unit=F"},
       "気温 '-460' ℉ は絶対零度以下です"},
      {{"density-altitude", "--pressure=1013.25", "--temperature=0", "--temperature-unit=K"},
       "気温 '0' K は絶対零度以下です"},
      // A pressure beyond an end by half its last digit or more.
      {{"altitude", "--pressure=0.008862", "--atmosphere=standard"},
       "'0.008862' hPa に対応する海抜は -5000 m から 80000 m の範囲外です"},
      {{"altitude", "--pressure=1776.95", "--atmosphere=standard"},
       "'1776.95' hPa に対応する海抜は -5000 m から 80000 m の範囲外です"},
      {{"altitude", "--pressure=0.0", "--atmosphere=standard"},
       "'0.0' hPa に対応する海抜は -5000 m から 80000 m の範囲外です"},
      {{"pressure-altitude", "--elevation=5000", "--altimeter=0", "--pressure-unit=inHg"},
       "高度計規正値 '0' inHg は 0 以下です"},
      {{"density-altitude", "--pressure=1000", "--temperature=20", "--dew-point=-50"},
       "露点 '-50' ℃ は -45 ℃ から 60 ℃ の範囲外です"},
      {{"density-altitude", "--pressure=1000", "--temperature=200", "--dew-point=150", "--temperature-unit=F"},
       "露点 '150' ℉ は -49 ℉ から 140 ℉ の範囲外です"},
      {{"density-altitude", "--pressure=100", "--temperature=55", "--dew-point=50"},
       "露点 '50' ℃ の水蒸気圧は気圧 '100' hPa 以上です"},
      {{"density-altitude", "--pressure=1050", "--temperature=-90"},
       "'1050' hPa、'-90' ℃ の空気の密度に対応する海抜は -5000 m から 80000 m の範囲外です"},
      // A station pressure from the elevation is named as it would be shown.
      {{"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=-200", "--altitude-unit=ft",
        "--pressure-unit=inHg"},
       "'25.07' inHg、'-200' ℃ の空気の密度に対応する海抜は -16404.1 ft から 262467.1 ft の範囲外です"},
      {{"density-altitude", "--pressure=abc", "--temperature=20"}, "'abc' は浮動小数点数ではありません"},
      {{"density-altitude", "--pressure=900", "--temperature=20", "--dew-point=x"}, "'x' は浮動小数点数ではありません"},
      {{"pressure", "--altitude=1e400", "--atmosphere=standard"}, "浮動小数点数のオーバーフロー"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + ".\n") << Named(c.words);
    EXPECT_EQ(outcome.out, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
}

TEST(StandardAtmosphere, FieldModeTakesEachLinesTemperatureDewPointAndSetting) {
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
            "baroalt-cli: line 3: 露点 '20' ℃ は気温 '15' ℃ より高くなっています.\n"
            "baroalt-cli: line 4: 'x' は浮動小数点数ではありません.\n"
            "baroalt-cli: line 7: 'x' は浮動小数点数ではありません.\n");
  EXPECT_EQ(log.status, 1);

  // The elevation and the setting from each line instead of a station pressure.
  const Outcome fields = Companion({"density-altitude", "--elevation-field=1", "--altimeter-field=2",
                                    "--temperature-field=3", "--altitude-unit=ft", "--pressure-unit=inHg"},
                                   "5000 30.12 30\n5000 30.12 15\n1000\n");
  EXPECT_EQ(fields.out, "5000 30.12 30\t7579\n5000 30.12 15\t5925\n1000\t\n");
  EXPECT_EQ(fields.err, "baroalt-cli: line 3: field 2 (altimeter setting) is missing: the line has 1 field\n");
  const Outcome pilots = Companion({"pressure-altitude", "--elevation=5000", "--altimeter-field=1", "--header",
                                    "--altitude-unit=ft", "--pressure-unit=inHg"},
                                   "setting\n30.12\n29.92\n");
  // 29.92 inHg is 1013.21 hPa, a little below the standard's sea-level pressure.
  EXPECT_EQ(pilots.out, "setting\tpressure_altitude_ft\n30.12\t4817\n29.92\t5001\n");
  EXPECT_EQ(pilots.status, 0);

  // Each sea-level pressure of a line is that line's altimeter setting.
  const Outcome settings =
      Companion({"altitude", "--atmosphere=standard", "--sea-level-pressure-field=2"}, "850 1013.25\n850 1020\n");
  EXPECT_EQ(settings.out, "850 1013.25\t1457\n850 1020\t1513\n");
}

TEST(StandardAtmosphere, ASettingOutOfRangeIsABadLineOrAnOptionReportedOnce) {
  // From a line's field: that line is bad, the others compute.
  const Outcome fields = Companion({"pressure-altitude", "--elevation-field=1", "--altimeter-field=2"},
                                   "1524 1019.98\n1524 30.12\n1524 A3012\n1524 Q1019\n");
  EXPECT_EQ(fields.out, "1524 1019.98\t1468\n1524 30.12\t\n1524 A3012\t\n1524 Q1019\t\n");
  EXPECT_EQ(fields.err,
            "baroalt-cli: line 2: 高度計規正値 '30.12' hPa は水銀柱インチの値のようです: --pressure-unit=inHg "
            "を指定してください.\n"
            "baroalt-cli: line 3: 高度計規正値 'A3012' は気象通報の規正値の群のようです: 30.12 inHg.\n"
            "baroalt-cli: line 4: 高度計規正値 'Q1019' は気象通報の規正値の群のようです: 1019 hPa.\n");
  EXPECT_EQ(fields.status, 1);
  const Outcome settings =
      Companion({"altitude", "--atmosphere=standard", "--sea-level-pressure-field=2", "--pressure-unit=inHg"},
                "25 30.12\n25 1013\n");
  EXPECT_EQ(settings.out, "25 30.12\t1546\n25 1013\t\n");
  EXPECT_EQ(settings.err,
            "baroalt-cli: line 2: 高度計規正値 '1013' inHg は気象通報の規正値の群のようです: 1013 hPa.\n");
  // As an option every line reads: once, naming it, before any line.
  const struct {
    std::vector<const char*> words;
    const char* err;
  } once[] = {
      {{"altitude", "--batch", "--atmosphere=standard", "--sea-level-pressure=30.12"},
       "--sea-level-pressure: 高度計規正値 '30.12' hPa は水銀柱インチの値のようです: --pressure-unit=inHg "
       "を指定してください"},
      {{"altitude", "--atmosphere=standard", "--sea-level-pressure=Q1013"},
       "--sea-level-pressure: 高度計規正値 'Q1013' は気象通報の規正値の群のようです: 1013 hPa"},
      {{"pressure-altitude", "--elevation-field=1", "--altimeter=1.5", "--pressure-unit=inHg"},
       "--altimeter: 高度計規正値 '1.5' inHg は 25.11 inHg から 32.48 inHg の範囲外です"},
      // The window's model reads its sea-level field as the window does.
      {{"altitude", "--sea-level-pressure=A3012"}, "--sea-level-pressure: 'A3012' は浮動小数点数ではありません"},
      {{"density-altitude", "--elevation-field=1", "--altimeter=A3012", "--temperature=20"},
       "--altimeter: 高度計規正値 'A3012' は気象通報の規正値の群のようです: 30.12 inHg"},
  };
  for (const auto& c : once) {
    const Outcome outcome = Companion(c.words, "900\n800\n");
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + ".\n") << Named(c.words);
    EXPECT_EQ(outcome.out, "") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
  // The window's model takes any sea-level pressure, as the window does.
  const Outcome window = Companion({"altitude", "900", "--sea-level-pressure=1200"});
  EXPECT_EQ(window.status, 0);
  EXPECT_EQ(window.err, "");
}

TEST(StandardAtmosphere, NoLineNamesTheFieldsALineWasWantedFor) {
  const struct {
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
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + "\n") << Named(c.words);
    EXPECT_EQ(outcome.status, 1) << Named(c.words);
  }
}

TEST(StandardAtmosphere, ExplainShowsTheLayerUsed) {
  const Outcome high = Companion({"pressure", "20000", "--atmosphere=standard", "--explain"});
  // The first word of each line, then the values that are the standard's own.
  std::string names;
  for (std::size_t at = 0; at < high.out.size(); at = high.out.find('\n', at) + 1) {
    const std::size_t start = high.out.find_first_not_of(' ', at);
    (names += names.empty() ? "" : " ") += high.out.substr(start, high.out.find_first_of(" \n", start) - start);
  }
  EXPECT_EQ(names, "54.75 layer_base layer_temperature layer_pressure layer_gradient result shown");
  // 20000 m is the base of the layer that warms by 1 K/km.
  for (const char* line : {"\n  layer_base 20000\n", "\n  layer_temperature 216.65\n", "\n  layer_pressure 54.748",
                           "\n  layer_gradient 0.001\n", "\n  result 54.748", "\n  shown 54.75\n"}) {
    EXPECT_NE(high.out.find(line), std::string::npos) << line << " in\n" << high.out;
  }

  const Outcome density = Companion({"density-altitude", "--elevation=5000", "--altimeter=30.12", "--temperature=30",
                                     "--dew-point=20", "--altitude-unit=ft", "--pressure-unit=inHg", "--explain"});
  for (const char* line : {"\n  station_pressure 848.87", "\n  vapour_pressure 23.3", "\n  density 0.965",
                           "\n  layer_base 0\n", "\n  layer_gradient -0.0065\n", "\n  ft 7916.6", "\n  shown 7917\n"}) {
    EXPECT_NE(density.out.find(line), std::string::npos) << line << " in\n" << density.out;
  }
  EXPECT_EQ(density.out.find("pass"), std::string::npos);
}

TEST(StandardAtmosphere, HelpAndManualSayWhatTheWindowsModelIs) {
  const std::string sentence = "with --no-temperature it stays within a fraction of a hectopascal";
  for (const char* command : {"pressure", "altitude", "sea-level"}) {
    const Outcome help = Companion({command, "--help"});
    EXPECT_NE(help.out.find(sentence), std::string::npos) << command;
    EXPECT_NE(help.out.find("--atmosphere=MODEL"), std::string::npos) << command;
  }
  const Outcome pilot = Companion({"density-altitude", "--help"});
  for (const char* option : {"--elevation=TEXT", "--dew-point=TEXT", "--dew-point-field=N", "--elevation-field=N"}) {
    EXPECT_NE(pilot.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(pilot.out.find("--atmosphere=MODEL"), std::string::npos);

  std::ifstream manual(BAROALT_CLI_MANUAL);
  const std::string page{std::istreambuf_iterator<char>(manual), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(page.empty()) << BAROALT_CLI_MANUAL;
  EXPECT_NE(page.find("the gas constant 287.04, not the standard's 287.05287"), std::string::npos);
  EXPECT_NE(page.find("geopotential"), std::string::npos);
  EXPECT_NE(page.find("pressure-altitude"), std::string::npos);
}

}  // namespace
}  // namespace baroalt::cli
