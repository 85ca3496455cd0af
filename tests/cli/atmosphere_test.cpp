// SPDX-License-Identifier: MIT
// The atmosphere command end to end: every property in every unit against
// the definitions written again (tests/atmosphere_reference.h), from an
// altitude, a pressure and a density, geometric and geopotential; its
// options, usage errors, field mode and failing lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "../atmosphere_reference.h"
#include "companion_run.h"

namespace baroalt::cli {
namespace {

namespace ref = reference;
using harness::Companion;
using harness::Outcome;

// A unit as the test converts to it: a value in SI (K, Pa, kg/m^3, m/s, m)
// is value / factor - offset in it.
struct TestUnit {
  const char* name;
  // SI units in one of this unit, so a division takes an SI value into it. The test multiplies by
  // the same factor to go back from typed text to SI.
  long double factor;
  // Subtracted after the division, so it is in the unit's own degrees, not in kelvin. For F,
  // 288.15 K / (5/9) = 518.67, less 459.67 is 59 degrees. It is 0 for the absolute scales and for
  // the pressures, densities, speeds and altitudes, which lets other code convert those with the
  // factor alone.
  long double offset;
};
// The order matters: the hot and cold day test takes C, F and K from here by index 0, 1 and 2.
constexpr TestUnit kTemperatures[] = {{"C", 1, 273.15L}, {"F", 5.0L / 9, 459.67L}, {"K", 1, 0}, {"R", 5.0L / 9, 0}};
// The longest of the unit tables. Its nine entries set the number of unit sets the first test
// runs, so a tenth pressure unit needs a tenth set there. A psf is a psi over 144, the square
// inches in a square foot.
constexpr TestUnit kPressures[] = {{"hPa", 100, 0},
                                   {"mbar", 100, 0},
                                   {"kPa", 1000, 0},
                                   {"Pa", 1, 0},
                                   {"inHg", 3386.388640341L, 0},
                                   {"mmHg", 133.322387415L, 0},
                                   {"psi", 6894.757293168361336722673L, 0},
                                   {"atm", 101325, 0},
                                   {"psf", 6894.757293168361336722673L / 144, 0}};
constexpr long double kFoot = 0.3048L;
// A slug is the mass that one pound-force accelerates by 1 ft/s^2: 0.45359237 * 9.80665 / 0.3048,
// about 14.594 kg. Dividing that by a cubic foot gives the fourth power of the foot.
constexpr TestUnit kDensities[] = {{"kg/m3", 1, 0},
                                   {"slug/ft3", 0.45359237L * 9.80665L / (kFoot * kFoot * kFoot * kFoot), 0},
                                   {"lb/ft3", 0.45359237L / (kFoot * kFoot * kFoot), 0}};
constexpr TestUnit kSpeeds[] = {
    {"m/s", 1, 0}, {"km/h", 1 / 3.6L, 0}, {"kt", 1852 / 3600.0L, 0}, {"ft/s", kFoot, 0}, {"mph", 1609.344L / 3600, 0}};
constexpr TestUnit kAltitudes[] = {{"m", 1, 0}, {"ft", kFoot, 0}};

// One unit for each kind of quantity. It is filled by position, so the order of the members has to
// match the braces in the tests below.
struct UnitSet {
  TestUnit temperature, pressure, density, speed, altitude;
};

// The pictures: 6 significant digits, 3 decimals, whole.
enum class Picture { Significant, Decimals3, Whole };

// The text expected for v, built with printf's own rounding and not with the program's formatter.
// The two fixed pictures return early; the significant one chooses between plain and E notation by
// the exponent.
std::string Rounded(long double v, Picture picture) {
  char buffer[80];
  if (picture != Picture::Significant) {
    std::snprintf(buffer, sizeof buffer, "%.*Lf", picture == Picture::Whole ? 0 : 3, v);
    std::string text = buffer;
    // A small negative value such as -0.0002 prints as "-0.000". When nothing but a sign, zeros
    // and the point is left, the sign goes, so that zero has one spelling.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
  }
  // This first print is there to get the exponent after rounding to six digits. 999999.6 becomes
  // 1.00000e+06, so it is shown as 1E6; an exponent taken from the unrounded value would be 5 and
  // would give seven digits.
  std::snprintf(buffer, sizeof buffer, "%.5Le", v);  // d.ddddde+XX
  const std::string e(buffer);
  const std::size_t at = e.find('e');
  const int exponent = std::atoi(e.c_str() + at + 1);
  if (exponent >= -4 && exponent < 6) {
    // With the first digit at 10^exponent, 5 - exponent decimals make six significant digits:
    // 1013.25 has exponent 3 and gets 2 decimals, 0.00237689 has -3 and gets 8. Trailing zeros
    // stay here, as in 1.00000.
    std::snprintf(buffer, sizeof buffer, "%.*Lf", 5 - exponent, v);
    return buffer;
  }
  // Unlike the plain form, E notation drops trailing zeros. The loop below stops at the point at
  // the latest, since the point is not a zero, and a bare point is then removed: 1.00000 ends as
  // 1.
  std::string mantissa = e.substr(0, at);
  while (mantissa.back() == '0') mantissa.pop_back();
  if (mantissa.back() == '.') mantissa.pop_back();
  // to_string writes the exponent with no plus sign and no leading zero, hence 2.54714E25 and
  // 1.78938E-5 where printf would give e+25 and e-05.
  return mantissa + "E" + std::to_string(exponent);
}

// The exact value rounded to its picture; within 1e-9 of a tie, either neighbour.
bool Shows(const std::string& text, long double v, Picture picture) {
  // The margin is relative for significant digits. For fixed decimals it is at least 1e-9
  // absolute, so that it does not shrink to nothing for a value near 0.
  const long double near = 1e-9L * (picture == Picture::Significant ? std::fabs(v) : std::max(1.0L, std::fabs(v)));
  return text == Rounded(v, picture) || text == Rounded(v + near, picture) || text == Rounded(v - near, picture);
}

// Empty fields are kept, as column numbers depend on them: "a\t\tb" gives three fields and an
// empty line gives one empty field.
std::vector<std::string> Split(const std::string& line, char at) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = line.find(at, start)) != std::string::npos; start = end + 1) {
    fields.push_back(line.substr(start, end - start));
  }
  // The loop leaves start just past the last separator, so this adds the rest of the line, which
  // is empty when the line ends in a separator.
  fields.push_back(line.substr(start));
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, '\n');
  // The newline that ends the last line leaves one empty piece behind, and one piece is all that
  // is removed. An empty line before it still counts: "\n\ntroposphere\n" is three lines, and
  // empty text is none.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// 17 significant digits are enough to give a double back exactly when the text is read. Small
