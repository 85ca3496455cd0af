// SPDX-License-Identifier: MIT
#include "baroalt/core/exceptions.h"

#include "baroalt/core/utf8.h"

namespace baroalt {

// Turns a Fault into the matching C++ exception, and ends message texts with a full stop. Raise
// never returns: each kind either throws inside the switch or leaves it for the throw at the end.
void Raise(const Fault& fault) {
  switch (fault.kind) {
    case FaultKind::NotANumber:
      throw EConvertError(fault.message, fault.field);
    case FaultKind::InvalidOperation:
      throw EInvalidOp(fault.field);
    case FaultKind::ZeroDivide:
      throw EZeroDivide(fault.field);
    case FaultKind::Overflow:
      throw EOverflow(fault.field);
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
    case FaultKind::SettingRange:
    case FaultKind::ShiftedAltitude:
    case FaultKind::BelowAbsoluteZero:
    case FaultKind::DensityRange:
    case FaultKind::IsaDeviation:
      throw Exception(fault.message);
  }
  throw EStationAltitude(fault);
}

std::string WithFullStop(std::string message) {
  if (message.empty()) return message;
  const std::size_t last = LastCharacterStart(message);
  // Only the last character's first byte is compared. Japanese text and ASCII letters lie above
  // '.' and get a full stop; a closing '.', '!' or ')' does not.
  if (static_cast<unsigned char>(message[last]) > static_cast<unsigned char>('.')) message += '.';
  return message;
}

}  // namespace baroalt
