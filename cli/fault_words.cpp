// SPDX-License-Identifier: MIT
#include "fault_words.h"

#include "messages.h"

namespace baroalt::cli {

// Turns a fault's kind into one sentence in the user's language: the switch picks a gettext
// pattern and Filled puts the typed texts, units and limits into it. Setting range faults go on to
// WordedSetting, which chooses among its own patterns by what its words hold. WordCoreFault works
// on a whole Fault instead and overwrites its message only for the kinds that need no unit or
// limit. Patterns with several words number them, so a translation can reorder or repeat them; the
// order of each word list must therefore match the numbers in its pattern.
std::string Worded(FaultKind kind, std::string_view first, std::string_view second, const RangeWords& words) {
  const std::string_view altitude = words.altitudeUnit;
  const std::string_view pressure = words.pressureUnit;
  const std::string_view temperature = words.temperatureUnit;
  // In Japanese these are the window's messages, word for word: the window
  // is always in Japanese, and the tests compare the two.
  switch (kind) {
    case FaultKind::NotANumber:
      // TRANSLATORS: this and the faults' messages after it: a text as typed
      // in quotes, then its unit. In Japanese exactly the window's messages.
      return Filled(_("'%s' is not a number"), {first});
    // This and the next two kinds name no typed text, so WordCoreFault can ask for them with the
    // kind alone.
    case FaultKind::InvalidOperation:
      return _("invalid floating-point operation");
    case FaultKind::ZeroDivide:
      return _("floating-point division by zero");
    case FaultKind::Overflow:
      return _("floating-point overflow");
    // The typed text is a pressure here and the limits are altitudes, hence two units: "1013",
    // "hPa", "-10", "m", "20" give "the altitude for '1013' hPa is outside -10 m to 20 m", the
    // fourth word used twice.
    case FaultKind::AltitudeRange:
      return Filled(_("the altitude for '%1$s' %2$s is outside %3$s %4$s to %5$s %4$s"),
                    {first, pressure, words.low, altitude, words.high});
    case FaultKind::StationPressure:
      return Filled(_("the pressure '%1$s' %2$s is 0 or less"), {first, pressure});
    case FaultKind::StationAltitude:
      return Filled(_("the altitude '%1$s' %2$s is outside %3$s %2$s to %4$s %2$s"),
                    {first, altitude, words.low, words.high});
    case FaultKind::UnreachableAltitude:
      return Filled(_("'%1$s' %2$s is outside %3$s %2$s to %4$s %2$s"), {first, altitude, words.low, words.high});
    case FaultKind::AltimeterSetting:
      return Filled(_("the altimeter setting '%1$s' %2$s is 0 or less"), {first, pressure});
    // Has limits of its own: `low` and `high` are altitudes.
    case FaultKind::DewPointRange:
      return Filled(_("the dew point '%1$s' %2$s is outside %3$s %2$s to %4$s %2$s"),
                    {first, temperature, words.lowestDewPoint, words.highestDewPoint});
    case FaultKind::DewPointAboveTemperature:
      return Filled(_("the dew point '%1$s' %3$s is above the temperature '%2$s' %3$s"), {first, second, temperature});
    case FaultKind::VapourPressure:
      return Filled(_("the water vapour pressure at the dew point '%1$s' %3$s reaches the pressure '%2$s' %4$s"),
                    {first, second, temperature, pressure});
    case FaultKind::DensityAltitudeRange:
      return Filled(
          _("the altitude for the density of air at '%1$s' %3$s and '%2$s' %4$s is outside %5$s %6$s to %7$s %6$s"),
          {first, second, pressure, temperature, words.low, altitude, words.high});
    // `words` is not passed on, as WordedSetting takes its unit and limits from SettingWords.
    case FaultKind::SettingRange:
      return WordedSetting(first, {});
    // `first` is an altitude and `second` a setting, so each takes a different unit.
    case FaultKind::ShiftedAltitude:
      return Filled(_("the sum of '%1$s' %2$s and the pressure altitude of the altimeter setting '%3$s' %4$s is "
                      "outside %5$s %2$s to %6$s %2$s"),
                    {first, altitude, second, pressure, words.low, words.high});
    case FaultKind::DensityRange:
      return Filled(_("the altitude for the density '%1$s' %2$s is outside %3$s %4$s to %5$s %4$s"),
                    {first, words.densityUnit, words.low, altitude, words.high});
    case FaultKind::IsaDeviation:
      return Filled(_("with the temperature deviation '%1$s' %2$s the air at '%3$s' %4$s is at or below absolute zero"),
                    {first, temperature, second, altitude});
    case FaultKind::BelowAbsoluteZero:
      return Filled(_("the temperature '%1$s' %2$s is at or below absolute zero"), {first, temperature});
  }
  // Reached only by a kind without a case. With no default above, compilers can warn when a new
  // kind is left out.
  return {};
}

std::string WordedSetting(std::string_view text, const SettingWords& words) {
  // The unit is left out where the text is no number.
  if (words.inchesOfMercury) {
    return Filled(_("the altimeter setting '%1$s' %2$s looks like inches of mercury: give --pressure-unit=inHg"),
                  {text, words.unit});
  }
  // Tested before the range, so a text read as a group never gets the message with limits.
  if (!words.reportGroup.empty()) {
    // Two whole patterns, since an empty unit in the longer one would leave two spaces after the
    // quoted text. Without the unit the group is word 2, not 3.
    return words.unit.empty()
               ? Filled(_("the altimeter setting '%1$s' looks like a report's group: %2$s"), {text, words.reportGroup})
               : Filled(_("the altimeter setting '%1$s' %2$s looks like a report's group: %3$s"),
                        {text, words.unit, words.reportGroup});
  }
  return Filled(_("the altimeter setting '%1$s' %2$s is outside %3$s %2$s to %4$s %2$s"),
                {text, words.unit, words.low, words.high});
}

void WordCoreFault(Fault& fault) {
  switch (fault.kind) {
    case FaultKind::NotANumber:
      fault.message = Worded(fault.kind, fault.text);
      break;
    case FaultKind::InvalidOperation:
    case FaultKind::ZeroDivide:
    case FaultKind::Overflow:
      fault.message = Worded(fault.kind);
      break;
    // The message stays as it came, because wording it here would leave its units and limits
    // empty.
    default:
      break;
  }
}

}  // namespace baroalt::cli
