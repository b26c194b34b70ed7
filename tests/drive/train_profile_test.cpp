/*
 * Tests parsing a train profile from JSON, each compared against a default-constructed
 * TrainProfile through its operator==. The tests cover the shipped default file, a round trip
 * through train_profile_json, keys left out keeping their defaults, and the wording of
 * ProfileError refusals.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "drive/train_profile.h"

namespace scenario::drive {
namespace {

// Returns the ProfileError message, or an empty string when parsing succeeds. Exceptions of other
// types pass through.
std::string refusal(const std::string& json) {
  try {
    parse_train_profile(json);
  } catch (const ProfileError& e) {
    return e.what();
  }
  return "";
}

TEST(TrainProfile, TheShippedDefaultFileIsTheBuiltInProfile) {
  std::ifstream in(std::string(SCENARIO_SOURCE_DIR) + "/drive/default-train.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  ASSERT_FALSE(text.str().empty());
  // The shipped file must parse to exactly the defaults; an empty or missing file fails at the
  // assertion above first.
  EXPECT_EQ(parse_train_profile(text.str()), TrainProfile{});
}

TEST(TrainProfile, WrittenAndReadBackIsTheSame) {
  TrainProfile p;
  p.category = Category::kC;
  p.tractive_effort_curve = {{0, 250}, {60, 250}, {160, 80}};
  p.davis_c_kn_per_kmh2 = 0.002;
  EXPECT_EQ(parse_train_profile(train_profile_json(p)), p);
}

TEST(TrainProfile, KeysLeftOutKeepTheirDefaults) {
  // The "_note" key is accepted here, while the unknown "mass_t" below is refused.
  const TrainProfile p = parse_train_profile(R"({"coach_mass_t": 40, "_note": "lighter coaches"})");
  TrainProfile expected;
  expected.coach_mass_t = 40;
  EXPECT_EQ(p, expected);
}

TEST(TrainProfile, RefusalsNameTheValue) {
  struct Case {
    const char* json;
    const char* named;
  };
  // Each case pairs an input with a piece of text its refusal message must contain.
  const Case cases[] = {
      {R"({"locomotive_mass_t": 0})", "locomotive_mass_t 0 is outside its range 10 to 300"},
      {R"({"rotating_mass_factor": 0.9})", "rotating_mass_factor 0.9 is outside its range 1 to 1.5"},
      {R"({"brake_build_up_s": -1})", "brake_build_up_s -1 is outside"},
      {R"({"max_speed_kmh": "fast"})", "max_speed_kmh must be a number"},
      {R"({"davis_c_kN_per_kmh2": 1e400})", ""},  // not JSON: the number overflows
      {R"({"category": "d"})", "category \"d\" must be"},
      {R"({"mass_t": 500})", "unknown key \"mass_t\""},
      {R"({"tractive_effort_curve": [[0, 200], [0, 150]]})", "tractive_effort_curve point 2 speed must rise"},
      {R"({"tractive_effort_curve": [[0, 900], [50, 150]]})", "tractive_effort_curve point 1 effort 900 is outside"},
      {R"({"tractive_effort_curve": [[0, 200]]})", "needs at least two points"},
      {R"([1, 2])", "must be a JSON object"},
      {R"({"name": )", "not a JSON text"},
  };
  // The case with an empty expected piece always matches, since find("") returns 0. That case
  // therefore only checks that some refusal comes.
  for (const Case& c : cases) {
    const std::string message = refusal(c.json);
    // A successful parse gives an empty message, so this catches input that was wrongly accepted.
    EXPECT_FALSE(message.empty()) << c.json;
    EXPECT_NE(message.find(c.named), std::string::npos) << c.json << " gave: " << message;
  }
}

}  // namespace
}  // namespace scenario::drive
