// SPDX-License-Identifier: MIT
// The atmosphere command's part of a session.
#include <cmath>
#include <utility>

#include "atmosphere_columns.h"
#include "baroalt/core/exceptions.h"
#include "fault_words.h"
#include "session.h"

namespace baroalt::cli {

namespace {

// A text as the standard atmosphere's path reads it: a double, or why it is none.
Outcome<double> ReadNumber(const std::string& text, const DecimalSeparator& separator) {
  // The text is read in extended precision and then narrowed. A number such as 1e400 can be finite
  // as a long double yet infinite as a double, so the narrowed value is tested and reported as
  // Overflow.
  Outcome<long double> read = ReadField(text, separator);
  if (!read) return std::move(read).fault();
  const auto value = static_cast<double>(*read);
  if (std::isinf(value)) return Fault{FaultKind::Overflow, std::string(FixedMessage(FaultKind::Overflow))};
  return value;
}

Quantity QuantityOf(AtmosphereFrom from) {
  switch (from) {
    case AtmosphereFrom::Pressure:
      return Quantity::Pressure;
    case AtmosphereFrom::Density:
      return Quantity::Density;
    case AtmosphereFrom::Altitude:
      break;
  }
  // Altitude leaves the switch by its break, so the function returns a quantity on every path
  // without a default label.
  return Quantity::Altitude;
}

// The pressure field is read in hPa while AltitudeOfPressure takes Pa: 1013.25 becomes 101325.
constexpr double kPascalsPerHectopascal = 100.0;

}  // namespace

// The limits a range message quotes must be on the scale the user types in, so with geometric
// heights both altitude limits of the standard words are replaced.
RangeWords Session::AtmosphereWords() const {
  const Units& units = request_.units;
  RangeWords words = units.StandardWords(separator_);
  if (request_.geometric) {
    // Rounded inward, so that every height the message allows is inside.
    const int decimals = units.Name(Quantity::Altitude) == "m" ? 0 : 1;
    words.low = units.ShownLimit(Quantity::Altitude, GeometricLow(), decimals, true, separator_);
    words.high = units.ShownLimit(Quantity::Altitude, GeometricHigh(), decimals, false, separator_);
  }
  return words;
}

// The deviation is the same for every input, so a text that is no number can be reported once, as
// the option's name and the message. Only its reading is tested here; whether it suits an altitude
// shows in AtmosphereOf.
std::optional<std::pair<std::string, std::string>> Session::AtmosphereFixedFault() const {
  if (!request_.isaDeviationGiven) return std::nullopt;
  const Outcome<double> read = ReadNumber(request_.isaDeviation, separator_);
  if (read) return std::nullopt;
  Fault fault = read.fault();
  WordCoreFault(fault);
  return std::pair{std::string("--isa-deviation"), WithFullStop(std::move(fault.message))};
}

// Takes the typed text to a number, a pressure or density on to its altitude, and the altitude to
// a state. Faults past the reading step are worded here with the text as typed, not the converted
// number.
Outcome<AtmosphereState> Session::AtmosphereOf(const std::string& typed, double deviation) {
  const Units& units = request_.units;
  const std::string text = units.FieldText(QuantityOf(request_.from), typed, separator_);
  const Outcome<double> read = ReadNumber(text, separator_);
  if (!read) {
    Fault fault = read.fault();
    return fault;
  }
  const RangeWords words = AtmosphereWords();
  double altitude = *read;
  Height height = request_.geometric ? Height::Geometric : Height::Geopotential;
  if (request_.from != AtmosphereFrom::Altitude) {
    const Outcome<double> found = request_.from == AtmosphereFrom::Pressure
                                      ? AltitudeOfPressure(*read * kPascalsPerHectopascal)
                                      : AltitudeOfDensity(*read);
    if (!found) {
      const FaultKind kind = found.fault().kind;
      return Fault{kind, Worded(kind, typed, {}, words)};
    }
    altitude = *found;
    // An altitude found from pressure or density is already geopotential, even when the request is
    // geometric; keeping Geometric here would convert it a second time.
    height = Height::Geopotential;
  }
  Outcome<AtmosphereState> state = AtmosphereAt(altitude, height, deviation);
  if (state) return state;
  const FaultKind kind = state.fault().kind;
  // Other faults concern the typed input alone. A deviation fault concerns two values, so it goes
  // on to name the altitude as well.
  if (kind != FaultKind::IsaDeviation) return Fault{kind, Worded(kind, typed, {}, words)};
  // Named as typed: the deviation, and the altitude typed or found.
  std::string where = typed;
  if (request_.from != AtmosphereFrom::Altitude) {
    // The altitude found is turned back to the geometric scale if that was asked for, then to the
    // chosen unit. If that conversion fails, the unconverted altitude is named instead.
    const Outcome<double> shown =
        units.Result(Quantity::Altitude, request_.geometric ? GeometricOf(altitude) : altitude);
    where = shown ? FormatDecimals(*shown, 0, separator_) : FormatShortest(altitude);
  }
  return Fault{kind, Worded(kind, request_.isaDeviation, where, words)};
}

bool Session::ComputeAtmosphere(const std::string& input, Label label, bool listed) {
  label_ = label;
  const Units& units = request_.units;
  // Read before any line, where it fails the run (AtmosphereFixedFault).
  double deviation = 0.0;
  // A deviation is a temperature difference, so it goes through Difference, not a temperature
  // conversion that could add an offset. A text that does not read leaves 0.
  if (request_.isaDeviationGiven) {
    if (const Outcome<double> read = ReadNumber(request_.isaDeviation, separator_)) deviation = units.Difference(*read);
  }
  explainer_.Clear();
  const Outcome<AtmosphereState> state = AtmosphereOf(input, deviation);
  bool computed = static_cast<bool>(state);
  // These members outlast one input, so the previous line's text and flag are reset before the
  // columns are gathered.
  shown_.clear();
  finite_ = true;
  if (state) {
    // In field mode each column is a field of the line, quoted where it holds the delimiter.
    const std::string& delimiter = request_.lineFields.delimiter;
    const std::string_view between =
        request_.lineFields.On() && !delimiter.empty() ? std::string_view(delimiter) : std::string_view("\t");
    for (const AtmosphereProperty property : request_.outputs) {
      const Outcome<double> value = ColumnValue(property, *state, units);
      // One column that cannot be converted fails the whole line: the columns already in shown_
      // are not printed.
      if (!value) {
        fault_ = value.fault();
        computed = false;
        break;
      }
      // A value that is not finite is still printed, but makes the return value false.
      finite_ &= std::isfinite(*value);
      const std::string text = ColumnText(property, *state, *value, request_.raw, separator_);
      if (!shown_.empty()) shown_ += between;
      if (!delimiter.empty() && text.find(delimiter) != std::string::npos) {
        shown_ += '"' + text + '"';
      } else {
        shown_ += text;
      }
    }
  } else {
    fault_ = state.fault();
  }
  if (computed) {
    output_.Line(before_, shown_, end_);
  } else {
    WordCoreFault(fault_);
    Say(WithFullStop(std::move(fault_.message)));
    // A failed input of a list still gets a line with an empty result, so that results stay in
    // step with inputs.
    if (listed) output_.Line(before_, "", end_);
  }
  // The explanation follows failed computations too. When the state was found but a column failed,
  // the SI values appear without the "shown" line.
  if (request_.explain) {
    if (state) {
      // Goes through the whole table, not just the columns chosen for output.
      for (const AtmosphereColumn& column : AtmosphereColumns()) {
        // In SI units, as the core gives them.
        const std::string name = column.property == AtmosphereProperty::Temperature ? "temperature_K"
                                 : column.property == AtmosphereProperty::Pressure
                                     ? "pressure_Pa"
                                     : ColumnHeader(column.property, Units());
        if (column.picture == ColumnPicture::Name) {
          explainer_.Line(2, name, RegionName((*state).Region()));
        } else {
          explainer_.Line(2, name, FormatShortest((*state)[column.property]));
        }
      }
      if (request_.isaDeviationGiven) explainer_.Line(2, "isa_deviation", FormatShortest(deviation));
    }
    if (computed) explainer_.Line(2, "shown", shown_);
    output_.Text(explainer_.Text());
  }
  return computed && finite_;
}

}  // namespace baroalt::cli
