// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>

#include "baroalt/core/calculator.h"
#include "baroalt/core/fault.h"

namespace baroalt {

// The ICAO standard atmosphere to 80 km, beside the window's model (which
// stays as it is): geopotential altitudes in m, temperatures in K, pressures
// in hPa, densities in kg/m^3. Each layer's temperature changes linearly with
// the altitude, and each is solved in closed form both ways.
struct AtmosphereLayer {
  double base;         // altitude where the layer starts
  double temperature;  // at its base
  double pressure;     // at its base, from the layer below
  double gradient;     // K/m, positive where the air warms upwards
};

inline constexpr double kStandardGravity = 9.80665;
inline constexpr double kStandardGasConstant = 287.05287;
inline constexpr double kStandardSeaLevelPressure = 1013.25;
inline constexpr double kStandardSeaLevelTemperature = 288.15;
// The altitudes the companion answers for, as its messages say them.
inline constexpr double kStandardLow = -5000.0;
inline constexpr double kStandardHigh = 80000.0;
// The altimeter settings taken, in hPa: wider than any on Earth, narrow
// enough that a setting in another unit, or a report's group, is refused.
inline constexpr double kLowestSetting = 850.0;
inline constexpr double kHighestSetting = 1100.0;
inline bool SettingInRange(double setting) { return setting >= kLowestSetting && setting <= kHighestSetting; }

const std::array<AtmosphereLayer, 7>& StandardLayers();

// The layer an altitude, a pressure or a density falls in: the lowest for
// anything below it, the highest for anything above.
const AtmosphereLayer& LayerAtAltitude(double altitude);
const AtmosphereLayer& LayerAtPressure(double pressure);
const AtmosphereLayer& LayerAtDensity(double density);

// The closed forms, with no check of the range: the lowest and highest
// layers go on beyond it. Altitudes of a pressure or density above 0.
double StandardPressureAt(double altitude);
double StandardTemperatureAt(double altitude);
double StandardAltitudeOf(double pressure);
double StandardDensityOf(const AtmosphereLayer& layer);  // at its base
double DensityAltitudeOf(double density);

// Water vapour's pressure over a dew point in degrees C, in hPa; the formula
// holds from kLowestDewPoint to kHighestDewPoint.
inline constexpr double kLowestDewPoint = -45.0;
inline constexpr double kHighestDewPoint = 60.0;
double VapourPressure(double dewPoint);

// A pressure typed beyond an end of the range by less than `slack` (half a
// unit of its last digit) is that end's pressure, so that the pressure shown
// or tabled for an end reads back; any other pressure stays as it is.
double PressureAtEnd(double pressure, double slack);

// The computations the companion offers in the standard atmosphere, with the
// altimeter's setting (QNH) shifting the scale as an altimeter's does: at a
// setting A an altimeter shows H(P) - H(A) at a pressure P, H being the
// standard's altitude of a pressure. Each gives its value or a fault whose
// message names the values as numbers; a front end that has the texts as
// typed words it again (TextMessage, PairMessage). Temperatures in degrees C.
class StandardAtmosphere {
 public:
  explicit StandardAtmosphere(Explanation* explanation = nullptr) : explanation_(explanation) {}

  // The pressure at the altitude an altimeter set to `setting` shows.
  // UnreachableAltitude when the altitude is outside the range, ShiftedAltitude
  // when altitude + H(setting) is; AltimeterSetting for a setting of 0 or
  // less, SettingRange for one outside kLowestSetting..kHighestSetting.
  Outcome<double> Pressure(double altitude, double setting = kStandardSeaLevelPressure);
  // The altitude an altimeter set to `setting` shows at `pressure`.
  // AltitudeRange when H(pressure) is outside the range.
  Outcome<double> Altitude(double pressure, double setting = kStandardSeaLevelPressure);
  // The setting that shows a station's altitude at its pressure: the
  // sea-level pressure a weather report gives (QNH). StationPressure,
  // StationAltitude, AltitudeRange.
  Outcome<double> Setting(double pressure, double altitude);
  // The station pressure where an altimeter set to `setting` shows `elevation`.
  Outcome<double> StationPressure(double elevation, double setting);
  // The standard altitude of that station pressure, elevation + H(setting),
  // a pilot's pressure altitude.
  Outcome<double> PressureAltitude(double elevation, double setting);
  // The altitude of the standard atmosphere where the air is as dense as air
  // at this pressure and temperature; with a dew point, moist air.
  // AltitudeRange for the pressure, DewPointRange, DewPointAboveTemperature,
  // VapourPressure, BelowAbsoluteZero, DensityAltitudeRange.
  Outcome<double> DensityAltitude(double pressure, double temperature, std::optional<double> dewPoint);

 private:
  // H(setting), or the fault of a setting of 0 or less or out of range.
  std::optional<double> SettingAltitude(double setting, Fault& fault);
  // The pressure at altitude + H(setting), explained as a result or not.
  Outcome<double> ShiftedPressure(double altitude, double setting, bool result);
  // The fault of an altitude plus H(setting) outside the range.
  static Fault Unreachable(double altitude, double setting, double shift);
  void ExplainLayer(const AtmosphereLayer& layer);
  double Note(const char* name, double value) {
    if (explanation_ != nullptr) explanation_->Value(name, value);
    return value;
  }

  Explanation* explanation_;
};

}  // namespace baroalt
