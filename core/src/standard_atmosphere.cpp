// SPDX-License-Identifier: MIT
#include "baroalt/core/standard_atmosphere.h"

#include <cmath>
#include <cstddef>

#include "baroalt/core/number_text.h"

namespace baroalt {

namespace {

// Works out pressure, temperature, density and altitude in a seven-layer model of the atmosphere,
// and answers altimeter questions from it. A lookup picks a layer from a table built once;
// PressureAbove climbs from that layer's base, and RiseTo inverts it. The StandardAtmosphere
// methods turn an altimeter setting into a shift in metres, add or subtract it, and return a Fault
// in place of a value when an input fails its check. Intermediate values go to Note and
// ExplainLayer along the way.
constexpr double kKelvinOffset = 273.15;
constexpr double kHectopascal = 100.0;  // Pa

// The pressure `rise` metres above the layer's base.
double PressureAbove(const AtmosphereLayer& layer, double rise) {
  // Without a gradient the power below would divide by zero; the constant temperature makes the
  // pressure an exponential of the rise.
  if (layer.gradient == 0.0) {
    return layer.pressure * std::exp(-kStandardGravity * rise / (kStandardGasConstant * layer.temperature));
  }
  // With T = Tb + gradient * rise, the pressure ratio is (T / Tb)^power. log1p takes T / Tb - 1
  // directly, which keeps the digits of a small rise that adding 1 would round off. From 0 to
  // 11000 m the argument is -71.5 / 288.15, about -0.248.
  const double power = -kStandardGravity / (kStandardGasConstant * layer.gradient);
  return layer.pressure * std::exp(power * std::log1p(layer.gradient * rise / layer.temperature));
}

// How far above the layer's base the pressure (or, with `density`, the
// density) falls to `ratio` of its base value. In a layer with a gradient both
// go as a power of T / Tb; in one without, as an exponential.
double RiseTo(const AtmosphereLayer& layer, double ratio, bool density) {
  if (layer.gradient == 0.0) {
    return -kStandardGasConstant * layer.temperature / kStandardGravity * std::log(ratio);
  }
  // Density goes as pressure over temperature, so its power of T / Tb is one less than the
  // pressure's.
  const double exponent = -kStandardGravity / (kStandardGasConstant * layer.gradient) - (density ? 1.0 : 0.0);
  // ratio^(1 / exponent) is T / Tb; expm1 gives that less 1 without cancellation. A ratio of 1
  // gives a rise of exactly 0, so a layer's base pressure leads back to its base.
  return layer.temperature / layer.gradient * std::expm1(std::log(ratio) / exponent);
}

std::array<AtmosphereLayer, 7> MakeLayers() {
  // The defined bases, temperatures and gradients; each base pressure from
  // the layer below.
  std::array<AtmosphereLayer, 7> layers = {{
      {0.0, 288.15, kStandardSeaLevelPressure, -0.0065},
      {11000.0, 216.65, 0.0, 0.0},
      {20000.0, 216.65, 0.0, 0.001},
      {32000.0, 228.65, 0.0, 0.0028},
      {47000.0, 270.65, 0.0, 0.0},
      {51000.0, 270.65, 0.0, -0.0028},
      {71000.0, 214.65, 0.0, -0.002},
  }};
  // Upwards only: each step reads the pressure the step before has put in place of its 0.0.
  // PressureAbove takes the layer as an argument; StandardPressureAt would enter StandardLayers
  // again while its table is still being made.
  for (std::size_t k = 1; k < layers.size(); ++k) {
    layers[k].pressure = PressureAbove(layers[k - 1], layers[k].base - layers[k - 1].base);
  }
  return layers;
}

// Walks down from the top layer while `below` says the value lies under a layer's base. The lowest
// layer is taken untested, so altitudes below 0 continue its curve downwards. The reference points
// into the static table and outlives the call.
template <class Below>
const AtmosphereLayer& LayerWhere(Below below) {
  const auto& layers = StandardLayers();
  std::size_t k = layers.size() - 1;
  while (k > 0 && below(layers[k])) --k;
  return layers[k];
}

RangeWords StandardWords() {
  RangeWords words;
  words.low = "-5000";
  words.high = "80000";
  return words;
}

Fault Named(FaultKind kind, double value) {
  return Fault{kind, TextMessage(kind, FormatShortest(value), StandardWords())};
}

Fault Pair(FaultKind kind, double first, double second) {
  return Fault{kind, PairMessage(kind, FormatShortest(first), FormatShortest(second), StandardWords())};
}

bool InRange(double altitude) { return altitude >= kStandardLow && altitude <= kStandardHigh; }

// Pressures and densities are checked against those at the range's ends, so
// that the pressure computed for an end gives an altitude again, whatever the
// last bit of its way back.
bool PressureInRange(double pressure) {
  // Pressure falls with height, so the top of the range gives the lowest. Both ends are worked out
  // once, at the first call; a NaN fails the comparison and counts as outside.
  static const double lowest = StandardPressureAt(kStandardHigh);
  static const double highest = StandardPressureAt(kStandardLow);
  return pressure >= lowest && pressure <= highest;
}

bool DensityInRange(double density) {
  const auto at = [](double altitude) {
    return StandardPressureAt(altitude) * kHectopascal / (kStandardGasConstant * StandardTemperatureAt(altitude));
  };
  static const double lowest = at(kStandardHigh);
  static const double highest = at(kStandardLow);
  return density >= lowest && density <= highest;
}

}  // namespace

const std::array<AtmosphereLayer, 7>& StandardLayers() {
  static const std::array<AtmosphereLayer, 7> layers = MakeLayers();
  return layers;
}

const AtmosphereLayer& LayerAtAltitude(double altitude) {
  // A base belongs to the layer above it: 11000 stops at the second layer, 10999 goes on to the
  // first. The negated comparison sends a NaN to the lowest layer.
  return LayerWhere([altitude](const AtmosphereLayer& layer) { return !(layer.base <= altitude); });
}

const AtmosphereLayer& LayerAtPressure(double pressure) {
  return LayerWhere([pressure](const AtmosphereLayer& layer) { return !(layer.pressure >= pressure); });
}

const AtmosphereLayer& LayerAtDensity(double density) {
  return LayerWhere([density](const AtmosphereLayer& layer) { return !(StandardDensityOf(layer) >= density); });
}

double StandardPressureAt(double altitude) {
  const AtmosphereLayer& layer = LayerAtAltitude(altitude);
  return PressureAbove(layer, altitude - layer.base);
}

double StandardTemperatureAt(double altitude) {
  const AtmosphereLayer& layer = LayerAtAltitude(altitude);
  return layer.temperature + layer.gradient * (altitude - layer.base);
}

double StandardAltitudeOf(double pressure) {
  const AtmosphereLayer& layer = LayerAtPressure(pressure);
  return layer.base + RiseTo(layer, pressure / layer.pressure, false);
}

double StandardDensityOf(const AtmosphereLayer& layer) {
  return layer.pressure * kHectopascal / (kStandardGasConstant * layer.temperature);
}

double DensityAltitudeOf(double density) {
  const AtmosphereLayer& layer = LayerAtDensity(density);
  return layer.base + RiseTo(layer, density / StandardDensityOf(layer), true);
}

// The Magnus formula: degrees Celsius in, hectopascals out; a dew point of 0 gives 6.112.
double VapourPressure(double dewPoint) { return 6.112 * std::exp(17.62 * dewPoint / (243.12 + dewPoint)); }

void StandardAtmosphere::ExplainLayer(const AtmosphereLayer& layer) {
  if (explanation_ == nullptr) return;
  explanation_->Value("layer_base", layer.base);
  explanation_->Value("layer_temperature", layer.temperature);
  explanation_->Value("layer_pressure", layer.pressure);
  explanation_->Value("layer_gradient", layer.gradient);
}

// The altitude at which the standard pressure equals the setting: negative for a setting above the
// standard one, positive for one below. An empty result means `fault` has been filled in.
std::optional<double> StandardAtmosphere::SettingAltitude(double setting, Fault& fault) {
  if (!(setting > 0.0)) {
    fault = Named(FaultKind::AltimeterSetting, setting);
    return std::nullopt;
  }
  if (!SettingInRange(setting)) {
    fault = Fault{FaultKind::SettingRange, SettingMessage(FormatShortest(setting), {})};
    return std::nullopt;
  }
  // The standard's own setting shifts nothing, exactly.
  if (setting == kStandardSeaLevelPressure) return 0.0;
  return Note("setting_altitude", StandardAltitudeOf(setting));
}

Outcome<double> StandardAtmosphere::Pressure(double altitude, double setting) {
  return ShiftedPressure(altitude, setting, true);
}

// The density altitude names the station pressure itself, with the density's layer.
Outcome<double> StandardAtmosphere::StationPressure(double elevation, double setting) {
  return ShiftedPressure(elevation, setting, false);
}

// A station at 1000 m whose setting lies 200 m up in the standard has the standard pressure of
// 1200 m. With `result` false the layer and the result note are left out, for a caller that goes
// on computing with the pressure.
Outcome<double> StandardAtmosphere::ShiftedPressure(double altitude, double setting, bool result) {
  Fault fault{};
  const std::optional<double> shift = SettingAltitude(setting, fault);
  if (!shift) return fault;
  const double standard = altitude + *shift;
  if (!InRange(standard)) return Unreachable(altitude, setting, *shift);
  if (*shift != 0.0) Note("standard_altitude", standard);
  if (!result) return StandardPressureAt(standard);
  ExplainLayer(LayerAtAltitude(standard));
  return Note("result", StandardPressureAt(standard));
}

Outcome<double> StandardAtmosphere::PressureAltitude(double elevation, double setting) {
  Fault fault{};
  const std::optional<double> shift = SettingAltitude(setting, fault);
  if (!shift) return fault;
  const double standard = elevation + *shift;
  if (!InRange(standard)) return Unreachable(elevation, setting, *shift);
  ExplainLayer(LayerAtAltitude(standard));
  Note("station_pressure", StandardPressureAt(standard));
  return Note("result", standard);
}

Outcome<double> StandardAtmosphere::Altitude(double pressure, double setting) {
  if (!PressureInRange(pressure)) return Named(FaultKind::AltitudeRange, pressure);
  const double standard = StandardAltitudeOf(pressure);
  Fault fault{};
  const std::optional<double> shift = SettingAltitude(setting, fault);
  if (!shift) return fault;
  ExplainLayer(LayerAtPressure(pressure));
  if (*shift != 0.0) Note("standard_altitude", standard);
  return Note("result", standard - *shift);
}

Outcome<double> StandardAtmosphere::Setting(double pressure, double altitude) {
  // Tested ahead of the range, so that zero, a negative number or a NaN is named as a bad station
  // pressure, not as one out of range.
  if (!(pressure > 0.0)) return Named(FaultKind::StationPressure, pressure);
  if (!InRange(altitude)) return Named(FaultKind::StationAltitude, altitude);
  if (!PressureInRange(pressure)) return Named(FaultKind::AltitudeRange, pressure);
  const double standard = Note("standard_altitude", StandardAltitudeOf(pressure));
  // The setting is the standard pressure as far below the station's standard
  // altitude as the station stands above sea level.
  const double setting = Note("setting_altitude", standard - altitude);
  ExplainLayer(LayerAtAltitude(setting));
  return Note("result", StandardPressureAt(setting));
}

Outcome<double> StandardAtmosphere::DensityAltitude(double pressure, double temperature,
                                                    std::optional<double> dewPoint) {
  if (!PressureInRange(pressure)) return Named(FaultKind::AltitudeRange, pressure);
  Note("station_pressure", pressure);
  double kelvin = temperature + kKelvinOffset;
  if (dewPoint) {
    if (!(*dewPoint >= kLowestDewPoint && *dewPoint <= kHighestDewPoint)) {
      return Named(FaultKind::DewPointRange, *dewPoint);
    }
    if (*dewPoint > temperature) return Pair(FaultKind::DewPointAboveTemperature, *dewPoint, temperature);
    const double vapour = Note("vapour_pressure", VapourPressure(*dewPoint));
    // Past this test vapour / pressure is below 1, so the divisor below stays above 0.622.
    if (vapour >= pressure) return Pair(FaultKind::VapourPressure, *dewPoint, pressure);
    // Moist air is as dense as dry air at this virtual temperature.
    kelvin = Note("virtual_temperature", kelvin / (1.0 - 0.378 * vapour / pressure));
  }
  // Tests the temperature as given, since `kelvin` may be the virtual one by now, and has to come
  // before the division by `kelvin`.
  if (!(temperature + kKelvinOffset > 0.0)) return Named(FaultKind::BelowAbsoluteZero, temperature);
  const double density = Note("density", pressure * kHectopascal / (kStandardGasConstant * kelvin));
  if (!DensityInRange(density)) return Pair(FaultKind::DensityAltitudeRange, pressure, temperature);
  const double altitude = DensityAltitudeOf(density);
  const AtmosphereLayer& layer = LayerAtDensity(density);
  ExplainLayer(layer);
  Note("layer_density", StandardDensityOf(layer));
  return Note("result", altitude);
}

// The altitude alone when the setting shifts nothing; else the sum is what
// leaves the range, and both are named.
Fault StandardAtmosphere::Unreachable(double altitude, double setting, double shift) {
  if (shift == 0.0) return Named(FaultKind::UnreachableAltitude, altitude);
  return Pair(FaultKind::ShiftedAltitude, altitude, setting);
}

// Pulls a pressure less than `slack` outside the range onto the range's end, which PressureInRange
// then accepts, as it compares with the same two values. With a slack of 0.5, a pressure 0.2 too
// high becomes `highest`, and one 0.7 too high is returned as it is.
double PressureAtEnd(double pressure, double slack) {
  static const double lowest = StandardPressureAt(kStandardHigh);
  static const double highest = StandardPressureAt(kStandardLow);
  // No pressure at all (0, 0.0) stands for none.
  if (pressure > 0.0 && pressure < lowest && lowest - pressure < slack) return lowest;
  if (pressure > highest && pressure - highest < slack) return highest;
  return pressure;
}

}  // namespace baroalt
