// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

// The floor of a pressure-to-altitude solve: the 38 calls of the power
// function that a solve made when it evaluated the residual at both ends of
// every pass (2 for the range check, 2 in each of 18 passes), on bases of the
// model's range, back to back.
inline double PowFloor38(double shift) {
  double sum = 0.0;
  for (int i = 0; i < 38; ++i) sum += std::pow(0.8 + 0.013 * i + shift, 5.256115470371323);
  return sum;
}

// A zero the optimiser cannot see through. Not DoNotOptimize on a variable:
// GCC may then never write the variable (google/benchmark#903), and the bases
// become stack garbage whose powers overflow at a fraction of the cost.
inline double OpaqueZero() {
  volatile double zero = 0.0;
  return zero;
}

// One floor, on the model's bases.
inline void RunPowFloor() { benchmark::DoNotOptimize(PowFloor38(OpaqueZero())); }

// Nanoseconds of one floor, the best of a few timed runs.
inline double PowFloorNanoseconds() {
  constexpr int kRounds = 20000;
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) RunPowFloor();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / kRounds);
  }
  return best;
}
