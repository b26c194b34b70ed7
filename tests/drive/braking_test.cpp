// The conversion from braked-mass percentage to deceleration, against points
// worked out by hand from the model's formulas:
//   V_lim = 16.85 λ^0.428 km/h; below it 0.0075 λ + 0.076 m/s²; above it the
//   band of each speed, a0 + a1 λ + a2 λ² + a3 λ³. The service brake counts
//   at most 135 %.

#include <gtest/gtest.h>

#include "drive/braking.h"
#include "drive/train.h"

namespace scenario::drive {
namespace {

struct Point {
  int braked_mass;
  double speed_kmh;
  double deceleration;
};

TEST(Braking, ServiceDecelerationMatchesPointsWorkedByHand) {
  const Point points[] = {
      // 50 %: V_lim = 89.90 km/h, so every band above it counts.
      {50, 0, 0.451},
      {50, 89, 0.451},
      {50, 95, 0.376050},     // 0.0663 + 0.236 + 0.1525 - 0.07875
      {50, 110, 0.409775},    // 0.13 + 0.257 - 0.01135 + 0.034125
      {50, 130, 0.328475},    // 0.0479 + 0.2905 - 0.0169 + 0.006975
      {50, 160, 0.318125},    // 0.048 + 0.276 - 0.009625 + 0.00375
      {50, 190, 0.31345375},  // 0.0559 + 0.253 + 0.00415 + 0.00040375
      // 100 %: V_lim = 120.95 km/h, inside the 120 to 150 band.
      {100, 60, 0.826},
      {100, 120.5, 0.826},
      {100, 121.5, 0.6171},  // 0.0479 + 0.581 - 0.0676 + 0.0558
      {100, 170, 0.5915},    // 0.048 + 0.552 - 0.0385 + 0.03
      {100, 200, 0.58173},   // 0.0559 + 0.506 + 0.0166 + 0.00323
      // 120 %: V_lim = 130.76 km/h.
      {120, 130, 0.976},
      {120, 140, 0.7441784},  // 0.0479 + 0.6972 - 0.097344 + 0.0964224
      {120, 155, 0.7068},     // 0.048 + 0.6624 - 0.05544 + 0.05184
      // 135 % and above brake alike: the service brake caps λ at 135.
      {135, 50, 1.0885},
      {135, 160, 0.796845},  // 0.048 + 0.7452 - 0.0701663 + 0.0738113
      {200, 50, 1.0885},
  };
  for (const Point& p : points) {
    EXPECT_NEAR(brake_deceleration(service_braking(p.braked_mass), p.speed_kmh), p.deceleration, 1e-6)
        << p.braked_mass << " % at " << p.speed_kmh << " km/h";
  }
  for (double v : {0.0, 100.0, 140.0, 160.0, 199.0})
    EXPECT_EQ(brake_deceleration(service_braking(250), v), brake_deceleration(service_braking(135), v));
}

TEST(Braking, LimitSpeedOfTheBasicDeceleration) {
  EXPECT_NEAR(conversion_limit_speed(50), 89.90, 0.01);
  EXPECT_NEAR(conversion_limit_speed(100), 120.95, 0.01);
  EXPECT_NEAR(conversion_limit_speed(120), 130.76, 0.01);
}

TEST(Braking, BuildUpTimeOfAPassengerTrainCountsAtLeast400Metres) {
  EXPECT_NEAR(conversion_build_up_time(100), 5.02, 1e-9);  // 2.30 + 0.17 x 4²
  EXPECT_NEAR(conversion_build_up_time(400), 5.02, 1e-9);
  EXPECT_NEAR(conversion_build_up_time(600), 8.42, 1e-9);  // 2.30 + 0.17 x 6²
}

TEST(Braking, BrakedMassOutsideTheModelIsRefusedByName) {
  for (int percent : {29, 251, -5}) {
    try {
      make_train(TrainProfile{}, percent, 10);
      ADD_FAILURE() << percent;
    } catch (const DriveError& e) {
      EXPECT_NE(std::string(e.what()).find("braked-mass percentage " + std::to_string(percent)), std::string::npos);
    }
  }
  EXPECT_NO_THROW(make_train(TrainProfile{}, 30, 10));
  EXPECT_NO_THROW(make_train(TrainProfile{}, 250, 10));
  EXPECT_THROW(make_train(TrainProfile{}, 120, 51), DriveError);
}

}  // namespace
}  // namespace scenario::drive
