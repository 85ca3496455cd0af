// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "baroalt/core/fault.h"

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

// The number in a field's text, or the NotANumber fault naming the whole text.
//
// Accepted, byte by byte and nothing else:
//   spaces (0x20 only; no tab, line break or full-width space)
//   an optional "+" or "-", directly before the number
//   ASCII digits, optionally the separator and more digits: at least one digit
//     or the separator (".5", "5." and a lone separator, which reads as zero)
//   optionally "e" or "E", an optional sign and digits, none included ("1e"
//     reads as 1); digits are taken while the exponent is below 500, so a
//     fifth significant exponent digit is left over and the text is invalid
//   spaces, then the end.
// No thousand separators, second separator, inner blanks, INF, NAN or hex.
//
// A value inside the double range comes back as the nearest double; a
// magnitude too small for it as a subnormal or a zero of the text's sign ("-"
// gives negative zero); one beyond it but inside the x87 extended range (below
// about 1.19e4932, on every machine) as long double, so that storing it
// overflows; anything larger is invalid. Reads no locale: the separator is the
// one passed in. Leaves no fault flags behind, whether the text is a number or
// not, but for one case: where long double is double, a text beyond the double
// range comes back as an infinity with the overflow flag raised, which its
// store turns into the same overflow.
Outcome<long double> ReadField(std::string_view text, const DecimalSeparator& separator);

enum class Picture {
  OneDecimal,  // "0.0", a pressure
  Whole,       // "0", an altitude
};

// A positive finite value's first 18 significant digits, rounded to nearest
// (a tie to the even digit), and the power of ten of the first: what a result
// for display is rounded from.
struct SignificantDigits {
  std::array<char, 18> digits;
  int exponent;
};
SignificantDigits EighteenDigits(double magnitude);

// A result for display: rounded half away from zero to the picture; 1E18 and
// above in general form with 15 digits; "NAN", "INF", "-INF".
std::string FormatResult(double value, Picture picture, const DecimalSeparator& separator);

// The same with `decimals` (0 to kMostDecimals) after the separator instead of
// a picture's, for results in other units.
inline constexpr int kMostDecimals = 9;
std::string FormatDecimals(double value, int decimals, const DecimalSeparator& separator);

// The decimals that show at least `significant` significant digits of a
// value, and at least `least`: small pressures keep their precision. At most
// kMostDecimals; `least` for 0 and what is not finite.
int DecimalsFor(double value, int least, int significant);

// A value with `significant` significant digits (1 to 17), rounded half away
// from zero (a value within about 1e-15 of a tie, relatively, may round to
// either side): "340.294", "1.22500", "0.000123456"; where the first digit's power
// of ten is below -4 or at least 6, in the exponent form of FormatDecimals's
// large values, trailing zeros dropped ("2.54714E25", "1.78938E-5"). "0" for
// a zero; "NAN", "INF", "-INF".
std::string FormatSignificant(double value, int significant, const DecimalSeparator& separator);

// The shortest text that reads back as the same double, always with ".";
// "nan", "inf", "-inf".
std::string FormatShortest(double value);

// The start-up text "1013.3" of the pressure fields, with the separator in use.
std::string InitialPressureText(const DecimalSeparator& separator);

}  // namespace baroalt
