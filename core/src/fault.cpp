// SPDX-License-Identifier: MIT
#include "baroalt/core/fault.h"

#include <utility>

namespace baroalt {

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
    default:
      return std::move(quoted += " は浮動小数点数ではありません");
  }
}

}  // namespace baroalt
