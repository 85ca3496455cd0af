// SPDX-License-Identifier: MIT
#include "setting_words.h"

#include <cmath>
#include <optional>

#include "baroalt/core/standard_atmosphere.h"
#include "fault_words.h"

namespace baroalt::cli {

namespace {

constexpr long double kInchOfMercury = 33.86388640341L;  // hPa, as the unit's factor

bool FourDigits(std::string_view text) {
  if (text.size() != 4) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A weather report's altimeter group, "A3012" (hundredths of inHg) or "Q1013"
// (hPa), or four digits alone, read as a setting in range: the value to type
// with its unit ("30.12 inHg"), or "" when the text is none.
std::string ReportGroup(std::string_view text, const DecimalSeparator& separator) {
  char letter = 0;
  if (text.size() == 5 && (text[0] == 'A' || text[0] == 'a' || text[0] == 'Q' || text[0] == 'q')) {
    letter = text[0] == 'a' || text[0] == 'A' ? 'A' : 'Q';
    text.remove_prefix(1);
  }
  if (!FourDigits(text)) return "";
  const int number = std::stoi(std::string(text));
  const bool inches = SettingInRange(static_cast<double>(number * kInchOfMercury / 100));
  const bool hectopascals = SettingInRange(number);
  if ((letter == 'A' || letter == 0) && inches) return FormatDecimals(number / 100.0, 2, separator) + " inHg";
  if ((letter == 'Q' || letter == 0) && hectopascals) return std::to_string(number) + " hPa";
  return "";
}

// The range's limit in the unit in use, without the zeros its decimals would add.
std::string Limit(const Units& units, double value, bool low, const DecimalSeparator& separator) {
  std::string text = units.ShownLimit(Quantity::Pressure, value, units.Decimals(Quantity::Pressure), low, separator);
  if (text.find(separator.View()) == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.ends_with(separator.View())) text.resize(text.size() - separator.View().size());
  return text;
}

}  // namespace

void RewordSetting(Fault& fault, std::string_view typed, const Units& units, const DecimalSeparator& separator) {
  SettingWords words;
  words.reportGroup = ReportGroup(typed, separator);
  if (fault.kind == FaultKind::NotANumber) {
    if (words.reportGroup.empty()) return;
    words.unit = "";
    // From here on a setting's fault, worded here: not the core's "not a number".
    fault.kind = FaultKind::SettingRange;
  } else if (fault.kind == FaultKind::SettingRange) {
    words.unit = units.Name(Quantity::Pressure);
    const Outcome<long double> value = ReadField(std::string(typed), separator);
    // An altimeter in inches of mercury reads 25 to 33; hPa and mbar are the same unit.
    words.inchesOfMercury = value && units.Scale(Quantity::Pressure) == 1.0L && *value >= 25 && *value <= 33;
    words.low = Limit(units, kLowestSetting, true, separator);
    words.high = Limit(units, kHighestSetting, false, separator);
  } else {
    return;
  }
  fault.message = WordedSetting(typed, words);
}

long double HalfLastDigit(std::string_view typed, const DecimalSeparator& separator) {
  // A number's text as the core reads it: spaces around it, an exponent of at
  // most four digits after "e" or "E".
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  int exponent = 0;
  if (const std::size_t e = typed.find_first_of("eE"); e != std::string_view::npos) {
    std::string_view digits = typed.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    for (const char c : digits) exponent = exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
    typed = typed.substr(0, e);
  }
  const std::size_t at = typed.find(separator.View());
  const int decimals = at == std::string_view::npos ? 0 : static_cast<int>(typed.size() - at - separator.View().size());
  return std::pow(10.0L, exponent - decimals) / 2;
}

}  // namespace baroalt::cli