// values come out with an exponent, as %g writes them below 1e-4, so thin air's densities are also
// typed in that form.
std::string Text(long double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Lg", v);
  return buffer;
}

// Indexed by the region number that the reference's At() sets, so the order is fixed by that
// function.
constexpr const char* kRegions[] = {"troposphere", "tropopause", "stratosphere", "stratopause", "mesosphere"};

// One output line of --output=all against the air the reference finds.
void ExpectLine(const std::string& line, const ref::Air& air, const UnitSet& units, bool raw,
                const std::string& where) {
  // Nineteen numbers in the order of ref::Values(), then the layer's name. A wrong count ends this
  // function before the indexing below, but the calling test goes on with its next line.
  const std::vector<std::string> fields = Split(line, '\t');
  ASSERT_EQ(fields.size(), 20u) << where << ": " << line;
  const auto values = ref::Values(air);
  for (std::size_t k = 0; k < values.size(); ++k) {
    // A column left without a unit here is compared in SI. The indices are positions in
    // ref::Values(): 3 is the speed of sound, 12 the mean particle speed, 17 and 18 the two
    // altitudes. Adding or moving a property there means changing them here.
    const TestUnit* unit = nullptr;
    Picture picture = Picture::Significant;
    if (k == 0) {
      unit = &units.temperature;
      picture = Picture::Decimals3;
    } else if (k == 1) {
      unit = &units.pressure;
    } else if (k == 2) {
      unit = &units.density;
    } else if (k == 3 || k == 12) {
      unit = &units.speed;
    } else if (k >= 17) {
      unit = &units.altitude;
      picture = Picture::Whole;
    }
    // Division first, then the offset, as the unit table defines it. The columns without a unit
    // are taken as they are.
    const long double want = unit != nullptr ? values[k] / unit->factor - unit->offset : values[k];
    const std::string label = where + ", column " + std::to_string(k + 1) + " (" + (unit ? unit->name : "SI") + ")";
    if (raw) {
      const long double got = std::strtold(fields[k].c_str(), nullptr);
      // A temperature within 4e-15 of its value in kelvin; an altitude of
      // 10 km at least, the order of the scale height that fixes the altitude
      // of a pressure or density near sea level to a few 1e-12 m only.
      const long double scale = k == 0    ? air.t / unit->factor
                                : k >= 17 ? std::max(std::fabs(want), 1e4L / unit->factor)
                                          : std::fabs(want);
      // The scale keeps this from dividing by a value near zero. 0 degrees C is judged against
      // 273.15 and an altitude of 0 m against 10000 m, which allows 4e-11 m at a tolerance of
      // 4e-15.
      EXPECT_LE(std::fabs(got - want) / scale, ref::kTolerance) << label << ": " << fields[k] << " vs " << Text(want);
    } else {
      EXPECT_TRUE(Shows(fields[k], want, picture)) << label << ": " << fields[k] << " vs " << Text(want);
    }
  }
  // At a base, a rounding may put the altitude into either region.
  const long double below = air.h - 1e-9L * std::max(1.0L, std::fabs(air.h));
  // The same margin on the other side of the altitude. At 11000 m it is 1.1e-5 m, so either
  // troposphere or tropopause passes there; away from a base both lookups give the same name.
  const long double above = air.h + 1e-9L * std::max(1.0L, std::fabs(air.h));
  EXPECT_TRUE(fields[19] == kRegions[ref::At(below).region] || fields[19] == kRegions[ref::At(above).region])
      << where << ": " << fields[19];
}

