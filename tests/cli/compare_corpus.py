#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs two builds of baroalt-cli over one generated corpus and compares what
they write (stdout, stderr) and their exit status, case by case: every
command, the C and de_DE locales, --explain, --raw, the units, field mode,
good and bad lines, usage errors and the help of each command.

    tests/cli/compare_corpus.py OLD_CLI NEW_CLI LOCPATH

LOCPATH holds the compiled de_DE.UTF-8 locale (tests/locale/generate_locales.sh
DIR makes it). A case whose --delimiter is not one valid UTF-8 character may
differ when the new build refuses it; every other difference is a failure.
Prints the counts, and the first differences; exits 1 on a failure."""
import itertools
import os
import subprocess
import sys

LOCALES = ["C", "de_DE.UTF-8"]

ALTITUDES = ["0", "1000", "-500", "3000", "11000", "-10000", "10000", "44330", "50000", "1e400", "-1e-400",
             "abc", "", " 12 ", "1.5", "1,5", "+7", ".5", "1.", "0x10", "1e4932", "2e-5", "--5"]
PRESSURES = ["1013.25", "1013,25", "900", "700,0", "700.0", "300.5", "0", "-5", "5000", "1e-300", "1e400",
             "abc", "", "  900  ", "1.7976931348623157e308", "1100", "250"]
TEMPERATURES = ["15", "-273.15", "20", "-56,5", "-56.5", "x", "", "1e400", "1e9", "-200"]
SEA_LEVEL = ["1013.25", "1000", "0", "x", "1020,5", "1020.5"]
PRESSURE_UNITS = ["hPa", "mbar", "kPa", "Pa", "inHg", "mmHg", "psi", "atm", "HPA", "bar"]
OPTION_SETS = [[], ["--raw"], ["--explain"], ["--no-temperature"], ["--temperature=20"], ["--temperature", "x"],
               ["--temperature=-56,5", "--raw"], ["--altitude-unit=ft"], ["--altitude-unit=FT", "--raw"],
               ["--temperature-unit=F", "--temperature=68"], ["--temperature-unit=K", "--temperature=250"],
               ["--temperature-unit=X"], ["--no-temperature", "--temperature=0"], ["--temperature=0", "--no-temperature"]]
OPTION_SETS += [["--pressure-unit=" + unit] for unit in PRESSURE_UNITS]
OPTION_SETS += [["--pressure-unit=inHg", "--altitude-unit=ft", "--explain"], ["--pressure-unit=kPa", "--raw"]]

# Delimiters: one character each, and what the core's UTF-8 reading refuses.
GOOD_DELIMITERS = [",", ";", "\t", " ", ".", "|", "\u00a7", "\u20ac", "\U0001f600", "\U0010ffff", "x", "1"]
BAD_DELIMITERS = [b"\xc0\xac", b"\xe0\x80\xac", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xf7\xbf\xbf\xbf",
                  b"\x80", b"\xc2", b"ab", b""]


def cases():
    """(words after the program's name, stdin) pairs, words as bytes."""
    def enc(words):
        return [w if isinstance(w, bytes) else w.encode() for w in words]

    # Help, version and the words before a command.
    for words in [[], ["--help"], ["-h"], ["--version"], ["pressure", "--help"], ["altitude", "-h"],
                  ["sea-level", "--help"], ["pressure", "--version"], ["sea-level", "--help", "--pressure-unit=inHg"],
                  ["altitude", "--help", "--altitude-unit=ft", "--pressure-unit=psi"], ["--nonsense"], ["pres"],
                  ["pressure", "1000", "-h"], ["altitude", "--version", "--help"], ["-x"], ["-"], ["--"]]:
        yield enc(words), b""
    # One computation: an operand, an option, or stdin's line.
    for command, texts, extra in [("pressure", ALTITUDES, []), ("altitude", PRESSURES, []),
                                  ("sea-level", PRESSURES, ["--altitude=520"])]:
        for text, options in itertools.product(texts, OPTION_SETS):
            yield enc([command, text] + extra + options), b""
        for text in texts:
            option = "--altitude" if command == "pressure" else "--pressure"
            yield enc([command, option + "=" + text] + extra), b""
            yield enc([command] + extra), text.encode() + b"\n"
    for altitude, temperature in itertools.product(ALTITUDES[:12], TEMPERATURES):
        yield enc(["pressure", altitude, "--temperature=" + temperature]), b""
        yield enc(["sea-level", "954.2", "--altitude=" + altitude, "--temperature=" + temperature]), b""
    for pressure, sea_level in itertools.product(PRESSURES, SEA_LEVEL):
        yield enc(["altitude", pressure, "--sea-level-pressure=" + sea_level]), b""
        yield enc(["pressure", "1000", "--sea-level-pressure=" + sea_level, "--pressure-unit=mmHg"]), b""
    # Several inputs: operands, "-", --batch, nothing at all.
    lines = b"0\n1000\nx\n\n3000\r\n1,5\n1.5\n-500"
    for words in [["pressure", "0", "1000", "abc"], ["pressure", "-", "3000"], ["pressure", "0", "-", "-"],
                  ["altitude", "--batch"], ["pressure", "--batch", "--raw"], ["pressure", "--batch", "--explain"],
                  ["altitude"], ["sea-level", "--altitude=100"], ["pressure", "--altitude=5", "--batch"],
                  ["pressure", "--batch", "1000"], ["altitude", "--pressure=900", "1000"]]:
        yield enc(words), lines
        yield enc(words), b""
    # Field mode: good and bad lines, missing fields, headers, delimiters.
    table = (b"name,altitude,temperature,station\n"
             b"a,1000,20,954.2\n"
             b"b,abc,15,900\n"
             b"c,3000,x,700,0\n"
             b"d,,15,\n"
             b"e\n"
             b"\n"
             b"f,500,-56.5,1e400\r\n"
             b"g,1e400,15,950")
    blanks = b"  1000\t20  \n x 15\n\n3000 -5 900\r\n\t\t\n-500"
    for words in [["--field=2", "--delimiter=,"], ["--field=2", "--delimiter=,", "--header"],
                  ["--field", "2", "--delimiter", ",", "--header=2"], ["--field=2", "--delimiter=,", "--temperature-field=3"],
                  ["--field=2", "--delimiter=,", "--temperature-field=3", "--header", "--pressure-unit=kPa"],
                  ["--field=4", "--delimiter=,", "--raw"], ["--field=9", "--delimiter=,"], ["--field=1"],
                  ["--temperature-field=2"], ["--field=1", "--temperature-field=2", "--no-temperature"],
                  ["--field=1", "--header", "--altitude-unit=ft"], ["--header=0"], ["--field=0"], ["--field=x"],
                  ["--header", "--field", "2"], ["--field=2", "--delimiter=,", "--explain"],
                  ["--field=2", "--delimiter=,", "--temperature=20", "--temperature-field=3"]]:
        for command in ["pressure", "altitude", "sea-level"]:
            extra = ["--altitude=520"] if command == "sea-level" else []
            for data in (table, blanks):
                yield enc([command] + words + extra), data
    for words in [["sea-level", "--field=4", "--altitude-field=2", "--delimiter=,"],
                  ["sea-level", "--field=4", "--altitude-field=2", "--altitude=9", "--delimiter=,", "--header"],
                  ["sea-level", "--field=4", "--altitude=9", "--altitude-field=2", "--delimiter=,"],
                  ["altitude", "--field=4", "--sea-level-pressure-field=3", "--delimiter=,"],
                  ["pressure", "--field=2", "--sea-level-pressure-field=4", "--sea-level-pressure=1000", "--delimiter=,"],
                  ["pressure", "--field=2", "--sea-level-pressure=1000", "--sea-level-pressure-field=4", "--delimiter=,"],
                  ["pressure", "--altitude-field=2"], ["altitude", "--altitude-field=2"],
                  ["sea-level", "--sea-level-pressure-field=2", "--altitude=1"], ["sea-level", "--field=2"]]:
        yield enc(words), table
    for delimiter in GOOD_DELIMITERS + BAD_DELIMITERS:
        d = delimiter if isinstance(delimiter, bytes) else delimiter.encode()
        data = b"a" + d + b"1000" + d + b"20\nb" + d + b"x\n" + d + d + b"\n1" + d + b"5"
        yield [b"pressure", b"--field=2", b"--delimiter=" + d], data
        yield [b"pressure", b"--delimiter", d, b"--temperature-field=3"], data
        yield [b"altitude", b"--delimiter=" + d, b"--header"], data
    # Usage errors and options in the wrong place.
    for words in [["pressure", "--pressure=900"], ["altitude", "--altitude=1"], ["sea-level", "900"],
                  ["sea-level", "--sea-level-pressure=1"], ["pressure", "--raw=1"], ["pressure", "--help=1"],
                  ["pressure", "--temperature"], ["pressure", "--altitude"], ["pressure", "--header=x"],
                  ["pressure", "--header="], ["pressure", "--delimiter"], ["pressure", "--field=1", "1000"],
                  ["pressure", "--field=1", "--altitude=1"], ["altitude", "--field=1", "--explain"],
                  ["pressure", "--altitude=1", "1000"], ["pressure", "--batch", "--altitude=1"],
                  ["pressure", "--bogus"], ["pressure", "-x"], ["pressure", "--", "--raw"], ["pressure", "--", "-5"],
                  ["pressure", "-5"], ["pressure", "--altitude-unit", "km", "1"], ["pressure", "--pressure-unit="],
                  ["altitude", "--temperature-unit=c", "900", "--temperature=15"], ["pressure", "--no-temperature=1"],
                  ["pressure", "--altitude-field"], ["pressure", "--sea-level-pressure-field=0"],
                  ["pressure", "\x1b[2J"], ["\x1b[2J"], ["pressure", "--\x1b[2J"], ["pressure", "--temperature-field=1x"],
                  ["pressure", "--field=1048577"], ["pressure", "--field=1048576"], ["pressure", "--header=99999999999"]]:
        yield enc(words), b""


def run(cli, words, stdin, locale, locpath):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": locale, "LOCPATH": locpath}
    done = subprocess.run([cli] + words, input=stdin, capture_output=True, env=env, timeout=60)
    return done.stdout, done.stderr, done.returncode


def refused_delimiter(words):
    """Whether the words give a --delimiter that is not one valid UTF-8 character."""
    for k, word in enumerate(words):
        value = None
        if word.startswith(b"--delimiter="):
            value = word[len(b"--delimiter="):]
        elif word == b"--delimiter" and k + 1 < len(words):
            value = words[k + 1]
        if value is not None:
            try:
                if len(value.decode("utf-8")) != 1:
                    return True
            except UnicodeDecodeError:
                return True
    return False


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    old, new, locpath = sys.argv[1:]
    total = same = refused = 0
    failures = []
    for (words, stdin), locale in itertools.product(list(cases()), LOCALES):
        total += 1
        before = run(old, words, stdin, locale, locpath)
        after = run(new, words, stdin, locale, locpath)
        if before == after:
            same += 1
        elif refused_delimiter(words) and after[2] == 2 and after[0] == b"" and b"'--delimiter' (one character)" in after[1]:
            refused += 1
        else:
            failures.append((locale, words, stdin, before, after))
    print(f"{total} runs: {same} identical, {refused} differ as a refused delimiter, {len(failures)} differ otherwise")
    for locale, words, stdin, before, after in failures[:10]:
        print(f"DIFFERS LC_ALL={locale} {words!r} stdin={stdin[:40]!r}\n  before {before!r}\n  after  {after!r}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
