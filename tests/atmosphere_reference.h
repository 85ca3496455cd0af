// SPDX-License-Identifier: MIT
// Every property of the standard atmosphere from its definitions, written
// out again for the tests in the most direct form (long double, powers of
// T / Tb), not in the code's: ICAO Doc 7488, 3rd edition.
#pragma once

#include <array>
#include <cmath>
#include <numbers>

namespace baroalt::reference {

constexpr long double kR = 287.05287L;
constexpr long double kG0 = 9.80665L;
constexpr long double kKappa = 1.4L;
constexpr long double kBeta = 1.458e-6L;
constexpr long double kS = 110.4L;
constexpr long double kRStar = 8314.32L;
constexpr long double kM0 = 28.964420L;
constexpr long double kNA = 602.257e24L;
constexpr long double kSigma = 0.365e-9L;
constexpr long double kRadius = 6356766.0L;
constexpr long double kPi = std::numbers::pi_v<long double>;

// How far the code's doubles may be from the definition, relatively: 4e-15.
// Where long double is double (armhf) the reference itself is no closer than
// some 6e-15 (a power of T / Tb with an exponent of 34 multiplies the
// rounding of the ratio), so there it can only show the code within 1.2e-14;
// the x87 and quad references hold it to 4e-15.
constexpr long double kTolerance = sizeof(long double) > sizeof(double) ? 4e-15L : 1.2e-14L;

struct Layer {
  long double base, temperature, gradient;  // m, K, K/m
};
constexpr std::array<Layer, 7> kLayers = {{{0, 288.15L, -0.0065L},
                                           {11000, 216.65L, 0},
                                           {20000, 216.65L, 0.001L},
                                           {32000, 228.65L, 0.0028L},
                                           {47000, 270.65L, 0},
                                           {51000, 270.65L, -0.0028L},
                                           {71000, 214.65L, -0.002L}}};

// p = pb (Tb / T)^(g0 / (R L)), or pb exp(-g0 dh / (R Tb)) where L = 0; Pa.
inline long double Above(const Layer& layer, long double pb, long double h) {
  const long double dh = h - layer.base;
  if (layer.gradient == 0) return pb * std::exp(-kG0 * dh / (kR * layer.temperature));
  const long double t = layer.temperature + layer.gradient * dh;
  return pb * std::pow(layer.temperature / t, kG0 / (kR * layer.gradient));
}

inline std::array<long double, 7> BasePressures() {
  std::array<long double, 7> p{101325.0L};
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = Above(kLayers[k - 1], p[k - 1], kLayers[k].base);
  return p;
}

inline std::size_t LayerOf(long double h) {
  std::size_t k = kLayers.size() - 1;
  while (k > 0 && h < kLayers[k].base) --k;
  return k;
}

struct Air {
  long double t, p, rho, a, mu, nu, k, g, gamma, hp, n, l, v, omega, tr, pr, rr, h, z;
  int region;  // troposphere 0 ... mesosphere 4
};

inline long double GeometricOf(long double h) { return kRadius * h / (kRadius - h); }
inline long double GeopotentialOf(long double z) { return kRadius * z / (kRadius + z); }

// At geopotential altitude h, the air dt warmer than the standard's.
inline Air At(long double h, long double dt = 0) {
  static const std::array<long double, 7> pb = BasePressures();
  const std::size_t k = LayerOf(h);
  Air air{};
  air.h = h;
  air.z = GeometricOf(h);
  air.t = kLayers[k].temperature + kLayers[k].gradient * (h - kLayers[k].base) + dt;
  air.p = Above(kLayers[k], pb[k], h);
  air.rho = air.p / (kR * air.t);
  air.a = std::sqrt(kKappa * kR * air.t);
  air.mu = kBeta * std::pow(air.t, 1.5L) / (air.t + kS);
  air.nu = air.mu / air.rho;
  air.k = 2.648151e-3L * std::pow(air.t, 1.5L) / (air.t + 245.4L * std::pow(10.0L, -12.0L / air.t));
  air.g = kG0 * std::pow(kRadius / (kRadius + air.z), 2.0L);
  air.gamma = air.rho * air.g;
  air.hp = kR * air.t / air.g;
  air.n = kNA * air.p / (kRStar * air.t);
  air.l = 1.0L / (std::sqrt(2.0L) * kPi * kSigma * kSigma * air.n);
  air.v = std::sqrt(8.0L * kR * air.t / kPi);
  air.omega = 4.0L * kSigma * kSigma * kNA * std::sqrt(kPi / (kRStar * kM0)) * air.p / std::sqrt(air.t);
  air.tr = air.t / 288.15L;
  air.pr = air.p / 101325.0L;
  air.rr = air.rho / 1.225L;
  air.region = h < 11000 ? 0 : h < 20000 ? 1 : h < 47000 ? 2 : h < 51000 ? 3 : 4;
  return air;
}

// The geopotential altitude of a pressure (Pa) or a density (kg/m^3): the
// layer whose base value is the first not below it, then the power's inverse.
inline long double AltitudeOf(long double value, bool density) {
  static const std::array<long double, 7> pb = BasePressures();
  const auto baseValue = [&](std::size_t k) { return density ? pb[k] / (kR * kLayers[k].temperature) : pb[k]; };
  std::size_t k = kLayers.size() - 1;
  while (k > 0 && value > baseValue(k)) --k;
  const Layer& layer = kLayers[k];
  const long double ratio = value / baseValue(k);
  if (layer.gradient == 0) return layer.base - kR * layer.temperature / kG0 * std::log(ratio);
  // ratio = (T / Tb)^-(g0 / (R L) + [density])
  const long double power = -(kG0 / (kR * layer.gradient) + (density ? 1.0L : 0.0L));
  return layer.base + layer.temperature / layer.gradient * (std::pow(ratio, 1.0L / power) - 1.0L);
}

// Every property in the order of the atmosphere command's --output=all.
inline std::array<long double, 19> Values(const Air& air) {
  return {air.t, air.p, air.rho, air.a,     air.mu, air.nu, air.k,  air.g, air.gamma, air.hp,
          air.n, air.l, air.v,   air.omega, air.tr, air.pr, air.rr, air.h, air.z};
}

}  // namespace baroalt::reference
