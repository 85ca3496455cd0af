// SPDX-License-Identifier: MIT
// Every property of the standard atmosphere against its definitions, written
// out again in tests/atmosphere_reference.h; the standard's own published
// values as fixed rows.
#include "baroalt/core/atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../atmosphere_reference.h"
#include "baroalt/core/number_text.h"

namespace baroalt {
namespace {

namespace ref = reference;

// Within 4e-15 of the definition's value; a temperature within 4e-15 of its value in kelvin.
void ExpectDefined(const AtmosphereState& state, const ref::Air& air, const std::string& where) {
  // The two lists are matched by position alone, so a property added or moved in one has to move
  // in the other, and the index 17 below has to follow.
  const auto values = ref::Values(air);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const double got = state.values[k];
    // The reference stays in long double, so the difference is taken before anything is rounded to
    // double; the tolerance, about 18 double epsilons, is then left for the code under test.
    const long double want = values[k];
    // Altitudes of 0 have no relative error; they are compared against 1 m.
    const long double scale = k >= 17 ? std::max(std::fabs(want), 1.0L) : std::fabs(want);
    // A NaN on either side makes this comparison false, so it is reported as a failure.
    EXPECT_LE(std::fabs(got - want) / scale, ref::kTolerance)
        << where << ", property " << k << ": " << got << " vs " << static_cast<double>(want);
  }
  // Regions are compared as plain numbers, so the reference has to number them in the order of the
  // enum.
  EXPECT_EQ(static_cast<int>(state.Region()), air.region) << where;
}

// Puts the places where the formulas change first, then the range's ends and points just below a
// boundary, then random altitudes in between.
std::vector<double> Altitudes() {
  std::vector<double> altitudes;
  for (const auto& layer : ref::kLayers) altitudes.push_back(static_cast<double>(layer.base));
  // 10999.999, 46999.5 and 50999 lie 1 mm, 0.5 m and 1 m below the region changes at 11000, 47000
  // and 51000 m, so a layer chosen one too high shows up here.
  altitudes.insert(altitudes.end(), {-5000.0, 80000.0, 10999.999, 46999.5, 50999.0, 79999.99});
  // The fixed seed repeats the same altitudes on each run with one standard library; another
  // library's distribution may turn the same engine output into other values.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> anywhere(-5000.0, 80000.0);
  for (int k = 0; k < 2000; ++k) altitudes.push_back(anywhere(random));
  return altitudes;
}

TEST(Atmosphere, EveryPropertyIsItsDefinitionAtBasesAndRandomAltitudes) {
  for (const double h : Altitudes()) {
    const Outcome<AtmosphereState> state = AtmosphereAt(h);
    ASSERT_TRUE(state) << h;
    // std::to_string keeps six decimals, so a random altitude in a failure message is close to the
    // one tested but not necessarily equal to it.
    ExpectDefined(*state, ref::At(h), "H " + std::to_string(h));
  }
}

TEST(Atmosphere, GeometricHeightsAreConvertedWithTheNominalRadius) {
  std::mt19937_64 random(7);
  // These limits lie just inside the geometric range checked below, so a draw that yields a fault
  // is a failure.
  std::uniform_real_distribution<double> anywhere(-4996.0, 81019.0);
  // 11019.066, 20063.1 and 71802 m are close to the geopotential layer bases 11000, 20000 and
  // 71000 m.
  std::vector<double> heights = {0.0, 11019.066, 20063.1, 71802.0, -4996.0, 81019.0};
  for (int k = 0; k < 500; ++k) heights.push_back(anywhere(random));
  for (const double z : heights) {
    const Outcome<AtmosphereState> state = AtmosphereAt(z, Height::Geometric);
    ASSERT_TRUE(state) << z;
    ref::Air air = ref::At(ref::GeopotentialOf(z));
    // Equality is asked for because a height converted to geopotential and back can differ in its
    // last bits, which a tolerance would let through.
    EXPECT_EQ((*state)[AtmosphereProperty::GeometricAltitude], z);  // as typed
    ExpectDefined(*state, air, "z " + std::to_string(z));
  }
  // The range's ends, geometric: -4996.07 and 81019.63 m.
  EXPECT_NEAR(GeometricLow(), -4996.07, 0.005);
  EXPECT_NEAR(GeometricHigh(), 81019.63, 0.005);
  EXPECT_TRUE(AtmosphereAt(GeometricHigh(), Height::Geometric));
  EXPECT_TRUE(AtmosphereAt(GeometricLow(), Height::Geometric));
  // The ends themselves are accepted, and nextafter gives the very next double above the upper
  // one, so the limit is pinned to the last bit.
  EXPECT_FALSE(AtmosphereAt(std::nextafter(GeometricHigh(), 1e9), Height::Geometric));
  EXPECT_FALSE(AtmosphereAt(-4996.1, Height::Geometric));
  // A GPS height typed as geopotential is 12 % off in pressure at 71802 m.
  const double geometric = (*AtmosphereAt(71802.0, Height::Geometric))[AtmosphereProperty::Pressure];
  const double geopotential = (*AtmosphereAt(71802.0))[AtmosphereProperty::Pressure];
  // 71802 m geometric is about 71000 m geopotential, some 800 m lower than the same number read as
  // geopotential; with a scale height near 6.3 km, exp(-0.8 / 6.3) is about 0.88.
  EXPECT_NEAR(geopotential / geometric, 0.88, 0.005);
}

TEST(Atmosphere, AltitudesOfPressuresAndDensitiesAreTheDefinitionsInverse) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> anywhere(-5000.0, 80000.0);
  std::vector<double> altitudes;
  for (const auto& layer : ref::kLayers) altitudes.push_back(static_cast<double>(layer.base));
  for (int k = 0; k < 1000; ++k) altitudes.push_back(anywhere(random));
  for (const double h : altitudes) {
    const ref::Air air = ref::At(h);
    // Near sea level, half a unit in the last place of the pressure is about 7e-12 Pa, or 6e-13 m
    // of altitude. That is over half of the 1e-12 m allowed, so the results below are not compared
    // with h itself.
    const auto p = static_cast<double>(air.p);
    const auto rho = static_cast<double>(air.rho);
    const Outcome<double> fromPressure = AltitudeOfPressure(p);
    const Outcome<double> fromDensity = AltitudeOfDensity(rho);
    ASSERT_TRUE(fromPressure) << h;
    ASSERT_TRUE(fromDensity) << h;
    // Against the inverse of the rounded value, to 1e-12 of the altitude's scale (1 m at least).
    EXPECT_NEAR(*fromPressure, static_cast<double>(ref::AltitudeOf(p, false)), 1e-12 * std::max(1.0, std::fabs(h)))
        << h;
    // The flag tells the reference which quantity to invert: true for density, false for pressure.
    EXPECT_NEAR(*fromDensity, static_cast<double>(ref::AltitudeOf(rho, true)), 1e-12 * std::max(1.0, std::fabs(h)))
        << h;
  }
  // Beyond the range's ends, and no number at all.
  const double lowest = static_cast<double>(ref::At(80000).p);
  // One part in 1e9 less pressure is only about 6 micrometres above the top, yet it has to be
  // refused.
  EXPECT_EQ(AltitudeOfPressure(lowest * (1 - 1e-9)).fault().kind, FaultKind::AltitudeRange);
  EXPECT_EQ(AltitudeOfPressure(0.0).fault().kind, FaultKind::AltitudeRange);
  // Density is greatest at the bottom of the range, so here the factor goes above 1.
  EXPECT_EQ(AltitudeOfDensity(static_cast<double>(ref::At(-5000).rho) * (1 + 1e-9)).fault().kind,
            FaultKind::DensityRange);
  EXPECT_EQ(AltitudeOfDensity(-1.0).fault().kind, FaultKind::DensityRange);
  // A NaN compares false with both limits, so a check that only looks for values below or above
  // them would miss it.
  EXPECT_EQ(AltitudeOfDensity(std::nan("")).fault().kind, FaultKind::DensityRange);
  EXPECT_TRUE(AltitudeOfDensity(0.1));
}

