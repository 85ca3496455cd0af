// SPDX-License-Identifier: MIT
// The standard atmosphere against its defining formulas, written out here
// again in the most direct form (powers of T / Tb, long double), not in the
// code's.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "baroalt/core/number_text.h"
#include "baroalt/core/standard_atmosphere.h"

namespace baroalt {
namespace {

const DecimalSeparator kPoint{"."};

// The definition: sea level 288.15 K and 1013.25 hPa, g0, R, and the
// gradients from each base altitude on.
struct Defined {
  long double base, gradient;  // m, K/m
};
// Each gradient holds from its base up to the next entry's base. The entries must ascend from 0 m,
// since Bases() builds each one on the entry before it. The L suffixes keep double rounding out of
// the reference.
constexpr Defined kDefined[] = {{0, -0.0065L}, {11000, 0},        {20000, 0.001L}, {32000, 0.0028L},
                                {47000, 0},    {51000, -0.0028L}, {71000, -0.002L}};
constexpr long double kG0 = 9.80665L;
constexpr long double kR = 287.05287L;

// The state of the air at the bottom of a layer: m, K, hPa and K/m.
struct Base {
  long double altitude, temperature, pressure, gradient;
};

// p = pb (Tb / T)^(g0 / (R L)), or pb exp(-g0 dh / (R Tb)) where L = 0.
long double Above(const Base& b, long double h) {
  // Below sea level dh is negative and the lowest layer simply continues: at -5000 m the
  // temperature is 288.15 + 32.5 = 320.65 K.
  const long double dh = h - b.altitude;
  // The general exponent divides by the gradient, so a layer of constant temperature needs the
  // exponential form. The comparison with 0 is exact because the table holds a literal 0.
  if (b.gradient == 0) return b.pressure * std::exp(-kG0 * dh / (kR * b.temperature));
  const long double t = b.temperature + b.gradient * dh;
  // In the lowest layer the exponent is about -5.256. The negative sign turns Tb / T over, so
  // pressure falls as the air cools with height.
  return b.pressure * std::pow(b.temperature / t, kG0 / (kR * b.gradient));
}

// Climbs the table from sea level, taking each base's temperature and pressure from the layer
// beneath. The second base gets 288.15 - 0.0065 * 11000 = 216.65 K.
std::vector<Base> Bases() {
  std::vector<Base> bases{{0, 288.15L, 1013.25L, kDefined[0].gradient}};
  for (std::size_t k = 1; k < std::size(kDefined); ++k) {
    // This reference is good only until push_back, which may move the storage. The new Base is
    // complete before that happens, and the next round takes the reference again.
    const Base& below = bases.back();
    const long double dh = kDefined[k].base - below.altitude;
    bases.push_back({kDefined[k].base, below.temperature + below.gradient * dh, Above(below, kDefined[k].base),
                     kDefined[k].gradient});
  }
  return bases;
}

// Searches from the top down for the first base at or below h, so a base altitude belongs to the
// layer that starts there: 10999.75 gives the first layer and 11000 the second. Stopping at k = 0
// puts altitudes below sea level in the lowest layer.
const Base& BaseOf(long double h) {
  // Built once and kept for the whole run, so the returned reference stays valid.
  static const std::vector<Base> bases = Bases();
  std::size_t k = bases.size() - 1;
  while (k > 0 && bases[k].altitude > h) --k;
  return bases[k];
}

long double ReferencePressure(long double h) { return Above(BaseOf(h), h); }
long double ReferenceTemperature(long double h) {
  const Base& b = BaseOf(h);
  return b.temperature + b.gradient * (h - b.altitude);
}
// The factor 100 turns hPa into Pa, giving kg/m³: at sea level 101325 / (287.05287 * 288.15) is
// 1.225.
long double ReferenceDensity(long double h) { return ReferencePressure(h) * 100 / (kR * ReferenceTemperature(h)); }

// T = Tb (p / pb)^(-R L / g0), h = hb + (T - Tb) / L; or hb - R Tb / g0 ln(p / pb).
long double ReferenceAltitude(long double p) {
  static const std::vector<Base> bases = Bases();
  // Pressure falls with height, so the test runs the other way from BaseOf: the search goes down
  // while a base's pressure is less than p. For 100 hPa it passes 54.749 and stops at 226.32, the
  // 11000 m layer, and the logarithm then gives about 16180 m. A pressure above 1013.25 ends in
  // the lowest layer with a negative altitude.
  std::size_t k = bases.size() - 1;
  while (k > 0 && bases[k].pressure < p) --k;
  const Base& b = bases[k];
  if (b.gradient == 0) return b.altitude - kR * b.temperature / kG0 * std::log(p / b.pressure);
  const long double t = b.temperature * std::pow(p / b.pressure, -kR * b.gradient / kG0);
  return b.altitude + (t - b.temperature) / b.gradient;
}

// A shown result is the exact value rounded to its picture; within 1e-9 of a
// tie either neighbour will do.
void ExpectShown(double value, long double exact, int decimals, const std::string& what) {
  const std::string shown = FormatDecimals(value, decimals, kPoint);
  // The absolute value keeps `below` under `above` for negative altitudes too. An exact 1013.25 at
  // one decimal gives 1013.2 and 1013.3, and either is accepted; away from a tie both texts are
  // the same and only that one passes.
  const std::string below = FormatDecimals(static_cast<double>(exact - std::fabs(exact) * 1e-9L), decimals, kPoint);
  const std::string above = FormatDecimals(static_cast<double>(exact + std::fabs(exact) * 1e-9L), decimals, kPoint);
  EXPECT_TRUE(shown == below || shown == above)
      << what << ": shown " << shown << ", exact " << static_cast<double>(exact) << " (" << below << ")";
}

// Pressures keep at least 4 significant digits and hPa's one decimal.
int PressureDecimals(long double exact) { return DecimalsFor(static_cast<double>(exact), 1, 4); }

TEST(StandardAtmosphere, LayerBasesAreTheStandardsTable) {
  // Base pressures as the standard's table gives them, 5 significant digits.
  const double published[] = {1013.25, 226.32, 54.749, 8.6802, 1.1091, 0.66939, 0.039564};
  // These follow from the gradients: 216.65 + 0.001 * 12000 = 228.65, then 228.65 + 0.0028 * 15000
  // = 270.65, and 270.65 - 0.0028 * 20000 = 214.65.
  const double temperatures[] = {288.15, 216.65, 216.65, 228.65, 270.65, 270.65, 214.65};
  const auto& layers = StandardLayers();
  for (std::size_t k = 0; k < layers.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(layers[k].base, static_cast<double>(kDefined[k].base));
    EXPECT_EQ(layers[k].gradient, static_cast<double>(kDefined[k].gradient));
    EXPECT_NEAR(layers[k].temperature, temperatures[k], 1e-9);
    // Rounding to 5 significant digits moves a value by at most 5e-5 of itself, so this is as
    // close as the printed table can check. The next line holds the pressure much tighter, against
    // the reference.
    EXPECT_NEAR(layers[k].pressure, published[k], published[k] * 5e-5);
    EXPECT_NEAR(layers[k].pressure, static_cast<double>(BaseOf(kDefined[k].base).pressure), published[k] * 1e-13);
  }
}

TEST(StandardAtmosphere, PressuresAndAltitudesAtLayerEdgesAndRandomPoints) {
  std::vector<double> altitudes = {-5000, 0, 11000, 20000, 32000, 47000, 51000, 71000, 80000};
  for (const Defined& d : kDefined) {
    // A quarter of a metre to either side of a base makes both neighbouring layers' formulas
    // answer close to their common edge.
    altitudes.push_back(static_cast<double>(d.base) - 0.25);
    altitudes.push_back(static_cast<double>(d.base) + 0.25);
  }
  std::mt19937_64 random(29);
  std::uniform_real_distribution<double> anywhere(-5000.0, 80000.0);
  for (int k = 0; k < 20000; ++k) altitudes.push_back(anywhere(random));
  StandardAtmosphere atmosphere;
  for (const double h : altitudes) {
    if (h < -5000 || h > 80000) continue;
    const long double exact = ReferencePressure(h);
    const Outcome<double> pressure = atmosphere.Pressure(h);
    ASSERT_TRUE(pressure) << h;
    EXPECT_NEAR(*pressure, static_cast<double>(exact), static_cast<double>(exact) * 1e-12) << h;
    ExpectShown(*pressure, exact, PressureDecimals(exact), "pressure at " + std::to_string(h));

    // Back from that pressure, and from a rounder one near it.
    const double p = *pressure;
    const Outcome<double> altitude = atmosphere.Altitude(p);
    ASSERT_TRUE(altitude) << p;
    // The reference is taken at p and not at h, because p is already rounded to a double and has
    // its own exact altitude.
    ExpectShown(*altitude, ReferenceAltitude(p), 0, "altitude of " + std::to_string(p));
    // The fixed part of the tolerance carries the check near 0 m, where a relative one would
    // shrink to nothing. At 80000 m the two parts allow 1.8e-6 m.
    EXPECT_NEAR(*altitude, h, 1e-6 + std::fabs(h) * 1e-11);
  }
}

TEST(StandardAtmosphere, ShownPressuresKeepFourSignificantDigits) {
  StandardAtmosphere atmosphere;
  const struct {
    double altitude;
    const char* shown;
  } cases[] = {{0, "1013.3"},    {11000, "226.3"},    {20000, "54.75"},
               {32000, "8.680"}, {80000, "0.008863"}, {-5000, "1776.9"}};
  // Four significant digits ask for 2 decimals at 54.749 and 6 at 0.0088627. At 1013.25 they ask
  // for none, so the minimum of one decimal decides. The zero in 8.680 is kept because it is the
  // fourth digit.
  for (const auto& c : cases) {
    const Outcome<double> p = atmosphere.Pressure(c.altitude);
    ASSERT_TRUE(p);
    EXPECT_EQ(FormatDecimals(*p, DecimalsFor(*p, 1, 4), kPoint), c.shown) << c.altitude;
  }
  // The unit's own decimals when they show more; 9.9996 rounds up with its 4 decimals.
  EXPECT_EQ(DecimalsFor(0.0262, 2, 4), 5);
  EXPECT_EQ(DecimalsFor(29.92, 2, 4), 2);
  EXPECT_EQ(DecimalsFor(9.9996, 1, 4), 3);
  // Zero has no leading digit to count from, so the unit's own decimals are used.
  EXPECT_EQ(DecimalsFor(0.0, 1, 4), 1);
  // The first significant digit is the sixth decimal, and three more make 9.
  EXPECT_EQ(DecimalsFor(8.7e-6, 4, 4), 9);
}

TEST(StandardAtmosphere, AltimeterSettingShiftsTheScaleAsItsDefiningRelation) {
  // A^n = P^n + 1013.25^n 0.0065 h / 288.15, which holds in the lowest layer.
  const long double n = kR * 0.0065L / kG0;
  std::mt19937_64 random(2029);
  std::uniform_real_distribution<double> settings(940.0, 1060.0);
  // These heights keep the relation within the lowest layer: even a setting of 940 hPa adds only
  // about 630 m, which leaves 9000 m well under 11000 m.
  std::uniform_real_distribution<double> heights(-1000.0, 9000.0);
  StandardAtmosphere atmosphere;
  for (int k = 0; k < 2000; ++k) {
    const double a = settings(random);
    const double h = heights(random);
    // The relation solved for P. This one reference pressure feeds the altitude and setting checks
    // below, so an error in Pressure() cannot cancel out in them.
    const long double p =
        std::pow(std::pow(static_cast<long double>(a), n) - std::pow(1013.25L, n) * 0.0065L * h / 288.15L, 1 / n);
    SCOPED_TRACE("A " + std::to_string(a) + " h " + std::to_string(h));
    const Outcome<double> pressure = atmosphere.Pressure(h, a);
    ASSERT_TRUE(pressure);
    EXPECT_NEAR(*pressure, static_cast<double>(p), static_cast<double>(p) * 1e-12);
    const Outcome<double> altitude = atmosphere.Altitude(static_cast<double>(p), a);
    ASSERT_TRUE(altitude);
    EXPECT_NEAR(*altitude, h, 1e-7);
    const Outcome<double> setting = atmosphere.Setting(static_cast<double>(p), h);
    ASSERT_TRUE(setting);
    EXPECT_NEAR(*setting, a, a * 1e-12);
  }
  // Above the lowest layer the scale shifts the same way: H(P) - H(A).
  const Outcome<double> high = atmosphere.Altitude(20.0, 1030.0);
  ASSERT_TRUE(high);
  // 20 hPa lies in the layer from 20000 m, outside the relation above. The setting's own altitude
  // is about -139 m, so subtracting it raises the result by that much.
  EXPECT_NEAR(*high, static_cast<double>(ReferenceAltitude(20.0L) - ReferenceAltitude(1030.0L)), 1e-6);
  // A weather report's QNH for a station at 520 m reading 954.2 hPa.
  const Outcome<double> qnh = atmosphere.Setting(954.2, 520.0);
  ASSERT_TRUE(qnh);
  EXPECT_EQ(FormatDecimals(*qnh, 1, kPoint), "1015.2");
}

TEST(StandardAtmosphere, PilotsFiguresForTheFieldExample) {
  // A 5000 ft field, the altimeter set to 30.12 inHg, 30 degrees C outside.
  constexpr double kFoot = 0.3048;
  // Inches of mercury to hPa: about 1019.98, a little above the standard 1013.25.
  const double setting = 30.12 * 33.86388640341;
  const double elevation = 5000 * kFoot;
  StandardAtmosphere atmosphere;
  // The station pressure found here is the input of the pressure altitude and of both density
  // altitudes below.
  const Outcome<double> station = atmosphere.StationPressure(elevation, setting);
  ASSERT_TRUE(station);
  const Outcome<double> pressureAltitude = atmosphere.Altitude(*station);
  ASSERT_TRUE(pressureAltitude);
  EXPECT_EQ(FormatDecimals(*pressureAltitude / kFoot, 0, kPoint), "4817");
  // The setting is above standard, so its altitude is negative, about -55.9 m or -183 ft. That
  // takes the 5000 ft field down to 4817 ft.
  EXPECT_NEAR(*pressureAltitude, elevation + static_cast<double>(ReferenceAltitude(setting)), 1e-6);
  // What the altimeter shows at 24.60 inHg.
  const Outcome<double> shows = atmosphere.Altitude(24.60 * 33.86388640341, setting);
  ASSERT_TRUE(shows);
  EXPECT_EQ(FormatDecimals(*shows / kFoot, 0, kPoint), "5502");

  const Outcome<double> dry = atmosphere.DensityAltitude(*station, 30.0, std::nullopt);
  ASSERT_TRUE(dry);
  EXPECT_EQ(FormatDecimals(*dry / kFoot, 0, kPoint), "7579");
  // Water vapour is lighter than dry air, so a dew point of 20 degrees C thins the air and raises
  // the density altitude by 338 ft.
  const Outcome<double> humid = atmosphere.DensityAltitude(*station, 30.0, 20.0);
  ASSERT_TRUE(humid);
  EXPECT_EQ(FormatDecimals(*humid / kFoot, 0, kPoint), "7917");
  // The same in m and hPa.
  EXPECT_EQ(FormatDecimals(*dry, 0, kPoint), "2310");
  EXPECT_EQ(FormatDecimals(*humid, 0, kPoint), "2413");
}

TEST(StandardAtmosphere, DensityAltitudeIsWhereTheStandardAirIsAsDense) {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> anywhere(-5000.0, 80000.0);
  for (int k = 0; k < 5000; ++k) {
    const double h = anywhere(random);
    const auto density = static_cast<double>(ReferenceDensity(h));
    // The way back starts from a density computed by the reference formulas alone, so the tested
    // code is not checked against itself.
    EXPECT_NEAR(DensityAltitudeOf(density), h, 1e-6 + std::fabs(h) * 1e-11) << h;
  }
  // Dry air at the standard's own temperature is the standard's density.
  StandardAtmosphere atmosphere;
  // The heights reach the lowest layer on both sides of sea level, a layer of constant
  // temperature, and the one from 51000 m.
  for (const double h : {-4000.0, 0.0, 1500.0, 15000.0, 60000.0}) {
    const auto celsius = static_cast<double>(ReferenceTemperature(h) - 273.15L);
    // The empty braces mean no dew point, which makes the air dry.
    const Outcome<double> same = atmosphere.DensityAltitude(static_cast<double>(ReferencePressure(h)), celsius, {});
    ASSERT_TRUE(same) << h;
    EXPECT_NEAR(*same, h, 1e-6) << h;
  }
}

TEST(StandardAtmosphere, RefusesWhatItCannotAnswer) {
  StandardAtmosphere atmosphere;
  // Returns the fault's message, or "computed" when there is a value, so an unexpected success
  // shows up as a text mismatch instead of asking a good outcome for its fault.
  const auto fault = [](const auto& outcome) { return outcome ? std::string("computed") : outcome.fault().message; };
  EXPECT_TRUE(atmosphere.Pressure(-5000));
  EXPECT_TRUE(atmosphere.Pressure(80000));
  EXPECT_EQ(fault(atmosphere.Pressure(80000.5)), "'80000.5' m は -5000 m から 80000 m の範囲外です");
  EXPECT_EQ(fault(atmosphere.Pressure(-5001)), "'-5001' m は -5000 m から 80000 m の範囲外です");
  // The range applies to the altitude plus the setting's.
  EXPECT_EQ(fault(atmosphere.Pressure(-4990, 1020)),
            "'-4990' m と高度計規正値 '1020' hPa の気圧高度の和は -5000 m から 80000 m の範囲外です");
  // 1000 hPa stands for about 111 m, so the sum passes 80000 m although the altitude alone is just
  // inside. An altitude that is outside by itself, as 80001 below, gives a different kind.
  EXPECT_EQ(atmosphere.PressureAltitude(80000, 1000).fault().kind, FaultKind::ShiftedAltitude);
  EXPECT_EQ(atmosphere.StationPressure(80000, 1000).fault().kind, FaultKind::ShiftedAltitude);
  EXPECT_EQ(atmosphere.PressureAltitude(80001, 1013.25).fault().kind, FaultKind::UnreachableAltitude);
  // 1010 hPa adds about 27 m and gives -4963 m, inside the range, while the 1020 hPa above takes
  // off 56 m and gives -5046 m.
  EXPECT_TRUE(atmosphere.Pressure(-4990, 1010));
  // Settings from 850 to 1100 hPa, whoever asks.
  EXPECT_EQ(fault(atmosphere.Pressure(0, 30.12)), "高度計規正値 '30.12' hPa は 850 hPa から 1100 hPa の範囲外です");
  for (const double setting : {849.99, 1100.01, 3012.0, 1.5}) {
    EXPECT_EQ(atmosphere.Pressure(0, setting).fault().kind, FaultKind::SettingRange) << setting;
    EXPECT_EQ(atmosphere.Altitude(900, setting).fault().kind, FaultKind::SettingRange) << setting;
    EXPECT_EQ(atmosphere.PressureAltitude(0, setting).fault().kind, FaultKind::SettingRange) << setting;
    EXPECT_EQ(atmosphere.StationPressure(0, setting).fault().kind, FaultKind::SettingRange) << setting;
  }
  // Both ends of the setting's range are accepted.
  EXPECT_TRUE(atmosphere.Pressure(0, 850));
  EXPECT_TRUE(atmosphere.Altitude(900, 1100));
  // A setting of zero or less has its own fault, reported ahead of the range.
  EXPECT_EQ(fault(atmosphere.Pressure(0, 0)), "高度計規正値 '0' hPa は 0 以下です");
  EXPECT_EQ(fault(atmosphere.Altitude(0.008)), "'0.008' hPa に対応する海抜は -5000 m から 80000 m の範囲外です");
  EXPECT_EQ(atmosphere.Altitude(1800).fault().kind, FaultKind::AltitudeRange);
  // Without a setting, a pressure of zero or less gets the same fault as one whose altitude is out
  // of range. Setting() below reports it as a station pressure instead.
  EXPECT_EQ(atmosphere.Altitude(0).fault().kind, FaultKind::AltitudeRange);
  EXPECT_EQ(atmosphere.Altitude(-1).fault().kind, FaultKind::AltitudeRange);
  EXPECT_EQ(atmosphere.Altitude(500, -3).fault().kind, FaultKind::AltimeterSetting);
  EXPECT_EQ(atmosphere.Setting(0, 100).fault().kind, FaultKind::StationPressure);
  EXPECT_EQ(atmosphere.Setting(900, 80001).fault().kind, FaultKind::StationAltitude);
  EXPECT_EQ(fault(atmosphere.Setting(900, 80001)), "海抜 '80001' m は -5000 m から 80000 m の範囲外です");

  // This dew point is also above the air temperature, but its range is judged first.
  EXPECT_EQ(fault(atmosphere.DensityAltitude(1000, 20, 61)), "露点 '61' ℃ は -45 ℃ から 60 ℃ の範囲外です");
  EXPECT_EQ(atmosphere.DensityAltitude(1000, 20, -45.5).fault().kind, FaultKind::DewPointRange);
  // A dew point equal to the temperature, saturated air, is accepted; only a higher one is
  // refused.
  EXPECT_TRUE(atmosphere.DensityAltitude(1000, 20, 20));
  EXPECT_EQ(fault(atmosphere.DensityAltitude(1000, 20, 20.5)), "露点 '20.5' ℃ は気温 '20' ℃ より高くなっています");
  // The air is at 55 degrees C so that the dew point passes the temperature check, leaving its
  // vapour pressure of about 123 hPa to be refused against 100 hPa.
  EXPECT_EQ(fault(atmosphere.DensityAltitude(100, 55, 50)), "露点 '50' ℃ の水蒸気圧は気圧 '100' hPa 以上です");
  // The pressure alone has an altitude in range, but air this cold has about 2.00 kg/m³, more than
  // the 1.93 at -5000 m.
  EXPECT_EQ(fault(atmosphere.DensityAltitude(1050, -90, std::nullopt)),
            "'1050' hPa、'-90' ℃ の空気の密度に対応する海抜は -5000 m から 80000 m の範囲外です");
  EXPECT_EQ(fault(atmosphere.DensityAltitude(1000, -300, std::nullopt)), "気温 '-300' ℃ は絶対零度以下です");
  EXPECT_EQ(atmosphere.DensityAltitude(1000, -273.15, std::nullopt).fault().kind, FaultKind::BelowAbsoluteZero);
  // 0.05 K above absolute zero passes as a temperature, and the enormous density is what gets
  // refused.
  EXPECT_EQ(atmosphere.DensityAltitude(1000, -273.1, std::nullopt).fault().kind, FaultKind::DensityAltitudeRange);
  EXPECT_EQ(atmosphere.DensityAltitude(0.001, 20, std::nullopt).fault().kind, FaultKind::AltitudeRange);
}

TEST(StandardAtmosphere, APressureWithinHalfItsLastDigitOfAnEndIsThatEnd) {
  // The highest altitude has the lowest pressure, so the names cross over.
  const double lowest = StandardPressureAt(kStandardHigh);
  const double highest = StandardPressureAt(kStandardLow);
  // The table's 0.0088627 and the shown 1776.9, each with half a unit of its last digit.
  EXPECT_EQ(PressureAtEnd(0.0088627, 0.00000005), lowest);
  EXPECT_EQ(PressureAtEnd(1776.9, 0.05), highest);
  // Beyond by that much or more, inside, or no pressure at all: as it is.
  EXPECT_EQ(PressureAtEnd(0.008862, 0.0000005), 0.008862);
  // The half unit is now too small to reach the end, so a pressure just outside stays outside.
  EXPECT_EQ(PressureAtEnd(1776.95, 0.005), 1776.95);
  // The end is within 0.0005 of this pressure, but a value already inside the range is not moved.
  EXPECT_EQ(PressureAtEnd(0.009, 0.0005), 0.009);
  EXPECT_EQ(PressureAtEnd(1000, 0.5), 1000);
  // Zero is within 0.05 of the lowest pressure too, yet it stays zero, so Altitude() can still
  // refuse it.
  EXPECT_EQ(PressureAtEnd(0.0, 0.05), 0.0);
  StandardAtmosphere atmosphere;
  const Outcome<double> top = atmosphere.Altitude(PressureAtEnd(0.0088627, 0.00000005));
  ASSERT_TRUE(top);
  EXPECT_EQ(FormatDecimals(*top, 0, kPoint), "80000");
}

}  // namespace
}  // namespace baroalt
