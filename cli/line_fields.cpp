// SPDX-License-Identifier: MIT
#include "line_fields.h"

#include "messages.h"
#include "atmosphere_columns.h"

namespace baroalt::cli {

QuoteFault SplitFields(std::string_view line, std::string_view delimiter, std::size_t most,
                       std::vector<std::string_view>& fields) {
  fields.clear();
  if (!delimiter.empty()) {
    for (std::size_t number = 1;; ++number) {
      std::size_t end = 0;  // of the field, npos for the rest of the line
      if (!line.empty() && line.front() == '"') {
        for (std::size_t from = 1;; from = end + 1) {
          end = line.find('"', from);
          if (end == std::string_view::npos) return {number, true};
          if (end + 1 < line.size() && line[end + 1] == '"') {
            ++end;  // a quote written as two
            continue;
          }
          break;
        }
        ++end;
        if (end < line.size() && line.compare(end, delimiter.size(), delimiter) != 0) return {number, false};
      } else {
        end = line.find(delimiter);
      }
      if (fields.size() < most) fields.push_back(line.substr(0, end));
      if (end >= line.size()) return {};
      line.remove_prefix(end + delimiter.size());
      // Past the fields wanted, only a quote could still make the line bad.
      if (fields.size() == most && line.find('"') == std::string_view::npos) return {};
    }
  }
  constexpr std::string_view kBlanks = " \t";
  while (fields.size() < most) {
    const std::size_t start = line.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(kBlanks);
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) break;
    line.remove_prefix(end);
  }
  return {};
}

bool QuoteOpenAtEnd(std::string_view line, std::string_view delimiter, bool quoted) {
  for (std::size_t at = 0;;) {
    if (quoted) {
      // To the closing quote, past quotes written as two.
      std::size_t quote = line.find('"', at);
      while (quote != std::string_view::npos && quote + 1 < line.size() && line[quote + 1] == '"') {
        quote = line.find('"', quote + 2);
      }
      if (quote == std::string_view::npos) return true;
      at = quote + 1;
    } else if (at < line.size() && line[at] == '"') {
      quoted = true;
      ++at;
      continue;
    }
    // An unquoted field, or the text after a closing quote: quotes in it are text.
    const std::size_t next = line.find(delimiter, at);
    if (next == std::string_view::npos) return false;
    at = next + delimiter.size();
    quoted = false;
  }
}

void FieldText(std::string_view field, bool quoted, std::string& text) {
  text.assign(field);
  if (!quoted || field.size() < 2 || field.front() != '"' || field.back() != '"') return;
  // SplitFields has seen the closing quote, and every quote inside doubled;
  // a field it did not return is taken as it is.
  std::string_view inside = field.substr(1, field.size() - 2);
  std::string unquoted;
  for (std::size_t quote; (quote = inside.find('"')) != std::string_view::npos;) {
    if (quote + 1 == inside.size() || inside[quote + 1] != '"') return;
    unquoted.append(inside.substr(0, quote + 1));
    inside.remove_prefix(quote + 2);
  }
  text = unquoted.append(inside);
}

std::string QuoteMessage(const QuoteFault& fault, Unclosed unclosed) {
  const std::string field = std::to_string(fault.field);
  if (!fault.unclosed) return Filled(_("field %s: text after its closing quote"), {field});
  if (unclosed == Unclosed::OverLimit) {
    return Filled(_("field %1$s: its quote does not close within %2$s bytes"), {field, std::to_string(kMaxLine)});
  }
  return Filled(_("field %s: its quote does not close before the end of the input"), {field});
}

RecordReader::RecordReader(LineReader& lines, std::string_view delimiter, std::size_t most)
    : lines_(lines), delimiter_(delimiter), most_(most) {}

void RecordReader::TakeHeld(Record& record) {
  const Line line = held_.front();
  held_.pop_front();
  record.text.assign(heldText_, heldStart_, line.size);
  heldStart_ += line.size;
  heldBytes_ -= line.size + line.carriageReturn + 1;
  if (held_.empty()) {
    heldText_.clear();
    heldStart_ = 0;
  }
  record.carriageReturn = line.carriageReturn;
  record.tooLong = line.tooLong;
}

void RecordReader::Faulted(Record& record) {
  // A quote that does not close on the line, or text after a closing quote
  // and then a field that opens one, leaves its end inside quotes.
  if (QuoteOpenAtEnd(record.text, delimiter_, false)) Continue(record);
}

