#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What a message shows of a bad line, over every code point and every broken
form of UTF-8, against Unicode's own data (Python's unicodedata): a character
is named as it is unless it is a control (Cc), a format character (Cf), a line
or paragraph separator (Zl, Zp) or a surrogate (Cs), whose bytes are written
as \\xHH; a byte that starts no valid character is written so too.

The companion names one Unicode version. Where this machine's data is older,
only the code points it leaves unassigned may differ; newer data than the
companion's is a reason to update the companion's table."""
import os
import subprocess
import sys
import unicodedata

CLI = os.environ["BAROALT_CLI"]
NAMED = (15, 1)  # the version cli/streams.cpp names
ESCAPED = {"Cc", "Cf", "Zl", "Zp", "Cs"}

machine = tuple(int(part) for part in unicodedata.unidata_version.split(".")[:2])
if machine > NAMED:
    print(f"FAIL this machine's Unicode {unicodedata.unidata_version} is newer than the companion's "
          f"{NAMED[0]}.{NAMED[1]}: update its table of invisible characters")
    sys.exit(1)


def escaped(data):
    return "".join(f"\\x{b:02x}" for b in data)


def expected(data):
    """The message's text for `data`, and the code points whose category this
    machine does not know (they may be shown either way)."""
    text, unknown, i = "", [], 0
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
        category = unicodedata.category(char)
        if category == "Cn":
            unknown.append((len(text), raw))
        text += "\\\\" if char == "\\" else escaped(raw) if category in ESCAPED else char
        i += length
    return text, unknown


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
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL="C"))
messages = process.stderr.decode("utf-8", "surrogateescape").split("\n")
failures = []
for number, data in enumerate(cases, start=1):
    text, unknown = expected(data)
    prefix = f"baroalt-cli: line {number}: '"
    suffix = "' は浮動小数点数ではありません."
    message = messages[number - 1] if number <= len(messages) else ""
    got = message[len(prefix):-len(suffix)] if message.startswith(prefix) and message.endswith(suffix) else None
    if got == text:
        continue
    # Unassigned here, perhaps assigned in the companion's newer data: shown
    # raw or escaped, both are right.
    if got is not None and len(unknown) == 1:
        at, raw = unknown[0]
        shown = raw.decode("utf-8")
        if got in (text, text[:at] + escaped(raw) + text[at + len(shown):]):
            continue
    failures.append(f"{data!r}: expected {text!r}, got {message!r}")

for failure in failures[:40]:
    print("FAIL", failure)
print(f"{len(cases)} lines, Unicode {unicodedata.unidata_version} here, {len(failures)} failures")
sys.exit(1 if failures or process.returncode != 1 else 0)
