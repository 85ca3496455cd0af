#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the companion says is true, in the C, de_DE and ja_JP locales: a
unit slip in an altimeter setting is refused with what it probably was,
messages name what was wrong, and the figures the documents give are the
ones the companion computes.

Needs BAROALT_CLI, LOCPATH with the compiled locales
(tests/locale/generate_locales.sh) and the documents' paths as arguments:
README.md, data/baroalt-cli.1.in, data/app.metainfo.xml.in."""
import math
import os
import re
import subprocess
import sys

CLI = os.environ["BAROALT_CLI"]
# The locale and its decimal separator.
LOCALES = [("C", "."), ("de_DE.UTF-8", ","), ("ja_JP.UTF-8", ".")]
failures = []

# Each message in English and in Japanese (the window's words), as the
# locale's language chooses: ja_JP.UTF-8 Japanese, the others English.
SLIP = ("the altimeter setting '{}' hPa looks like inches of mercury: give --pressure-unit=inHg.",
        "高度計規正値 '{}' hPa は水銀柱インチの値のようです: --pressure-unit=inHg を指定してください.")
GROUP = ("the altimeter setting '{}'{} looks like a report's group: {}.",
         "高度計規正値 '{}'{} は気象通報の規正値の群のようです: {}.")
OUTSIDE = ("the altitude for '{}' hPa is outside -5000 m to 80000 m.",
           "'{}' hPa に対応する海抜は -5000 m から 80000 m の範囲外です.")
LINE = ("line {}: ", "行 {}: ")
OPERAND = ("operand {}: ", "オペランド {}: ")


def both(*parts):
    """The stderr line in both languages: each part a text or a pair."""
    return tuple("baroalt-cli: " + "".join(p if isinstance(p, str) else p[k] for p in parts) + "\n" for k in (0, 1))


def fill(pair, *words):
    return tuple(text.format(*words) for text in pair)


# Words, stdin, status, stdout, stderr (a pair, or "" for none); "." in
# numbers becomes the locale's separator in all of them (the messages' own
# full stops are not numbers).
CASES = [
    # A unit slip is not a number.
    ("pressure-altitude --elevation=5000 --altimeter=30.12 --altitude-unit=ft", "", 1, "", both(fill(SLIP, "30.12"))),
    ("density-altitude --elevation=5000 --altimeter=30.12 --temperature=30 --altitude-unit=ft", "", 1, "",
     both(fill(SLIP, "30.12"))),
    ("pressure-altitude --elevation=5000 --altimeter=1.5 --altitude-unit=ft", "", 1, "",
     both(("the altimeter setting '1.5' hPa is outside 850 hPa to 1100 hPa.",
           "高度計規正値 '1.5' hPa は 850 hPa から 1100 hPa の範囲外です."))),
    ("pressure-altitude --elevation=5000 --altimeter=1.5 --pressure-unit=inHg", "", 1, "",
     both(("the altimeter setting '1.5' inHg is outside 25.11 inHg to 32.48 inHg.",
           "高度計規正値 '1.5' inHg は 25.11 inHg から 32.48 inHg の範囲外です."))),
    ("pressure-altitude --elevation=5000 --altimeter=3012", "", 1, "", both(fill(GROUP, "3012", " hPa", "30.12 inHg"))),
    ("pressure-altitude --elevation=5000 --altimeter=A3012", "", 1, "", both(fill(GROUP, "A3012", "", "30.12 inHg"))),
    ("pressure-altitude --elevation=5000 --altimeter=Q1013", "", 1, "", both(fill(GROUP, "Q1013", "", "1013 hPa"))),
    ("pressure-altitude --elevation=5000 --altimeter=0", "", 1, "",
     both(("the altimeter setting '0' hPa is 0 or less.", "高度計規正値 '0' hPa は 0 以下です."))),
    ("pressure-altitude --elevation=5000 --altimeter=30.12 --altitude-unit=ft --pressure-unit=inHg", "", 0,
     "4817\n", ""),
    ("altitude 500 --atmosphere=standard --sea-level-pressure=30.12", "", 1, "",
     both("--sea-level-pressure: ", fill(SLIP, "30.12"))),
    ("pressure-altitude --elevation-field=1 --altimeter-field=2 --delimiter=;", "1524;30.12\n1524;1019.98\n", 1,
     "1524;30.12;\n1524;1019.98;1468\n", both(fill(LINE, 1), fill(SLIP, "30.12"))),
    # The window's model and its sea-level field stay unchecked.
    ("pressure 0 --sea-level-pressure=30.12", "", 0, "30.1\n", ""),
    # Messages that name what was wrong.
    ("pressure-altitude --elevation=262467.1 --altimeter=29.91 --altitude-unit=ft --pressure-unit=inHg", "", 1, "",
     both(("the sum of '262467.1' ft and the pressure altitude of the altimeter setting '29.91' inHg is outside "
           "-16404.1 ft to 262467.1 ft.",
           "'262467.1' ft と高度計規正値 '29.91' inHg の気圧高度の和は -16404.1 ft から 262467.1 ft の範囲外です."))),
    ("pressure 262467.2 --atmosphere=standard --altitude-unit=ft", "", 1, "\n",
     both(("'262467.2' ft is outside -16404.1 ft to 262467.1 ft.",
           "'262467.2' ft は -16404.1 ft から 262467.1 ft の範囲外です."))),
    ("pressure 262467.1 -16404.1 --atmosphere=standard --altitude-unit=ft", "", 0, "0.008863\n1776.9\n", ""),
    ("altitude 0.0088627 0.008862 --atmosphere=standard", "", 1, "80000\n\n",
     both(fill(OPERAND, 2), fill(OUTSIDE, "0.008862"))),
    ("altitude 0.0002617 --atmosphere=standard --pressure-unit=inHg", "", 0, "80000\n", ""),
    ("density-altitude 1013.25 --temperature=-300", "", 1, "\n",
     both(("the temperature '-300' ℃ is at or below absolute zero.", "気温 '-300' ℃ は絶対零度以下です."))),
    ("density-altitude --elevation=5000 --altimeter=1013 --temperature=20 --dew-point-field=3", "", 1, "",
     both(("no line on stdin to take field 3 (dew point) from", "フィールド 3 (露点) を取る行が標準入力にありません"))),
    ("density-altitude --elevation=5000 --altimeter=1013 --temperature-field=3", "", 1, "",
     both(("no line on stdin to take field 3 (temperature) from", "フィールド 3 (気温) を取る行が標準入力にありません"))),
    # An empty dew point is dry air; text is a bad line.
    ("density-altitude --elevation-field=1 --altimeter=30.12 --temperature-field=2 --dew-point-field=3 "
     "--altitude-unit=ft --pressure-unit=inHg --delimiter=;", "5000;30;\n5000;30;20\n5000;30;x\n", 1,
     "5000;30;;7579\n5000;30;20;7917\n5000;30;x;\n",
     both(fill(LINE, 3), ("'x' is not a number.", "'x' は浮動小数点数ではありません."))),
]

NUMBER = re.compile(r"(?<=\d)\.(?=\d)")


def localized(text, separator):
    return NUMBER.sub(separator, text)


def run(words, stdin, locale):
    env = dict(os.environ, LC_ALL=locale)
    return subprocess.run([CLI] + words, input=stdin.encode(), capture_output=True, env=env)


def value(words, locale="C"):
    done = run(words.split(), "", locale)
    if done.returncode != 0:
        failures.append(f"{words}: status {done.returncode}, {done.stderr.decode()}")
        return float("nan")
    return float(done.stdout.decode())


def check(name, got, want):
    if got != want:
        failures.append(f"{name}: got {got!r}, want {want!r}")


for locale, separator in LOCALES:
    for words, stdin, status, out, err in CASES:
        err = err[locale.startswith("ja")] if err else ""
        words, stdin, out, err = (localized(text, separator) for text in (words, stdin, out, err))
        done = run(words.split(), stdin, locale)
        name = f"LC_ALL={locale} baroalt-cli {words}"
        check(name + " status", done.returncode, status)
        check(name + " stdout", done.stdout.decode(), out)
        check(name + " stderr", done.stderr.decode(), err)

# The documents' figures, each computed here by the companion.
readme, manual, metainfo = (open(path, encoding="utf-8").read() for path in sys.argv[1:4])
flat_manual = manual.replace("\\-", "-").replace("\\(de", "°")
check("pressure 10000", run(["pressure", "10000"], "", "C").stdout.decode(), "347.8\n")
check("standard 10000", run(["pressure", "10000", "--atmosphere=standard"], "", "C").stdout.decode(), "264.4\n")
for document, text in (("README", readme), ("manual", flat_manual)):
    for phrase in ("347.8", "264.4", "0.37", "0.75", "1.54", "1.05", "sea-level --atmosphere=standard"):
        check(f"{document} says {phrase}", phrase in text.replace("\n", " "), True)
    check(f"{document} no longer promises 0.1 hPa", "within 0.1 hPa" in text, False)
# --no-temperature against a QNH: the station pressure of the standard at h, reduced again.
for setting, height, departure in ((980, 500, -0.37), (980, 1000, -0.75), (980, 2000, -1.54), (1035, 2000, 1.05)):
    station = value(f"pressure {height} --atmosphere=standard --sea-level-pressure={setting} --raw")
    reduced = value(f"sea-level {station!r} --altitude={height} --no-temperature --raw")
    check(f"--no-temperature at {height} m under {setting}", round(reduced - setting, 2), departure)
# The bisection's answer within 0.08 m of the model's root, 9092.52.
root = 288.15 / 0.0065 * (1 - (303.2 / 1013.25) ** (287.04 * 0.0065 / 9.80665))
check("root of 303.2", round(root, 2), 9092.52)
check("bisection within 0.08 m", abs(value("altitude 303.2 --no-temperature --raw") - root) < 0.08, True)
check("altitude 303.2 shown", run(["altitude", "303.2", "--no-temperature"], "", "C").stdout.decode(), "9092\n")
check("manual: bisection", "within 0.08 m" in flat_manual and "9092.52" in flat_manual, True)
# About 4 % of the metres shown are the root's other neighbour (one-decimal pressures, 265.0 to 1099.9 hPa).
pressures = [f"{tenths / 10:.1f}" for tenths in range(2650, 11000)]
shown = run(["altitude", "--batch", "--no-temperature", "--invalid=ignore"], "\n".join(pressures) + "\n", "C")
other = total = 0
for text, metres in zip(pressures, shown.stdout.decode().split("\n")):
    if metres:
        exact = 288.15 / 0.0065 * (1 - (float(text) / 1013.25) ** (287.04 * 0.0065 / 9.80665))
        total += 1
        other += int(metres) != math.floor(exact + 0.5)
check("about 4 % the other neighbour", 0.03 < other / total < 0.05, True)
check("manual: 4 %", "about 4 % of the metres shown" in flat_manual, True)
# Density altitude beside the rule of thumb and the NWS formula, at Denver.
for celsius, above in ((31, 178), (-38, 531)):
    fixed = "--elevation=5280 --altimeter=29.92 --altitude-unit=ft --pressure-unit=inHg --raw"
    pressure_altitude = value(f"pressure-altitude {fixed}")
    density = value(f"density-altitude {fixed} --temperature={celsius}")
    thumb = pressure_altitude + 118.8 * (celsius - (15 - 0.0019812 * pressure_altitude))
    check(f"rule of thumb at {celsius}", round(thumb - density), above)
    check(f"manual: {above} ft", f"{above} ft" in flat_manual, True)
    station = value(f"pressure {pressure_altitude!r} --atmosphere=standard --altitude-unit=ft --pressure-unit=inHg --raw")
    nws = 145442.16 * (1 - (17.326 * station / (459.67 + celsius * 9 / 5 + 32)) ** 0.235)
    check(f"NWS formula at {celsius}", 15 <= nws - density <= 20, True)
check("manual: the NWS formula", "15 to 20 ft" in flat_manual, True)
check("README: numfmt's long options", "`numfmt`'s long option names" in readme, True)
check("metainfo: 15 °C at the altitude typed", metainfo.count("15 °C at the altitude typed"), 1)
check("metainfo: 入力した高度で 15 ℃", metainfo.count("入力した高度で\n      15 ℃"), 1)

for failure in failures:
    print("FAIL", failure)
print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
