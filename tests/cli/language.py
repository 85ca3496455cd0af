#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The built companion speaks its user's language: one case of every kind of
message under the locale settings a user has, each checked word for word in
the language GNU gettext chooses (Japanese for a Japanese choice, English
otherwise); the language never changes numbers. And every help text, in
both languages, fits a terminal: no line wider than 79 columns, a wide
(CJK) character counting two."""
import os
import subprocess
import sys
import tempfile
import unicodedata

CLI = os.environ["BAROALT_CLI"]
LOCPATH = os.environ["LOCPATH"]  # the locales the tests generate: de_DE, en_US, ja_JP...
TRY_EN = "Try 'baroalt-cli --help' for more information.\n"
TRY_JA = "詳しくは 'baroalt-cli --help' を実行してください.\n"

# words, stdin (None: /dev/null; "/": a directory), status, English stderr, Japanese stderr
CASES = [
    (["altitude", "b", "300"], None, 1,
     "baroalt-cli: operand 1: 'b' is not a number.\n"
     "baroalt-cli: operand 2: the altitude for '300' hPa is outside -10000 m to 10000 m.\n",
     "baroalt-cli: オペランド 1: 'b' は浮動小数点数ではありません.\n"
     "baroalt-cli: オペランド 2: '300' hPa に対応する海抜は -10000 m から 10000 m の範囲外です.\n"),
    (["pressure", "1e400"], None, 1, "baroalt-cli: floating-point overflow.\n",
     "baroalt-cli: 浮動小数点数のオーバーフロー.\n"),
    (["pressure", "80001", "--atmosphere=standard"], None, 1,
     "baroalt-cli: '80001' m is outside -5000 m to 80000 m.\n",
     "baroalt-cli: '80001' m は -5000 m から 80000 m の範囲外です.\n"),
    (["pressure", "1", "--temperature=abc"], None, 1, "baroalt-cli: --temperature: 'abc' is not a number.\n",
     "baroalt-cli: --temperature: 'abc' は浮動小数点数ではありません.\n"),
    (["pressure", "--bogus"], None, 2, "baroalt-cli: unrecognized option '--bogus'\n" + TRY_EN,
     "baroalt-cli: 認識できないオプション '--bogus' です\n" + TRY_JA),
    (["sea-level", "--altitude=520", "--field=2"], "a\n", 1,
     "baroalt-cli: line 1: field 2 (station pressure) is missing: the line has 1 field\n",
     "baroalt-cli: 行 1: フィールド 2 (観測点の気圧) がありません: この行のフィールドは 1 個です\n"),
    (["pressure"], None, 1,
     "baroalt-cli: no altitude given: no TEXT operand, no --altitude=TEXT and no line on stdin\n",
     "baroalt-cli: 海抜がありません: TEXT オペランドも --altitude=TEXT も標準入力の行もありません\n"),
    # The C library's reason follows in its own words.
    (["pressure", "--batch"], "/", 1, "baroalt-cli: read error: ", "baroalt-cli: 読み込みエラー: "),
    (["--help"], None, 0, "", ""),
]

# The settings a user has, and the language each gives.
SETTINGS = [
    ({"LC_ALL": "C"}, "en"),
    ({"LANG": "C.UTF-8"}, "en"),
    ({"LANG": "en_US.UTF-8"}, "en"),
    ({"LANG": "ja_JP.UTF-8"}, "ja"),
    ({"LANG": "de_DE.UTF-8", "LANGUAGE": "ja"}, "ja"),
    ({"LC_ALL": "C", "LANGUAGE": "ja"}, "en"),
    ({"LANG": "en_US.UTF-8", "LC_MESSAGES": "ja_JP.UTF-8"}, "ja"),
    ({"LC_ALL": "en_US.UTF-8", "LC_MESSAGES": "ja_JP.UTF-8"}, "en"),
    ({"LANG": "ja_JP.UTF-8", "LOCPATH": "NONE"}, "en"),  # Japanese asked for, not installed
]


def environment(settings, empty):
    env = {name: value for name, value in os.environ.items()
           if not name.startswith("LC_") and name not in ("LANG", "LANGUAGE")}
    env.update(settings)
    if env["LOCPATH"] == "NONE":
        env["LOCPATH"] = empty
    return env


def run(words, stdin, env):
    if stdin == "/":  # a directory on stdin, which cannot be read
        source = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
        try:
            done = subprocess.run([CLI] + words, stdin=source, capture_output=True, env=env, timeout=30)
        finally:
            os.close(source)
    else:
        done = subprocess.run([CLI] + words, input=(stdin or "").encode(), capture_output=True, env=env, timeout=30)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def width(line):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 0 if unicodedata.combining(c) else 1
               for c in line)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as empty:
        for settings, language in SETTINGS:
            env = environment(settings, empty)
            for words, stdin, status, english, japanese in CASES:
                expected = japanese if language == "ja" else english
                got_status, out, err = run(words, stdin, env)
                partial = expected.endswith(": ")  # the C library's reason follows
                if got_status != status or not (err.startswith(expected) if partial else err == expected):
                    failures.append(f"{settings} {words}: status {got_status}, stderr {err!r}; expected {expected!r}")
                if words == ["--help"] and out.startswith("使い方:") != (language == "ja"):
                    failures.append(f"{settings} --help: not in {language}: {out.splitlines()[0]!r}")
            # Messages never change numbers: the separator is the numbers' locale's.
            numbers = "1013,3\n" if env.get("LANG", "").startswith("de_DE") else "1013.3\n"
            if run(["pressure", "0"], None, env)[1] != numbers:
                failures.append(f"{settings}: pressure 0 is not {numbers!r}")

        # Every help text, in both languages, fits 79 columns.
        helps = [["--help"], ["density-altitude", "--help", "--temperature-unit=K"]]
        for command in ["pressure", "altitude", "sea-level", "pressure-altitude", "density-altitude"]:
            helps += [[command, "--help"],
                      [command, "--help", "--pressure-unit=inHg", "--altitude-unit=ft"],
                      [command, "--help", "--pressure-unit=mmHg"]]
        for settings in [{"LC_ALL": "C"}, {"LANG": "ja_JP.UTF-8"}]:
            env = environment(settings, empty)
            for words in helps:
                status, out, _ = run(words, None, env)
                if status != 0 or not out:
                    failures.append(f"{settings} {words}: status {status}")
                for line in out.splitlines():
                    if width(line) > 79 or line != line.rstrip():
                        failures.append(f"{settings} {words}: {width(line)} columns: {line!r}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(SETTINGS)} settings, {len(CASES)} messages each, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