TEST(Atmosphere, PublishedSeaLevelAndElevenKilometreValues) {
  // The standard's tables, to the digits they give.
  const struct {
    double altitude;
    AtmosphereProperty property;
    // Digits the table gives, trailing zeros included: 1.2250 counts as five.
    int significant;
    const char* published;
  } rows[] = {
      {0, AtmosphereProperty::Temperature, 5, "288.15"},
      {0, AtmosphereProperty::Pressure, 6, "101325"},
      {0, AtmosphereProperty::Density, 5, "1.2250"},
      {0, AtmosphereProperty::SpeedOfSound, 6, "340.294"},
      {0, AtmosphereProperty::DynamicViscosity, 5, "1.7894E-5"},
      {0, AtmosphereProperty::KinematicViscosity, 5, "1.4607E-5"},
      {0, AtmosphereProperty::ThermalConductivity, 5, "0.025343"},
      {0, AtmosphereProperty::Gravity, 6, "9.80665"},
      {0, AtmosphereProperty::PressureScaleHeight, 5, "8434.5"},
      {0, AtmosphereProperty::NumberDensity, 5, "2.5471E25"},
      {0, AtmosphereProperty::MeanFreePath, 5, "6.6328E-8"},
      {0, AtmosphereProperty::MeanParticleSpeed, 5, "458.94"},
      {0, AtmosphereProperty::CollisionFrequency, 5, "6.9193E9"},
      {11000, AtmosphereProperty::Temperature, 5, "216.65"},
      {11000, AtmosphereProperty::Pressure, 5, "22632"},
      {11000, AtmosphereProperty::Density, 5, "0.36392"},
      {11000, AtmosphereProperty::SpeedOfSound, 5, "295.07"},
  };
  for (const auto& row : rows) {
    const Outcome<AtmosphereState> state = AtmosphereAt(row.altitude);
    ASSERT_TRUE(state);
    // Comparing text asks that the value round to the printed digits: 340.29398... at six digits
    // becomes 340.294.
    EXPECT_EQ(FormatSignificant((*state)[row.property], row.significant, DecimalSeparator(".")), row.published)
        << row.altitude << " m, property " << static_cast<int>(row.property);
  }
}

