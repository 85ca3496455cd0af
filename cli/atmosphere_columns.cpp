// SPDX-License-Identifier: MIT
#include "atmosphere_columns.h"

#include <algorithm>

#include "messages.h"

namespace baroalt::cli {

namespace {

using P = AtmosphereProperty;
using C = ColumnPicture;

// Each row ties a property to its command-line name, its unit and the way its value is printed. A
// row with a quantity takes its unit from the caller's units and leaves the fixed unit text empty.
// A row with nullopt keeps its value unconverted and puts the fixed text, if there is any, in the
// header. Rows must stand in the enum's order, as lookups index the table by the enum's value.
constexpr std::array<AtmosphereColumn, kAtmosphereProperties> kColumns = {{
    {P::Temperature, "temperature", Quantity::Temperature, "", C::Temperature},
    {P::Pressure, "pressure", Quantity::Pressure, "", C::Significant},
    {P::Density, "density", Quantity::Density, "", C::Significant},
    {P::SpeedOfSound, "speed-of-sound", Quantity::Speed, "", C::Significant},
    {P::DynamicViscosity, "dynamic-viscosity", std::nullopt, "Pa_s", C::Significant},
    {P::KinematicViscosity, "kinematic-viscosity", std::nullopt, "m2_s", C::Significant},
    {P::ThermalConductivity, "thermal-conductivity", std::nullopt, "W_m_K", C::Significant},
    {P::Gravity, "gravity", std::nullopt, "m_s2", C::Significant},
    {P::SpecificWeight, "specific-weight", std::nullopt, "N_m3", C::Significant},
    {P::PressureScaleHeight, "pressure-scale-height", std::nullopt, "m", C::Significant},
    {P::NumberDensity, "number-density", std::nullopt, "1_m3", C::Significant},
    {P::MeanFreePath, "mean-free-path", std::nullopt, "m", C::Significant},
    {P::MeanParticleSpeed, "mean-particle-speed", Quantity::Speed, "", C::Significant},
    {P::CollisionFrequency, "collision-frequency", std::nullopt, "1_s", C::Significant},
    {P::TemperatureRatio, "temperature-ratio", std::nullopt, "", C::Significant},
    {P::PressureRatio, "pressure-ratio", std::nullopt, "", C::Significant},
    {P::DensityRatio, "density-ratio", std::nullopt, "", C::Significant},
    {P::GeopotentialAltitude, "geopotential-altitude", Quantity::Altitude, "", C::Altitude},
    {P::GeometricAltitude, "geometric-altitude", Quantity::Altitude, "", C::Altitude},
    {P::Layer, "layer", std::nullopt, "", C::Name},
}};

constexpr bool InPropertyOrder() {
  for (std::size_t k = 0; k < kColumns.size(); ++k) {
    if (static_cast<std::size_t>(kColumns[k].property) != k) return false;
  }
  return true;
}
// A row moved out of place stops the build here; otherwise Of would quietly return another
// property's name and unit.
static_assert(InPropertyOrder());

const AtmosphereColumn& Of(AtmosphereProperty property) { return kColumns[static_cast<std::size_t>(property)]; }

constexpr double kKelvinOffset = 273.15;
constexpr double kPascalsPerHectopascal = 100.0;
constexpr int kSignificant = 6;
constexpr int kTemperatureDecimals = 3;

}  // namespace

const std::array<AtmosphereColumn, kAtmosphereProperties>& AtmosphereColumns() { return kColumns; }

std::string AtmosphereOutputNames() {
  std::string names;
  for (const AtmosphereColumn& column : kColumns) {
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return names;
}

// Returns an empty string on success, otherwise the message for the user; after a failure
// `properties` still holds the names accepted before the bad one. Names keep the order of the
// list, while "all" gives the table's order and counts only as the whole text, not as one name
// among others.
std::string ReadAtmosphereOutput(std::string_view list, std::vector<AtmosphereProperty>& properties) {
  properties.clear();
  if (list == "all") {
    for (const AtmosphereColumn& column : kColumns) properties.push_back(column.property);
    return "";
  }
  for (std::size_t start = 0;;) {
    // With no further comma, find gives npos and min cuts it to the end of the list:
    // "pressure,layer" yields 0 to 8, then 9 to 14. An empty list or a trailing comma yields an
    // empty name, which matches no row and is refused.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view name = list.substr(start, comma - start);
    const auto* column = std::find_if(kColumns.begin(), kColumns.end(),
                                      [name](const AtmosphereColumn& known) { return known.name == name; });
    if (column == kColumns.end()) {
      return Filled(_("all, or one or more of %s, comma-separated"), {AtmosphereOutputNames()});
    }
    if (std::find(properties.begin(), properties.end(), column->property) != properties.end()) {
      return Filled(_("'%s' is named twice"), {name});
    }
    properties.push_back(column->property);
    if (comma == list.size()) return "";
    start = comma + 1;
  }
}

// Hyphens and slashes become underscores, so thermal-conductivity gives
// thermal_conductivity_W_m_K; a ratio has no unit and gets no suffix.
std::string ColumnHeader(AtmosphereProperty property, const Units& units) {
  const AtmosphereColumn& column = Of(property);
  std::string header(column.name);
  std::replace(header.begin(), header.end(), '-', '_');
  std::string unit = column.quantity ? std::string(units.Name(*column.quantity)) : std::string(column.unit);
  std::replace(unit.begin(), unit.end(), '/', '_');
  if (!unit.empty()) (header += '_') += unit;
  return header;
}

// The state holds kelvins and pascals, so 288.15 becomes 15 and 101325 becomes 1013.25 before the
// units convert them.
Outcome<double> ColumnValue(AtmosphereProperty property, const AtmosphereState& state, const Units& units) {
  const AtmosphereColumn& column = Of(property);
  double value = state[property];
  if (!column.quantity) return value;
  // The units' own conversions start from the core's m, hPa and degrees C.
  if (property == P::Temperature) value -= kKelvinOffset;
  if (property == P::Pressure) value /= kPascalsPerHectopascal;
  return units.Result(*column.quantity, value);
}

std::string ColumnText(AtmosphereProperty property, const AtmosphereState& state, double value, bool raw,
                       const DecimalSeparator& separator) {
  const AtmosphereColumn& column = Of(property);
  // Tested before `raw`, so the layer prints as a name even in raw output, and `value` is ignored
  // for it.
  if (column.picture == C::Name) return std::string(RegionName(state.Region()));
  // Raw text takes neither the column's rounding nor the caller's decimal separator.
  if (raw) return FormatShortest(value);
  switch (column.picture) {
    case C::Temperature:
      return FormatDecimals(value, kTemperatureDecimals, separator);
    case C::Altitude:
      return FormatDecimals(value, 0, separator);
    default:
      break;
  }
  return FormatSignificant(value, kSignificant, separator);
}

}  // namespace baroalt::cli
