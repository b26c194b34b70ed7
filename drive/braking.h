#pragma once
// Braking from a braked-mass percentage, by the conversion model of the
// European train control system (its system requirements, chapter 3.13.3;
// EN 16834 Annex F): a deceleration for each speed band, and the brake
// build-up time of a passenger train braked in P. docs/drive.md gives the
// formulas and their sources.

#include <array>

namespace scenario::drive {

// The range of braked-mass percentages the model is defined for.
inline constexpr int kLowestBrakedMass = 30;
inline constexpr int kHighestBrakedMass = 250;

// The deceleration steps of one train: `deceleration[k]` from `from_kmh[k]`
// up to the next step's speed (the last one upwards).
struct BrakingSteps {
  std::array<double, 6> from_kmh{};
  std::array<double, 6> deceleration{};  // m/s², level track, before adhesion
  int count = 0;
};

// The full service brake of a train of `braked_mass` percent (the model
// caps it at 135 % for the service brake). `braked_mass` must lie in
// kLowestBrakedMass..kHighestBrakedMass.
BrakingSteps service_braking(int braked_mass);

// The brake's deceleration at `speed_kmh` (m/s²).
double brake_deceleration(const BrakingSteps& steps, double speed_kmh);

// The speed up to which the basic deceleration holds, km/h.
double conversion_limit_speed(double lambda);

// The equivalent build-up time of the emergency brake of a passenger train
// braked in P, `length_m` long (the model counts at least 400 m), s.
double conversion_build_up_time(double length_m);

}  // namespace scenario::drive
