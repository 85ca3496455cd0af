// SPDX-License-Identifier: MIT
#include "baroalt/core/exceptions.h"

namespace baroalt {

EAltitudeRange::EAltitudeRange(const std::string& pressureText)
    : Exception("'" + pressureText + "' hPa に対応する海抜は -10000 m から 10000 m の範囲外です") {}

EStationPressure::EStationPressure(const std::string& pressureText)
    : Exception("気圧 '" + pressureText + "' hPa は 0 以下です") {}

EStationAltitude::EStationAltitude(const std::string& altitudeText)
    : Exception("海抜 '" + altitudeText + "' m は -10000 m から 10000 m の範囲外です") {}

std::string WithFullStop(const std::string& message) {
  if (message.empty()) return message;
  // Step back over UTF-8 continuation bytes to the last character's first byte.
  std::size_t last = message.size() - 1;
  while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80) --last;
  if (static_cast<unsigned char>(message[last]) > static_cast<unsigned char>('.')) {
    return message + ".";
  }
  return message;
}

}  // namespace baroalt
