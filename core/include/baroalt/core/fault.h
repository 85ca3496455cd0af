// SPDX-License-Identifier: MIT
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "baroalt/core/fields.h"

namespace baroalt {

// Why a computation stopped, each as the error display names it.
enum class FaultKind {
  NotANumber,        // a field's text is no number
  InvalidOperation,  // 0/0, a NaN compared
  ZeroDivide,
  Overflow,
  AltitudeRange,    // the pressure has no altitude inside the solver's interval
  StationPressure,  // a station pressure of 0 or less
  StationAltitude,  // a station outside the solver's interval
  // The standard atmosphere's:
  UnreachableAltitude,       // an altitude outside its range
  AltimeterSetting,          // an altimeter setting of 0 or less
  DewPointRange,             // a dew point where the vapour's formula does not hold
  DewPointAboveTemperature,  // a dew point above the air's temperature
  VapourPressure,            // water vapour's pressure at the dew point reaches the air's
  DensityAltitudeRange,      // air as dense as at no altitude of the range
  SettingRange,              // an altimeter setting outside kLowestSetting..kHighestSetting hPa
  ShiftedAltitude,           // an altitude plus the setting's outside the range, the setting not the standard's
  BelowAbsoluteZero,         // an air temperature at or below 0 K
  DensityRange,              // a density found at no altitude of the range
  IsaDeviation,              // a temperature deviation that takes the air to absolute zero
};

// A fault and its message, as the error display shows it before its full stop.
struct Fault {
  FaultKind kind;
  std::string message;
  // The field whose text it arose reading or storing, or whose value is out
  // of reach; none for a fault of the computation itself.
  std::optional<Field> field = std::nullopt;
  // The text that is no number (NotANumber), for a front end that words the
  // message in its own language; the other messages name texts their
  // caller typed and knows.
  std::string text = {};
};

// A computation's result or the fault that stopped it.
template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: a result is an outcome
  Outcome(Fault fault) : state_(std::in_place_index<1>, std::move(fault)) {}  // NOLINT: so is a fault

  explicit operator bool() const { return state_.index() == 0; }
  const T& operator*() const {
    assert(*this);
    return *std::get_if<0>(&state_);
  }
  const Fault& fault() const& {
    assert(!*this);
    return *std::get_if<1>(&state_);
  }
  Fault&& fault() && {
    assert(!*this);
    return std::move(*std::get_if<1>(&state_));
  }

 private:
  std::variant<T, Fault> state_;
};

// The message of the faults that name no text.
std::string_view FixedMessage(FaultKind kind);

// The words of the range and station messages: the units the texts were typed
// in and the solver's interval in the altitude unit.
struct RangeWords {
  std::string_view pressureUnit = "hPa";
  std::string_view altitudeUnit = "m";
  std::string low = "-10000";
  std::string high = "10000";
  std::string_view temperatureUnit = "℃";
  std::string lowestDewPoint = "-45";
  std::string highestDewPoint = "60";
  std::string_view densityUnit = "kg/m3";
};

// The message of a fault that names a text: the text not a number, or the
// pressure (AltitudeRange, StationPressure), altitude (StationAltitude,
// UnreachableAltitude), setting (AltimeterSetting) or dew point
// (DewPointRange) or density (DensityRange) out of reach, or the temperature
// below absolute zero (BelowAbsoluteZero).
std::string TextMessage(FaultKind kind, std::string_view text, const RangeWords& words = {});

// The message of a fault that names two texts: the dew point and the
// temperature (DewPointAboveTemperature), the dew point and the pressure
// (VapourPressure), the pressure and the temperature (DensityAltitudeRange),
// the altitude and the setting (ShiftedAltitude), the temperature deviation
// and the altitude (IsaDeviation).
std::string PairMessage(FaultKind kind, std::string_view first, std::string_view second, const RangeWords& words = {});

// An altimeter setting's message (SettingRange, or a setting that is no
// number but reads as a weather report's group): the range in the unit typed,
// or what the text probably was instead.
struct SettingWords {
  std::string_view unit = "hPa";  // "" for a text that is no number
  std::string low = "850";
  std::string high = "1100";
  bool inchesOfMercury = false;  // a setting in inHg typed in hPa
  std::string reportGroup;       // the group's value with its unit ("30.12 inHg"), or ""
};
std::string SettingMessage(std::string_view text, const SettingWords& words);

}  // namespace baroalt
