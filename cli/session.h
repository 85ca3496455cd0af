// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "baroalt/core/calculator.h"
#include "baroalt/core/fault.h"
#include "baroalt/core/text_fields.h"
#include "error_label.h"
#include "explainer.h"
#include "request.h"
#include "streams.h"

namespace baroalt::cli {

// The computations of one run, over one set of fields, as the window keeps
// them between two presses of its button.
class Session final {
 public:
  Session(const Request& request, const DecimalSeparator& separator, Output& output);
  // Its calculator and a lambda hold references into the session itself.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One computation with `input` as the input field's text (or the request's
  // own texts when null). `label` goes before its messages; a listed input
  // (a line or an operand) has an output line also when it fails. False when
  // it failed.
  bool Compute(const std::string* input, Label label, bool listed);

  // A listed input that cannot be computed at all.
  void Fail(Label label, const std::string& text);

  // The first option whose text every computation reads and none can read
  // (no number, beyond the double range, a station outside the solver's
  // interval), in the order the window reads them: its name and the message
  // each line would get. Options taken line by line are not looked at.
  std::optional<std::pair<std::string, std::string>> FixedFault() const;

  // Field mode: the texts of this line's fields for the options taken line by
  // line (null where the option's own text stays), each read as that option
  // reads its text.
  void TakeLine(const std::string* temperature, const std::string* altitude, const std::string* seaLevelPressure);
  // What each output line has before and after its result: in field mode
  // the input line and the delimiter, and that line's own end.
  void Frame(std::string_view before, std::string_view end) {
    before_ = before;
    end_ = end;
  }

 private:
  // Whether the result is computed as a value and shown here rather than by
  // the window's compute command: unrounded, in another unit, or the
  // sea-level pressure, which the window does not compute.
  bool ByValue() const;
  // Computes the command on the fields as they are and prints its result:
  // the text shown, or nothing at a fault, which is left in fault_.
  std::optional<std::string> Shown(const CommandFields& command);
  std::optional<std::string> Failed(Fault&& fault);
  // A computation's message, unless failures are ignored.
  void Say(std::string_view text);
  // A line of output with `text` as its result; in field mode with a
  // delimiter, quoted where it holds the delimiter.
  void Put(std::string_view text);

  const Request& request_;
  DecimalSeparator separator_;
  TextFields fields_;
  CalculationState state_;
  Output& output_;
  PowerReport report_;
  Explainer explainer_;
  Calculator calculator_;
  Label label_;
  Fault fault_{};
  bool finite_ = true;  // the last result
  const std::string* typedAltitude_ = &request_.altitude;  // as typed, for the range messages
  std::string_view before_;
  std::string_view end_ = "\n";
};

}  // namespace baroalt::cli
