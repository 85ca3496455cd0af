# SPDX-License-Identifier: MIT
"""Seeded inputs for the altitude solve: the same lines on every run and
machine, made at run time rather than kept in git.

Each function returns the lines of one corpus (without line ends). The
model's own pressures come from a companion asked with --raw, so that they
are the pressures of the machine under test."""

import math
import random
import subprocess

SEED = 20261217


def tenths(low=3000, high=70000, step=1):
    """Every one-decimal pressure from low/10 to high/10."""
    return [f"{t // 10}.{t % 10}" for t in range(low, high + 1, step)]


def uniform_tenths(count, low=3000, high=10500, seed=SEED):
    """One-decimal pressures uniform in low/10..high/10, as a logger writes them."""
    rng = random.Random(seed)
    return [f"{t // 10}.{t % 10}" for t in (rng.randint(low, high) for _ in range(count))]


def digits17(count, low=300.0, high=7000.0, seed=SEED + 1):
    """17-digit pressures, log-uniform between low and high."""
    rng = random.Random(seed)
    a, b = math.log(low), math.log(high)
    return ["%.16e" % math.exp(rng.uniform(a, b)) for _ in range(count)]


def log_wide(count, seed=SEED + 2):
    """Pressures log-uniform from 1e-300 to 1.7e308, 17 digits."""
    rng = random.Random(seed)
    a, b = math.log(1e-300), math.log(1.7e308)
    return ["%.16e" % math.exp(rng.uniform(a, b)) for _ in range(count)]


def mixed(count, seed=SEED + 3):
    """Good one-decimal pressures with lines that are no number or overflow."""
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        roll = rng.random()
        if roll < 0.1:
            lines.append("abc")
        elif roll < 0.2:
            lines.append("1e999")
        else:
            t = rng.randint(3000, 70000)
            lines.append(f"{t // 10}.{t % 10}")
    return lines


def altitudes(count, seed=SEED + 4):
    """Altitudes in the solver's interval, half of them points of its grid."""
    rng = random.Random(seed)
    step = 20000.0 / (1 << 18)
    return [repr(-10000.0 + rng.randint(1, (1 << 18) - 1) * step) if i % 2 == 0 else repr(rng.uniform(-10000.0, 10000.0))
            for i in range(count)]


def model_pressures(command, options, heights, ulps=1):
    """The model's pressures at `heights` (texts) under `options`, each with
    its neighbours up to `ulps` steps either way. `command` is the argument
    list that runs the companion (an emulator first, if any)."""
    run = subprocess.run(command + ["pressure", "--raw", "--batch"] + options, input="\n".join(heights) + "\n",
                         capture_output=True, text=True, check=False)
    lines = []
    for text in run.stdout.split("\n"):
        try:
            p = float(text)
        except ValueError:
            continue
        if not math.isfinite(p):
            continue
        around = [p]
        down = up = p
        for _ in range(ulps):
            down = math.nextafter(down, -math.inf)
            up = math.nextafter(up, math.inf)
            around += [down, up]
        lines += [repr(x) for x in around]
    return lines


def station_log(count, seed=SEED + 5):
    """A station's log: time, station pressure, temperature, sea-level pressure."""
    rng = random.Random(seed)
    lines = ["time,station_hPa,temp_C,qnh_hPa"]
    for i in range(count):
        t = rng.randint(3000, 10500)
        temperature = rng.choice(["11.5", "-3", "35", "x", "-250", "15"])
        qnh = rng.choice(["1013.25", "1000", "x", "0", "1e308"])
        lines.append(f"2026-12-16T{i // 60 % 24:02d}:{i % 60:02d}:00Z,{t // 10}.{t % 10},{temperature},{qnh}")
    return lines
