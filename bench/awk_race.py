#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""baroalt-cli altitude --batch against the awk one-liner of the closed-form
inverse a user could write instead, on a million one-decimal pressures
uniform in 300.0-1050.0 (fixed seed): whole processes, run in pairs, the
ratio of their processor times (user + system) taken pair by pair.

  bench/awk_race.py BAROALT_CLI [--runs 11] [--lines 1000000] [-- OPTION...]

Options after "--" go to both sides' companion; the default is
--no-temperature. Prints min, median and max of the ratios. The awk program's
constants differ from the model's, so its answers differ in some lines; the
race is about the work, not the answers."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve_corpora as corpora  # noqa: E402

AWK = ["mawk", '{printf "%.0f\\n", 44330.77*(1-($1/1013.25)^0.190263)}']


def cpu_seconds(command, path):
    """User and system seconds of one run of `command` on the file."""
    with open(path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        child = subprocess.Popen(command, stdin=stdin, stdout=stdout, stderr=stdout)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("cli")
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--lines", type=int, default=1000000)
    parser.add_argument("options", nargs="*", default=["--no-temperature"])
    args = parser.parse_args()
    cli = [args.cli, "altitude", "--batch"] + args.options
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "pressures")
        with open(path, "w", encoding="ascii") as f:
            f.write("\n".join(corpora.uniform_tenths(args.lines)) + "\n")
        cpu_seconds(cli, path)  # warm-up: the file and both programs in the page cache
        cpu_seconds(AWK, path)
        ratios = []
        for _ in range(args.runs):
            ratios.append(cpu_seconds(cli, path) / cpu_seconds(AWK, path))
    print(f"cli_over_awk cpu, {args.runs} pairs: min {min(ratios):.3f} median {statistics.median(ratios):.3f} "
          f"max {max(ratios):.3f}")


if __name__ == "__main__":
    main()