// The seven layer bases, the two ends of the range and 40 random altitudes, 49 in all. The fixed
// seed makes a failure repeat on the next run with the same standard library.
std::vector<long double> Altitudes(unsigned seed) {
  std::vector<long double> altitudes;
  for (const auto& layer : ref::kLayers) altitudes.push_back(layer.base);
  altitudes.push_back(-5000);
  altitudes.push_back(80000);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> anywhere(-5000.0, 80000.0);
  for (int k = 0; k < 40; ++k) altitudes.push_back(anywhere(random));
  return altitudes;
}

// For every unit set and every kind of input, the altitudes become one block of typed lines with
// the reference's air for each. The block is then run twice, shown and raw, and compared line by
// line. The reference is computed from the text as read back, so the rounding of the typed digits
// is not counted against the program.
TEST(Atmosphere, EveryPropertyInEveryUnitFromAnAltitudeAPressureAndADensity) {
  // Every unit of each quantity in some set.
  for (int set = 0; set < 9; ++set) {
    // Each remainder is by its table's length, and nine sets are at least as many as the longest
    // table has, so each entry gets its turn. Set 8, for example, pairs C, psf, lb/ft3, ft/s and
    // m.
    const UnitSet units{kTemperatures[set % 4], kPressures[set % 9], kDensities[set % 3], kSpeeds[set % 5],
                        kAltitudes[set % 2]};
    // Kept as strings for the whole set, because the argument list below holds bare pointers into
    // them.
    const std::string unitOptions[] = {
        std::string("--temperature-unit=") + units.temperature.name,
        std::string("--pressure-unit=") + units.pressure.name, std::string("--density-unit=") + units.density.name,
        std::string("--speed-unit=") + units.speed.name, std::string("--altitude-unit=") + units.altitude.name};
    // The number of each value also goes into the seed, set * 4 + from, which gives the 36
    // combinations different random altitudes. It appears in the failure labels too.
    enum class From { Geopotential, Geometric, Pressure, Density };
    for (const From from : {From::Geopotential, From::Geometric, From::Pressure, From::Density}) {
      std::string input;
      std::vector<ref::Air> airs;
      for (const long double h : Altitudes(static_cast<unsigned>(set * 4 + static_cast<int>(from)))) {
        // The text typed, and the air the definitions give for it as read.
        std::string typed;
        // The geopotential altitude in metres that the reference is asked for, whatever was typed.
        // Each branch recomputes it from the text.
        long double at = h;
        if (from == From::Geopotential) {
          typed = Text(h / units.altitude.factor);
          at = std::strtold(typed.c_str(), nullptr) * units.altitude.factor;
        } else if (from == From::Geometric) {
          // The range's ends are geometric ones too.
          const long double z = std::clamp(ref::GeometricOf(h), -4996.07L, 81019.63L);
          // The clamp trims the ends to two decimals on the inner side: 80000 m geopotential is
          // about 81019.634 m geometric and -5000 m is about -4996.0702 m, so an input at either
          // end stays in range after rounding.
          typed = Text(z / units.altitude.factor);
          at = ref::GeopotentialOf(std::strtold(typed.c_str(), nullptr) * units.altitude.factor);
        } else {
          const bool density = from == From::Density;
          // A millimetre inside the range, because a pressure or density goes through text and a
          // logarithm or power on its way back to an altitude, and a rounding could carry an end
          // value over the limit.
          const ref::Air air = ref::At(std::clamp(h, -4999.999L, 79999.999L));
          const TestUnit& unit = density ? units.density : units.pressure;
          typed = Text((density ? air.rho : air.p) / unit.factor);
          // Solves the typed value for its altitude again instead of reusing h, so the reference
          // starts from the same digits as the program.
          at = ref::AltitudeOf(std::strtold(typed.c_str(), nullptr) * unit.factor, density);
        }
        input += typed + "\n";
        ref::Air air = ref::At(at);
        // At() works z out from the geopotential altitude, which adds the rounding of a conversion
        // there and back. The height as typed replaces it, since that is what the geometric column
        // is expected to show.
        if (from == From::Geometric) air.z = std::strtold(typed.c_str(), nullptr) * units.altitude.factor;
        airs.push_back(air);
      }
      for (const bool raw : {false, true}) {
        std::vector<const char*> words = {"atmosphere", "--output=all"};
        for (const std::string& option : unitOptions) words.push_back(option.c_str());
        if (from == From::Geometric) words.push_back("--geometric");
        if (from == From::Pressure) words.push_back("--from=pressure");
        if (from == From::Density) words.push_back("--from=density");
        if (raw) words.push_back("--raw");
        const Outcome outcome = Companion(words, input);
        ASSERT_EQ(outcome.err, "");
        ASSERT_EQ(outcome.status, 0);
        const std::vector<std::string> lines = Lines(outcome.out);
        const std::vector<std::string> typed = Lines(input);
        // This stops the test before the loop pairs lines with airs by index; one line too many or
        // too few would shift every comparison after it.
        ASSERT_EQ(lines.size(), airs.size());
        for (std::size_t k = 0; k < lines.size(); ++k) {
          ExpectLine(lines[k], airs[k], units, raw,
                     "set " + std::to_string(set) + " from " + std::to_string(static_cast<int>(from)) + " '" +
                         typed[k] + "'" + (raw ? " raw" : ""));
        }
      }
    }
  }
}

