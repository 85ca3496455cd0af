// SPDX-License-Identifier: MIT
// The standard atmosphere at the edges of what it accepts, to the last
// double: each end of a range is inside it, the layer at a base is the one
// that starts there, and --explain shows every value the result came from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "baroalt/core/standard_atmosphere.h"

namespace baroalt {
namespace {

// What --explain would show: each value by name, in order.
struct Recorder final : Explanation {
  void Value(std::string_view name, long double value) override { values.emplace_back(name, value); }
  void Evaluation(double) override {}
  void Range(double, double, double, double, bool) override {}
  void Pass(int, double, double, double, double, double, bool) override {}
  std::optional<long double> Find(std::string_view name) const {
    for (const auto& [shown, value] : values) {
      if (shown == name) return value;
    }
    return std::nullopt;
  }
  std::vector<std::pair<std::string, long double>> values;
};

// The temperature in °C whose kelvin, as the density altitude adds 273.15,
// is `kelvin` exactly.
double CelsiusOf(double kelvin) {
  const double guess = kelvin - 273.15;
  for (const double celsius : {guess, std::nextafter(guess, 1e9), std::nextafter(guess, -1e9)}) {
    if (celsius + 273.15 == kelvin) return celsius;
  }
  ADD_FAILURE() << "no temperature gives " << kelvin << " K";
  return guess;
}

TEST(StandardAtmosphereEdges, DensityAtEitherEndOfTheRangeHasItsAltitude) {
  for (const double end : {kStandardLow, kStandardHigh}) {
    SCOPED_TRACE(end);
    StandardAtmosphere atmosphere;
    const Outcome<double> altitude =
        atmosphere.DensityAltitude(StandardPressureAt(end), CelsiusOf(StandardTemperatureAt(end)), std::nullopt);
    ASSERT_TRUE(altitude) << altitude.fault().message;
    EXPECT_NEAR(*altitude, end, 1e-6);
  }
}

TEST(StandardAtmosphereEdges, TheDewPointsRangeHoldsAtBothEnds) {
  StandardAtmosphere atmosphere;
  EXPECT_TRUE(atmosphere.DensityAltitude(1013.25, 15.0, kLowestDewPoint));
  EXPECT_TRUE(atmosphere.DensityAltitude(1013.25, 60.0, 60.0));
  EXPECT_EQ(atmosphere.DensityAltitude(1013.25, 15.0, std::nextafter(kLowestDewPoint, -100.0)).fault().kind,
            FaultKind::DewPointRange);
  EXPECT_EQ(atmosphere.DensityAltitude(1013.25, 61.0, std::nextafter(60.0, 100.0)).fault().kind,
            FaultKind::DewPointRange);
}

// Water vapour as dense as the whole air leaves no dry air: refused at
// equality, not only beyond.
TEST(StandardAtmosphereEdges, VapourAtTheStationPressureIsRefused) {
  StandardAtmosphere atmosphere;
  const double vapour = VapourPressure(20.0);
  EXPECT_EQ(atmosphere.DensityAltitude(vapour, 25.0, 20.0).fault().kind, FaultKind::VapourPressure);
}

// At a layer's base pressure --explain shows the layer that starts there,
// as it does at the base altitude.
TEST(StandardAtmosphereEdges, ALayersBasePressureIsInThatLayer) {
  for (const AtmosphereLayer& layer : StandardLayers()) {
    SCOPED_TRACE(layer.base);
    EXPECT_EQ(LayerAtPressure(layer.pressure).base, layer.base);
    EXPECT_EQ(LayerAtAltitude(layer.base).base, layer.base);
    Recorder explained;
    StandardAtmosphere atmosphere(&explained);
    ASSERT_TRUE(atmosphere.Altitude(layer.pressure));
    EXPECT_EQ(explained.Find("layer_base"), layer.base);
  }
}

// With an altimeter setting, the altitude shown is the standard altitude
// minus the setting's: --explain shows both.
TEST(StandardAtmosphereEdges, AnAltitudeWithASettingExplainsItsStandardAltitude) {
  Recorder explained;
  StandardAtmosphere atmosphere(&explained);
  const Outcome<double> altitude = atmosphere.Altitude(850.0, 1020.0);
  ASSERT_TRUE(altitude);
  const std::optional<long double> standard = explained.Find("standard_altitude");
  const std::optional<long double> shift = explained.Find("setting_altitude");
  ASSERT_TRUE(standard && shift);
  EXPECT_EQ(static_cast<double>(*standard), StandardAltitudeOf(850.0));
  EXPECT_EQ(*altitude, static_cast<double>(*standard - *shift));
}

// Just above a base the pressure is the base's times a power of a ratio
// within a few 1e-9 of 1: taken as log1p, it keeps its last bit (a last
// bit or two where long double is double, as on armhf, whose reference is
// no better).
TEST(StandardAtmosphereEdges, PressuresJustAboveABaseKeepTheirLastBit) {
  const AtmosphereLayer& layer = StandardLayers()[0];
  const long double power = -kStandardGravity / (static_cast<long double>(kStandardGasConstant) * layer.gradient);
  constexpr double kUlps = std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits ? 1 : 2;
  for (const double rise : {1e-9, 3e-8, 1e-7, 7e-7, 1e-5, 3e-4}) {
    // The ratio's logarithm by its series, exact to far below a bit here.
    const long double x = static_cast<long double>(layer.gradient) * rise / layer.temperature;
    const auto exact = static_cast<double>(layer.pressure * std::exp(power * (x - x * x / 2 + x * x * x / 3)));
    const double pressure = StandardPressureAt(layer.base + rise);
    EXPECT_LE(std::fabs(pressure - exact), kUlps * std::fabs(std::nextafter(exact, 0.0) - exact)) << rise;
  }
}

}  // namespace
}  // namespace baroalt
