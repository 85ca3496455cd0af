// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "baroalt/cli/cli.h"
#include "baroalt/core/platform.h"
#include "companion_run.h"
#include "../ulps.h"

namespace baroalt::cli {
namespace {

using harness::Outcome;

// Runs the companion; stdin is /dev/null unless `input` is given.
Outcome Companion(const std::vector<std::string>& words, const std::optional<std::string>& input = std::nullopt,
                  const char* separator = ".") {
  // The array holds pointers into the strings of `words`, not copies. They stay valid through the
  // call because the caller's vector outlives it.
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  return harness::RunCompanion(std::move(argv), input, separator);
}

// The one result line of a run that must succeed without a message.
std::string Result(const std::vector<std::string>& words) {
  const Outcome outcome = Companion(words);
  // The label reads `words[1]`, so a caller must pass at least two words, a command and one
  // argument. These checks don't stop the function: after a failed run it still returns whatever
  // stands on the first line, possibly nothing.
  EXPECT_EQ(outcome.err, "") << words.front() << " " << words[1];
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(outcome.out.empty());
  // Without a newline `find` gives npos and the whole output is returned.
  return outcome.out.substr(0, outcome.out.find('\n'));
}

// Parses the `--raw` form of the result back into a double, so that callers can compare values
// instead of shown digits. If the run printed no number, `std::stod` throws and the test fails
// there.
double RawResult(const std::vector<std::string>& words) {
  std::vector<std::string> raw = words;
  raw.push_back("--raw");
  return std::stod(Result(raw));
}

// Published standard-atmosphere values (pressure altitude tables), with the
// temperature box unchecked as the standard atmosphere is.
TEST(Units, StandardAtmosphereTables) {
  // The results are compared as text, so the number of decimals is tested along with the value:
  // "24.90" must keep its zero.
  const struct {
    const char* altitude;
    const char* unit;
    const char* shown;
  } pressures[] = {
      {"0", "inHg", "29.92"},     {"1000", "inHg", "28.86"}, {"2000", "inHg", "27.82"},  {"3000", "inHg", "26.82"},
      {"5000", "inHg", "24.90"},  {"5000", "hPa", "843.1"},  {"10000", "inHg", "20.58"}, {"10000", "hPa", "696.8"},
      {"15000", "inHg", "16.89"}, {"18000", "hPa", "506.0"}, {"20000", "inHg", "13.75"}, {"25000", "hPa", "376.0"},
      {"30000", "hPa", "300.9"},
  };
  for (const auto& c : pressures) {
    EXPECT_EQ(Result({"pressure", c.altitude, "--altitude-unit=ft", std::string("--pressure-unit=") + c.unit,
                      "--no-temperature"}),
              c.shown)
        << c.altitude << " ft";
  }
  // The altimeter setting 29.92 is 29.9213 rounded: a foot and a quarter up, "within a foot" as shown.
  EXPECT_EQ(Result({"altitude", "29.92", "--pressure-unit=inHg", "--altitude-unit=ft", "--no-temperature"}), "1");
  // The setting is about 0.0013 inHg below standard. Near sea level the table loses 1.06 inHg in
  // the first 1000 ft, which makes that about 1.2 ft, hence the bound of 1.3.
  EXPECT_NEAR(RawResult({"altitude", "29.92", "--pressure-unit=inHg", "--altitude-unit=ft", "--no-temperature"}), 0.0,
              1.3);
  EXPECT_EQ(Result({"altitude", "29.9213", "--pressure-unit=inHg", "--altitude-unit=ft", "--no-temperature"}), "0");
  // The tables' rounded settings: within what their last digit leaves open.
  EXPECT_NEAR(RawResult({"altitude", "24.90", "--pressure-unit=inHg", "--altitude-unit=ft", "--no-temperature"}),
              5000.0, 5.0);
  // Half of the last digit, 0.005 inHg, is about 6 ft at this height, where the pressure falls by
  // some 0.8 inHg per 1000 ft. The 5 ft allowed is a little tighter than that.
  EXPECT_NEAR(RawResult({"altitude", "20.58", "--pressure-unit=inHg", "--altitude-unit=ft", "--no-temperature"}),
              10000.0, 5.0);
}

// The standard sea-level pressure, 1013.25 hPa, in every unit with its decimals.
TEST(Units, EachPressureUnitShowsItsDecimals) {
  // 1013.25 is exactly a double and so a true tie at one decimal. The expected 1013.3 fixes that
  // the tie goes up; rounding to the even digit would show 1013.2.
  const struct {
    const char* unit;
    const char* shown;
  } cases[] = {
      {"hPa", "1013.3"}, {"mbar", "1013.3"}, {"kPa", "101.33"}, {"Pa", "101325"},  {"inHg", "29.92"},
      {"mmHg", "760.0"}, {"psi", "14.696"},  {"atm", "1.0000"}, {"INHG", "29.92"},  // names in any case
  };
  for (const auto& c : cases) {
    // At altitude 0 the model's power is 1, so the default sea-level pressure comes through
    // unchanged and just the unit and its decimals are tested.
    EXPECT_EQ(Result({"pressure", "0", std::string("--pressure-unit=") + c.unit}), c.shown) << c.unit;
    // And the same pressure typed in that unit is the standard one again.
    EXPECT_EQ(Result({"sea-level", "--altitude=0", std::string("--pressure-unit=") + c.unit,
                      std::string("--pressure=") + c.shown}),
              c.shown)
        << c.unit;
  }
  EXPECT_EQ(Result({"pressure", "0", "--pressure-unit=atm", "--sea-level-pressure=1"}), "1.0000");
  // Compared as doubles: the way from Pa to hPa and back must not lose a bit.
  EXPECT_EQ(RawResult({"pressure", "0", "--pressure-unit=Pa", "--sea-level-pressure=101325"}), 101325.0);
}

// A pressure typed in a unit is the exact product with the unit's factor, in
// hPa, for the core: the altitudes agree to the last bit.
TEST(Units, TypedPressuresAreConvertedWithTheExactFactors) {
  // For example, 0.8 atm is 0.8 * 1013.25 = 810.6 hPa, and 25 inHg is 25 * 33.86388640341 =
  // 846.59716008525 hPa. The digits are written out in full so that parsing them rounds once, to
  // the nearest double.
  const struct {
    const char* unit;
    const char* typed;
    const char* hectopascals;  // worked out by hand in decimal
  } cases[] = {
      {"mbar", "850", "850"},           {"kPa", "85", "850"},
      {"Pa", "85000", "850"},           {"inHg", "25", "846.59716008525"},
      {"mmHg", "700", "933.256711905"}, {"psi", "12", "827.3708751802033604067208134"},
      {"atm", "0.8", "810.6"},
  };
  for (const auto& c : cases) {
    // Both temperature settings are run: 15 degrees taken at the altitude itself, and the standard
    // atmosphere's 15 degrees at sea level.
    for (const char* temperature : {"--temperature=15", "--no-temperature"}) {
      EXPECT_EQ(RawResult({"altitude", c.typed, std::string("--pressure-unit=") + c.unit, temperature}),
                RawResult({"altitude", c.hectopascals, temperature}))
          << c.unit;
    }
    // The value the core reads: the exact product, rounded once where long
    // double is wider than double; where it is double itself, the product of
    // two doubles may be rounded once more, one unit in the last place.
    const Outcome explained = Companion({"pressure", "2000", std::string("--pressure-unit=") + c.unit,
                                         std::string("--sea-level-pressure=") + c.typed, "--explain"});
    // The leading newline and two spaces tie the match to the start of an explanation line, and
    // the trailing space puts the number right behind the label. `std::stod` then stops at the
    // line's end. The position must be checked before it is used, since npos plus the label's
    // length would wrap to a small index.
    const std::string label = "\n  SeaLevelPressure ";
    const std::size_t at = explained.out.find(label);
    ASSERT_NE(at, std::string::npos) << explained.out;
    const double read = std::stod(explained.out.substr(at + label.size()));
    const double exact = std::stod(c.hectopascals);
    if (kWideLongDouble) {
      EXPECT_EQ(FormatShortest(read), FormatShortest(exact)) << c.unit;
    } else {
      // The distance to the next double above is one unit in the last place. The exact values here
      // lie between 512 and 1024, so it is 2^-43, about 1.1e-13 hPa.
      EXPECT_LE(std::fabs(read - exact), std::nextafter(exact, INFINITY) - exact) << c.unit;
    }
  }
}

TEST(Units, FeetAndTemperatureUnits) {
  // 5000 ft is 1524 m exactly; results come back in feet.
  EXPECT_EQ(RawResult({"pressure", "5000", "--altitude-unit=ft"}), RawResult({"pressure", "1524"}));
  EXPECT_EQ(RawResult({"sea-level", "850", "--altitude=5000", "--altitude-unit=ft"}),
            RawResult({"sea-level", "850", "--altitude=1524"}));
  // The metre value is a point of the solver's grid, -10000 + 150821 * 20000 / 2^18. Comparing
  // with the quotient by 0.3048 demands the same last bit from the conversion to feet, about
  // 4943.34.
  EXPECT_EQ(RawResult({"altitude", "850", "--altitude-unit=ft"}), 1506.7291259765625 / 0.3048);
  EXPECT_EQ(Result({"altitude", "850", "--altitude-unit=ft"}), "4943");
  EXPECT_EQ(Result({"altitude", "850", "--altitude-unit=FT"}), "4943");

  // 50.9 F is 18.9 / 1.8 = 10.5 C. The kelvin rows are less plain than they look: as doubles,
  // 253.15 - 273.15 gives -19.99999999999997, yet the run must match a typed -20 exactly.
  const struct {
    const char* unit;
    const char* typed;
    const char* celsius;
  } temperatures[] = {
      {"F", "59", "15"},     {"F", "-40", "-40"},  {"F", "212", "100"},    {"F", "50.9", "10.5"},
      {"K", "288.15", "15"}, {"K", "273.15", "0"}, {"K", "253.15", "-20"}, {"C", "15", "15"},
  };
  for (const auto& c : temperatures) {
    const std::string unit = std::string("--temperature-unit=") + c.unit;
    const std::string typed = std::string("--temperature=") + c.typed;
    const std::string celsius = std::string("--temperature=") + c.celsius;
    EXPECT_EQ(RawResult({"pressure", "3000", unit, typed}), RawResult({"pressure", "3000", celsius})) << c.typed;
    EXPECT_EQ(RawResult({"altitude", "700", unit, typed}), RawResult({"altitude", "700", celsius})) << c.typed;
  }
  // The start-up temperature stays what it is in the window: 15 degrees C.
  EXPECT_EQ(RawResult({"pressure", "3000", "--temperature-unit=F"}), RawResult({"pressure", "3000"}));
  // A default that followed the unit would be read as 15 K, which is -258.15 degrees C, and give
  // another pressure.
  EXPECT_EQ(RawResult({"pressure", "3000", "--temperature-unit=K"}), RawResult({"pressure", "3000"}));
}

TEST(Units, TheWindowsUnitsGiveTheSameBytes) {
  // A mix of outcomes: explained results, a raw one, an unreadable operand between good ones, and
  // a fault of the model. In the last, -279.65 C is -6.5 K, and the 6.5 degrees added for 1000 m
  // bring the sea-level temperature to 0 K, the divisor.
  const std::vector<std::vector<std::string>> runs = {
      {"pressure", "1000", "-500", "--explain"},
      {"altitude", "850", "--explain", "--raw"},
      {"altitude", "x", "5000", "900"},
      {"pressure", "--altitude=1000", "--temperature=-279.65"},
  };
  for (const auto& words : runs) {
    std::vector<std::string> explicitUnits = words;
    for (const char* unit : {"--altitude-unit=m", "--pressure-unit=hPa", "--temperature-unit=C"}) {
      explicitUnits.push_back(unit);
    }
    // Output, messages and exit status must all agree, so naming a default unit may not change the
    // wording of an error either.
    const Outcome plain = Companion(words);
    const Outcome withUnits = Companion(explicitUnits);
    EXPECT_EQ(withUnits.out, plain.out) << words[1];
    EXPECT_EQ(withUnits.err, plain.err) << words[1];
    EXPECT_EQ(withUnits.status, plain.status);
  }
}

// A station's reading, its sea-level pressure fed back to the pressure
// conversion at its altitude: the reading again, to the last bits.
TEST(SeaLevel, FeedingTheAnswerBackShowsTheStationPressure) {
  // The fixed seed repeats the same readings on each run with a given standard library; another
  // library's distributions may draw others from it. Reordering the draws below changes the
  // sequence too.
  std::mt19937_64 random(1018);
  std::uniform_real_distribution<double> altitudes(-1000.0, 4000.0);
  std::uniform_int_distribution<int> hectopascals(5000, 10800);  // tenths
  std::uniform_int_distribution<int> temperatures(-300, 400);    // tenths
  // The pressure unit has to come first in a non-empty set, because the reading below is made with
  // `unit[0]` alone.
  const std::vector<std::vector<std::string>> units = {
      {}, {"--pressure-unit=inHg", "--altitude-unit=ft", "--temperature-unit=F"}, {"--pressure-unit=kPa"}};
  std::uint64_t worst = 0;
  for (int i = 0; i < 300; ++i) {
    const auto& unit = units[static_cast<std::size_t>(i) % units.size()];
    const std::string altitude = std::to_string(static_cast<int>(altitudes(random)));
    const std::string temperature = "--temperature=" + FormatShortest(temperatures(random) / 10.0);
    // A reading as an instrument in that unit shows it.
    std::vector<std::string> show = {"pressure", "0",
                                     "--sea-level-pressure=" + FormatShortest(hectopascals(random) / 10.0)};
    if (!unit.empty()) show.push_back(unit[0]);
    // At altitude 0 the pressure command returns the sea-level pressure it was given, here rounded
    // to the unit's decimals.
    const std::string reading = Result(show);
    std::vector<std::string> station = {"sea-level", reading, "--altitude=" + altitude, temperature};
    station.insert(station.end(), unit.begin(), unit.end());
    const std::string seaLevel = Result(station);
    // The raw value is what gets fed back. The shown one has lost digits that the comparison
    // within 4 units in the last place needs; it serves just for the failure message.
    const double raw = RawResult(station);
    std::vector<std::string> back = {"pressure", altitude, "--sea-level-pressure=" + FormatShortest(raw), temperature};
    back.insert(back.end(), unit.begin(), unit.end());
    ASSERT_EQ(Result(back), reading) << altitude << " " << seaLevel;
    const std::uint64_t apart = UlpsApart(RawResult(back), std::stod(reading));
    worst = std::max(worst, apart);
    ASSERT_LE(apart, 4u) << reading << " at " << altitude;
  }
  RecordProperty("worst_ulps", static_cast<int>(worst));
}

TEST(SeaLevel, WorksAsTheOtherCommands) {
  EXPECT_EQ(Companion({"sea-level", "954.2", "1013.25", "--altitude=520", "--temperature=11.5"}).out,
            "1015.3\n1078.1\n");
  // A line that fails still prints an empty line, so output lines keep pace with input lines. The
  // messages carry the line number, and one bad line is enough for status 1.
  const Outcome lines = Companion({"sea-level", "--altitude=1000", "--no-temperature", "--batch"}, "898.7\nx\n0\n");
  EXPECT_EQ(lines.out, "1013.2\n\n\n");
  EXPECT_EQ(lines.err,
            "baroalt-cli: line 2: 'x' is not a number.\n"
            "baroalt-cli: line 3: the pressure '0' hPa is 0 or less.\n");
  EXPECT_EQ(lines.status, 1);
  // The operand "-" stands for standard input at its place in the order: 900 is answered first,
  // then the piped 901.1.
  EXPECT_EQ(Companion({"sea-level", "900", "-", "--altitude=1000"}, "901.1\n").out, "1012.0\n1013.2\n");
  EXPECT_EQ(Companion({"sea-level", "--altitude=1000"}, "901.1\n").out, "1013.2\n");  // a pipe, as with --batch
  EXPECT_EQ(Companion({"sea-level", "--pressure=954,2", "--altitude=520"}, std::nullopt, ",").out, "1014,5\n");

  // The steps can be followed by hand: 15 + 0.0065 * 1000 = 21.5 at sea level, base 288.15 /
  // 294.65 = 0.97794, raised to 5.2561 gives 0.88936, and 1000 / 0.88936 = 1124.4.
  const Outcome explained = Companion({"sea-level", "1000", "--altitude=1000", "--explain"});
  // The quotient is printed with as many digits as the platform's long double carries, so its text
  // depends on the platform; the other lines are expected to be the same everywhere.
  const std::string quotient =
      harness::InThisLongDouble("1124.3986319525099514", "1124.3986319525099513777026892282872", "1124.39863195251");
  EXPECT_EQ(explained.out,
            "1124.4\n"
            "  Pressure 1000\n"
            "  Temperature 15\n"
            "  Altitude 1000\n"
            "  SeaLevelTemp 21.5\n"
            "  base 0.9779399287290005\n"
            "  exponent 5.256115470371323\n"
            "  power 0.8893642980190285\n"
            "  quotient " +
                quotient +
                "\n"
                "  result 1124.39863195251\n"
                "  shown 1124.4\n");
  // The explanation keeps the model's result in hPa and adds a line in the chosen unit: 29.92 /
  // 0.88936 = 33.64 inHg.
  const Outcome inHg = Companion({"sea-level", "29.92", "--altitude=1000", "--pressure-unit=inHg", "--explain"});
  EXPECT_NE(inHg.out.find("  result 1139.2"), std::string::npos);
  EXPECT_NE(inHg.out.find("\n  inHg 33.64"), std::string::npos);
  // The expected ending is 14 characters long, newline included; change both together.
  EXPECT_EQ(inHg.out.substr(inHg.out.size() - 14), "  shown 33.64\n");
}

TEST(Units, ErrorsNameTheTextAsTypedInItsUnit) {
  // An empty `err` marks a run that must succeed. The feet limits are cut, not rounded: 10000 /
  // 0.3048 is 32808.399, and 32808.4 would already lie outside. Of the huge pressures, 1.7e308 Pa
  // fits at altitude 0 but overflows at -10000 m, where the model multiplies it by about 2.9.
  const struct {
    std::vector<std::string> words;
    const char* err;
  } cases[] = {
      {{"sea-level", "0", "--altitude=100"}, "the pressure '0' hPa is 0 or less."},
      {{"sea-level", "-0", "--altitude=100", "--pressure-unit=inHg"}, "the pressure '-0' inHg is 0 or less."},
      {{"sea-level", "--pressure=1000", "--altitude=10000.5"},
       "the altitude '10000.5' m is outside -10000 m to 10000 m."},
      {{"sea-level", "--pressure=1000", "--altitude=-32808.5", "--altitude-unit=ft"},
       "the altitude '-32808.5' ft is outside -32808.3 ft to 32808.3 ft."},
      {{"altitude", "200", "--pressure-unit=inHg", "--altitude-unit=ft"},
       "the altitude for '200' inHg is outside -32808.3 ft to 32808.3 ft."},
      {{"altitude", "--pressure=5000", "--pressure-unit=mbar"},
       "the altitude for '5000' mbar is outside -10000 m to 10000 m."},
      // Faults of the model, as for the pressure conversion.
      {{"sea-level", "1000", "--altitude=0", "--temperature=-273.15"}, "invalid floating-point operation."},
      {{"sea-level", "1000", "--altitude=1000", "--temperature=-279.65"}, "floating-point division by zero."},
      // Unreadable texts: the core's message, in the core's reading order.
      {{"pressure", "--altitude=abc", "--altitude-unit=ft", "--temperature=x", "--temperature-unit=F"},
       "'x' is not a number."},
      {{"sea-level", "29,92", "--altitude=1", "--pressure-unit=inHg"}, "'29,92' is not a number."},
      // Beyond the double range after the conversion, typed or computed.
      {{"pressure", "--altitude=0", "--sea-level-pressure=1.7e308", "--pressure-unit=psi"}, "floating-point overflow."},
      {{"pressure", "-10000", "--sea-level-pressure=1.7e308", "--pressure-unit=Pa", "--no-temperature"},
       "floating-point overflow."},
      {{"pressure", "0", "--sea-level-pressure=1.7e308", "--pressure-unit=Pa"}, ""},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    if (*c.err == '\0') {
      EXPECT_EQ(outcome.status, 0) << outcome.err;
      continue;
    }
    EXPECT_EQ(outcome.err, std::string("baroalt-cli: ") + c.err + "\n") << c.words[1];
    EXPECT_EQ(outcome.status, 1);
  }

  // -300 C is -26.85 K, and 65 degrees more at sea level make 38.15 K. The base is negative, so
  // the power reports a domain error instead of faulting: the NAN is still printed, and the status
  // is 1.
  const Outcome report = Companion({"sea-level", "1000", "--altitude=10000", "--temperature=-300"});
  EXPECT_EQ(report.out, "NAN\n");
  EXPECT_EQ(report.err, "baroalt-cli: pow: DOMAIN error\n");
  EXPECT_EQ(report.status, 1);

  // Usage errors end with status 2 and leave standard output empty, unlike faulty input, which
  // ends with 1. The messages list the accepted units in order, so adding a unit changes the texts
  // here.
  const struct {
    std::vector<std::string> words;
    const char* message;
  } usage[] = {
      {{"pressure", "--pressure-unit=bar"},
       "invalid argument 'bar' for '--pressure-unit' (hPa, mbar, kPa, Pa, inHg, mmHg, psi, atm, psf)"},
      {{"altitude", "--altitude-unit", "yd"}, "invalid argument 'yd' for '--altitude-unit' (m, ft)"},
      // Checked where it is given, also when a later one would count.
      {{"altitude", "--altitude-unit=yd", "--altitude-unit=ft"}, "invalid argument 'yd' for '--altitude-unit' (m, ft)"},
      {{"sea-level", "--altitude=0", "--temperature-unit="},
       "invalid argument '' for '--temperature-unit' (C, F, K, R)"},
      {{"sea-level", "1000"}, "missing option '--altitude' (the station's altitude)"},
      {{"sea-level", "--altitude=0", "--sea-level-pressure=1000"},
       "'--sea-level-pressure=1000' is an option of pressure and altitude, not of sea-level"},
      {{"sea-level", "--altitude"}, "option '--altitude' requires an argument"},
      {{"sea-level", "--altitude=0", "--pressure=1", "2"}, "--pressure cannot be used with TEXT operands"},
      {{"pressure", "--pressure-unit"}, "option '--pressure-unit' requires an argument"},
  };
  for (const auto& c : usage) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.err,
              std::string("baroalt-cli: ") + c.message + "\nTry 'baroalt-cli --help' for more information.\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
  }
}

TEST(Units, WorkWithTheLocalesSeparator) {
  // The converted texts reach the core with the separator it reads.
  EXPECT_EQ(Companion({"pressure", "1524,5", "--altitude-unit=ft", "--pressure-unit=inHg"}, std::nullopt, ",").out,
            "28,33\n");
  // 50.5 F is 10.2777... C, a fraction without end, so the converted text needs its separator.
  // Both runs must print the same bytes: raw output does not follow the locale, while the shown
  // form below does.
  EXPECT_EQ(
      Companion({"altitude", "29,92", "--pressure-unit=inHg", "--temperature-unit=F", "--temperature=50,5", "--raw"},
                std::nullopt, ",")
          .out,
      Companion({"altitude", "29.92", "--pressure-unit=inHg", "--temperature-unit=F", "--temperature=50.5", "--raw"})
          .out);
  EXPECT_EQ(Companion({"pressure", "0", "--pressure-unit=atm"}, std::nullopt, ",").out, "1,0000\n");
}

TEST(Units, HelpNamesTheUnitsAndTheCommand) {
  const Outcome help = Companion({"--help"});
  EXPECT_NE(help.out.find("sea-level"), std::string::npos);
  EXPECT_NE(help.out.find("--pressure-unit=UNIT"), std::string::npos);
  EXPECT_NE(help.out.find("inHg"), std::string::npos);
  const Outcome station = Companion({"sea-level", "--help"});
  EXPECT_NE(station.out.find("--altitude-unit"), std::string::npos);
  EXPECT_NE(station.out.find("hPa, mbar, kPa, Pa, inHg, mmHg, psi, atm"), std::string::npos);
  // The sea-level command refuses this option as a usage error, so its help must not offer it.
  EXPECT_EQ(station.out.find("--sea-level-pressure"), std::string::npos);
}

}  // namespace
}  // namespace baroalt::cli
