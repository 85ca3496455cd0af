// SPDX-License-Identifier: MIT
#include "baroalt/core/exceptions.h"

#include <gtest/gtest.h>

namespace baroalt {
namespace {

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
  EXPECT_EQ(EAltitudeRange(" 5000 ").Message(), "' 5000 ' hPa に対応する海抜は -10000 m から 10000 m の範囲外です");
}

}  // namespace
}  // namespace baroalt
