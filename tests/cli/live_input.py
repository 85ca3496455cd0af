#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The companion on a live feed: through a pipe that gets one line at a time,
and at a terminal (a pseudo-terminal) as a person types. Each answer must be
there before the next line is written, and one Ctrl-D at the start of a line
ends the input. Nothing sleeps: each step waits for what it expects, with a
timeout."""
import os
import pty
import select
import subprocess
import sys
import termios
import time

CLI = os.environ["BAROALT_CLI"]
TIMEOUT = 10.0
failures = []


def read_until(fd, wanted, seen=b""):
    """Reads from fd until `wanted` is in what was read; returns all of it,
    or None after the timeout or at the end of the stream."""
    deadline = time.monotonic() + TIMEOUT
    while wanted not in seen:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            return None
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the terminal's other side closed
            return None
        if not chunk:
            return None
        seen += chunk
    return seen


def exited(process):
    try:
        return process.wait(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def check(name, ok, detail=""):
    if not ok:
        failures.append(f"{name} {detail}")


def slow_pipe(words, lines):
    """Writes each line, then waits for its answer before the next; an
    answer of None is not waited for."""
    process = subprocess.Popen([CLI, *words], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=dict(os.environ, LC_ALL="C"))
    out = process.stdout.fileno()
    seen = b""
    for line, answer in lines:
        process.stdin.write(line)
        process.stdin.flush()
        if answer is None:
            continue
        got = read_until(out, answer, seen)
        check(f"pipe {words} {line!r}", got is not None, f"no {answer!r} after {seen!r}")
        if got is None:
            process.kill()
            process.wait()
            return
        seen = got
    process.stdin.close()
    check(f"pipe {words} status", exited(process) is not None)


# Computing lines, and a failing one whose message comes in its place.
slow_pipe(["altitude", "--batch"], [(b"900\n", b"1011\n"), (b"850\n", b"1507\n")])
slow_pipe(["pressure"], [(b"1000\n", b"901.1\n"), (b"abc\n", b"'abc'"), (b"0\n", b"1013.3\n")])
slow_pipe(["pressure", "0", "-"], [(b"1000\n", b"1013.3\n901.1\n")])
# Field mode: each line with its result, a bad one with its message, as it comes.
slow_pipe(["sea-level", "--altitude=520", "--field=2", "--temperature-field=3", "--delimiter=,", "--header"],
          [(b"time,p,t\r\n", b"time,p,t,sea_level_pressure_hPa\r\n"), (b"06:00,954.2,11.5\r\n", b",1015.3\r\n"),
           (b"07:00,954.9,x\r\n", b"'x'"), (b"08:00,953.8,10.5\r\n", b",1015.1\r\n")])
# A record whose quoted note holds a line break: its result once its last line is in.
slow_pipe(["altitude", "--field=2", "--delimiter=,"],
          [(b"a,954.2\r\n", b"a,954.2,509\r\n"), (b'"multi\r\n', None),
           (b'line",954.2\r\n', b'a,954.2,509\r\n"multi\r\nline",954.2,509\r\n'), (b"b,954.2\r\n", b"b,954.2,509\r\n")])


def before_any_line(words, wanted, lines=()):
    """A pipe that stays open: after `lines`, `wanted` must come at once and
    the run end by itself, status 1, without waiting for more input."""
    process = subprocess.Popen([CLI, *words], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=dict(os.environ, LC_ALL="C"))
    for line in lines:
        process.stdin.write(line)
    process.stdin.flush()
    got = read_until(process.stdout.fileno(), wanted)
    check(f"open pipe {words}", got is not None, f"no {wanted!r}")
    check(f"open pipe {words}: ends by itself", exited(process) == 1)
    process.stdin.close()


# An option no line can read: its one message before any line comes.
before_any_line(["sea-level", "--altitude=520m", "--field=2", "--delimiter=,"], b"--altitude: '520m'")
before_any_line(["pressure", "--batch", "--temperature=abc"], b"--temperature: 'abc'")
# --invalid=abort: the bad line ends the run, whatever more the pipe may bring.
before_any_line(["pressure", "--invalid=abort"], b"line 2: 'x'", [b"1000\n", b"x\n"])


def terminal(words, lines, status, last=b""):
    """The companion with a terminal for stdin, stdout and stderr; after the
    lines, one Ctrl-D at the start of a line must end it, with `last` the
    output after that. An answer of None is not waited for."""
    master, slave = pty.openpty()
    process = subprocess.Popen([CLI, *words], stdin=slave, stdout=slave, stderr=slave,
                               env=dict(os.environ, LC_ALL="C"), start_new_session=True)
    os.close(slave)
    eof = bytes([termios.tcgetattr(master)[6][termios.VEOF][0]])
    seen = b""
    for line, answer in lines:
        os.write(master, line.replace(b"^D", eof))
        if answer is None:
            continue
        got = read_until(master, answer, seen)
        check(f"terminal {words} {line!r}", got is not None, f"no {answer!r} after {seen!r}")
        if got is None:
            process.kill()
            process.wait()
            os.close(master)
            return
        seen = got
    os.write(master, eof)
    got = exited(process)
    check(f"terminal {words}: one Ctrl-D ends", got == status, f"status {got}")
    if last:
        check(f"terminal {words}: after Ctrl-D", read_until(master, last, seen) is not None, f"no {last!r}")
    os.close(master)


terminal(["pressure", "-"], [(b"1000\n", b"901.1\r\n"), (b"3000\n", b"718.2\r\n")], 0)
# No input text: a terminal is read as any stdin; Ctrl-D at once says what is missing.
terminal(["altitude"], [(b"900\n", b"1011\r\n")], 0)
terminal(["pressure"], [], 1, b"no altitude given")
terminal(["altitude", "--field=2"], [(b"a 900\n", b"a 900\t1011\r\n")], 0)
terminal(["pressure", "--batch"], [(b"x\n", b"'x'"), (b"0\n", b"1013.3\r\n")], 1)
# Ctrl-D after some text sends the text without ending the input; the next
# one, at the start of what is left, ends it, and the text is the last line.
terminal(["altitude", "-"], [(b"900\n", b"1011\r\n"), (b"850^D", None)], 0, b"1507")

for failure in failures:
    print("FAIL", failure)
sys.exit(1 if failures else 0)
