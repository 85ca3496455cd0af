// SPDX-License-Identifier: MIT
#include "baroalt/cli/units.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "baroalt/core/standard_atmosphere.h"
#include "fault_words.h"

namespace baroalt::cli {

namespace {

// The first of each list is the core's own unit. Factors are the exact ones of
// the definitions: the international foot; inHg and mmHg at their conventional
// values (13595.1 kg/m^3, standard gravity 9.80665 m/s^2); the pound-force per
// square inch from the avoirdupois pound and standard gravity; the standard
// atmosphere; kelvin with the 273.15 the model itself adds to degrees C, and
// Rankine, its Fahrenheit counterpart. The slug is the pound-force's mass at
// 1 ft/s^2: 0.45359237 kg times 9.80665 over 0.3048.
constexpr Unit kAltitudes[] = {
    {"m", 1.0L, 1.0L, 0.0, 0},
    {"ft", 0.3048L, 1.0L, 0.0, 0},
};
constexpr Unit kPressures[] = {
    {"hPa", 1.0L, 1.0L, 0.0, 1},
    {"mbar", 1.0L, 1.0L, 0.0, 1},
    {"kPa", 10.0L, 1.0L, 0.0, 2},
    {"Pa", 1.0L, 100.0L, 0.0, 0},
    {"inHg", 33.86388640341L, 1.0L, 0.0, 2},
    {"mmHg", 1.33322387415L, 1.0L, 0.0, 1},
    {"psi", 68.94757293168361336722673L, 1.0L, 0.0, 3},
    {"atm", 1013.25L, 1.0L, 0.0, 4},
    {"psf", 68.94757293168361336722673L, 144.0L, 0.0, 1},
};
constexpr Unit kTemperatures[] = {
    {"C", 1.0L, 1.0L, 0.0, 0},
    {"F", 5.0L, 9.0L, -32.0, 0},
    {"K", 1.0L, 1.0L, -273.15, 0},
    {"R", 5.0L, 9.0L, -491.67, 0},
};
constexpr long double kFoot = 0.3048L;
constexpr Unit kDensities[] = {
    {"kg/m3", 1.0L, 1.0L, 0.0, 0},
    {"slug/ft3", 0.45359237L * 9.80665L, kFoot* kFoot* kFoot* kFoot, 0.0, 0},
    {"lb/ft3", 0.45359237L, kFoot* kFoot* kFoot, 0.0, 0},
};
constexpr Unit kSpeeds[] = {
    {"m/s", 1.0L, 1.0L, 0.0, 0},   {"km/h", 1000.0L, 3600.0L, 0.0, 0},  {"kt", 1852.0L, 3600.0L, 0.0, 0},
    {"ft/s", kFoot, 1.0L, 0.0, 0}, {"mph", 1609.344L, 3600.0L, 0.0, 0},
};

// Every unit's decimals are ones FormatDecimals can show.
constexpr bool ShowableDecimals(std::span<const Unit> units) {
  for (const Unit& unit : units) {
    if (unit.decimals < 0 || unit.decimals > kMostDecimals) return false;
  }
  return true;
}
static_assert(ShowableDecimals(kAltitudes) && ShowableDecimals(kPressures) && ShowableDecimals(kTemperatures));

std::span<const Unit> UnitsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::Altitude:
      return kAltitudes;
    case Quantity::Pressure:
      return kPressures;
    case Quantity::Density:
      return kDensities;
    case Quantity::Speed:
      return kSpeeds;
    case Quantity::Temperature:
      break;
  }
  return kTemperatures;
}

bool SameLetters(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool Identity(const Unit& unit) { return unit.numerator == unit.denominator && unit.offset == 0.0; }

}  // namespace

Units::Units() : chosen_{&kAltitudes[0], &kPressures[0], &kTemperatures[0], &kDensities[0], &kSpeeds[0]} {}

double Units::Difference(double degrees) const {
  const Unit& unit = Of(Quantity::Temperature);
  return static_cast<double>(degrees * unit.numerator / unit.denominator);
}

bool Units::Choose(Quantity quantity, std::string_view name) {
  for (const Unit& unit : UnitsOf(quantity)) {
    if (SameLetters(unit.name, name)) {
      chosen_[static_cast<std::size_t>(quantity)] = &unit;
      return true;
    }
  }
  return false;
}

std::string Units::Names(Quantity quantity) {
  std::string names;
  for (const Unit& unit : UnitsOf(quantity)) {
    if (!names.empty()) names += ", ";
    names += unit.name;
  }
  return names;
}

bool Units::Plain() const {
  return chosen_[0] == &kAltitudes[0] && chosen_[1] == &kPressures[0] && chosen_[2] == &kTemperatures[0] &&
         chosen_[3] == &kDensities[0] && chosen_[4] == &kSpeeds[0];
}

