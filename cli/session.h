// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "baroalt/core/barometric.h"
#include "baroalt/core/atmosphere.h"
#include "baroalt/core/calculator.h"
#include "baroalt/core/fault.h"
#include "baroalt/core/standard_atmosphere.h"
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

  // Field mode: this line's fields for the options taken line by line (none
  // where the option's own text stays), as split, quotes and all where
  // `quoting`; each read as that option reads its text.
  struct LineTexts {
    std::optional<std::string_view> temperature;
    std::optional<std::string_view> altitude;
    std::optional<std::string_view> seaLevelPressure;
    std::optional<std::string_view> elevation;
    std::optional<std::string_view> altimeter;
    std::optional<std::string_view> dewPoint;
  };
  void TakeLine(const LineTexts& line, bool quoting);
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
  // the text shown (in the output field, or in shown_), or nothing at a
  // fault, which is left in fault_.
  std::optional<std::string_view> Shown(const CommandFields& command);
  std::optional<std::string_view> Failed(Fault&& fault);
  // Prints a result in the core's unit as the chosen unit shows it.
  std::optional<std::string_view> Print(const CommandFields& command, double value);
  // The command in the standard atmosphere, from the fields' texts; its
  // faults name the texts as typed, in the chosen units.
  Outcome<double> Standard();
  Outcome<double> FromModel();
  // A text in the core's units read as a field is; false at its fault, which
  // is left in fault_.
  bool Read(const std::string& text, double& value);
  bool ReadSetting(double& setting);
  // An altimeter setting's text; a fault names the text as typed.
  bool ReadSetting(const std::string& text, const std::string& typed, double& setting);
  // The input field's pressure; one typed beyond an end of the range by less
  // than half its last digit is that end's.
  bool ReadPressure(double& pressure);
  // The fault of a setting option outside the range, which every line would
  // have; none for one that is no number or 0 or less.
  std::optional<Fault> OutOfRange(const std::string& setting) const;
  Fault Reworded(Fault&& fault, double stationPressure) const;
  // The atmosphere command (atmosphere_line.cpp): every property at the
  // input's altitude, the chosen ones printed as one line.
  bool ComputeAtmosphere(const std::string& input, Label label, bool listed);
  Outcome<AtmosphereState> AtmosphereOf(const std::string& typed, double deviation);
  // The standard atmosphere's altitude range in the chosen unit, geometric
  // where asked, with the units' names.
  RangeWords AtmosphereWords() const;
  std::optional<std::pair<std::string, std::string>> AtmosphereFixedFault() const;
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
  StandardAtmosphere atmosphere_;
  // The run's settings for the model, where they are the same for every
  // computation and read well.
  std::optional<Air> air_;
  std::optional<AltitudeSolver> solver_;  // for the altitude, in that air
  // A pilot's texts in the core's units.
  std::string elevation_;
  std::string altimeter_;
  std::string dewPoint_;
  // The texts field mode took from the line, as typed, where the fields do not hold them.
  std::string lineTemperature_;
  std::string lineAltitude_;
  std::string lineSetting_;
  std::string lineElevation_;
  std::string lineAltimeter_;
  std::string lineDewPoint_;
  Label label_;
  Fault fault_{};
  std::string shown_;     // a result shown by value
  bool finite_ = true;    // the last result
  bool lineDry_ = false;  // field mode: the line's dew point field is empty
  // As typed, for the range messages.
  const std::string* typedAltitude_ = &request_.altitude;
  const std::string* typedInput_ = nullptr;
  const std::string* typedTemperature_ = &request_.temperature;
  const std::string* typedSetting_ = &request_.seaLevelPressure;
  const std::string* typedElevation_ = &request_.elevation;
  const std::string* typedAltimeter_ = &request_.altimeter;
  const std::string* typedDewPoint_ = &request_.dewPoint;
  std::string_view before_;
  std::string_view end_ = "\n";
  bool lettersDelimit_ = false;  // field mode's delimiter is a letter a result can hold
};

}  // namespace baroalt::cli
