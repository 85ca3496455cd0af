// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "baroalt/core/fault.h"
#include "baroalt/core/number_text.h"

namespace baroalt::cli {

// The last two only the atmosphere command shows.
enum class Quantity { Altitude, Pressure, Temperature, Density, Speed };

// One unit on the user's instruments. A value x in it is (x + offset) * factor
// in the core's unit (m, hPa, degrees C, kg/m^3, m/s), the factor written as a quotient so
// that 5/9 and 1/100 are applied as divisions.
struct Unit {
  std::string_view name;
  long double numerator;
  long double denominator;
  double offset;
  int decimals;  // shown in results, rounded as the window rounds
};

// The units of one run: the window's own (m, hPa, degrees C) unless chosen.
// Conversions happen here, outside the core: typed texts become field texts
// in the core's units, and the core's results become values in the chosen
// ones.
class Units {
 public:
  Units();

  // Chooses the unit `name` (any case) for the quantity; false when it has
  // no such unit.
  bool Choose(Quantity quantity, std::string_view name);
  // The names of the quantity's units, for a usage message.
  static std::string Names(Quantity quantity);

  // Every quantity in the core's own unit: nothing to convert.
  bool Plain() const;
  std::string_view Name(Quantity quantity) const { return Of(quantity).name; }
  int Decimals(Quantity quantity) const { return Of(quantity).decimals; }
  // How many of the core's unit one of the chosen unit's makes; for sizes, not values.
  long double Scale(Quantity quantity) const { return Of(quantity).numerator / Of(quantity).denominator; }
  // A limit of a range, `value` in the core's unit, in the chosen unit with
  // `decimals`, rounded inwards (up for a `low` limit, down for a high one),
  // so that the limit shown is itself inside and taken when typed.
  std::string ShownLimit(Quantity quantity, double value, int decimals, bool low,
                         const DecimalSeparator& separator) const;
  // A temperature difference in the chosen unit in kelvin.
  double Difference(double degrees) const;

  // The field text for a text typed in the chosen unit: the text itself in
  // the core's unit, or when it is no number, so that the core reports it at
  // its read; else the converted value's shortest text, which the core reads
  // back as that double.
  std::string FieldText(Quantity quantity, const std::string& typed, const DecimalSeparator& separator) const;
  // A result in the core's unit, in the chosen one; Overflow when the
  // conversion leaves the double range.
  Outcome<double> Result(Quantity quantity, double value) const;
  // A result in the chosen unit as shown, with the unit's decimals.
  std::string Shown(Quantity quantity, double value, const DecimalSeparator& separator) const;
  // The same in the standard atmosphere, whose pressures reach far smaller
  // values: a pressure keeps at least 4 significant digits.
  std::string ShownStandard(Quantity quantity, double value, const DecimalSeparator& separator) const;
  // The words of the standard atmosphere's messages: its range, the dew
  // point's, and the units' names, in the chosen units.
  RangeWords StandardWords(const DecimalSeparator& separator) const;
  // Rewords a fault's message for the user, in the user's language: the
  // range faults name the text as typed and the chosen units; any other
  // message stays as it is.
  void Reword(Fault& fault, const std::string& typedPressure, const std::string& typedAltitude,
              const DecimalSeparator& separator) const;

 private:
  const Unit& Of(Quantity quantity) const { return *chosen_[static_cast<std::size_t>(quantity)]; }
  std::array<const Unit*, 5> chosen_;
};

}  // namespace baroalt::cli
