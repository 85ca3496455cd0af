// SPDX-License-Identifier: MIT
#include "baroalt/core/exceptions.h"

#include <gtest/gtest.h>

namespace baroalt {
namespace {

// The last byte decides. Apostrophe (0x27), closing paren (0x29) and space (0x20) sort below the
// full stop (0x2E) and get nothing, while slash (0x2F) gets one. The UTF-8 endings of ü and ん are
// bytes above 0x7F, so they must count as large, not as negative chars. An empty message stays
// empty.
TEST(WithFullStop, AppendsOnlyAfterCharactersAboveFullStop) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"abc", "abc."},
      {"'x' は浮動小数点数ではありません", "'x' は浮動小数点数ではありません."},
      {"ends with apostrophe'", "ends with apostrophe'"},
      {"closing paren)", "closing paren)"},
      {"already.", "already."},
      {"trailing space ", "trailing space "},
      {"slash/", "slash/."},
      {"digit 0", "digit 0."},
      {"ü", "ü."},
  };
  for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown) << c.message;
}

TEST(Exceptions, CarryTheirMessages) {
  EXPECT_EQ(EInvalidOp().Message(), "不正な浮動小数点数演算命令");
  EXPECT_EQ(EZeroDivide().Message(), "0 による浮動小数点数除算");
  EXPECT_EQ(EOverflow().Message(), "浮動小数点数のオーバーフロー");
  EXPECT_EQ(EAbort().Message(), "");
}

TEST(Exceptions, RaisedAsTheFaultWithItsField) {
  // The message names the text as typed, blanks kept.
  const std::string range = TextMessage(FaultKind::AltitudeRange, " 5000 ");
  EXPECT_EQ(range, "' 5000 ' hPa に対応する海抜は -10000 m から 10000 m の範囲外です");
  try {
    // The text built above goes in with the fault and must come back unchanged from Message(),
    // along with the field.
    Raise({FaultKind::AltitudeRange, range, Field::Pressure});
  } catch (const EAltitudeRange& error) {
    EXPECT_EQ(error.Message(), range);
    EXPECT_EQ(error.About(), Field::Pressure);
  }
  try {
    // An overflow quotes no typed text, so its message comes from FixedMessage instead of
    // TextMessage.
    Raise({FaultKind::Overflow, std::string(FixedMessage(FaultKind::Overflow)), Field::Altitude});
  } catch (const EOverflow& error) {
    EXPECT_EQ(error.About(), Field::Altitude);
  }
  try {
    // With the field left out of the braces, About() has to be empty rather than name some default
    // field.
    Raise({FaultKind::InvalidOperation, std::string(FixedMessage(FaultKind::InvalidOperation))});
  } catch (const EInvalidOp& error) {
    EXPECT_EQ(error.About(), std::nullopt);
  }
}

}  // namespace
}  // namespace baroalt
