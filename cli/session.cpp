// SPDX-License-Identifier: MIT
#include "session.h"

#include <cmath>
#include <utility>

#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"
#include "fault_words.h"
#include "line_fields.h"
#include "setting_words.h"

namespace baroalt::cli {

namespace {

// The texts typed, in the core's units; the start-up texts stay as they are.
TextFields FieldsFor(const Request& request, const DecimalSeparator& separator) {
  const Units& units = request.units;
  TextFields fields;
  fields[Field::Altitude] = units.FieldText(Quantity::Altitude, request.altitude, separator);  // "0" in any unit
  // The default temperature is already in the core's unit. Sent through FieldText it would be
  // taken for a number in the chosen unit, so only a typed one is converted.
  fields[Field::Temperature] = request.temperatureTyped
                                   ? units.FieldText(Quantity::Temperature, request.temperature, separator)
                                   : request.temperature;
  // The pressure is a typed text only when it is this command's input and was given. Otherwise it
  // is the start-up text, which is in the core's unit already and must not be converted.
  fields[Field::Pressure] = FieldsOfCommand(request.command).input == Field::Pressure && request.inputGiven
                                ? units.FieldText(Quantity::Pressure, request.pressure, separator)
                                : request.pressure;
  fields[Field::SeaLevelPressure] = request.seaLevelPressureGiven
                                        ? units.FieldText(Quantity::Pressure, request.seaLevelPressure, separator)
                                        : request.seaLevelPressure;
  fields.seaLevelPressureGiven = request.seaLevelPressureGiven;
  fields.temperatureGiven = request.temperatureGiven;
  fields.direction = DirectionOf(request.command);  // asked only for the window's directions
  return fields;
}

// A text of the standard atmosphere's path as a double, or why it is none.
Outcome<double> ReadValue(const std::string& text, const DecimalSeparator& separator) {
  // The text is read as a long double and then narrowed. Where long double is the wider type,
  // 1e400 can be read as a finite number and turn infinite only at the cast, so the check for an
  // overflow comes after it.
  Outcome<long double> read = ReadField(text, separator);
  if (!read) return std::move(read).fault();
  const auto value = static_cast<double>(*read);
  if (std::isinf(value)) return Fault{FaultKind::Overflow, std::string(FixedMessage(FaultKind::Overflow))};
  return value;
}

}  // namespace

// Members are built in the order the class declares them, not the order written here. The
// calculator is handed the fields, the state, the separator, the report and the explainer, so
// those must stay declared before it. The request and the output are held by reference and must
// outlive the session.
Session::Session(const Request& request, const DecimalSeparator& separator, Output& output)
    : request_(request),
      separator_(separator),
      fields_(FieldsFor(request, separator)),
      output_(output),
      report_([this](const std::string& text) { Say(text); }),
      explainer_(separator),
      calculator_(fields_, state_, separator_, report_, request.explain ? &explainer_ : nullptr),
      atmosphere_(request.explain ? &explainer_ : nullptr),
      elevation_(request.units.FieldText(Quantity::Altitude, request.elevation, separator)),
      altimeter_(request.units.FieldText(Quantity::Pressure, request.altimeter, separator)),
      dewPoint_(request.units.FieldText(Quantity::Temperature, request.dewPoint, separator)) {
  state_.StoreConstants();
  // The run's settings, read once where no line gives one and each reads
  // well; otherwise every computation reads them and meets their faults.
  if (!request.explain && !request.Standard() && request.lineFields.temperature == 0 &&
      request.lineFields.seaLevelPressure == 0) {
    const Outcome<double> temperature = ReadStored(fields_.View(Field::Temperature), separator_, Field::Temperature);
    // Without a setting the model's own default stands in, wrapped as an Outcome so that both
    // values pass the same test below.
    const Outcome<double> seaLevelPressure =
        request.seaLevelPressureGiven
            ? ReadStored(fields_.View(Field::SeaLevelPressure), separator_, Field::SeaLevelPressure)
            : Outcome<double>(Air{}.seaLevelPressure);
    if (temperature && seaLevelPressure) {
      air_ = Air{};
      // The temperature and the place it is taken at change together. When none was given, both
      // keep the defaults of Air.
      if (request.temperatureGiven) air_->temperature = *temperature, air_->at = TemperatureAt::Altitude;
      air_->seaLevelPressure = *seaLevelPressure;
      // The solver is built for the altitude command alone. FromModel dereferences it under the
      // same condition, so the two tests must stay in step.
      if (request.command == Command::Altitude) solver_.emplace(*air_);
    }
  }
  const std::string& delimiter = request.lineFields.delimiter;
  // Only a delimiter of one character can match here; an empty one, which stands for runs of
  // spaces and tabs, leaves the flag false. The letters are those of NAN and INF in either case.
  lettersDelimit_ = delimiter.size() == 1 && std::string_view("NAIFnaif").find(delimiter[0]) != std::string_view::npos;
}

// Puts the input text into its field, lets Shown compute and print, and words and reports the
// fault if there is one. The atmosphere command leaves first, as it prints several properties and
// not one result.
bool Session::Compute(const std::string* input, Label label, bool listed) {
  if (request_.command == Command::Atmosphere)
    return ComputeAtmosphere(input ? *input : request_.altitude, label, listed);
  const CommandFields command = FieldsOfCommand(request_.command);
  const Units& units = request_.units;
  label_ = label;
  // Only the address is kept, so the caller's string must stay alive and unchanged through this
  // call. ReadPressure takes the typed precision from it, and Reworded names it in messages.
  typedInput_ = input != nullptr ? input : command.input == Field::Altitude ? &request_.altitude : &request_.pressure;
  // A null input changes no field: the computation then runs on the texts the constructor or
  // TakeLine left there.
  if (input != nullptr && units.Plain()) {
    fields_.SetText(command.input, *input);
  } else if (input != nullptr) {
    fields_.SetText(command.input, units.FieldText(command.inputQuantity, *input, separator_));
  }
  // The explainer is shared by all computations of the run, so it is emptied before each one;
  // otherwise the steps of earlier inputs would be printed again with this one.
  explainer_.Clear();
  const std::optional<std::string_view> shown = Shown(command);
  if (!shown) {
    // Faults of the standard atmosphere were already put in the typed texts and chosen units by
    // Reworded or ReadSetting, so only the window's are converted here.
    if (!request_.Standard()) units.Reword(fault_, input ? *input : request_.pressure, *typedAltitude_, separator_);
    WordCoreFault(fault_);
    Say(WithFullStop(std::move(fault_.message)));
    // A failed line or operand still gets an output line with an empty result, so the output lines
    // keep matching the inputs one to one.
    if (listed) output_.Line(before_, "", end_);
  }
  // The explanation is printed after a fault too, with whatever steps were recorded before it.
  // Only the "shown" line needs a result.
  if (request_.explain) {
    if (shown) explainer_.Line(2, "shown", *shown);
    output_.Text(explainer_.Text());
  }
  // NAN or INF: the window shows them, but a script must not take them for a
  // result. The line keeps its place and the power function's report, which
  // every such result comes with, names the fault.
  return shown.has_value() && finite_;
}

// Has to run before Compute for the same line. For each setting it updates two things: the text in
// the core's units that the computation reads, and a pointer to the text as typed for the
// messages.
void Session::TakeLine(const LineTexts& line, bool quoting) {
  const Units& units = request_.units;
  // A setting the calculation reads from its field. In the calculation's
  // units the text as typed goes straight into the field, which then holds
  // it for the messages; in others it is kept as typed and converted.
  const auto setting = [&](Field field, Quantity quantity, std::optional<std::string_view> text, std::string& kept,
                           const std::string*& typed, const std::string& option) {
    // Without a text the field is not touched and keeps what it last held. A setting must
    // therefore come from every line of a run or from none.
    if (!text) {
      typed = &option;
    } else if (units.Plain()) {
      // The field itself holds the typed text here, so the pointer can refer to it and no second
      // copy is needed.
      FieldText(*text, quoting, fields_[field]);
      typed = &fields_[field];
    } else {
      FieldText(*text, quoting, kept);
      fields_.SetText(field, units.FieldText(quantity, kept, separator_));
      typed = &kept;
    }
  };
  setting(Field::Temperature, Quantity::Temperature, line.temperature, lineTemperature_, typedTemperature_,
          request_.temperature);
  setting(Field::SeaLevelPressure, Quantity::Pressure, line.seaLevelPressure, lineSetting_, typedSetting_,
          request_.seaLevelPressure);
  // The altitude field is also the pressure computation's input: its text as typed is kept apart.
  typedAltitude_ = &request_.altitude;
  // Unlike the two settings above, the line's own text goes into lineAltitude_ even in the
  // calculation's units, because Compute may put another text into the altitude field.
  if (line.altitude) {
    FieldText(*line.altitude, quoting, lineAltitude_);
    fields_.SetText(Field::Altitude, units.FieldText(Quantity::Altitude, lineAltitude_, separator_));
    typedAltitude_ = &lineAltitude_;
  }
  // The pilot's texts, read where they are used.
  const auto pilot = [&](Quantity quantity, std::optional<std::string_view> text, std::string& kept, std::string& into,
                         const std::string*& typed, const std::string& option) {
    // The pointer starts at the option's text and moves to the line's only when there is one. In
    // the first case the converted text from the constructor stays in use.
    typed = &option;
    if (!text) return;
    FieldText(*text, quoting, kept);
    into = units.FieldText(quantity, kept, separator_);
    typed = &kept;
  };
  pilot(Quantity::Altitude, line.elevation, lineElevation_, elevation_, typedElevation_, request_.elevation);
  pilot(Quantity::Pressure, line.altimeter, lineAltimeter_, altimeter_, typedAltimeter_, request_.altimeter);
  pilot(Quantity::Temperature, line.dewPoint, lineDewPoint_, dewPoint_, typedDewPoint_, request_.dewPoint);
  // Logs often lack the dew point: a line without one is dry air.
  lineDry_ = line.dewPoint && lineDewPoint_.empty();
}

void Session::Fail(Label label, const std::string& text) {
  // The label must be set before Say, which puts label_ in front of the message; otherwise the
  // message would carry the previous input's label.
  label_ = label;
  Say(text);
  output_.Line(before_, "", end_);
}

void Session::Say(std::string_view text) {
  // The power function's reports also come through here, by way of report_, so ignoring invalid
  // inputs silences those as well as the faults.
  if (request_.invalid != Invalid::Ignore) Complain(output_, label_, text);
}

void Session::Put(std::string_view text) {
  // A result is digits, signs, the separator, an exponent's "e" or "E" (none
  // of which may be the delimiter), or NAN and INF in either case, or for the
  // header the result's name, which field mode quotes itself; never a quote.
  if (!lettersDelimit_ || text.find(request_.lineFields.delimiter) == std::string_view::npos) [[likely]] {
    output_.Line(before_, text, end_);
  } else {
    // With the delimiter "N", a result NAN would be split into fields by whoever reads the line,
    // so it is written as "NAN" in quotes. A result such as 12.5 has no such letter and takes the
    // branch above.
    output_.Line(before_, "\"" + std::string(text) + '"', end_);
  }
}

// The checks stop at the first failure: `name` stays null until one fails, and the later ones run
// only while it is null. Several conditions assign `fault` as they test it, so their order decides
// both what is reported and which message goes with it.
std::optional<std::pair<std::string, std::string>> Session::FixedFault() const {
  if (request_.command == Command::Atmosphere) return AtmosphereFixedFault();
  const LineFields& lines = request_.lineFields;
  // As the computation reads and stores a field.
  double value = 0.0;
  const auto unreadable = [&](Field field) -> std::optional<Fault> {
    // Faults raised earlier are cleared first, so that what Store returns belongs to this text
    // alone. The number is left in `value` for the range checks further down.
    ClearFaults();
    Outcome<long double> read = ReadField(fields_.Text(field), separator_);
    if (!read) return std::move(read).fault();
    if (const int raised = Store(*read, value)) return FaultOf(raised);
    return std::nullopt;
  };
  // A pilot's texts, read as the standard atmosphere's path reads them.
  const auto unreadableText = [&](const std::string& text) -> std::optional<Fault> {
    Outcome<double> read = ReadValue(text, separator_);
    if (!read) return std::move(read).fault();
    return std::nullopt;
  };
  std::optional<Fault> fault;
  const char* name = nullptr;
  // In the order a line reads them: the elevation and the setting come first.
  if (request_.FromElevation() && lines.elevation == 0 && (fault = unreadableText(elevation_))) {
    name = "--elevation";
  } else if (request_.FromElevation() && lines.altimeter == 0 &&
             ((fault = unreadableText(altimeter_)) || (fault = OutOfRange(altimeter_)))) {
    // The fault was found in altimeter_, which holds the converted text. The message has to show
    // the setting as it was typed, in the chosen unit.
    RewordSetting(*fault, request_.altimeter, request_.units, separator_);
    name = "--altimeter";
  } else if (lines.temperature == 0 && (fault = unreadable(Field::Temperature))) {
    name = "--temperature";
  } else if (request_.command == Command::SeaLevel && lines.altitude == 0) {
    // This call must come first, as it leaves the altitude in `value` for the two range checks
    // after it. Those are written as a negated "inside the range", so a NaN, which fails every
    // comparison, counts as outside.
    if ((fault = unreadable(Field::Altitude))) {
      name = "--altitude";
    } else if (request_.Standard() && (request_.geometric ? !(value >= GeometricLow() && value <= GeometricHigh())
                                                          : !(value >= kStandardLow && value <= kStandardHigh))) {
      // The standard atmosphere's range, in the words of its own messages.
      fault = Fault{FaultKind::StationAltitude,
                    Worded(FaultKind::StationAltitude, request_.altitude, {}, AtmosphereWords()), Field::Altitude};
      name = "--altitude";
    } else if (!request_.Standard() && !(value >= kSolverLow && value <= kSolverHigh)) {
      fault = Fault{FaultKind::StationAltitude, Worded(FaultKind::StationAltitude, fields_.Text(Field::Altitude)),
                    Field::Altitude};
      name = "--altitude";
    }
  }
  if (name == nullptr && request_.seaLevelPressureGiven && lines.seaLevelPressure == 0 &&
      ((fault = unreadable(Field::SeaLevelPressure)) ||
       (request_.Standard() && (fault = OutOfRange(fields_.Text(Field::SeaLevelPressure)))))) {
    // Only the standard atmosphere's setting is reworded here; the window's goes through Reword
    // below.
    if (request_.Standard()) RewordSetting(*fault, request_.seaLevelPressure, request_.units, separator_);
    name = "--sea-level-pressure";
  }
  if (name == nullptr && request_.dewPointGiven && lines.dewPoint == 0 && (fault = unreadableText(dewPoint_))) {
    name = "--dew-point";
  }
  if (name == nullptr) return std::nullopt;
  // The standard atmosphere's messages already name the typed texts. The window's are still in the
  // core's units and are converted once, here.
  if (!request_.Standard()) request_.units.Reword(*fault, request_.pressure, request_.altitude, separator_);
  WordCoreFault(*fault);
  return std::pair{std::string(name), WithFullStop(std::move(fault->message))};
}

bool Session::ByValue() const {
  // True sends the result through Print, which converts and formats a number. False leaves the
  // work to the window's form, where the rounded text is put in the output field.
  return request_.raw || request_.command == Command::SeaLevel || !request_.units.Plain() || request_.Standard();
}

// The window's computation of the command with the run's settings, straight
// from the model: the same reads, in the same order, as the calculator's.
Outcome<double> Session::FromModel() {
  // Needs air_ to be set, which both callers in Shown check. The input is read before anything
  // else, so its fault is reported ahead of the altitude's.
  const Outcome<double> input = ReadStored(fields_.View(FieldsOfCommand(request_.command).input), separator_,
                                           FieldsOfCommand(request_.command).input);
  if (!input) return input;
  // Only the power function's report is passed. No explainer is needed, since air_ stays empty
  // whenever an explanation was asked for.
  const Listeners listeners{&report_};
  Outcome<double> result = 0.0;
  if (request_.command == Command::Pressure) return PressureAt(*input, *air_, listeners);
  if (request_.command == Command::Altitude) {
    result = (*solver_)(*input, &report_);
  } else {
    const Outcome<double> altitude = ReadStored(fields_.View(Field::Altitude), separator_, Field::Altitude);
    if (!altitude) return altitude;
    result = SeaLevelPressureAt(*input, *altitude, *air_, listeners);
  }
  if (result) return result;
  Fault fault = std::move(result).fault();
  // A fault tied to a field gets a message that quotes the field's text. One without a field keeps
  // the message the model gave it.
  if (fault.field) fault.message = TextMessage(fault.kind, fields_.View(*fault.field));
  return fault;
}

std::optional<std::string_view> Session::Shown(const CommandFields& command) {
  // There are three routes. With the settings read in advance, the model computes and the text is
  // formatted here; without them, the calculator does both. Where the number itself is needed, the
  // last route hands it to Print. The first two return a view into the output field, which holds
  // until that field is set again.
  if (air_ && !ByValue()) {
    Outcome<double> result = FromModel();
    if (!result) return Failed(std::move(result).fault());
    finite_ = std::isfinite(*result);
    const DirectionFields fields = FieldsOf(DirectionOf(request_.command));
    fields_.SetText(fields.output, FormatResult(*result, fields.picture, separator_));
    const std::string_view shown = fields_.View(fields.output);
    Put(shown);
    return shown;
  }
  if (!ByValue()) {
    Outcome<double> result = calculator_.Compute();
    if (!result) return Failed(std::move(result).fault());
    finite_ = std::isfinite(*result);
    const std::string_view shown = fields_.View(FieldsOf(DirectionOf(request_.command)).output);
    Put(shown);
    return shown;
  }
  // The order of the tests matters: the standard atmosphere comes first, then the settings read in
  // advance, and the calculator only when neither applies. Its sea-level computation is a separate
  // call because the window has no direction for it.
  Outcome<double> result = request_.Standard()                     ? Standard()
                           : air_                                  ? FromModel()
                           : request_.command == Command::SeaLevel ? calculator_.CalcSeaLevelPressure()
                                                                   : calculator_.Calculate();
  if (!result) return Failed(std::move(result).fault());
  return Print(command, *result);
}

std::optional<std::string_view> Session::Print(const CommandFields& command, double result) {
  const Units& units = request_.units;
  Outcome<double> converted = units.Result(command.result, result);
  if (!converted) return Failed(std::move(converted).fault());
  const double value = *converted;
  // Taken after the conversion, so that it describes the number printed. Compute uses it to count
  // NAN and INF as failures although a line was written.
  finite_ = std::isfinite(value);
  if (request_.raw) Put(FormatShortest(value));
  if (!units.Plain() && request_.explain) explainer_.Line(2, units.Name(command.result), FormatShortest(value));
  // With raw output and no explanation this stays empty, yet the caller still gets a view. Success
  // is told by the optional holding something, not by the length of the text.
  shown_.clear();
  if (!request_.raw || request_.explain) {
    shown_ = request_.Standard() ? units.ShownStandard(command.result, value, separator_)
                                 : units.Shown(command.result, value, separator_);
  }
  // Together with the raw case above, this gives exactly one Put for each result.
  if (!request_.raw) Put(shown_);
  return std::string_view(shown_);
}

bool Session::Read(const std::string& text, double& value) {
  Outcome<double> read = ReadValue(text, separator_);
  if (!read) {
    // On a fault `value` is left as it was, so callers must test the return before using it.
    fault_ = std::move(read).fault();
    return false;
  }
  value = *read;
  return true;
}

bool Session::ReadSetting(double& setting) {
  // Without a setting option the standard sea-level pressure is used and no text is read, so the
  // call cannot fail.
  setting = kStandardSeaLevelPressure;
  return !request_.seaLevelPressureGiven || ReadSetting(fields_.Text(Field::SeaLevelPressure), *typedSetting_, setting);
}

bool Session::ReadSetting(const std::string& text, const std::string& typed, double& setting) {
  if (Read(text, setting)) return true;
  // The text that failed is in the core's unit, while the message should show what the user typed.
  RewordSetting(fault_, typed, request_.units, separator_);
  return false;
}

bool Session::ReadPressure(double& pressure) {
  if (!Read(fields_.Text(Field::Pressure), pressure)) return false;
  // The precision comes from the typed text, because a conversion can change the number of digits.
  // For 29.92 the last digit is worth 0.01, so half of it is 0.005 in the typed unit, which Scale
  // turns into the core's unit. PressureAtEnd then gets this as its tolerance.
  const long double slack = HalfLastDigit(*typedInput_, separator_) * request_.units.Scale(Quantity::Pressure);
  pressure = PressureAtEnd(pressure, static_cast<double>(slack));
  return true;
}

std::optional<Fault> Session::OutOfRange(const std::string& setting) const {
  const Outcome<double> read = ReadValue(setting, separator_);
  // A setting of 0 or less is each computation's to report, as it always was.
  if (!read || !(*read > 0.0) || SettingInRange(*read)) return std::nullopt;
  // The message quotes the text it was given, which is in the core's unit; FixedFault rewords it
  // with the typed one.
  return Fault{FaultKind::SettingRange, WordedSetting(setting, {})};
}

Outcome<double> Session::Standard() {
  // These hold the command's two inputs in the order they are read: an altitude or a pressure
  // first, then the setting or the station's altitude. They are in the core's units.
  double first = 0.0;
  double second = 0.0;
  // The station pressure of a density altitude, for its messages.
  double station = 0.0;
  Outcome<double> result = 0.0;
  switch (request_.command) {
    case Command::Pressure:
      // A text that cannot be read returns at once with the fault left by Read or ReadSetting.
      // Only faults of the computation itself go on to Reworded at the end.
      if (!Read(fields_.Text(Field::Altitude), first) || !ReadSetting(second)) return std::move(fault_);
      // The model works in geopotential heights. Geometric ones are converted before they go in,
      // and an altitude that comes out is converted back.
      if (request_.geometric) first = GeopotentialOf(first);
      result = atmosphere_.Pressure(first, second);
      break;
    case Command::Altitude:
      if (!ReadPressure(first) || !ReadSetting(second)) return std::move(fault_);
      result = atmosphere_.Altitude(first, second);
      // The result is tested first, since a fault holds no altitude to convert.
      if (request_.geometric && result) result = GeometricOf(*result);
      break;
    case Command::SeaLevel:
      if (!ReadPressure(first) || !Read(fields_.Text(Field::Altitude), second)) {
        return std::move(fault_);
      }
      result = atmosphere_.Setting(first, request_.geometric ? GeopotentialOf(second) : second);
      break;
    case Command::PressureAltitude:
      if (request_.FromElevation()) {
        if (!Read(elevation_, first) || !ReadSetting(altimeter_, *typedAltimeter_, second)) return std::move(fault_);
        result = atmosphere_.PressureAltitude(first, second);
      } else {
        if (!ReadPressure(first)) return std::move(fault_);
        // From a station pressure this is the altitude command's computation with no setting
        // passed.
        result = atmosphere_.Altitude(first);
      }
      break;
    case Command::DensityAltitude: {
      if (request_.FromElevation()) {
        if (!Read(elevation_, first) || !ReadSetting(altimeter_, *typedAltimeter_, second)) return std::move(fault_);
        const Outcome<double> pressure = atmosphere_.StationPressure(first, second);
        if (!pressure) {
          result = pressure;
          // Leaves the whole switch, so the temperature and the dew point are not read and the
          // fault is reworded below. `station` is still 0 at that point.
          break;
        }
        station = *pressure;
      } else if (!ReadPressure(station)) {
        return std::move(fault_);
      }
      double temperature = 0.0;
      double dewPoint = 0.0;
      if (!Read(fields_.Text(Field::Temperature), temperature)) return std::move(fault_);
      // A dew point can be asked for and still be absent on one line. With an empty field the air
      // counts as dry: the text is not read, and no dew point is passed on.
      const bool moist = request_.dewPointGiven && !lineDry_;
      if (moist && !Read(dewPoint_, dewPoint)) return std::move(fault_);
      result = atmosphere_.DensityAltitude(station, temperature, moist ? std::optional(dewPoint) : std::nullopt);
      break;
    }
    case Command::Atmosphere:  // computed apart, in ComputeAtmosphere
      break;
  }
  if (!result) return Reworded(std::move(result).fault(), station);
  return result;
}

// Rebuilds the message of a computation's fault from the texts as typed, choosing by its kind
// which of them to name. Kinds not listed keep their message. It relies on the typed pointers, so
// Compute must have set typedInput_ before.
Fault Session::Reworded(Fault&& fault, double stationPressure) const {
  const Units& units = request_.units;
  const RangeWords words = AtmosphereWords();
  const bool pilot = request_.command == Command::PressureAltitude || request_.command == Command::DensityAltitude;
  // A station pressure computed from the elevation is named as it would be shown.
  std::string pressure = *typedInput_;
  if (request_.FromElevation()) {
    const Outcome<double> converted = units.Result(Quantity::Pressure, stationPressure);
    // If the conversion itself fails, the typed input text stays as the pressure's name.
    if (converted) pressure = units.ShownStandard(Quantity::Pressure, *converted, separator_);
  }
  switch (fault.kind) {
    case FaultKind::AltitudeRange:
    case FaultKind::StationPressure:
      fault.message = Worded(fault.kind, pressure, {}, words);
      break;
    case FaultKind::UnreachableAltitude:
      // A pilot's commands take their altitude from the elevation and the others from the input
      // text, so the message names whichever was used. The setting is chosen in the same way in
      // the cases below.
      fault.message = Worded(fault.kind, pilot ? *typedElevation_ : *typedInput_, {}, words);
      break;
    case FaultKind::ShiftedAltitude:
      fault.message =
          Worded(fault.kind, pilot ? *typedElevation_ : *typedInput_, pilot ? *typedAltimeter_ : *typedSetting_, words);
      break;
    case FaultKind::SettingRange:
      RewordSetting(fault, pilot ? *typedAltimeter_ : *typedSetting_, units, separator_);
      break;
    case FaultKind::BelowAbsoluteZero:
      fault.message = Worded(fault.kind, *typedTemperature_, {}, words);
      break;
    case FaultKind::StationAltitude:
      fault.message = Worded(fault.kind, *typedAltitude_, {}, words);
      break;
    case FaultKind::AltimeterSetting:
      fault.message = Worded(fault.kind, pilot ? *typedAltimeter_ : *typedSetting_, {}, words);
      break;
    case FaultKind::DewPointRange:
      fault.message = Worded(fault.kind, *typedDewPoint_, {}, words);
      break;
    case FaultKind::DewPointAboveTemperature:
      // This fault is about two values compared with each other, so the message gets both texts,
      // the dew point first.
      fault.message = Worded(fault.kind, *typedDewPoint_, *typedTemperature_, words);
      break;
    case FaultKind::VapourPressure:
      fault.message = Worded(fault.kind, *typedDewPoint_, pressure, words);
      break;
    case FaultKind::DensityAltitudeRange:
      fault.message = Worded(fault.kind, pressure, *typedTemperature_, words);
      break;
    default:
      break;
  }
  return std::move(fault);
}

std::optional<std::string_view> Session::Failed(Fault&& fault) {
  // Keeps the fault for Compute, which words and prints it. The empty return is the sign of
  // failure that Shown and Print pass up.
  fault_ = std::move(fault);
  return std::nullopt;
}

}  // namespace baroalt::cli
