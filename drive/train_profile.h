#pragma once
// The train profile: what the drive needs to know of the train beyond what
// the service text gives (its braked-mass percentage and its coaches). It is
// a small JSON object (drive/default-train.json is the built-in profile,
// written out); a key left out keeps its default, an unknown key or a value
// outside its physical range is refused with a message that names it.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scenario::drive {

// The speed column of the speed-limit boards the train obeys.
enum class Category { kA, kB, kC };

struct TractionPoint {
  double speed_kmh = 0;
  double effort_kn = 0;
  bool operator==(const TractionPoint&) const = default;
};

struct TrainProfile {
  std::string name = "Electric locomotive with passenger coaches";
  Category category = Category::kB;
  double max_speed_kmh = 160;
  double locomotive_mass_t = 84;
  double locomotive_length_m = 19.5;
  double coach_mass_t = 45;
  double coach_length_m = 26.4;
  // Tractive effort: the curve when given, else min(max effort, power / speed).
  double max_tractive_effort_kn = 200;
  double power_kw = 3500;
  std::vector<TractionPoint> tractive_effort_curve;
  // Running resistance of the whole train, A + B v + C v^2 with v in km/h.
  double davis_a_kn = 8.0;
  double davis_b_kn_per_kmh = 0.06;
  double davis_c_kn_per_kmh2 = 0.0012;
  double rotating_mass_factor = 1.06;
  double brake_build_up_s = 5.0;
  bool operator==(const TrainProfile&) const = default;
};

class ProfileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The profile a JSON text gives, on top of the defaults. Throws ProfileError.
TrainProfile parse_train_profile(std::string_view json);

// The profile as a JSON text, every key written (what default-train.json holds).
std::string train_profile_json(const TrainProfile& profile);

const char* category_name(Category c);

}  // namespace scenario::drive
