#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a message shows of a bad line, over every code point and every broken
form of UTF-8: a character is named as it is unless it is a control (Cc), a
surrogate (Cs), or a format character (Cf) or line or paragraph separator (Zl,
Zp) of the Unicode version the companion names, whose bytes are written as
\\xHH; a byte that starts no valid character is written so too.

The last three come from a table of that version carried beside this test
(invisible-15.1.txt), so that a machine whose Python has older data checks
them all the same; where Python has the same version, the table is checked
against it, and newer data than the companion's is a reason to update the
companion's table."""
import os
import subprocess
import sys
import unicodedata

CLI = os.environ["BAROALT_CLI"]
NAMED = (15, 1)  # the version cli/streams.cpp names
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "invisible-15.1.txt")
STABLE = {"Cc", "Cs"}  # the same in every version

machine = tuple(int(part) for part in unicodedata.unidata_version.split(".")[:2])
if machine > NAMED:
    print(f"FAIL this machine's Unicode {unicodedata.unidata_version} is newer than the companion's "
          f"{NAMED[0]}.{NAMED[1]}: update its table of invisible characters")
    sys.exit(1)

invisible = set()
with open(TABLE, encoding="ascii") as table:
    for line in table:
        if not line.startswith("#"):
            start, end = (int(part, 16) for part in line.split(".."))
            invisible.update(range(start, end + 1))
if machine == NAMED:
    here = {code for code in range(0x110000) if unicodedata.category(chr(code)) in {"Cf", "Zl", "Zp"}}
    if here != invisible:
        print(f"FAIL {TABLE} differs from this machine's Unicode {unicodedata.unidata_version}: "
              f"{sorted(here ^ invisible)[:20]}")
        sys.exit(1)


def escaped(data):
    return "".join(f"\\x{b:02x}" for b in data)


def expected(data):
    """The message's text for `data`."""
    text, i = "", 0
    while i < len(data):
        for length in (1, 2, 3, 4):
            try:
                char = data[i:i + length].decode("utf-8")
                break
            except UnicodeDecodeError:
                char = None
        if char is None:
            text += escaped(data[i:i + 1])
            i += 1
            continue
        raw = data[i:i + length]
        hidden = ord(char) in invisible or unicodedata.category(char) in STABLE
        text += "\\\\" if char == "\\" else escaped(raw) if hidden else char
        i += length
    return text


cases = []
for code in range(0x110000):
    if code != 0x0A:  # the line break itself
        cases.append(("a" + chr(code) + "b").encode("utf-8", "surrogatepass"))
for lead in range(0x80, 0x100):  # every byte pair that starts with a non-ASCII byte
    cases += [bytes([0x61, lead, second, 0x62]) for second in range(0x100) if second != 0x0A]
for lead in range(0xE0, 0x100):  # three- and four-byte leads over every second byte, complete or not
    for second in range(0x80, 0xC0):
        cases += [bytes([0x61, lead, second, 0x80, 0x62]), bytes([0x61, lead, second, 0x80, 0x80, 0x62])]

process = subprocess.run([CLI, "pressure", "--no-temperature"], input=b"\n".join(cases) + b"\n",
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         env={k: v for k, v in os.environ.items() if k != "LANGUAGE"} | {"LC_ALL": "C"})
messages = process.stderr.decode("utf-8", "surrogateescape").split("\n")
failures = []
for number, data in enumerate(cases, start=1):
    text = expected(data)
    prefix = f"baroalt-cli: line {number}: '"
    suffix = "' is not a number."  # in English, as LC_ALL=C asks
    message = messages[number - 1] if number <= len(messages) else ""
    got = message[len(prefix):-len(suffix)] if message.startswith(prefix) and message.endswith(suffix) else None
    if got == text:
        continue
    failures.append(f"{data!r}: expected {text!r}, got {message!r}")

for failure in failures[:40]:
    print("FAIL", failure)
print(f"{len(cases)} lines, Unicode {unicodedata.unidata_version} here, {len(failures)} failures")
sys.exit(1 if failures or process.returncode != 1 else 0)
