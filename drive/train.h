#pragma once
// The train as the drive moves it: the profile's values with the service
// text's make-up (coaches, braked mass), in SI units, and the forces on it.
// Speeds are m/s, positions m, accelerations m/s².

#include <functional>

#include "drive/braking.h"
#include "drive/train_profile.h"

namespace scenario::drive {

inline constexpr double kGravity = 9.81;  // m/s²

struct Train {
  double mass_kg = 0;
  double length_m = 0;
  double adhesive_mass_kg = 0;  // on the driven wheels: the locomotive's
  double max_speed = 0;         // m/s
  double rotating_mass_factor = 1;
  double brake_build_up_s = 0;
  BrakingSteps braking;
  TrainProfile profile;
};

class DriveError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Throws DriveError when the braked mass lies outside the conversion model's
// range or the coaches are fewer than 0 or more than 50.
Train make_train(const TrainProfile& profile, int braked_mass, int coaches);

// The force law the drive integrates: acceleration under full traction and
// deceleration under the full service brake, on a gradient (per mille, rising
// positive) with an adhesion (1 is the full Curtius-Kniffler value).
struct Forces {
  std::function<double(double v, double gradient, double adhesion)> traction;
  std::function<double(double v, double gradient, double adhesion)> braking;  // positive
};

Forces train_forces(const Train& train);

// The Curtius-Kniffler adhesion coefficient at `v` m/s.
double adhesion_coefficient(double v);

// The tractive effort the profile gives at `v` m/s, N.
double tractive_effort(const TrainProfile& p, double v);

// The gradient's share of the acceleration (negative uphill).
double gradient_acceleration(double gradient_per_mille, double rotating_mass_factor);

}  // namespace scenario::drive
