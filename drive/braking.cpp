#include "drive/braking.h"

#include <algorithm>
#include <cmath>

namespace scenario::drive {
namespace {

// Upper ends of the model's speed bands, km/h, and the coefficients of the
// band's deceleration a0 + a1 λ + a2 λ² + a3 λ³ (m/s²).
constexpr double kBandTop[5] = {100, 120, 150, 180, 1e9};
constexpr double kBand[5][4] = {
    {0.0663, 4.72e-3, 6.1e-5, -6.3e-7},    // up to 100 km/h
    {0.13, 5.14e-3, -4.54e-6, 2.73e-7},    // 100 to 120
    {0.0479, 5.81e-3, -6.76e-6, 5.58e-8},  // 120 to 150
    {0.048, 5.52e-3, -3.85e-6, 3e-8},      // 150 to 180
    {0.0559, 5.06e-3, 1.66e-6, 3.23e-9},   // above 180
};

double band_deceleration(int band, double lambda) {
  const double* a = kBand[band];
  return a[0] + lambda * (a[1] + lambda * (a[2] + lambda * a[3]));
}

int band_of(double speed_kmh) {
  int band = 0;
  while (band < 4 && speed_kmh >= kBandTop[band]) ++band;
  return band;
}

void add_step(BrakingSteps& s, double from, double deceleration) {
  s.from_kmh[s.count] = from;
  s.deceleration[s.count] = deceleration;
  ++s.count;
}

}  // namespace

double conversion_limit_speed(double lambda) { return 16.85 * std::pow(lambda, 0.428); }

BrakingSteps service_braking(int braked_mass) {
  const double lambda = std::min(braked_mass, 135);
  const double v_lim = conversion_limit_speed(lambda);
  BrakingSteps s;
  // Below V_lim the basic deceleration; above it the band values, each band
  // starting at its lower end or at V_lim, whichever is higher.
  add_step(s, 0, 0.0075 * lambda + 0.076);
  for (int band = band_of(v_lim); band < 5; ++band)
    add_step(s, band == band_of(v_lim) ? v_lim : kBandTop[band - 1], band_deceleration(band, lambda));
  return s;
}

double brake_deceleration(const BrakingSteps& steps, double speed_kmh) {
  int k = 0;
  while (k + 1 < steps.count && speed_kmh >= steps.from_kmh[k + 1]) ++k;
  return steps.deceleration[k];
}

double conversion_build_up_time(double length_m) {
  const double l = std::max(400.0, length_m) / 100;
  return 2.30 + 0.17 * l * l;
}

}  // namespace scenario::drive
