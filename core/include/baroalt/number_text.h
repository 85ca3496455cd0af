#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace baroalt {

// The decimal separator: one character (UTF-8, up to four bytes). Front ends
// pass it in from the user's locale; nothing here looks at the C locale.
class DecimalSeparator {
 public:
  constexpr DecimalSeparator() = default;
  // One character, else ".".
  explicit DecimalSeparator(std::string_view utf8);
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, 4> bytes_{'.'};
  std::size_t size_ = 1;
};

// The field's number, or EConvertError naming the text. A decimal value inside
// the double range comes back as the nearest double; one beyond it but inside
// the extended range comes back as extended, so that storing it overflows.
long double ReadField(std::string_view text, const DecimalSeparator& separator);

enum class Picture {
  OneDecimal,  // "0.0", a pressure
  Whole,       // "0", an altitude
};

// A result for display: rounded half away from zero to the picture; 1E18 and
// above in general form with 15 digits; "NAN", "INF", "-INF".
std::string FormatResult(double value, Picture picture, const DecimalSeparator& separator);

// The shortest text that reads back as the same double, always with ".";
// "nan", "inf", "-inf".
std::string FormatShortest(double value);

// The start-up text "1013.3" of the pressure fields, with the separator in use.
std::string InitialPressureText(const DecimalSeparator& separator);

}  // namespace baroalt
