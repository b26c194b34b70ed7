// The built-in scenario driven with the built-in train: its report kept as a
// reference file, and the run never above the permitted speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "drive/drive_fixtures.h"
#include "drive/source_ref.h"
#include "drive/timetable.h"
#include "drive/track.h"
#include "io/text_writer.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"

namespace scenario::drive {
namespace {

// The reference is read from here when comparing and written here when regenerating, under the
// SCENARIO_TEST_DATA folder fixed at build time.
const std::string kReference = std::string(SCENARIO_TEST_DATA) + "/drive/built-in.json";

// A finding's place: the text its record stands in and the line of its keyword.
FindingPlace place_in_built_in(const RunState& s, const Finding& f) {
  // A finding with no source record gets a default-constructed place.
  if (!f.source) return {};
  const RecordLetto* r = traced_record(s, *f.source);
  // A source that traced_record cannot find also gets a default-constructed place.
  if (!r) return {};
  const bool line = r->fonte == TestoDescrizione::kLinea;
  // The whole text is rebuilt from the record's own text, so the keyword's offset chiave.inizio
  // indexes into the same bytes the record was read from.
  const std::string text = componi_testo(line ? righe_linea() : righe_treno());
  const auto before = text.begin() + std::ptrdiff_t(r->chiave.inizio);
  return {line ? "line.txt" : "service.txt", size_t(std::count(text.begin(), before, '\n')) + 1};
}

TEST(ScenarioDrive, TheBuiltInScenarioDrivesAsTheReferenceReport) {
  const RunState s = test::compiled_built_in();
  const std::string json =
      drive_json(drive_scenario(s, TrainProfile{}), [&s](const Finding& f) { return place_in_built_in(s, f); });
  // With SCENARIO_REGENERATE_DRIVE set, the reference is overwritten and the test is skipped, so
  // no comparison is made on that run.
  if (std::getenv("SCENARIO_REGENERATE_DRIVE")) {
    std::ofstream(kReference, std::ios::binary) << json;
    GTEST_SKIP() << "wrote " << kReference;
  }
  std::ifstream in(kReference, std::ios::binary);
  std::ostringstream reference;
  reference << in.rdbuf();
  // The whole report is compared at once. Both streams are binary, so line endings are compared as
  // written.
  EXPECT_TRUE(json == reference.str())
      << "the drive's report differs from tests/data/drive/built-in.json; after a deliberate change to the "
         "drive, run the test with SCENARIO_REGENERATE_DRIVE=1 and review the difference";
}

TEST(ScenarioDrive, SamplesRiseAtMost50MetresApartUnderThePermittedSpeed) {
  const DriveReport r = drive_scenario(test::compiled_built_in(), TrainProfile{});
  // At least three samples are needed so the loop below checks more than one pair.
  ASSERT_GT(r.samples.size(), 2u);
  EXPECT_EQ(r.samples.front().position, 0);
  EXPECT_GE(r.samples.back().position, 73500);
  for (size_t k = 1; k < r.samples.size(); ++k) {
    const Sample &a = r.samples[k - 1], &b = r.samples[k];
    EXPECT_GT(b.position, a.position);
    // Positions must strictly rise and be no more than 50 apart, so no stretch of track is
    // skipped.
    EXPECT_LE(b.position - a.position, 50);
    EXPECT_GE(b.time, a.time);
    // The 1e-9 tolerance absorbs floating-point rounding in the speed.
    EXPECT_LE(b.speed_kmh, b.permitted_kmh + 1e-9) << "at " << b.position << " m";
    // A change of the permitted speed shows on both sides of it.
    if (a.permitted_kmh != b.permitted_kmh) {
      // Where the permitted speed changes, two samples stand 1 m apart, one on each side.
      EXPECT_EQ(b.position - a.position, 1) << "at " << b.position << " m";
    }
  }
}

TEST(ScenarioDrive, NoRunGoesAboveTheLimitAtAnyNode) {
  const RunState s = test::compiled_built_in();
  const TrainProfile profile;
  // Route, train and track are built step by step here so each pace can be driven over one shared
  // track.
  const DriveRoute route = route_from(s, profile.category);
  const Train train = make_train(profile, route.braked_mass, route.coaches);
  const DriveOptions options;
  const Track track = make_track(route, train, options.step_m);
  // Every pace is checked, including the run without look-ahead.
  for (Pace pace : {Pace::kFastest, Pace::kKeepTimetable, Pace::kWithoutLookAhead}) {
    const ClockRun run = drive_legs(route, track, train, options, pace);
    for (const LegRun& leg : run.legs)
      for (size_t k = 0; k < leg.speed.size(); ++k) {
        // Each leg's speeds start at track index leg.from, so k is offset by it.
        const size_t i = leg.from + k;
        ASSERT_LE(leg.speed[k], track.limit[i] + 1e-9) << "at " << i << " m";
        // The track's limit must itself never exceed the permitted speed.
        ASSERT_LE(track.limit[i], track.permitted[i]);
      }
  }
}

TEST(ScenarioDrive, TheTimetabledRunArrivesOnTimeWhereTheFastestIsEarly) {
  const DriveReport r = drive_scenario(test::compiled_built_in(), TrainProfile{});
  // Dorvane, 71,400 m, is timed at 3:30:00; the fastest run is there well before.
  const StationTime& last = r.stations.back();
  ASSERT_TRUE(last.scheduled);
  // The earliest arrival must be more than 600 s ahead of the timetable.
  EXPECT_LT(last.earliest, *last.scheduled - 600);
  const auto at =
      std::find_if(r.samples.begin(), r.samples.end(), [&](const Sample& s) { return s.position == last.position; });
  ASSERT_NE(at, r.samples.end());
  // The timetabled run's sample at the station lies within half a second of the scheduled time,
  // with the train stopped.
  EXPECT_NEAR(at->time, *last.scheduled, 0.5);
  EXPECT_EQ(at->speed_kmh, 0);
}

}  // namespace
}  // namespace scenario::drive