TEST(Atmosphere, TheStandardsPublishedValuesAndTheDefaultColumns) {
  // Expected texts written out by hand, so these cases also check the pictures and the column
  // order without going through Rounded() or the reference.
  const struct {
    std::vector<const char*> words;
    const char* out;
  } cases[] = {
      // The table's sea level: 340.294 m/s, 1.7894e-5 Pa s, 6.6328e-8 m, 6.9193e9 /s, one digit more here.
      {{"atmosphere", "0", "--output=speed-of-sound,dynamic-viscosity,mean-free-path,collision-frequency"},
       "340.294\t1.78938E-5\t6.63279E-8\t6.91933E9\n"},
      {{"atmosphere", "0", "11000"}, "15.000\t1013.25\t1.22500\t340.294\n-56.500\t226.320\t0.363918\t295.069\n"},
      {{"atmosphere", "0", "--output=number-density,pressure-scale-height,gravity,layer"},
       "2.54714E25\t8434.51\t9.80665\ttroposphere\n"},
      {{"atmosphere", "11000", "--output=layer,geometric-altitude,geopotential-altitude,temperature-ratio"},
       "tropopause\t11019\t11000\t0.751865\n"},
      // A pilot's units: Rankine, psf, slugs and knots.
      {{"atmosphere", "0", "--temperature-unit=R", "--pressure-unit=psf", "--density-unit=slug/ft3", "--speed-unit=kt"},
       "518.670\t2116.22\t0.00237689\t661.479\n"},
      // The standard's 80 km end in feet, and its geometric height.
      {{"atmosphere", "262467", "--altitude-unit=ft", "--output=geometric-altitude,layer"}, "265812\tmesosphere\n"},
      // A balloon's GPS height: geometric, shown as typed.
      {{"atmosphere", "32000", "--geometric", "--output=geopotential-altitude,geometric-altitude,pressure"},
       "31840\t32000\t8.89061\n"},
      {{"atmosphere", "8.89061", "--from=pressure", "--geometric", "--output=geometric-altitude"}, "32000\n"},
      {{"atmosphere", "1.225", "--from=density", "--output=geopotential-altitude,density-ratio"}, "0\t1.00000\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.out, c.out) << c.words[1] << " " << (c.words.size() > 2 ? c.words[2] : "");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
  }
}

TEST(Atmosphere, HotAndColdDaysKeepThePressureAndShiftTheTemperature) {
  for (const int dt : {-30, -15, 15, 30}) {
    for (const char* unit : {"C", "K", "F"}) {
      // In the temperature unit's degrees: 15 K is 27 degrees F.
      const int typed = unit[0] == 'F' ? dt * 9 / 5 : dt;
      // Multiplying before dividing keeps the integer arithmetic exact, as each deviation is a
      // multiple of 5: -30 K is -54 degrees F.
      const std::string option = "--isa-deviation=" + std::to_string(typed);
      const std::string unitOption = std::string("--temperature-unit=") + unit;
      const Outcome outcome = Companion({"atmosphere", "--raw", "--output=all", option.c_str(), unitOption.c_str()},
                                        "0\n5000\n11000\n47000\n80000\n");
      ASSERT_EQ(outcome.status, 0) << outcome.err;
      const std::vector<std::string> lines = Lines(outcome.out);
      const long double heights[] = {0, 5000, 11000, 47000, 80000};
      ASSERT_EQ(lines.size(), 5u);
      const TestUnit& temperature = unit[0] == 'C'   ? kTemperatures[0]
                                    : unit[0] == 'K' ? kTemperatures[2]
                                                     : kTemperatures[1];
      for (std::size_t k = 0; k < 5; ++k) {
        const ref::Air air = ref::At(heights[k], dt);
        // This checks the reference and not the program: the deviation must enter the temperature
        // and what follows from it, and leave the pressure at its standard value.
        EXPECT_EQ(air.p, ref::At(heights[k]).p);
        // The temperature unit is the one unit passed on the command line, so entry 0 of the other
        // tables has to be the command's default: hPa, kg/m3, m/s and m.
        ExpectLine(lines[k], air, {temperature, kPressures[0], kDensities[0], kSpeeds[0], kAltitudes[0]}, true,
                   option + " " + unit + " at " + std::to_string(heights[k]));
      }
    }
  }
  // From a pressure too: the altitude is the standard's, the air warmer.
  const Outcome warm = Companion({"atmosphere", "226.32", "--from=pressure", "--isa-deviation=15",
                                  "--output=temperature,pressure,geopotential-altitude"});
  // 226.32 hPa is the standard pressure at 11000 m, where the air is at -56.5 degrees C; 15
  // degrees more gives -41.5, with the altitude unchanged.
  EXPECT_EQ(warm.out, "-41.500\t226.320\t11000\n");
}

TEST(Atmosphere, GeometricHeightsForTheStandardAtmospheresOtherCommands) {
  // A height typed as geometric gives what its geopotential altitude gives, and an altitude shown comes back geometric.
  for (const long double z : {-4000.0L, 520.0L, 11019.0L, 32000.0L, 71802.0L}) {
    const std::string geometric = Text(z);
    // The conversion is done by the reference, so the run without --geometric serves as the
    // expected value for the run with it.
    const std::string geopotential = Text(ref::GeopotentialOf(z));
    const Outcome pressure =
        Companion({"pressure", geometric.c_str(), "--atmosphere=standard", "--geometric", "--raw"});
    const Outcome expected = Companion({"pressure", geopotential.c_str(), "--atmosphere=standard", "--raw"});
    ASSERT_EQ(pressure.status, 0) << pressure.err;
    const long double p = std::strtold(pressure.out.c_str(), nullptr);
    EXPECT_LE(std::fabs(p - std::strtold(expected.out.c_str(), nullptr)) / p, 4e-15L) << geometric;
    // The raw pressure goes straight back in as the operand, without its final newline. The
    // temporary string lives until the call has returned, which keeps the pointer valid.
    const Outcome altitude = Companion({"altitude", pressure.out.substr(0, pressure.out.size() - 1).c_str(),
                                        "--atmosphere=standard", "--geometric", "--raw"});
    // An absolute limit in metres, since this compares an altitude after a round trip through
    // pressure and not a single formula.
    EXPECT_LE(std::fabs(std::strtold(altitude.out.c_str(), nullptr) - z), 1e-8L) << geometric;
    const Outcome setting = Companion(
        {"sea-level", "500", ("--altitude=" + geometric).c_str(), "--atmosphere=standard", "--geometric", "--raw"});
    const Outcome setting2 =
        Companion({"sea-level", "500", ("--altitude=" + geopotential).c_str(), "--atmosphere=standard", "--raw"});
    const long double qnh = std::strtold(setting2.out.c_str(), nullptr);
    EXPECT_LE(std::fabs(std::strtold(setting.out.c_str(), nullptr) - qnh) / qnh, 4e-15L) << geometric;
  }
  const Outcome outside = Companion({"sea-level", "500", "--altitude=81020", "--atmosphere=standard", "--geometric"});
  // The limits in the message are cut to whole metres: the upper end is about 81019.63 m, so 81020
  // lies just outside it.
  EXPECT_EQ(outside.err, "baroalt-cli: --altitude: the altitude '81020' m is outside -4996 m to 81019 m.\n");
  EXPECT_EQ(outside.status, 1);
}

TEST(Atmosphere, RankineAndPsfInTheOtherCommands) {
  const struct {
    std::vector<const char*> words;
    const char* out;
    // The limits in the dew point message are converted as well: 410.67 degrees R is -49 degrees F
    // or -45 degrees C, and 599.67 is 140 degrees F or 60 degrees C.
    const char* err;
  } cases[] = {
      // 518.67 degrees R is 15 degrees C; 901.1 hPa is 1882.1 psf.
      {{"pressure", "1000", "--temperature-unit=R", "--temperature=518.67"}, "901.1\n", ""},
      {{"pressure", "1000", "--pressure-unit=psf"}, "1882.1\n", ""},
      {{"pressure", "1000", "--pressure-unit=psf", "--atmosphere=standard"}, "1877.1\n", ""},
      {{"altitude", "1882.1", "--pressure-unit=psf"}, "1000\n", ""},
      {{"density-altitude", "2000", "--temperature=518.67", "--dew-point=300", "--temperature-unit=R",
        "--pressure-unit=psf"},
       "\n",
       "baroalt-cli: the dew point '300' °R is outside 410.67 °R to 599.67 °R.\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.out, c.out) << c.words[0] << " " << c.words[2];
    EXPECT_EQ(outcome.err, c.err) << c.words[0] << " " << c.words[2];
  }
}

TEST(Atmosphere, FailingLinesAndOptions) {
  const struct {
    std::vector<const char*> words;
    // Null runs the command with its words alone; an empty string is passed on as input, as in the
    // last case, which expects the complaint about no line on stdin.
    const char* input;
    // A failing line makes this 1, though the lines after it are still answered. With
    // --invalid=warn or ignore it stays 0.
    int status;
    // A failing line leaves an empty line here, so output and input stay in step. With
    // --invalid=abort the output ends at the first such line, and a bad option value gives no
    // output at all.
    const char* out;
    // With several operands the message names the operand by number, with one it does not, and for
    // stdin it gives the line. In the -200 case the standard air at 80000 m is 214.65 - 0.002 *
    // 9000 = 196.65 K, so the deviation takes it to -3.35 K.
    const char* err;
  } cases[] = {
      {{"atmosphere", "80001", "abc", "0", "--output=layer"},
       nullptr,
       1,
       "\n\ntroposphere\n",
       "baroalt-cli: operand 1: '80001' m is outside -5000 m to 80000 m.\n"
       "baroalt-cli: operand 2: 'abc' is not a number.\n"},
      {{"atmosphere", "81019.7", "--geometric", "--altitude-unit=m"},
       nullptr,
       1,
       "\n",
       "baroalt-cli: '81019.7' m is outside -4996 m to 81019 m.\n"},
      {{"atmosphere", "0.001", "--from=pressure"},
       nullptr,
       1,
       "\n",
       "baroalt-cli: the altitude for '0.001' hPa is outside -5000 m to 80000 m.\n"},
      {{"atmosphere", "2", "--from=density", "--density-unit=kg/m3"},
       nullptr,
       1,
       "\n",
       "baroalt-cli: the altitude for the density '2' kg/m3 is outside -5000 m to 80000 m.\n"},
      {{"atmosphere", "80000", "--isa-deviation=-200"},
       nullptr,
       1,
       "\n",
       "baroalt-cli: with the temperature deviation '-200' ℃ the air at '80000' m is at or below absolute zero.\n"},
      {{"atmosphere", "--isa-deviation=x"}, "0\n", 1, "", "baroalt-cli: --isa-deviation: 'x' is not a number.\n"},
      // --invalid: warn, ignore, abort.
      {{"atmosphere", "--invalid=warn", "--output=layer"},
       "x\n0\n",
       0,
       "\ntroposphere\n",
       "baroalt-cli: line 1: 'x' is not a number.\n"},
      {{"atmosphere", "--invalid=ignore", "--output=layer"}, "x\n0\n", 0, "\ntroposphere\n", ""},
      {{"atmosphere", "--invalid=abort", "--output=layer"},
       "x\n0\n",
       1,
       "\n",
       "baroalt-cli: line 1: 'x' is not a number.\n"},
      {{"atmosphere"}, "", 1, "", "baroalt-cli: no altitude given: no TEXT operand and no line on stdin\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = c.input ? Companion(c.words, std::string(c.input)) : Companion(c.words);
    EXPECT_EQ(outcome.out, c.out) << c.words[1];
    EXPECT_EQ(outcome.err, c.err) << c.words[1];
    EXPECT_EQ(outcome.status, c.status) << c.words[1];
  }
}

TEST(Atmosphere, UsageErrorsSayWhyAndPrintNothing) {
  const struct {
    std::vector<const char*> words;
    // The message without its program name and closing hint, which the loop adds. Null leaves the
    // wording open, and then the status of 2 and the empty output are what is checked.
    const char* message;
  } cases[] = {
      {{"atmosphere", "0", "--output=temperature,viscosity"},
       "invalid argument 'temperature,viscosity' for '--output' (all, or one or more of temperature, pressure, "
       "density, speed-of-sound, dynamic-viscosity, kinematic-viscosity, thermal-conductivity, gravity, "
       "specific-weight, pressure-scale-height, number-density, mean-free-path, mean-particle-speed, "
       "collision-frequency, temperature-ratio, pressure-ratio, density-ratio, geopotential-altitude, "
       "geometric-altitude, layer, comma-separated)"},
      {{"atmosphere", "0", "--output=layer,layer"},
       "invalid argument 'layer,layer' for '--output' ('layer' is named twice)"},
      {{"atmosphere", "0", "--output="}, nullptr},
      {{"atmosphere", "0", "--from=temperature"},
       "invalid argument 'temperature' for '--from' (altitude, pressure, density)"},
      {{"atmosphere", "1.2", "--from=density", "--isa-deviation=15"},
       "--isa-deviation cannot be used with --from=density: a density has no altitude in closed form in air off the "
       "standard's temperature"},
      {{"atmosphere", "0", "--speed-unit=furlong"},
       "invalid argument 'furlong' for '--speed-unit' (m/s, km/h, kt, ft/s, mph)"},
      {{"atmosphere", "0", "--density-unit=g/l"},
       "invalid argument 'g/l' for '--density-unit' (kg/m3, slug/ft3, lb/ft3)"},
      {{"pressure", "0", "--geometric"},
       "--geometric needs --atmosphere=standard: the window's model has no geometric heights, its altitudes are those "
       "of its one temperature gradient"},
      {{"density-altitude", "1000", "--temperature=15", "--geometric"},
       "--geometric cannot be used with density-altitude: pressure and density altitude are geopotential by "
       "definition"},
      {{"pressure", "0", "--isa-deviation=15"}, "'--isa-deviation=15' is an option of atmosphere, not of pressure"},
      {{"atmosphere", "0", "--temperature=15"}, nullptr},
      {{"atmosphere", "0", "--explain", "--field=1"}, "field mode (--field) cannot be used with TEXT operands"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = Companion(c.words);
    EXPECT_EQ(outcome.status, 2) << c.words[2];
    EXPECT_EQ(outcome.out, "") << c.words[2];
    if (c.message) {
      EXPECT_EQ(outcome.err,
                std::string("baroalt-cli: ") + c.message + "\nTry 'baroalt-cli --help' for more information.\n");
    }
  }
}

TEST(Atmosphere, FieldModeAppendsAColumnForEachProperty) {
  // A balloon's log: each column named in the header, a quoted place name.
  const Outcome csv =
      Companion({"atmosphere", "--field=2", "--delimiter=,", "--header", "--output=temperature,pressure,layer"},
                "place,gps_m\r\n\"Kiruna, SE\",32000\r\nx,abc\r\n");
  // The quoted comma does not count as a delimiter, so field 2 is still the height, and the CRLF
  // line ends come back unchanged. Header names carry the unit in use. At 32000 m the air is at
  // 228.65 K, hence -44.500.
  EXPECT_EQ(csv.out,
            "place,gps_m,temperature_C,pressure_hPa,layer\r\n"
            "\"Kiruna, SE\",32000,-44.500,8.68016,stratosphere\r\n"
            "x,abc,\r\n");
  EXPECT_EQ(csv.err, "baroalt-cli: line 3: 'abc' is not a number.\n");
  EXPECT_EQ(csv.status, 1);
  // Without a delimiter the columns are tab-separated; a delimiter a layer's
  // name holds quotes that name, and a header holding it.
  const Outcome tabs =
      Companion({"atmosphere", "--header", "--speed-unit=km/h", "--output=speed-of-sound,layer"}, "h\n-5000\n");
  // The slash of km/h becomes an underscore in the header. At -5000 m the air is at 320.65 K,
  // where sound travels at about 358.97 m/s, or 1292.30 km/h.
  EXPECT_EQ(tabs.out, "h\tspeed_of_sound_km_h\tlayer\n-5000\t1292.30\ttroposphere\n");
  const Outcome letters = Companion({"atmosphere", "--delimiter=o", "--header", "--output=layer,density"}, "hio\n0o\n");
  // Read with "o" as the separator: "hio", then "layer", then "density_kg_m3", neither of the new
  // names holding an "o". In the row, "0o" keeps its own empty last field, and "troposphere" is
  // quoted because of its "o".
  EXPECT_EQ(letters.out, "hioolayerodensity_kg_m3\n0oo\"troposphere\"o1.22500\n");
}

TEST(Atmosphere, ExplainListsEveryPropertyInSI) {
  const Outcome outcome = Companion({"atmosphere", "0", "--explain", "--output=layer", "--isa-deviation=-15"});
  const std::vector<std::string> lines = Lines(outcome.out);
  // The line, then each property by its name in SI, the deviation in kelvin, the shown text.
  const char* names[] = {"temperature_K",
                         "pressure_Pa",
                         "density_kg_m3",
                         "speed_of_sound_m_s",
                         "dynamic_viscosity_Pa_s",
                         "kinematic_viscosity_m2_s",
                         "thermal_conductivity_W_m_K",
                         "gravity_m_s2",
                         "specific_weight_N_m3",
                         "pressure_scale_height_m",
                         "number_density_1_m3",
                         "mean_free_path_m",
                         "mean_particle_speed_m_s",
                         "collision_frequency_1_s",
                         "temperature_ratio",
                         "pressure_ratio",
                         "density_ratio",
                         "geopotential_altitude_m",
                         "geometric_altitude_m"};
  // One line for the answer, nineteen numbers, then the layer, the deviation and the shown text
  // make 23. The fixed indices below rely on this count.
  ASSERT_EQ(lines.size(), 23u) << outcome.out;
  EXPECT_EQ(lines[0], "troposphere");
  const auto values = ref::Values(ref::At(0, -15));
  for (std::size_t k = 0; k < 19; ++k) {
    const std::string prefix = std::string("  ") + names[k] + " ";
    // Fatal on a mismatch, because the number is read from just behind this prefix. The names
    // above have to follow the order of ref::Values().
    ASSERT_EQ(lines[k + 1].substr(0, prefix.size()), prefix);
    const long double got = std::strtold(lines[k + 1].c_str() + prefix.size(), nullptr);
    // Relative for values above 1 and absolute below, so a small one such as the viscosity, near
    // 1.8e-5, is held to the tolerance itself and not to a fraction of its size.
    EXPECT_LE(std::fabs(got - values[k]), ref::kTolerance * std::max(1.0L, std::fabs(values[k]))) << lines[k + 1];
  }
  EXPECT_EQ(lines[20], "  layer troposphere");
  EXPECT_EQ(lines[21], "  isa_deviation -15");
  EXPECT_EQ(lines[22], "  shown troposphere");
}

}  // namespace
}  // namespace baroalt::cli
