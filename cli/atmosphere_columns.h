// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "baroalt/cli/units.h"
#include "baroalt/core/atmosphere.h"
#include "baroalt/core/number_text.h"

namespace baroalt::cli {

// How the atmosphere command shows one property: its name in --output, the
// unit it is shown in (a chosen unit's quantity, or a fixed SI unit), and
// its picture.
enum class ColumnPicture { Significant, Temperature, Altitude, Name };
struct AtmosphereColumn {
  AtmosphereProperty property;
  std::string_view name;
  std::optional<Quantity> quantity;  // none: the SI unit below
  std::string_view unit;             // as a header names it; "" for a ratio or the layer
  ColumnPicture picture;
};

const std::array<AtmosphereColumn, kAtmosphereProperties>& AtmosphereColumns();
// The properties a --output text names, in its order; why it cannot be read, or "".
std::string ReadAtmosphereOutput(std::string_view list, std::vector<AtmosphereProperty>& properties);
// The names, comma-separated, for --help and a usage message.
std::string AtmosphereOutputNames();
// The header's name of a column: "temperature_C", "density_kg_m3", "layer".
std::string ColumnHeader(AtmosphereProperty property, const Units& units);
// A property's value in its shown unit: temperatures from K, pressures from
// Pa; Overflow when a conversion leaves the double range.
Outcome<double> ColumnValue(AtmosphereProperty property, const AtmosphereState& state, const Units& units);
// A column's text: its picture's, or the shortest text with `raw`.
std::string ColumnText(AtmosphereProperty property, const AtmosphereState& state, double value, bool raw,
                       const DecimalSeparator& separator);

}  // namespace baroalt::cli
