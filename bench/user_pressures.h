// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

// Pressures as users type them, one decimal, from 350 hPa (near the solver's
// 10000 m with the default 15 °C) to 1050 hPa, in an order no predictor can
// learn: each solve takes its own path through the bisection, as it does for
// real input. A single repeated pressure would let the processor learn the
// 18 directions and hide what a branch-free step buys.
inline std::vector<std::string> UserPressures() {
  constexpr int kCount = 4096;
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> tenths(3500, 10500);
  std::vector<std::string> texts;
  texts.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    const int value = tenths(random);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d", value / 10, value % 10);
    texts.emplace_back(text);
  }
  return texts;
}

// Altitudes as users type them, whole metres over the same span as the
// pressures above (about -350 m to 8000 m), in an order as unpredictable.
inline std::vector<std::string> UserAltitudes() {
  constexpr int kCount = 4096;
  std::mt19937 random(20261217);
  std::uniform_int_distribution<int> metres(-350, 8000);
  std::vector<std::string> texts;
  texts.reserve(kCount);
  for (int i = 0; i < kCount; ++i) texts.push_back(std::to_string(metres(random)));
  return texts;
}
