// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "baroalt/core/fault.h"
#include "baroalt/core/fields.h"

namespace baroalt {

// The error classes the user sees. Each carries the message shown in the error
// box (before its full stop) and the field it is about, when it is about one;
// `Exception` itself stands for "any other failure".
class Exception : public std::exception {
 public:
  explicit Exception(std::string message, std::optional<Field> about = std::nullopt)
      : message_(std::move(message)), about_(about) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The field whose text or value the error is about; none for the computation's own.
  const std::optional<Field>& About() const noexcept { return about_; }

 private:
  std::string message_;
  std::optional<Field> about_;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidOp : public Exception {
 public:
  explicit EInvalidOp(std::optional<Field> about = std::nullopt)
      : Exception(std::string(FixedMessage(FaultKind::InvalidOperation)), about) {}
};

class EZeroDivide : public Exception {
 public:
  explicit EZeroDivide(std::optional<Field> about = std::nullopt)
      : Exception(std::string(FixedMessage(FaultKind::ZeroDivide)), about) {}
};

class EOverflow : public Exception {
 public:
  explicit EOverflow(std::optional<Field> about = std::nullopt)
      : Exception(std::string(FixedMessage(FaultKind::Overflow)), about) {}
};

// A silent abort: the error display drops it without a box.
class EAbort : public Exception {
 public:
  EAbort() : Exception("") {}
};

// The faults that name a text carry the message as it was worded for the user.

// The pressure has no altitude inside the solver's interval.
class EAltitudeRange : public Exception {
 public:
  explicit EAltitudeRange(const Fault& fault) : Exception(fault.message, fault.field) {}
};

// A station pressure of 0 or less has no sea-level pressure.
class EStationPressure : public Exception {
 public:
  explicit EStationPressure(const Fault& fault) : Exception(fault.message, fault.field) {}
};

// A station altitude outside the altitude solver's interval, where the two
// other conversions do not reach.
class EStationAltitude : public Exception {
 public:
  explicit EStationAltitude(const Fault& fault) : Exception(fault.message, fault.field) {}
};

// Throws the fault as its exception, about the fault's field, for the
// window's handlers.
[[noreturn]] void Raise(const Fault& fault);

// The text of the error box: the message, with "." appended when it is not empty
// and its last character's first byte sorts above ".". Multi-byte UTF-8
// characters count as one character.
std::string WithFullStop(std::string message);

}  // namespace baroalt
