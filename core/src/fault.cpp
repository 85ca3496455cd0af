// SPDX-License-Identifier: MIT
#include "baroalt/core/fault.h"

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
  std::string message;
  message.reserve(text.size() + 96);
  const auto reach = [&] {
    message += words.low;
    message += ' ';
    message += words.altitudeUnit;
    message += " から ";
    message += words.high;
    message += ' ';
    message += words.altitudeUnit;
  };
  switch (kind) {
    case FaultKind::AltitudeRange:
      message += '\'';
      message += text;
      message += "' ";
      message += words.pressureUnit;
      message += " に対応する海抜は ";
      reach();
      message += " の範囲外です";
      break;
    case FaultKind::StationPressure:
      message += "気圧 '";
      message += text;
      message += "' ";
      message += words.pressureUnit;
      message += " は 0 以下です";
      break;
    case FaultKind::StationAltitude:
      message += "海抜 '";
      message += text;
      message += "' ";
      message += words.altitudeUnit;
      message += " は ";
      reach();
      message += " の範囲外です";
      break;
    default:
      message += '\'';
      message += text;
      message += "' は浮動小数点数ではありません";
      break;
  }
  return message;
}

}  // namespace baroalt
