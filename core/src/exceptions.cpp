// SPDX-License-Identifier: MIT
#include "baroalt/core/exceptions.h"

#include "baroalt/core/utf8.h"

namespace baroalt {

EAltitudeRange::EAltitudeRange(const std::string& pressureText)
    : Exception(TextMessage(FaultKind::AltitudeRange, pressureText)) {}

EStationPressure::EStationPressure(const std::string& pressureText)
    : Exception(TextMessage(FaultKind::StationPressure, pressureText)) {}

EStationAltitude::EStationAltitude(const std::string& altitudeText)
    : Exception(TextMessage(FaultKind::StationAltitude, altitudeText)) {}

void Raise(const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::NotANumber:
      throw EConvertError(fault.message);
    case FaultKind::InvalidOperation:
      throw EInvalidOp();
    case FaultKind::ZeroDivide:
      throw EZeroDivide();
    case FaultKind::Overflow:
      throw EOverflow();
    case FaultKind::AltitudeRange:
      throw EAltitudeRange(fault);
    case FaultKind::StationPressure:
      throw EStationPressure(fault);
    case FaultKind::StationAltitude:
      break;
    // The standard atmosphere's, which the window does not compute.
    case FaultKind::UnreachableAltitude:
    case FaultKind::AltimeterSetting:
    case FaultKind::DewPointRange:
    case FaultKind::DewPointAboveTemperature:
    case FaultKind::VapourPressure:
    case FaultKind::DensityAltitudeRange:
      throw Exception(fault.message);
  }
  throw EStationAltitude(fault);
}

std::string WithFullStop(std::string message) {
  if (message.empty()) return message;
  const std::size_t last = LastCharacterStart(message);
  if (static_cast<unsigned char>(message[last]) > static_cast<unsigned char>('.')) message += '.';
  return message;
}

}  // namespace baroalt
