/*
 * Builds a Train from a profile plus the service text's braked mass and coach count, then turns it
 * into the two acceleration laws the drive integrates. Speeds arrive in m/s and are turned into
 * km/h for the traction curve, the running resistance and the braking steps. Forces in newtons are
 * divided by the mass times the rotating-mass factor to give m/s². train_forces captures the Train
 * by value, so the returned functions do not depend on the Train passed in.
 */
#include "drive/train.h"

#include <algorithm>
#include <string>

namespace scenario::drive {
namespace {

constexpr double kKmh = 3.6;

// Linear interpolation between rising speeds, held flat at the first and last effort outside the
// curve; it needs a non-empty curve, which tractive_effort checks first. For points (0, 200) and
// (100, 100), 40 km/h gives 200 + (100 - 200) x 40 / 100 = 160 kN.
double interpolate(const std::vector<TractionPoint>& curve, double kmh) {
  if (kmh <= curve.front().speed_kmh) return curve.front().effort_kn;
  for (size_t i = 1; i < curve.size(); ++i)
    if (kmh <= curve[i].speed_kmh) {
      const TractionPoint &a = curve[i - 1], &b = curve[i];
      return a.effort_kn + (b.effort_kn - a.effort_kn) * (kmh - a.speed_kmh) / (b.speed_kmh - a.speed_kmh);
    }
  return curve.back().effort_kn;
}

double resistance(const TrainProfile& p, double v) {
  const double kmh = v * kKmh;
  return 1000 * (p.davis_a_kn + kmh * (p.davis_b_kn_per_kmh + kmh * p.davis_c_kn_per_kmh2));
}

}  // namespace

double adhesion_coefficient(double v) { return 7.5 / (v * kKmh + 44) + 0.161; }

double tractive_effort(const TrainProfile& p, double v) {
  if (!p.tractive_effort_curve.empty()) return 1000 * interpolate(p.tractive_effort_curve, v * kKmh);
  // At standstill, power over speed has no bound, so 1e300 lets the effort cap win. With the
  // defaults at 20 m/s, 3,500 kW gives 175,000 N, which is below the 200,000 N cap.
  const double by_power = v > 0 ? 1000 * p.power_kw / v : 1e300;
  return std::min(1000 * p.max_tractive_effort_kn, by_power);
}

double gradient_acceleration(double gradient, double rotating_mass_factor) {
  // Per mille becomes a fraction of g, divided by the rotating-mass factor: 10 per mille at 1.06
  // gives -9.81 x 10 / 1060, about -0.0925 m/s².
  return -kGravity * gradient / (1000 * rotating_mass_factor);
}

Train make_train(const TrainProfile& p, int braked_mass, int coaches) {
  if (braked_mass < kLowestBrakedMass || braked_mass > kHighestBrakedMass)
    throw DriveError("braked-mass percentage " + std::to_string(braked_mass) + " is outside the " +
                     std::to_string(kLowestBrakedMass) + " to " + std::to_string(kHighestBrakedMass) +
                     " % the braking model covers");
  if (coaches < 0 || coaches > 50)
    throw DriveError("number of coaches " + std::to_string(coaches) + " is outside 0 to 50");
  Train t;
  // With 0 coaches the train is the locomotive alone; the adhesive mass stays the locomotive's
  // whatever the coaches.
  t.mass_kg = 1000 * (p.locomotive_mass_t + coaches * p.coach_mass_t);
  t.length_m = p.locomotive_length_m + coaches * p.coach_length_m;
  t.adhesive_mass_kg = 1000 * p.locomotive_mass_t;
  t.max_speed = p.max_speed_kmh / kKmh;
  t.rotating_mass_factor = p.rotating_mass_factor;
  t.brake_build_up_s = p.brake_build_up_s;
  t.braking = service_braking(braked_mass);
  t.profile = p;
  return t;
}

Forces train_forces(const Train& t) {
  Forces f;
  const double per_newton = 1 / (t.mass_kg * t.rotating_mass_factor);
  f.traction = [t, per_newton](double v, double gradient, double adhesion) {
    // Traction is capped by what the driven wheels hold: the coefficient at v, scaled by the
    // track's adhesion fraction, times the locomotive's weight only.
    const double grip = adhesion_coefficient(v) * adhesion * t.adhesive_mass_kg * kGravity;
    const double effort = std::min(tractive_effort(t.profile, v), grip);
    return (effort - resistance(t.profile, v)) * per_newton + gradient_acceleration(gradient, t.rotating_mass_factor);
  };
  f.braking = [t](double v, double gradient, double adhesion) {
    // The braking step's deceleration is capped by adhesion per unit mass, with no mass term; an
    // uphill gradient adds to the deceleration and a downhill one takes from it.
    const double brake =
        std::min(brake_deceleration(t.braking, v * kKmh), adhesion_coefficient(v) * adhesion * kGravity);
    return brake - gradient_acceleration(gradient, t.rotating_mass_factor);
  };
  return f;
}

}  // namespace scenario::drive
