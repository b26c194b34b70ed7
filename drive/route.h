#pragma once
// The route as the drive sees it, taken from the compiled scenario (the grid
// and the service table of a RunState), never from the texts: speed limits,
// slow-downs, stations, signals, gradients and adhesion, each constraint with
// the record it came from. Positions are metres from the route's start.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drive/train_profile.h"
#include "model/run_state.h"

namespace scenario::drive {

// The kind of record a constraint came from.
enum class RecordKind { kSpeedBoard, kTimetableSpeed, kSlowDown, kStation, kSignal };

// Which record a constraint came from: its kind, and the grid cell or the
// service-table entry that holds it (drive/source_ref.h finds the record as
// read in a traced compile, whose byte offsets give the file and line).
struct SourceRef {
  RecordKind kind = RecordKind::kSpeedBoard;
  int32_t cell = -1;   // grid cell (boards, timetable speeds, slow-downs, signals)
  int32_t entry = -1;  // service-table entry (stations)
  int32_t position = 0;
};

// A stretch [from, to) where a speed applies.
struct SpeedStretch {
  double from = 0;
  double to = 0;
  double speed_kmh = 0;
  SourceRef source;
};

// A speed-limit board's reduction with the advance boards before it.
struct BoardReduction {
  double position = 0;
  double announced_at = 0;  // the first advance board before it; the board itself without one
  double speed_kmh = 0;
  SourceRef source;
};

struct SlowDown {
  double start = 0;
  double end = 0;
  std::optional<double> warning;  // the warning board, 1,200 m before the start beyond 1,500 m
  double speed_kmh = 0;
  SourceRef source;
};

struct Station {
  std::string name;  // Windows-1252 bytes
  double position = 0;
  std::optional<int32_t> scheduled;  // s of the day; none where the train has no timed stop
  SourceRef source;
};

struct Signal {
  double position = 0;
  SourceRef source;
};

// A value from a position up to the next step.
struct Step {
  double from = 0;
  double value = 0;
};

struct DriveRoute {
  double length = 0;                       // the route's length
  std::vector<SpeedStretch> board_limits;  // for the train's category
  std::vector<BoardReduction> board_reductions;
  std::vector<SpeedStretch> timetable_speeds;
  std::vector<SlowDown> slow_downs;
  std::vector<Station> stations;  // rising positions
  std::vector<Signal> signals;    // rising positions
  std::vector<Step> gradient;     // per mille, rising positive
  std::vector<Step> adhesion;     // fraction of the full adhesion
  int32_t start_time = 0;         // the clock at the start, s of the day
  int braked_mass = 0;            // percent
  int coaches = 0;
};

// The route of a compiled scenario, for a train of `category`. The scenario
// should have compiled without errors.
DriveRoute route_from(const RunState& s, Category category);

}  // namespace scenario::drive
