// SPDX-License-Identifier: MIT
// The faults' messages in the companion's two languages: in Japanese the
// window's own, word for word; in English the same said plainly.
#include <gtest/gtest.h>

#include <string>

#include "baroalt/core/fault.h"
#include "companion_run.h"
#include "fault_words.h"
#include "messages.h"

namespace baroalt::cli {
namespace {

// Words unlike the defaults, so that every one is seen in its place.
RangeWords Unusual() {
  RangeWords words;
  words.pressureUnit = "inHg";
  words.altitudeUnit = "ft";
  // -5000 m is -16404.199 ft and 80000 m is 262467.19 ft, rounded here to the nearest tenth. They
  // are texts to be put into messages; nothing in these tests calculates with them.
  words.low = "-16404.2";
  words.high = "262467.2";
  words.temperatureUnit = "℉";
  words.lowestDewPoint = "-49";
  words.highestDewPoint = "140";
  words.densityUnit = "slug/ft3";
  return words;
}

// The window's message for a fault, as the core words it.
std::string WindowMessage(FaultKind kind, const RangeWords& words) {
  // The kinds are split by how many typed texts their message holds: none, two, an altimeter
  // setting, or one.
  switch (kind) {
    case FaultKind::InvalidOperation:
    case FaultKind::ZeroDivide:
    case FaultKind::Overflow:
      return std::string(FixedMessage(kind));
    case FaultKind::DewPointAboveTemperature:
    case FaultKind::VapourPressure:
    case FaultKind::DensityAltitudeRange:
    case FaultKind::ShiftedAltitude:
    case FaultKind::IsaDeviation:
      return PairMessage(kind, "1,5", "x y", words);
    case FaultKind::SettingRange:
      // The range words are left out, so the Japanese test also requires Worded to give the same
      // setting message under default and unusual words.
      return SettingMessage("1,5", {});
    default:
      // A new kind lands here as a message with one text; one that names two texts needs its own
      // case above.
      return TextMessage(kind, "1,5", words);
  }
}

// Kept by hand: a kind added to the enum is not compared until it is listed here too.
constexpr FaultKind kEveryKind[] = {FaultKind::NotANumber,
                                    FaultKind::InvalidOperation,
                                    FaultKind::ZeroDivide,
                                    FaultKind::Overflow,
                                    FaultKind::AltitudeRange,
                                    FaultKind::StationPressure,
                                    FaultKind::StationAltitude,
                                    FaultKind::UnreachableAltitude,
                                    FaultKind::AltimeterSetting,
                                    FaultKind::DewPointRange,
                                    FaultKind::DewPointAboveTemperature,
                                    FaultKind::VapourPressure,
                                    FaultKind::DensityAltitudeRange,
                                    FaultKind::SettingRange,
                                    FaultKind::ShiftedAltitude,
                                    FaultKind::BelowAbsoluteZero,
                                    FaultKind::DensityRange,
                                    FaultKind::IsaDeviation};

TEST(Language, JapaneseFaultsAreTheWindowsMessages) {
  const harness::MessagesIn japanese("ja_JP.UTF-8");
  if (!japanese.Set()) GTEST_SKIP() << "ja_JP.UTF-8 is not installed";
  // Two rounds, since a limit or unit written into a message as a literal could pass with the
  // defaults but not with the unusual words.
  for (const RangeWords& words : {RangeWords{}, Unusual()}) {
    for (const FaultKind kind : kEveryKind) {
      // Both texts go in for each kind, even where the message uses one or none. They must be the
      // same texts that WindowMessage has built in.
      EXPECT_EQ(Worded(kind, "1,5", "x y", words), WindowMessage(kind, words)) << static_cast<int>(kind);
    }
  }
}

TEST(Language, JapaneseSettingsAreTheCoresMessages) {
  const harness::MessagesIn japanese("ja_JP.UTF-8");
  if (!japanese.Set()) GTEST_SKIP() << "ja_JP.UTF-8 is not installed";
  // The inches flag and the report's group are each set apart from the other. The last row has no
  // unit, as for a setting typed with its group letter.
  const SettingWords cases[] = {
      {"hPa", "850", "1100", false, ""},      {"inHg", "25.11", "32.48", false, ""},
      {"hPa", "850", "1100", true, ""},       {"hPa", "850", "1100", false, "30.12 inHg"},
      {"", "850", "1100", false, "1013 hPa"},
  };
  for (const SettingWords& words : cases) {
    EXPECT_EQ(WordedSetting("Q1,5", words), SettingMessage("Q1,5", words)) << words.unit << words.reportGroup;
  }
}

TEST(Language, EnglishFaultsSayTheSame) {
  // Set() is not asked here: the C locale is part of every C library, so there is nothing to skip
  // for.
  const harness::MessagesIn english("C");
  // Only the limits are replaced; units keep their defaults of m, hPa and ℃. Rows with {} show the
  // default limits instead, -10000 m to 10000 m.
  const RangeWords standard{.low = "-5000", .high = "80000"};
  const struct {
    FaultKind kind;
    const char* first;
    const char* second;
    RangeWords words;
    const char* message;
  } cases[] = {
      {FaultKind::NotANumber, "b", "", {}, "'b' is not a number"},
      {FaultKind::Overflow, "", "", {}, "floating-point overflow"},
      {FaultKind::ZeroDivide, "", "", {}, "floating-point division by zero"},
      {FaultKind::InvalidOperation, "", "", {}, "invalid floating-point operation"},
      {FaultKind::AltitudeRange, "300", "", {}, "the altitude for '300' hPa is outside -10000 m to 10000 m"},
      {FaultKind::StationPressure, "0", "", {}, "the pressure '0' hPa is 0 or less"},
      {FaultKind::StationAltitude, "20000", "", Unusual(),
       "the altitude '20000' ft is outside -16404.2 ft to 262467.2 ft"},
      {FaultKind::UnreachableAltitude, "80000.01", "", standard, "'80000.01' m is outside -5000 m to 80000 m"},
      {FaultKind::AltimeterSetting, "0", "", Unusual(), "the altimeter setting '0' inHg is 0 or less"},
      {FaultKind::DewPointRange, "150", "", Unusual(), "the dew point '150' ℉ is outside -49 ℉ to 140 ℉"},
      {FaultKind::DewPointAboveTemperature, "25", "20", {}, "the dew point '25' ℃ is above the temperature '20' ℃"},
      {FaultKind::VapourPressure,
       "60",
       "100",
       {},
       "the water vapour pressure at the dew point '60' ℃ reaches the pressure '100' hPa"},
      {FaultKind::DensityAltitudeRange, "5", "-50", standard,
       "the altitude for the density of air at '5' hPa and '-50' ℃ is outside -5000 m to 80000 m"},
      {FaultKind::ShiftedAltitude, "80000", "1000", standard,
       "the sum of '80000' m and the pressure altitude of the altimeter setting '1000' hPa is outside -5000 m to "
       "80000 m"},
      {FaultKind::BelowAbsoluteZero, "-300", "", {}, "the temperature '-300' ℃ is at or below absolute zero"},
      {FaultKind::SettingRange, "1.5", "", {}, "the altimeter setting '1.5' hPa is outside 850 hPa to 1100 hPa"},
  };
  for (const auto& c : cases) EXPECT_EQ(Worded(c.kind, c.first, c.second, c.words), c.message);
}

TEST(Language, WordsAreFilledInByOrderOrPosition) {
  EXPECT_EQ(Filled("'%s' and '%s' (100%%)", {"a", "b"}), "'a' and 'b' (100%)");
  // Positions count from 1 and a word may be used twice, so a translation can put the words in its
  // own order.
  EXPECT_EQ(Filled("%2$s, %1$s, %2$s", {"a", "b"}), "b, a, b");
  EXPECT_EQ(Filled("%d %", {"a"}), "%d %");  // no conversion of theirs: as written
}

TEST(Language, HelpWrapsWhereWordsEnd) {
  // "  -x " is 5 columns, so it is padded to the indent of 6 and the text starts beside it; "three
  // four" then fills 6 + 10 = 16 columns exactly. "  --longer " is past the indent and gets a line
  // to itself, without its last space. In "abcdef 気圧です。" the す would end at column 15, but the 。
  // after it would end at 17, so both move down together. The opening bracket would fit at column
  // 15 too, yet may not end a line.
  const struct {
    const char* first;
    const char* text;
    std::size_t indent;
    const char* wrapped;
  } cases[] = {
      // Under the indent, never over 16 columns, never inside a word.
      {"  -x ", "one two three four", 6, "  -x  one two\n      three four\n"},
      {"  --longer ", "one two", 6, "  --longer\n      one two\n"},
      {"", "unbreakable-word-longer-than-the-width", 0, "unbreakable-word-longer-than-the-width\n"},
      {"", "one\ntwo", 0, "one\ntwo\n"},
      // Wide characters count two and break between them, but not before
      // closing punctuation nor after an opening bracket.
      {"", "海抜と気圧を換算します。", 0, "海抜と気圧を換算\nします。\n"},
      {"", "abcdef 気圧です。", 0, "abcdef 気圧で\nす。\n"},
      {"", "abcdefghijklm「気」", 0, "abcdefghijklm\n「気」\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Wrapped(c.first, c.text, c.indent, 16), c.wrapped) << c.text;
  // One column for a, two each for 海 and 抜, one for ℃.
  EXPECT_EQ(DisplayWidth("a海抜℃"), 6u);  // ℃ is narrow, as terminals show it
}

}  // namespace
}  // namespace baroalt::cli
