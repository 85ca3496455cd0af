// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "baroalt/core/calculator.h"
#include "baroalt/core/exceptions.h"
#include "baroalt/core/fpu.h"
#include "baroalt/core/text_fields.h"
#include "../ulps.h"

namespace baroalt {
namespace {

// A calculator over plain fields holding a station's reading.
struct Station {
  // A null temperature leaves the box unchecked and the temperature text as TextFields starts it.
  // The constants go into the state before any conversion uses it.
  Station(const std::string& pressure, const std::string& altitude, const char* temperature) {
    state.StoreConstants();
    fields[Field::Pressure] = pressure;
    fields[Field::Altitude] = altitude;
    fields.temperatureGiven = temperature != nullptr;
    if (temperature) fields[Field::Temperature] = temperature;
  }
  // Each call builds a Calculator over the same fields and state, so a text changed between calls
  // is read anew, and the state can be inspected afterwards.
  double SeaLevel() { return Raised(Calculator(fields, state, separator, report).CalcSeaLevelPressure()); }
  // The pressure conversion at the station's altitude with `seaLevel` given.
  double PressureWith(double seaLevel) {
    // The flag stays set for later calls. The pressure travels as text, so any digit lost in
    // formatting would count against the one-ulp limits below.
    fields.seaLevelPressureGiven = true;
    fields[Field::SeaLevelPressure] = FormatShortest(seaLevel);
    return Raised(Calculator(fields, state, separator, report).CalcPressure());
  }
  // The result, or the fault raised as the window raises it.
  static double Raised(const Outcome<double>& result) {
    // Raise has to leave by an exception, because the next line needs a value in `result`.
    if (!result) Raise(result.fault());
    return *result;
  }