TEST(Atmosphere, ADeviationShiftsTheTemperatureAndKeepsThePressure) {
  for (const double dt : {-30.0, -15.0, 15.0, 30.0}) {
    for (const double h : {-5000.0, 0.0, 11000.0, 32000.0, 51000.0, 80000.0, 12345.6}) {
      const Outcome<AtmosphereState> state = AtmosphereAt(h, Height::Geopotential, dt);
      ASSERT_TRUE(state);
      ExpectDefined(*state, ref::At(h, dt), "H " + std::to_string(h) + " dT " + std::to_string(dt));
    }
  }
  // Air at absolute zero is no air: the fault names the deviation.
  const Outcome<AtmosphereState> frozen = AtmosphereAt(80000.0, Height::Geopotential, -196.65);
  ASSERT_FALSE(frozen);
  EXPECT_EQ(frozen.fault().kind, FaultKind::IsaDeviation);
  // The quotes are part of the search, so the deviation has to appear with just these digits.
  EXPECT_NE(frozen.fault().message.find("'-196.65'"), std::string::npos) << frozen.fault().message;
  EXPECT_TRUE(AtmosphereAt(80000.0, Height::Geopotential, -196.6));
}

TEST(Atmosphere, TheRangeAndTheRegions) {
  EXPECT_EQ(AtmosphereAt(80000.0001).fault().kind, FaultKind::UnreachableAltitude);
  EXPECT_EQ(AtmosphereAt(-5000.0001).fault().kind, FaultKind::UnreachableAltitude);
  EXPECT_EQ(AtmosphereAt(std::nan("")).fault().kind, FaultKind::UnreachableAltitude);
  // A region begins at its base: 10999.99 is still troposphere, 11000 already tropopause. One
  // region may span several layers, as 51000 and 71000 show.
  const struct {
    double altitude;
    const char* region;
  } rows[] = {{-5000, "troposphere"},  {10999.99, "troposphere"}, {11000, "tropopause"},  {19999.99, "tropopause"},
              {20000, "stratosphere"}, {32000, "stratosphere"},   {47000, "stratopause"}, {50999.99, "stratopause"},
              {51000, "mesosphere"},   {71000, "mesosphere"},     {80000, "mesosphere"}};
  for (const auto& row : rows)
    EXPECT_EQ(RegionName((*AtmosphereAt(row.altitude)).Region()), row.region) << row.altitude;
}

