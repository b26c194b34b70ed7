// The integrator against closed forms: constant deceleration on level track,
// a constant gradient, a constant force from rest; and the step fine enough
// that halving it moves no figure of the built-in scenario's drive.

#include <gtest/gtest.h>

#include <cmath>

#include "drive/drive_fixtures.h"
#include "drive/envelope.h"

namespace scenario::drive {
namespace {

// A level track of `metres`, one limit throughout, full adhesion.
Track level_track(double metres, double step, double limit) {
  Track t;
  t.step = step;
  const size_t n = size_t(metres / step) + 1;
  t.permitted.assign(n, limit);
  t.limit.assign(n, limit);
  t.gradient.assign(n, 0);
  t.adhesion.assign(n, 1);
  return t;
}

Forces constant(double traction, double braking) {
  return {[=](double, double, double) { return traction; }, [=](double, double, double) { return braking; }};
}

// The first node where the run is below its starting speed.
double braking_starts(const Track& t, const LegRun& r) {
  for (size_t k = 0; k < r.speed.size(); ++k)
    if (r.speed[k] < r.speed[0] - 1e-9) return t.position(r.from + k - 1);
  return -1;
}

TEST(Integrator, ConstantDecelerationOnLevelTrackBrakesOverVSquaredOverTwoA) {
  for (double step : {1.0, 0.5, 2.0})
    for (double v : {10.0, 25.0, 44.0}) {
      const double a = 0.8, expected = v * v / (2 * a);
      Track t = level_track(5000, step, v);
      const size_t stop = t.nodes() - 1;
      t.limit[stop] = 0;
      const LegRun r = run_leg(t, constant(0, a), 0, {.from = 0, .to = stop, .start_speed = v});
      const double distance = t.position(stop) - braking_starts(t, r);
      EXPECT_NEAR(distance, expected, expected * 0.001 + step) << "v " << v << " step " << step;
      EXPECT_NEAR(braking_distance(t, constant(0, a), 0, stop, v, 0), expected, expected * 0.001);
      // Holding the speed for the build-up time before the brake acts.
      EXPECT_NEAR(braking_distance(t, constant(0, a), 4, stop, v, 0), expected + 4 * v, expected * 0.001);
      const double braking_time = r.running_time() - (t.position(stop) - distance) / v;
      EXPECT_NEAR(braking_time, v / a, 0.05 + step / v);  // the onset is known to a node
    }
}

TEST(Integrator, BrakeBuildUpHoldsTheSpeedBeforeTheBrakeActs) {
  const double v = 30, a = 0.6, build_up = 5;
  Track t = level_track(4000, 1, v);
  const size_t stop = t.nodes() - 1;
  t.limit[stop] = 0;
  const LegRun r = run_leg(t, constant(0, a), build_up, {.from = 0, .to = stop, .start_speed = v});
  EXPECT_NEAR(t.position(stop) - braking_starts(t, r), v * v / (2 * a), 2);
  size_t held = 0;
  for (Phase p : r.phase) held += p == Phase::kBuildingUp;
  EXPECT_NEAR(double(held), v * build_up, 2);
}

TEST(Integrator, ConstantGradientAcceleratesAsGravityAlong) {
  // Coasting down 10 per mille from rest: a = g i / (1000 rho), v² = 2 a s.
  const double rho = 1.06, gradient = -10, metres = 3000;
  Track t = level_track(metres, 1, 100);
  std::fill(t.gradient.begin(), t.gradient.end(), gradient);
  const Forces coast{[=](double, double g, double) { return gradient_acceleration(g, rho); },
                     [](double, double, double) { return 1.0; }};
  const LegRun r = run_leg(t, coast, 0, {.from = 0, .to = t.nodes() - 1, .look_ahead = false});
  const double a = kGravity * 10 / (1000 * rho);
  EXPECT_NEAR(r.speed.back(), std::sqrt(2 * a * metres), std::sqrt(2 * a * metres) * 0.001);
  EXPECT_NEAR(r.running_time(), std::sqrt(2 * metres / a), 0.5);

  // Braking at 0.8 m/s² down the same gradient takes longer: a - g i / (1000 rho).
  const Forces brake{coast.traction, [=](double, double g, double) { return 0.8 - gradient_acceleration(g, rho); }};
  const double v = 30;
  EXPECT_NEAR(braking_distance(t, brake, 0, t.nodes() - 1, v, 0), v * v / (2 * (0.8 - a)),
              v * v / (2 * (0.8 - a)) * 0.001);
}

TEST(Integrator, ConstantForceFromRest) {
  // 100 kN on 500 t with a rotating-mass factor of 1.05, no resistance.
  const double a = 100e3 / (500e3 * 1.05), metres = 2000;
  const Track t = level_track(metres, 1, 100);
  const LegRun r = run_leg(t, constant(a, 1), 0, {.from = 0, .to = t.nodes() - 1, .look_ahead = false});
  EXPECT_NEAR(r.speed.back(), std::sqrt(2 * a * metres), 1e-3);
  EXPECT_NEAR(r.running_time(), std::sqrt(2 * metres / a), 0.01);
  for (size_t k = 0; k < r.speed.size(); k += 250)
    EXPECT_NEAR(r.time[k], std::sqrt(2 * t.position(k) / a), 0.01) << "at " << k << " m";
}

TEST(Integrator, HalvingTheStepMovesNoTimeByHalfASecondNorAnyDistanceByAMetre) {
  const RunState s = test::compiled_built_in();
  const DriveReport coarse = drive_scenario(s, TrainProfile{}, {.step_m = 1});
  const DriveReport fine = drive_scenario(s, TrainProfile{}, {.step_m = 0.5});
  ASSERT_EQ(coarse.stations.size(), fine.stations.size());
  for (size_t k = 0; k < fine.stations.size(); ++k)
    EXPECT_NEAR(coarse.stations[k].earliest, fine.stations[k].earliest, 0.5) << fine.stations[k].name;
  ASSERT_EQ(coarse.findings.size(), fine.findings.size());
  for (size_t k = 0; k < fine.findings.size(); ++k) {
    EXPECT_NEAR(coarse.findings[k].needed, fine.findings[k].needed, 1);
    EXPECT_NEAR(coarse.findings[k].given, fine.findings[k].given, 1);
  }
  // The timetabled run arrives at the same times.
  EXPECT_NEAR(coarse.samples.back().time, fine.samples.back().time, 0.5);
}

}  // namespace
}  // namespace scenario::drive
