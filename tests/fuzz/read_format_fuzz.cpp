// SPDX-License-Identifier: MIT
// Any bytes as a field's text, under each kind of separator: reading either
// gives a number or the conversion error naming the text, and every number
// read formats and round-trips.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "baroalt/core/number_text.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace baroalt;
  if (size == 0) return 0;
  static const DecimalSeparator separators[] = {DecimalSeparator("."), DecimalSeparator(","), DecimalSeparator("٫")};
  const DecimalSeparator& separator = separators[data[0] % 3];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const Outcome<long double> read = ReadField(text, separator);
  if (!read) {
    Require(read.fault().message == "'" + std::string(text) + "' は浮動小数点数ではありません");
    Require(read.fault().text == text);  // what the companion names in its own words
    return 0;
  }
  const long double value = *read;
  Require(!std::isnan(value));
  const double stored = static_cast<double>(value);
  for (const Picture picture : {Picture::OneDecimal, Picture::Whole}) {
    const std::string shown = FormatResult(stored, picture, separator);
    Require(!shown.empty());
    // What the window shows reads back, unless it is the overflow's infinity.
    if (std::isfinite(stored)) Require(static_cast<bool>(ReadField(shown, separator)));
  }
  if (std::isfinite(stored)) {
    const Outcome<long double> back = ReadField(FormatShortest(stored), DecimalSeparator("."));
    Require(back && static_cast<double>(*back) == stored);
  }
  return 0;
}
