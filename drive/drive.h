#pragma once
// The drive: the compiled scenario's train driven over its route, fastest
// and keeping the timetable, with the checks of what a driver could not do.
//
//   DriveReport report = drive_scenario(analysis.state, parse_train_profile(bytes), {});
//   for (const Finding& f : report.findings) ... traced_record(analysis.state, *f.source) ...
//   std::string json = drive_json(report);
//
// The scenario must come from a compile without errors; a traced compile
// (RunState::letti) lets traced_record find each finding's record.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/findings.h"
#include "drive/options.h"
#include "drive/route.h"
#include "drive/train.h"
#include "drive/train_profile.h"

namespace scenario::drive {

struct StationTime {
  std::string name;                  // Windows-1252 bytes, as in the service table
  double position = 0;               // m
  std::optional<int32_t> scheduled;  // s of the day
  double earliest = 0;               // s of the day: the fastest run, waiting at each timed stop for its time
  // At a timed station after another: the timetable's running time from
  // that one over the fastest, less 1 (0.05 is 5 % to spare).
  std::optional<double> margin;
  SourceRef source;
};

struct Sample {
  double position = 0;  // m
  double time = 0;      // s of the day
  double speed_kmh = 0;
  double permitted_kmh = 0;
};

struct DriveReport {
  std::vector<StationTime> stations;
  std::vector<Finding> findings;  // in order of position
  // The timetabled run, rising in position, at most 50 m apart, with every
  // node where the run changes between accelerating, cruising, building up
  // the brake, braking and standing, and on both sides of each change of the
  // permitted speed.
  std::vector<Sample> samples;
};

// Drives `route` with `train`. Throws DriveError for a route that cannot be driven at all.
DriveReport drive(const DriveRoute& route, const Train& train, const DriveOptions& options = {});

// The route and train of a compiled scenario, then drive(). Throws DriveError.
DriveReport drive_scenario(const RunState& s, const TrainProfile& profile, const DriveOptions& options = {});

// The report as {"stations": [...], "findings": [...], "samples": [...]};
// a finding's file and line are the front end's, which `locate` gives (it
// returns {file, line}, or an empty file for none).
struct FindingPlace {
  std::string file;
  size_t line = 0;
};
std::string drive_json(const DriveReport& report, const std::function<FindingPlace(const Finding&)>& locate = nullptr);

}  // namespace scenario::drive