void RecordReader::Continue(Record& record) {
  // The record's bytes up to its last line's "\n", counted as a line's are.
  std::size_t bytes = record.text.size() + record.carriageReturn + heldBytes_;
  for (;;) {
    // Every held line but the last goes on this record too; the last decides.
    if (!held_.empty()) {
      const Line& last = held_.back();
      if (last.tooLong || bytes > kMaxLine) {
        record.unclosed = Unclosed::OverLimit;
        return;
      }
      if (!last.open) {
        Complete(record);
        return;
      }
    }
    bool tooLong = false;
    if (!lines_.Next(line_, tooLong)) {
      record.unclosed = Unclosed::AtEnd;
      return;
    }
    const bool carriageReturn = lines_.CarriageReturn();
    held_.push_back({line_.size(), carriageReturn, tooLong, QuoteOpenAtEnd(line_, delimiter_, true)});
    heldText_ += line_;
    const std::size_t lineBytes = line_.size() + carriageReturn + 1;
    bytes += lineBytes;
    heldBytes_ += lineBytes;
  }
}

void RecordReader::Complete(Record& record) {
  std::size_t at = heldStart_;
  for (const Line& line : held_) {
    record.text += record.carriageReturn ? "\r\n" : "\n";
    record.text.append(heldText_, at, line.size);
    at += line.size;
    record.carriageReturn = line.carriageReturn;
  }
  number_ += held_.size();
  held_.clear();
  heldText_.clear();
  heldStart_ = 0;
  heldBytes_ = 0;
  record.fault = SplitFields(record.text, delimiter_, most_, record.fields);
}

std::vector<NamedField> FieldsInReadingOrder(const Request& request) {
  const LineFields& lines = request.lineFields;
  // CalcPressure reads the temperature, then the altitude; CalcAltitude the
  // pressure, then the temperature; the sea-level computation the station
  // pressure, the temperature, then the altitude; the sea-level pressure
  // last where its box is checked.
  std::vector<NamedField> order;
  const auto add = [&](std::size_t number, const char* holds) {
    if (number != 0) order.push_back({number, holds});
  };
  if (request.command == Command::Pressure) {
    add(lines.temperature, N_("temperature"));
    add(lines.input, N_("altitude"));
  } else if (request.command == Command::SeaLevel) {
    add(lines.input, N_("station pressure"));
    add(lines.temperature, N_("temperature"));
    add(lines.altitude, N_("station altitude"));
  } else if (request.command == Command::PressureAltitude || request.command == Command::DensityAltitude) {
    // The station pressure, or the elevation and the setting that give it;
    // then the air's temperature and dew point.
    if (request.FromElevation()) {
      add(lines.elevation, N_("elevation"));
      add(lines.altimeter, N_("altimeter setting"));
    } else {
      add(lines.input, N_("station pressure"));
    }
    add(lines.temperature, N_("temperature"));
    add(lines.dewPoint, N_("dew point"));
  } else if (request.command == Command::Atmosphere) {
    add(lines.input, request.from == AtmosphereFrom::Altitude   ? N_("altitude")
                     : request.from == AtmosphereFrom::Pressure ? N_("pressure")
                                                                : N_("density"));
  } else {
    add(lines.input, N_("pressure"));
    add(lines.temperature, N_("temperature"));
  }
  add(lines.seaLevelPressure, N_("sea-level pressure"));
  return order;
}

std::string HeaderFields(const Request& request, std::string_view delimiter, bool quoting) {
  const auto quoted = [&](std::string name) {
    return quoting && name.find(delimiter) != std::string::npos ? '"' + name + '"' : name;
  };
  if (request.command != Command::Atmosphere) return quoted(ResultName(request.command, request.units));
  std::string names;
  for (const AtmosphereProperty property : request.outputs) {
    if (!names.empty()) names += delimiter;
    names += quoted(ColumnHeader(property, request.units));
  }
  return names;
}

std::string ResultName(Command command, const Units& units) {
  const Quantity result = FieldsOfCommand(command).result;
  const char* name = command == Command::SeaLevel           ? "sea_level_pressure_"
                     : command == Command::PressureAltitude ? "pressure_altitude_"
                     : command == Command::DensityAltitude  ? "density_altitude_"
                     : result == Quantity::Altitude         ? "altitude_"
                                                            : "pressure_";
  return name + std::string(units.Name(result));
}

}  // namespace baroalt::cli