  DecimalSeparator separator;
  TextFields fields;
  CalculationState state;
  std::vector<std::string> reports;
  // The lambda holds this Station's address, so a Station must stay where it was built. The tests
  // keep them as locals and pass them by reference.
  PowerReport report = [this](const std::string& text) { reports.push_back(text); };
};

TEST(CalcSeaLevelPressure, TheAnswerGivenToThePressureConversionGivesTheStationPressureBack) {
  std::mt19937_64 random(18);
  std::uniform_real_distribution<double> pressures(1.0, 2000.0);
  std::uniform_real_distribution<double> altitudes(-10000.0, 10000.0);
  std::uniform_real_distribution<double> temperatures(-60.0, 50.0);
  std::uint64_t worst = 0;
  int exact = 0;
  constexpr int kStations = 20000;
  for (int i = 0; i < kStations; ++i) {
    const double pressure = pressures(random);
    const std::string altitude = FormatShortest(altitudes(random));
    const std::string temperature = FormatShortest(temperatures(random));
    // Odd rounds give the temperature and even rounds leave the box unchecked, so each path gets
    // half of the stations.
    Station station(FormatShortest(pressure), altitude, i % 2 ? temperature.c_str() : nullptr);
    const double back = station.PressureWith(station.SeaLevel());
    const std::uint64_t apart = UlpsApart(back, pressure);
    worst = std::max(worst, apart);
    exact += apart == 0;
    ASSERT_LE(apart, 1u) << pressure << " hPa at " << altitude << " m, " << temperature;
    // A difference of one ulp can still fall across a rounding tie, so the one-decimal texts are
    // compared as well.
    ASSERT_EQ(FormatResult(back, Picture::OneDecimal, station.separator),
              FormatResult(pressure, Picture::OneDecimal, station.separator));
  }
  RecordProperty("worst_ulps", static_cast<int>(worst));
  // Dividing by 20 turns a count out of 20000 into thousandths: 19000 exact answers would be
  // recorded as 950.
  RecordProperty("exact_per_mille", exact / (kStations / 1000));
}

TEST(CalcSeaLevelPressure, UndoesThePressureConversion) {
  const struct {
    const char* altitude;
    const char* temperature;  // null: box unchecked
    double seaLevel;
  } cases[] = {
      {"0", nullptr, 1013.25},     {"1000", "15", 1013.25},    {"3000", nullptr, 1013.25}, {"-500", "15", 1013.25},
      {"10000", nullptr, 1013.25}, {"-10000", "15", 1013.25},  {"9000", "-43.5", 1013.25}, {"1000", "15", 1000.0},
      {"2500", "-20", 0.5},        {"-10000", nullptr, 1e300}, {"10000", "40", 1e-300},
  };
  for (const auto& c : cases) {
    Station station("", c.altitude, c.temperature);
    const double pressure = station.PressureWith(c.seaLevel);
    // The station was built with an empty pressure text, which the pressure conversion does not
    // need. The way back does, so the computed pressure is filled in first.
    station.fields[Field::Pressure] = FormatShortest(pressure);
    EXPECT_LE(UlpsApart(station.SeaLevel(), c.seaLevel), 1u) << c.altitude << " m, " << pressure << " hPa";
  }
  // At 0 m the ratio is exactly 1, and the station pressure is the answer.
  Station start("1013.25", "0", nullptr);
  EXPECT_EQ(start.SeaLevel(), 1013.25);
  EXPECT_EQ(start.state.SeaLevelPressure, 1013.25);
  EXPECT_EQ(start.state.Pressure, 1013.25);
  EXPECT_EQ(start.state.SeaLevelTemp, 15.0);
  // The pressure conversion's 1000 m at 15 degrees C, unrounded and as shown.
  Station shown("901.1483749677807", "1000", "15");
  EXPECT_EQ(FormatResult(shown.SeaLevel(), Picture::OneDecimal, shown.separator), "1013.3");
  shown.fields[Field::Pressure] = "901.1";
  // Cutting the station pressure by 0.0484 hPa lowers the answer by about 0.054, from 1013.25 to
  // 1013.196, which changes the shown decimal.
  EXPECT_EQ(FormatResult(shown.SeaLevel(), Picture::OneDecimal, shown.separator), "1013.2");
}

// Only the named exception type is caught, so an unrelated one fails the test. A run without a
// fault returns a text that matches no expected message.
template <class Error>
std::string Fails(Station& station) {
  std::string message = "(no error)";
  try {
    station.SeaLevel();
  } catch (const Error& error) {
    message = error.Message();
  }
  EXPECT_EQ(RaisedFaults(), 0) << "flags left for the next computation";
  return message;
}

TEST(CalcSeaLevelPressure, RejectsWhatHasNoSeaLevelPressure) {
  for (const char* pressure : {"0", "-0", "-1", "-1e300"}) {
    Station station(pressure, "100", "15");
    EXPECT_EQ(Fails<EStationPressure>(station), "気圧 '" + std::string(pressure) + "' hPa は 0 以下です");
  }
  // The first two lie just outside the range, whose ends 10000 and -10000 convert in the test
  // above.
  for (const char* altitude : {"10000.000000001", "-10000.000000001", "1e300", "-44331"}) {
    Station station("1000", altitude, nullptr);
    EXPECT_EQ(Fails<EStationAltitude>(station),
              "海抜 '" + std::string(altitude) + "' m は -10000 m から 10000 m の範囲外です");
  }
  // The texts first, in reading order, then the values.
  Station station("p", "a", "t");
  EXPECT_EQ(Fails<EConvertError>(station), "'p' は浮動小数点数ではありません");
  // The pressure is now a number with a bad value, yet the unreadable temperature is still
  // reported first.
  station.fields[Field::Pressure] = "0";
  EXPECT_EQ(Fails<EConvertError>(station), "'t' は浮動小数点数ではありません");
  station.fields.temperatureGiven = false;  // read all the same
  EXPECT_EQ(Fails<EConvertError>(station), "'t' は浮動小数点数ではありません");
  station.fields[Field::Temperature] = "15";
  EXPECT_EQ(Fails<EConvertError>(station), "'a' は浮動小数点数ではありません");
  station.fields[Field::Altitude] = "20000";
  // Pressure and altitude are both out of range here, and the pressure is judged first.
  EXPECT_EQ(Fails<EStationPressure>(station), "気圧 '0' hPa は 0 以下です");
}

TEST(CalcSeaLevelPressure, FaultsOfTheModelAreThePressureConversions) {
  Station zero("1000", "0", "-273.15");  // 0/0 in the base
  EXPECT_EQ(Fails<EInvalidOp>(zero), "不正な浮動小数点数演算命令");
  // -279.65 + 0.0065 * 1000 + 273.15 comes to 0 K, the divisor in the base.
  Station division("1000", "1000", "-279.65");  // T0 = 0
  EXPECT_EQ(Fails<EZeroDivide>(division), "0 による浮動小数点数除算");
  Station overflow("1.7e308", "10000", nullptr);  // the quotient leaves the double range
  EXPECT_EQ(Fails<EOverflow>(overflow), "浮動小数点数のオーバーフロー");
  // The text reads as a number, but a double cannot hold it, so the fault is an overflow and not a
  // conversion error.
  Station beyond("1e400", "0", nullptr);
  EXPECT_EQ(Fails<EOverflow>(beyond), "浮動小数点数のオーバーフロー");

  // A negative base: the power's report, then a pressure that is not a number, as in the pressure conversion.
  Station negative("1000", "10000", "-300");
  // T0 is -300 + 65 + 273.15 = 38.15 K, and 1 - 65 / 38.15 is about -0.70. The fault does not
  // raise here, and the report exists only once this call has run.
  EXPECT_TRUE(std::isnan(negative.SeaLevel()));
  EXPECT_EQ(negative.reports, std::vector<std::string>{"pow: DOMAIN error"});
}

}  // namespace
}  // namespace baroalt
