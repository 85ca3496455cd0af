// SPDX-License-Identifier: MIT
#include "line_fields.h"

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

void FieldText(std::string_view field, bool quoted, std::string& text) {
  if (!quoted || field.empty() || field.front() != '"') {
    text.assign(field);
    return;
  }
  // SplitFields has seen the closing quote, and every quote inside doubled.
  field = field.substr(1, field.size() - 2);
  text.clear();
  for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
    text.append(field.substr(0, quote + 1));
    field.remove_prefix(quote + 2);
  }
  text.append(field);
}

std::string QuoteMessage(const QuoteFault& fault) {
  return "field " + std::to_string(fault.field) +
         (fault.unclosed ? ": its quote does not close on the line" : ": text after its closing quote");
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
    add(lines.temperature, "temperature");
    add(lines.input, "altitude");
  } else if (request.command == Command::SeaLevel) {
    add(lines.input, "station pressure");
    add(lines.temperature, "temperature");
    add(lines.altitude, "station altitude");
  } else if (request.command == Command::PressureAltitude || request.command == Command::DensityAltitude) {
    // The station pressure, or the elevation and the setting that give it;
    // then the air's temperature and dew point.
    if (request.FromElevation()) {
      add(lines.elevation, "elevation");
      add(lines.altimeter, "altimeter setting");
    } else {
      add(lines.input, "station pressure");
    }
    add(lines.temperature, "temperature");
    add(lines.dewPoint, "dew point");
  } else if (request.command == Command::Atmosphere) {
    add(lines.input, request.from == AtmosphereFrom::Altitude   ? "altitude"
                     : request.from == AtmosphereFrom::Pressure ? "pressure"
                                                                : "density");
  } else {
    add(lines.input, "pressure");
    add(lines.temperature, "temperature");
  }
  add(lines.seaLevelPressure, "sea-level pressure");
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
