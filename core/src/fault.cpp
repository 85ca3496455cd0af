// SPDX-License-Identifier: MIT
#include "baroalt/core/fault.h"

#include <utility>

namespace baroalt {

// Builds the Japanese messages for faults. FixedMessage serves the floating-point faults, which
// quote no input; TextMessage quotes one input, PairMessage quotes two and hands kinds it does not
// know to TextMessage, and SettingMessage explains a doubtful altimeter setting. Units and limits
// come from the caller as ready-made words, so nothing is converted or checked here.
std::string_view FixedMessage(FaultKind kind) {
  switch (kind) {
    case FaultKind::InvalidOperation:
      return "不正な浮動小数点数演算命令";
    case FaultKind::ZeroDivide:
      return "0 による浮動小数点数除算";
    case FaultKind::Overflow:
      return "浮動小数点数のオーバーフロー";
    default:
      return "";
  }
}

std::string TextMessage(FaultKind kind, std::string_view text, const RangeWords& words) {
  std::string quoted;
  quoted.reserve(text.size() + 48);
  ((quoted += '\'') += text) += '\'';
  // A lambda, so the range is put together only for the kinds that mention it.
  const auto reach = [&] {
    const std::string unit = " " + std::string(words.altitudeUnit);
    return words.low + unit + " から " + words.high + unit;
  };
  const auto pressureUnit = [&] { return " " + std::string(words.pressureUnit) + " "; };
  switch (kind) {
    case FaultKind::AltitudeRange:
      return quoted + pressureUnit() + "に対応する海抜は " + reach() + " の範囲外です";
    case FaultKind::StationPressure:
      return "気圧 " + quoted + pressureUnit() + "は 0 以下です";
    case FaultKind::StationAltitude:
      return "海抜 " + quoted + " " + std::string(words.altitudeUnit) + " は " + reach() + " の範囲外です";
    case FaultKind::UnreachableAltitude:
      return quoted + " " + std::string(words.altitudeUnit) + " は " + reach() + " の範囲外です";
    case FaultKind::AltimeterSetting:
      return "高度計規正値 " + quoted + pressureUnit() + "は 0 以下です";
    case FaultKind::DewPointRange: {
      const std::string unit = " " + std::string(words.temperatureUnit);
      return "露点 " + quoted + unit + " は " + words.lowestDewPoint + unit + " から " + words.highestDewPoint + unit +
             " の範囲外です";
    }
    case FaultKind::BelowAbsoluteZero:
      return "気温 " + quoted + " " + std::string(words.temperatureUnit) + " は絶対零度以下です";
    case FaultKind::DensityRange:
      return "密度 " + quoted + " " + std::string(words.densityUnit) + " に対応する海抜は " + reach() + " の範囲外です";
    default:
      // The += yields a reference, which a plain return would copy; the move hands over the
      // buffer. The text 12a becomes '12a' followed by the words for not being a floating-point
      // number.
      return std::move(quoted += " は浮動小数点数ではありません");
  }
}

// The order of the two texts depends on the kind: dew point then temperature, dew point then
// pressure, pressure then temperature, altitude then altimeter setting, or temperature deviation
// then altitude. Swapped arguments would still compile and put the wrong units on the values.
std::string PairMessage(FaultKind kind, std::string_view first, std::string_view second, const RangeWords& words) {
  const auto quoted = [](std::string_view text) { return "'" + std::string(text) + "'"; };
  const std::string temperature = " " + std::string(words.temperatureUnit);
  const std::string pressure = " " + std::string(words.pressureUnit);
  switch (kind) {
    case FaultKind::DewPointAboveTemperature:
      return "露点 " + quoted(first) + temperature + " は気温 " + quoted(second) + temperature +
             " より高くなっています";
    case FaultKind::VapourPressure:
      return "露点 " + quoted(first) + temperature + " の水蒸気圧は気圧 " + quoted(second) + pressure + " 以上です";
    case FaultKind::DensityAltitudeRange: {
      const std::string unit = " " + std::string(words.altitudeUnit);
      return quoted(first) + pressure + "、" + quoted(second) + temperature + " の空気の密度に対応する海抜は " +
             words.low + unit + " から " + words.high + unit + " の範囲外です";
    }
    case FaultKind::ShiftedAltitude: {
      const std::string unit = " " + std::string(words.altitudeUnit);
      return quoted(first) + unit + " と高度計規正値 " + quoted(second) + pressure + " の気圧高度の和は " + words.low +
             unit + " から " + words.high + unit + " の範囲外です";
    }
    case FaultKind::IsaDeviation:
      return "気温偏差 " + quoted(first) + temperature + " では海抜 " + quoted(second) + " " +
             std::string(words.altitudeUnit) + " の気温が絶対零度以下になります";
    default:
      // The second text is dropped here, since these messages quote only one.
      return TextMessage(kind, first, words);
  }
}

// The tests run from the most specific hint to the plain range: the inches of mercury hint wins
// over a report group, and the limits are named only when neither applies.
std::string SettingMessage(std::string_view text, const SettingWords& words) {
  std::string named = "高度計規正値 '" + std::string(text) + "'";
  // An empty unit adds nothing, so no stray space follows the quoted text.
  if (!words.unit.empty()) (named += ' ') += words.unit;
  if (words.inchesOfMercury) return named + " は水銀柱インチの値のようです: --pressure-unit=inHg を指定してください";
  if (!words.reportGroup.empty()) return named + " は気象通報の規正値の群のようです: " + words.reportGroup;
  const std::string unit = " " + std::string(words.unit);
  return named + " は " + words.low + unit + " から " + words.high + unit + " の範囲外です";
}

}  // namespace baroalt
