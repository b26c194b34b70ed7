/*
 * Reads a train profile from a JSON object on top of the defaults, and writes a profile back out
 * as JSON. set_field dispatches each key: numbers go through the kNumbers table, which gives each
 * one's member pointer and inclusive range, then come name, category and the traction curve. Every
 * failure goes through refuse as a ProfileError that names the key. train_profile_json walks the
 * same table, so a number added there is both read and written.
 */
#include "drive/train_profile.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace scenario::drive {
namespace {

using json = nlohmann::json;

// Each number of the profile: its key, where it goes and its physical range.
struct NumberField {
  const char* key;
  double TrainProfile::*member;
  double min;
  double max;
};

constexpr NumberField kNumbers[] = {
    {"max_speed_kmh", &TrainProfile::max_speed_kmh, 10, 350},
    {"locomotive_mass_t", &TrainProfile::locomotive_mass_t, 10, 300},
    {"locomotive_length_m", &TrainProfile::locomotive_length_m, 5, 60},
    {"coach_mass_t", &TrainProfile::coach_mass_t, 5, 100},
    {"coach_length_m", &TrainProfile::coach_length_m, 5, 40},
    {"max_tractive_effort_kN", &TrainProfile::max_tractive_effort_kn, 10, 800},
    {"power_kW", &TrainProfile::power_kw, 100, 20000},
    {"davis_a_kN", &TrainProfile::davis_a_kn, 0, 100},
    {"davis_b_kN_per_kmh", &TrainProfile::davis_b_kn_per_kmh, 0, 2},
    {"davis_c_kN_per_kmh2", &TrainProfile::davis_c_kn_per_kmh2, 0, 0.05},
    {"rotating_mass_factor", &TrainProfile::rotating_mass_factor, 1, 1.5},
    {"brake_build_up_s", &TrainProfile::brake_build_up_s, 0, 60},
};

// Indexed by Category's value in both category_from and category_name, so the order must stay that
// of kA, kB, kC.
constexpr const char* kCategories[] = {"a", "b", "c"};

[[noreturn]] void refuse(const std::string& what) { throw ProfileError("train profile: " + what); }

std::string range_text(double min, double max) {
  char text[64];
  // %g writes 0.05 and 20000 without trailing zeros, as in "0 to 0.05".
  std::snprintf(text, sizeof text, "%g to %g", min, max);
  return text;
}

double number_in_range(const json& value, const std::string& key, double min, double max) {
  if (!value.is_number()) refuse(key + " must be a number");
  const double v = value.get<double>();
  // The message quotes the value as JSON text, e.g. "power_kW 50 is outside its range 100 to
  // 20000".
  if (!(v >= min && v <= max)) refuse(key + " " + value.dump() + " is outside its range " + range_text(min, max));
  return v;
}

Category category_from(const json& value) {
  if (value.is_string())
    for (int i = 0; i < 3; ++i)
      if (value.get<std::string>() == kCategories[i]) return Category(i);
  // Reached for a non-string or an unmatched string; the match is exact, so "A" is refused.
  refuse("category " + value.dump() + " must be \"a\", \"b\" or \"c\"");
}

std::vector<TractionPoint> curve_from(const json& value) {
  const std::string key = "tractive_effort_curve";
  if (!value.is_array()) refuse(key + " must be a list of [speed km/h, effort kN] pairs");
  std::vector<TractionPoint> curve;
  for (size_t i = 0; i < value.size(); ++i) {
    const json& p = value[i];
    const std::string at = key + " point " + std::to_string(i + 1);
    if (!p.is_array() || p.size() != 2) refuse(at + " must be a [speed km/h, effort kN] pair");
    // Each point uses the same bounds as max_speed_kmh (0 to 350 here) and max_tractive_effort_kN
    // (0 to 800 here).
    TractionPoint t{number_in_range(p[0], at + " speed", 0, 350), number_in_range(p[1], at + " effort", 0, 800)};
    // Strictly rising speeds keep interpolate's divisor, the difference between two neighbouring
    // speeds, above zero.
    if (!curve.empty() && t.speed_kmh <= curve.back().speed_kmh) refuse(at + " speed must rise");
    curve.push_back(t);
  }
  // An empty list passes and leaves the curve empty, so tractive_effort falls back to the effort
  // and power limits; only a lone point is refused.
  if (curve.size() == 1) refuse(key + " needs at least two points");
  return curve;
}

bool set_number(TrainProfile& p, const std::string& key, const json& value) {
  for (const NumberField& f : kNumbers)
    if (key == f.key) {
      // Assigns through the member pointer, so one table entry serves both this read and the write
      // in train_profile_json.
      p.*f.member = number_in_range(value, key, f.min, f.max);
      return true;
    }
  return false;
}

void set_field(TrainProfile& p, const std::string& key, const json& value) {
  if (set_number(p, key, value)) return;
  if (key == "name") {
    if (!value.is_string()) refuse("name must be a text");
    p.name = value.get<std::string>();
  } else if (key == "category") {
    p.category = category_from(value);
  } else if (key == "tractive_effort_curve") {
    p.tractive_effort_curve = curve_from(value);
  } else if (key.empty() || key[0] != '_') {  // keys starting with _ are comments
    refuse("unknown key " + json(key).dump());
  }
}

}  // namespace

const char* category_name(Category c) { return kCategories[int(c)]; }

TrainProfile parse_train_profile(std::string_view text) {
  // The non-throwing parse: a syntax error gives a discarded value, which becomes a ProfileError
  // rather than a library exception.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) refuse("not a JSON text");
  if (!root.is_object()) refuse("must be a JSON object");
  TrainProfile p;
  // The first bad key throws, so no partly filled profile is ever returned.
  for (const auto& [key, value] : root.items()) set_field(p, key, value);
  return p;
}

std::string train_profile_json(const TrainProfile& p) {
  // ordered_json keeps insertion order: name, category, the numbers in table order, then the
  // curve; dump(2) indents by two spaces, and a newline ends the text.
  nlohmann::ordered_json out;
  out["name"] = p.name;
  out["category"] = category_name(p.category);
  for (const NumberField& f : kNumbers) out[f.key] = p.*f.member;
  nlohmann::ordered_json curve = nlohmann::ordered_json::array();
  for (const TractionPoint& t : p.tractive_effort_curve) curve.push_back({t.speed_kmh, t.effort_kn});
  out["tractive_effort_curve"] = curve;
  return out.dump(2) + "\n";
}

}  // namespace scenario::drive
