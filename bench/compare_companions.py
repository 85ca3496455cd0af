#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Two builds of baroalt-cli, line for line: stdout, stderr and exit status
of each on the same seeded inputs must be identical. For a change that must
not change any answer (a faster solve), on this machine or another one under
its emulator.

  bench/compare_companions.py OLD NEW [--emulator 'qemu-aarch64 -L /usr/aarch64-linux-gnu']
                              [--random N] [--altitudes N] [--wide N] [--mixed N]

Prints one line per case and the totals; exit status 1 when any differs."""

import argparse
import os
import random
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solve_corpora as corpora  # noqa: E402

# Every option set: the temperature box and text, and the sea-level pressure.
TEMPERATURES = [["--no-temperature"], [], ["--temperature=35"], ["--temperature=-40"], ["--temperature=-208.15"],
                ["--temperature=-250"], ["--temperature=-273.15"], ["--temperature=-300"], ["--temperature=1e15"],
                ["--temperature=x"], ["--temperature=1e999"]]
SEA_LEVELS = [[], ["--sea-level-pressure=1013.25"], ["--sea-level-pressure=1000"], ["--sea-level-pressure=0"],
              ["--sea-level-pressure=1e-300"], ["--sea-level-pressure=1e300"], ["--sea-level-pressure=1e308"],
              ["--sea-level-pressure=x"], ["--sea-level-pressure=-1013.25"]]
# The sets the large corpora run under.
MAIN = [[], ["--no-temperature"], ["--temperature=35"], ["--temperature=-40", "--sea-level-pressure=1000"],
        ["--no-temperature", "--sea-level-pressure=1000"]]
# Two lines that fail the range check, and would not if the model's pressure
# at an end were rounded before the residual.
EDGE_LINES = {("--no-temperature", "--sea-level-pressure=1000"): ["2912.9184363014647"],
              ("--temperature=35",): ["370.5284833687885"]}


def quoted_log(count, seed=corpora.SEED + 6):
    """The station's log as CSV writers quote it, one record a line: fields
    quoted or not, quotes written as two, the delimiter inside quotes, text
    after a closing quote, a quote inside an unquoted field, CR LF ends."""
    rng = random.Random(seed)
    lines = []
    for line in corpora.station_log(count):
        fields = []
        for field in line.split(","):
            fields.append(rng.choice([field, f'"{field}"', f'"{field}"', f'"{field}"""', f'"{field}"x',
                                      f'{field}"', f'"a,{field}"']))
        lines.append(",".join(fields) + rng.choice(["", "\r"]))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--emulator", default="")
    parser.add_argument("--random", type=int, default=1000000)
    parser.add_argument("--altitudes", type=int, default=100000)
    parser.add_argument("--wide", type=int, default=100000)
    parser.add_argument("--mixed", type=int, default=20000)
    args = parser.parse_args()
    emulator = shlex.split(args.emulator)
    old = emulator + [args.old]
    new = emulator + [args.new]

    cases = []  # (name, arguments, lines)
    for options in MAIN:
        cases.append(("tenths 300.0-7000.0", ["altitude", "--batch"] + options, corpora.tenths()))
        cases.append((f"{args.random} 17-digit", ["altitude", "--batch"] + options, corpora.digits17(args.random)))
        model = corpora.model_pressures(old, options, corpora.altitudes(args.altitudes))
        cases.append((f"model pressures +-1 ulp at {args.altitudes} altitudes", ["altitude", "--batch"] + options, model))
    for temperature in TEMPERATURES:
        for sea_level in SEA_LEVELS:
            options = temperature + sea_level
            lines = corpora.model_pressures(old, options, ["-10000", "10000"], ulps=2)
            lines += EDGE_LINES.get(tuple(options), [])
            lines += corpora.mixed(200)
            cases.append(("ends +-2 ulp, mixed", ["altitude", "--batch"] + options, lines))
    for options in (["--sea-level-pressure=1e308"], ["--sea-level-pressure=1e308", "--no-temperature"]):
        cases.append((f"{args.wide} log-wide", ["altitude", "--batch"] + options, ["1"] + corpora.log_wide(args.wide)))
    faulting_temperatures = [[], ["--temperature=-250"], ["--temperature=-300"], ["--temperature=-208.15"]]
    faulting_sea_levels = [[], ["--sea-level-pressure=0"], ["--sea-level-pressure=1e300"],
                           ["--sea-level-pressure=1e308"], ["--sea-level-pressure=x"]]
    for temperature in faulting_temperatures:
        for sea_level in faulting_sea_levels:
            cases.append((f"{args.mixed} mixed", ["altitude", "--batch"] + temperature + sea_level,
                          corpora.mixed(args.mixed)))
    log = corpora.station_log(args.mixed)
    field = ["altitude", "--field=2", "--delimiter=,", "--header"]
    cases.append(("field mode, per-line temperature and sea level",
                  field + ["--temperature-field=3", "--sea-level-pressure-field=4"], log))
    cases.append(("field mode, per-line temperature", field + ["--temperature-field=3"], log))
    cases.append(("field mode, per-line sea level", field + ["--sea-level-pressure-field=4", "--no-temperature"], log))
    cases.append(("field mode, no per-line field", field + ["--temperature=11.5", "--sea-level-pressure=1000"], log))
    quoted = quoted_log(args.mixed)
    cases.append(("field mode, quoted CSV", field + ["--temperature-field=3", "--sea-level-pressure-field=4"], quoted))
    cases.append(("field mode, quoted CSV, fields past the quotes", field + ["--field=1", "--no-temperature"], quoted))
    cases.append(("field mode, quoted CSV read at blanks", ["altitude", "--field=1", "--header"],
                  [line.replace(",", " ") for line in quoted]))
    inhg = ["%.2f" % (float(t) / 33.86388640341) for t in corpora.uniform_tenths(args.mixed)]
    for options in (["--temperature=59"], ["--no-temperature", "--sea-level-pressure=30.12"], ["--temperature=-400"]):
        cases.append(("inHg and F", ["altitude", "--batch", "--pressure-unit=inHg", "--temperature-unit=F"] + options,
                      inhg))
    cases.append(("raw", ["altitude", "--batch", "--raw"], corpora.digits17(args.mixed)))
    altitudes_typed = corpora.altitudes(args.mixed)
    for options in ([], ["--no-temperature", "--sea-level-pressure=1000"], ["--temperature=-300"]):
        cases.append(("pressure", ["pressure", "--batch"] + options, altitudes_typed + ["abc", "1e999"]))
        cases.append(("sea-level", ["sea-level", "--batch", "--altitude=520"] + options,
                      corpora.mixed(args.mixed // 10)))

    differing = 0
    total_lines = 0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "input")
        for name, arguments, lines in cases:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            results = []
            for build in (old, new):
                with open(path, "rb") as f:
                    results.append(subprocess.run(build + arguments, stdin=f, capture_output=True, check=False))
            same = all(getattr(results[0], k) == getattr(results[1], k) for k in ("stdout", "stderr", "returncode"))
            total_lines += len(lines)
            differing += not same
            print(f"{'same' if same else 'DIFFERS'}  {len(lines):8d} lines  exit {results[0].returncode}  "
                  f"{len(results[0].stderr.splitlines()):7d} messages  {name}: {shlex.join(arguments)}", flush=True)
    print(f"{len(cases)} cases, {total_lines} lines: {len(cases) - differing} identical, {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