TEST(Atmosphere, SignificantDigitsInFixedAndExponentForm) {
  const DecimalSeparator point(".");
  const struct {
    // The form is chosen after rounding to six digits: 0.0000999999951 rounds up to 0.0001 and
    // stays fixed, 0.000099999949 does not and takes an exponent, and 999999.5 becomes 1E6. Fixed
    // form keeps trailing zeros, exponent form drops them, and the tie 123456.5 goes up to 123457,
    // not to the even digit.
    double value;
    const char* shown;
  } rows[] = {
      {340.29398802608915, "340.294"},
      {1.225, "1.22500"},
      {1.789380278077583e-05, "1.78938E-5"},
      {2.547141720965965e+25, "2.54714E25"},
      {0.0001, "0.000100000"},
      {0.000099999949, "9.99999E-5"},
      {0.0000999999951, "0.000100000"},
      {999999.4, "999999"},
      {999999.5, "1E6"},
      {123456.5, "123457"},
      {1e-5, "1E-5"},
      {-56.5, "-56.5000"},
      {0.0, "0"},
      {22632.0, "22632.0"},
      {6919329743.424072, "6.91933E9"},
  };
  for (const auto& row : rows) EXPECT_EQ(FormatSignificant(row.value, 6, point), row.shown) << row.value;
  EXPECT_EQ(FormatSignificant(1.5e-5, 6, DecimalSeparator(",")), "1,5E-5");
  // Beyond the exact powers of ten, and more digits than a scaled double holds.
  EXPECT_EQ(FormatSignificant(1.2345675e-30, 6, point), "1.23457E-30");
  // Rounding carries through all the nines, so the exponent has to rise from 300 to 301.
  EXPECT_EQ(FormatSignificant(9.9999996e300, 6, point), "1E301");
  // The smallest subnormal double, with its sign.
  EXPECT_EQ(FormatSignificant(-4.9406564584124654e-324, 6, point), "-4.94066E-324");
  EXPECT_EQ(FormatSignificant(0.1, 17, point), "0.10000000000000001");
  // 1e22 is the largest power of ten a double holds exactly; the double for 1e23 lies slightly
  // below it and has to round back up.
  EXPECT_EQ(FormatSignificant(1e23, 6, point), "1E23");
  EXPECT_EQ(FormatSignificant(1e22, 6, point), "1E22");
  EXPECT_EQ(FormatSignificant(1e-17, 6, point), "1E-17");
  // Next to a power of ten, and where the binary exponent puts the first digit one too low.
  EXPECT_EQ(FormatSignificant(9.9999999999999988e-16, 6, point), "1E-15");
  EXPECT_EQ(FormatSignificant(99999.99999999999, 6, point), "100000");
  // The binary exponent of 1000 and 1023.994 is 9, and 9 * log10(2) = 2.7 suggests a decimal
  // exponent of 2 where 3 is right.
  EXPECT_EQ(FormatSignificant(1000.0, 6, point), "1000.00");
  EXPECT_EQ(FormatSignificant(1023.994, 6, point), "1023.99");
  EXPECT_EQ(FormatSignificant(8.0, 6, point), "8.00000");
  EXPECT_EQ(FormatSignificant(std::nan(""), 6, point), "NAN");
}

}  // namespace
}  // namespace baroalt
