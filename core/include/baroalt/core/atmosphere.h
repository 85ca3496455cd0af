// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "baroalt/core/fault.h"
#include "baroalt/core/standard_atmosphere.h"

namespace baroalt {

// Every property of the ICAO standard atmosphere (Doc 7488, 3rd edition) at
// one altitude, in SI units: numbers in, numbers or a fault out, no text but
// the fault's message. Built on the layers of standard_atmosphere.h.
//
// The air's constants. R (kStandardGasConstant) wherever the standard's own
// formulas have R*/M0; R* and M0 only in the number density and the
// collision frequency, where the standard names them.
inline constexpr double kRatioOfSpecificHeats = 1.4;
inline constexpr double kSutherlandBeta = 1.458e-6;       // kg/(m s K^0.5)
inline constexpr double kSutherlandConstant = 110.4;      // K
inline constexpr double kUniversalGasConstant = 8314.32;  // J/(kmol K)
inline constexpr double kMolarMass = 28.964420;           // kg/kmol
inline constexpr double kAvogadro = 602.257e24;           // 1/kmol
inline constexpr double kCollisionDiameter = 0.365e-9;    // m
inline constexpr double kEarthRadius = 6356766.0;         // m, nominal
// The sea-level values the ratios are taken against, as the standard's table A gives them.
inline constexpr double kSeaLevelTemperature = 288.15;  // K
inline constexpr double kSeaLevelPressure = 101325.0;   // Pa
inline constexpr double kSeaLevelDensity = 1.225;       // kg/m^3

// The properties, in the order a full listing gives them.
enum class AtmosphereProperty {
  Temperature,          // K
  Pressure,             // Pa
  Density,              // kg/m^3
  SpeedOfSound,         // m/s
  DynamicViscosity,     // Pa s
  KinematicViscosity,   // m^2/s
  ThermalConductivity,  // W/(m K)
  Gravity,              // m/s^2
  SpecificWeight,       // N/m^3
  PressureScaleHeight,  // m
  NumberDensity,        // 1/m^3
  MeanFreePath,         // m
  MeanParticleSpeed,    // m/s
  CollisionFrequency,   // 1/s
  TemperatureRatio,
  PressureRatio,
  DensityRatio,
  GeopotentialAltitude,  // m
  GeometricAltitude,     // m
  Layer,                 // an AtmosphereRegion's index
};
inline constexpr std::size_t kAtmosphereProperties = 20;

// The regions the temperature profile names, a base belonging to the region above.
enum class AtmosphereRegion { Troposphere, Tropopause, Stratosphere, Stratopause, Mesosphere };
std::string_view RegionName(AtmosphereRegion region);
AtmosphereRegion RegionAt(double geopotentialAltitude);

// Every property at one altitude, indexed by AtmosphereProperty.
struct AtmosphereState {
  std::array<double, kAtmosphereProperties> values{};
  double operator[](AtmosphereProperty property) const { return values[static_cast<std::size_t>(property)]; }
  AtmosphereRegion Region() const {
    return static_cast<AtmosphereRegion>(static_cast<int>((*this)[AtmosphereProperty::Layer]));
  }
};

// Geometric height z and geopotential altitude H: z = r H / (r - H), H = r z / (r + z).
double GeometricOf(double geopotential);
double GeopotentialOf(double geometric);
// The range in geometric heights: about -4996.07 and 81019.63 m.
double GeometricLow();
double GeometricHigh();

enum class Height { Geopotential, Geometric };

// The properties at an altitude of the given kind; with `deviation` (K), the
// air at that pressure altitude is that much warmer, its pressure the
// standard's. UnreachableAltitude outside the range (its message names the
// value), IsaDeviation where the air would reach absolute zero.
Outcome<AtmosphereState> AtmosphereAt(double altitude, Height height = Height::Geopotential, double deviation = 0.0);
// The geopotential altitude of a pressure in Pa (AltitudeRange outside the
// range) or a density in kg/m^3 (DensityRange), each in closed form per layer.
Outcome<double> AltitudeOfPressure(double pressure);
Outcome<double> AltitudeOfDensity(double density);

}  // namespace baroalt
