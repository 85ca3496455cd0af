// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

#include "baroalt/core/fault.h"

namespace baroalt {

// The error classes the user sees. Each carries the message shown in the error
// box (before its full stop); `Exception` itself stands for "any other failure".
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOp : public Exception {
 public:
  EInvalidOp() : Exception(std::string(FixedMessage(FaultKind::InvalidOperation))) {}
};

class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception(std::string(FixedMessage(FaultKind::ZeroDivide))) {}
};

class EOverflow : public Exception {
 public:
  EOverflow() : Exception(std::string(FixedMessage(FaultKind::Overflow))) {}
};

// A silent abort: the error display drops it without a box.
class EAbort : public Exception {
 public:
  EAbort() : Exception("") {}
};

// The pressure has no altitude inside the solver's interval.
class EAltitudeRange : public Exception {
 public:
  explicit EAltitudeRange(const std::string& pressureText);
  // The fault's message as it was worded for the user.
  explicit EAltitudeRange(const Fault& fault) : Exception(fault.message) {}
};

// A station pressure of 0 or less has no sea-level pressure.
class EStationPressure : public Exception {
 public:
  explicit EStationPressure(const std::string& pressureText);
  // The fault's message as it was worded for the user.
  explicit EStationPressure(const Fault& fault) : Exception(fault.message) {}
};

// A station altitude outside the altitude solver's interval, where the two
// other conversions do not reach.
class EStationAltitude : public Exception {
 public:
  explicit EStationAltitude(const std::string& altitudeText);
  // The fault's message as it was worded for the user.
  explicit EStationAltitude(const Fault& fault) : Exception(fault.message) {}
};

// Throws the fault as its exception, for the window's handlers.
[[noreturn]] void Raise(const Fault& fault);

// The text of the error box: the message, with "." appended when it is not empty
// and its last character's first byte sorts above ".". Multi-byte UTF-8
// characters count as one character.
std::string WithFullStop(std::string message);

}  // namespace baroalt
