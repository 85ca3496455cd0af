// SPDX-License-Identifier: MIT
#include "baroalt/core/atmosphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "baroalt/core/number_text.h"

namespace baroalt {

namespace {

// Computes the state of the standard atmosphere at an altitude, and goes back from a pressure or
// density to the altitude. The forward path checks the altitude, expresses it as both a
// geopotential and a geometric height, takes temperature and pressure from the standard layers,
// and derives the other properties from those two. The inverse functions clamp their answers to
// the standard range. Pressures and densities are in SI units here, while the layer functions work
// in hectopascals, so each crossing between them needs the factor below.
constexpr double kPascalsPerHectopascal = 100.0;

RangeWords StandardRange() {
  RangeWords words;
  words.low = "-5000";
  words.high = "80000";
  return words;
}

// Ideal gas law, p / (R T), with no temperature deviation. AltitudeOfDensity uses it for its
// limits.
double DensityAt(double altitude) {
  return StandardPressureAt(altitude) * kPascalsPerHectopascal /
         (kStandardGasConstant * StandardTemperatureAt(altitude));
}

}  // namespace

std::string_view RegionName(AtmosphereRegion region) {
  switch (region) {
    case AtmosphereRegion::Troposphere:
      return "troposphere";
    case AtmosphereRegion::Tropopause:
      return "tropopause";
    case AtmosphereRegion::Stratosphere:
      return "stratosphere";
    case AtmosphereRegion::Stratopause:
      return "stratopause";
    case AtmosphereRegion::Mesosphere:
      // Leaves the switch for the return below, which also gives every path a value should the
      // enum hold something unlisted.
      break;
  }
  return "mesosphere";
}

AtmosphereRegion RegionAt(double geopotentialAltitude) {
  // The layers' bases: the two with a gradient of 0 are the pauses, and the
  // stratosphere's and mesosphere's two layers each are one region.
  const auto& layers = StandardLayers();
  // Each base belongs to the region above it, since the comparisons are strict. The tests must run
  // upwards, as each relies on the earlier ones having failed.
  if (geopotentialAltitude < layers[1].base) return AtmosphereRegion::Troposphere;
  if (geopotentialAltitude < layers[2].base) return AtmosphereRegion::Tropopause;
  if (geopotentialAltitude < layers[4].base) return AtmosphereRegion::Stratosphere;
  if (geopotentialAltitude < layers[5].base) return AtmosphereRegion::Stratopause;
  return AtmosphereRegion::Mesosphere;
}

// The inverse of GeopotentialOf. The denominator reaches zero at the earth's radius, so callers
// pass only altitudes inside the standard range.
double GeometricOf(double geopotential) { return kEarthRadius * geopotential / (kEarthRadius - geopotential); }

double GeopotentialOf(double geometric) { return kEarthRadius * geometric / (kEarthRadius + geometric); }

double GeometricLow() {
  // Computed once, on the first call.
  static const double low = GeometricOf(kStandardLow);
  return low;
}

double GeometricHigh() {
  static const double high = GeometricOf(kStandardHigh);
  return high;
}

// The range checks are written as negated conditions so that a NaN altitude or deviation fails
// them too and comes back as a fault.
Outcome<AtmosphereState> AtmosphereAt(double altitude, Height height, double deviation) {
  double geopotential = altitude;
  double geometric = altitude;
  if (height == Height::Geometric) {
    if (!(altitude >= GeometricLow() && altitude <= GeometricHigh())) {
      return Fault{FaultKind::UnreachableAltitude,
                   TextMessage(FaultKind::UnreachableAltitude, FormatShortest(altitude), StandardRange())};
    }
    // The range's ends may come back a rounding beyond it.
    geopotential = std::clamp(GeopotentialOf(altitude), kStandardLow, kStandardHigh);
  } else {
    if (!(altitude >= kStandardLow && altitude <= kStandardHigh)) {
      return Fault{FaultKind::UnreachableAltitude,
                   TextMessage(FaultKind::UnreachableAltitude, FormatShortest(altitude), StandardRange())};
    }
    geometric = GeometricOf(altitude);
  }
  // The deviation shifts only the temperature; pressure stays the standard one, so a warmer day
  // gives a lower density.
  const double t = StandardTemperatureAt(geopotential) + deviation;
  // Must come before the square roots and divisions by t below. At 0 m, 288.15 K with a deviation
  // of -300 gives -11.85, which is refused.
  if (!(t > 0.0)) {
    return Fault{FaultKind::IsaDeviation, PairMessage(FaultKind::IsaDeviation, FormatShortest(deviation),
                                                      FormatShortest(altitude), StandardRange())};
  }
  const double p = StandardPressureAt(geopotential) * kPascalsPerHectopascal;
  const double r = kStandardGasConstant;
  const double rho = p / (r * t);
  // t to the power 1.5, shared by viscosity and thermal conductivity: 4 gives 4 * 2 = 8.
  const double t15 = t * std::sqrt(t);
  const double mu = kSutherlandBeta * t15 / (t + kSutherlandConstant);
  // Gravity falls with the square of the distance from the earth's centre, so this takes the
  // geometric height, unlike the layer lookups.
  const double ratio = kEarthRadius / (kEarthRadius + geometric);
  const double g = kStandardGravity * ratio * ratio;
  const double n = kAvogadro * p / (kUniversalGasConstant * t);
  const double sigma2 = kCollisionDiameter * kCollisionDiameter;

  AtmosphereState state;
  // The enum's value is the array index, and every property is stored as a double, even the layer,
  // which is its region's number.
  const auto set = [&state](AtmosphereProperty property, double value) {
    state.values[static_cast<std::size_t>(property)] = value;
  };
  using P = AtmosphereProperty;
  set(P::Temperature, t);
  set(P::Pressure, p);
  set(P::Density, rho);
  set(P::SpeedOfSound, std::sqrt(kRatioOfSpecificHeats * r * t));
  set(P::DynamicViscosity, mu);
  set(P::KinematicViscosity, mu / rho);
  set(P::ThermalConductivity, 2.648151e-3 * t15 / (t + 245.4 * std::pow(10.0, -12.0 / t)));
  set(P::Gravity, g);
  set(P::SpecificWeight, rho * g);
  set(P::PressureScaleHeight, r * t / g);
  set(P::NumberDensity, n);
  set(P::MeanFreePath, 1.0 / (std::numbers::sqrt2 * std::numbers::pi * sigma2 * n));
  set(P::MeanParticleSpeed, std::sqrt(8.0 * r * t / std::numbers::pi));
  set(P::CollisionFrequency,
      4.0 * sigma2 * kAvogadro * std::sqrt(std::numbers::pi / (kUniversalGasConstant * kMolarMass)) * p / std::sqrt(t));
  set(P::TemperatureRatio, t / kSeaLevelTemperature);
  set(P::PressureRatio, p / kSeaLevelPressure);
  set(P::DensityRatio, rho / kSeaLevelDensity);
  set(P::GeopotentialAltitude, geopotential);
  set(P::GeometricAltitude, geometric);
  set(P::Layer, static_cast<double>(static_cast<int>(RegionAt(geopotential))));
  return state;
}

Outcome<double> AltitudeOfPressure(double pressure) {
  Outcome<double> altitude = StandardAtmosphere().Altitude(pressure / kPascalsPerHectopascal);
  // A fault passes through unchanged; only a real altitude may be dereferenced and clamped.
  if (!altitude) return altitude;
  // The range's ends may come back a rounding beyond it.
  return std::clamp(*altitude, kStandardLow, kStandardHigh);
}

Outcome<double> AltitudeOfDensity(double density) {
  // Checked against the densities at the range's ends, as the pressures are.
  static const double lowest = DensityAt(kStandardHigh);
  // Density falls with height, so the lowest altitude gives the upper limit.
  static const double highest = DensityAt(kStandardLow);
  if (!(density >= lowest && density <= highest)) {
    return Fault{FaultKind::DensityRange,
                 TextMessage(FaultKind::DensityRange, FormatShortest(density), StandardRange())};
  }
  // With the density already checked, the clamp trims only rounding at the ends and cannot hide a
  // value out of range.
  return std::clamp(DensityAltitudeOf(density), kStandardLow, kStandardHigh);
}

}  // namespace baroalt