std::string Units::FieldText(Quantity quantity, const std::string& typed, const DecimalSeparator& separator) const {
  const Unit& unit = Of(quantity);
  if (Identity(unit)) return typed;
  const Outcome<long double> value = ReadField(typed, separator);
  if (!value) return typed;
  const long double converted = (*value + unit.offset) * unit.numerator / unit.denominator;
  const auto stored = static_cast<double>(converted);
  // Beyond the double range: a text the core reads as beyond it too, so that
  // its store overflows where the field is read, as for any such text.
  if (std::isinf(stored)) return std::signbit(stored) ? "-1e4000" : "1e4000";
  std::string text = FormatShortest(stored);
  if (const auto point = text.find('.'); point != std::string::npos) text.replace(point, 1, separator.View());
  return text;
}

Outcome<double> Units::Result(Quantity quantity, double value) const {
  const Unit& unit = Of(quantity);
  if (Identity(unit)) return value;
  const auto converted = static_cast<double>(value * unit.denominator / unit.numerator - unit.offset);
  if (std::isinf(converted) && std::isfinite(value)) {
    return Fault{FaultKind::Overflow, std::string(FixedMessage(FaultKind::Overflow))};
  }
  return converted;
}

std::string Units::Shown(Quantity quantity, double value, const DecimalSeparator& separator) const {
  return FormatDecimals(value, Of(quantity).decimals, separator);
}

std::string Units::ShownStandard(Quantity quantity, double value, const DecimalSeparator& separator) const {
  const int decimals = Of(quantity).decimals;
  if (quantity != Quantity::Pressure) return FormatDecimals(value, decimals, separator);
  return FormatDecimals(value, DecimalsFor(value, decimals, 4), separator);
}

std::string Units::ShownLimit(Quantity quantity, double value, int decimals, bool low,
                              const DecimalSeparator& separator) const {
  const double converted = *Result(quantity, value);
  const double scale = std::pow(10.0, decimals);
  const double scaled = converted * scale;
  const double step = low ? std::ceil(scaled) : std::floor(scaled);
  return FormatDecimals(step / scale, decimals, separator);
}

RangeWords Units::StandardWords(const DecimalSeparator& separator) const {
  const Unit& altitude = Of(Quantity::Altitude);
  const Unit& temperature = Of(Quantity::Temperature);
  RangeWords words;
  words.pressureUnit = Of(Quantity::Pressure).name;
  words.altitudeUnit = altitude.name;
  // In feet with one decimal, as the window's range is said.
  const int decimals = &altitude == &kAltitudes[0] ? 0 : 1;
  words.low = ShownLimit(Quantity::Altitude, kStandardLow, decimals, true, separator);
  words.high = ShownLimit(Quantity::Altitude, kStandardHigh, decimals, false, separator);
  words.temperatureUnit = &temperature == &kTemperatures[0]   ? "℃"
                          : &temperature == &kTemperatures[1] ? "℉"
                          : &temperature == &kTemperatures[2] ? "K"
                                                              : "°R";
  // The absolute scales' zero is off 0 degrees C by a fraction.
  const int temperatureDecimals = &temperature == &kTemperatures[2] || &temperature == &kTemperatures[3] ? 2 : 0;
  words.densityUnit = Of(Quantity::Density).name;
  words.lowestDewPoint = FormatDecimals(*Result(Quantity::Temperature, -45.0), temperatureDecimals, separator);
  words.highestDewPoint = FormatDecimals(*Result(Quantity::Temperature, 60.0), temperatureDecimals, separator);
  return words;
}

void Units::Reword(Fault& fault, const std::string& typedPressure, const std::string& typedAltitude,
                   const DecimalSeparator& separator) const {
  const Unit& altitude = Of(Quantity::Altitude);
  const Unit& pressure = Of(Quantity::Pressure);
  if (fault.kind != FaultKind::AltitudeRange && fault.kind != FaultKind::StationPressure &&
      fault.kind != FaultKind::StationAltitude) {
    return;
  }
  // The solver's interval in the altitude unit; in feet with one decimal, as
  // 32808 ft would still be inside.
  const int decimals = &altitude == &kAltitudes[0] ? 0 : 1;
  RangeWords words;
  words.pressureUnit = pressure.name;
  words.altitudeUnit = altitude.name;
  words.low = ShownLimit(Quantity::Altitude, -10000.0, decimals, true, separator);
  words.high = ShownLimit(Quantity::Altitude, 10000.0, decimals, false, separator);
  fault.message =
      Worded(fault.kind, fault.kind == FaultKind::StationAltitude ? typedAltitude : typedPressure, {}, words);
}

}  // namespace baroalt::cli
