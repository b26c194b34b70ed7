#pragma once
// What the route sheet shows, read once from the compiled scenario (the grid,
// the service table and the track plan): the objects along the line with
// their positions in metres, the speeds a driver must keep, and the line's
// profiles as stretches. The drawing works from these alone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/run_state.h"

namespace scenario {

// A point of a speed profile drawn on the sheet: where, and how fast.
struct SpeedSample {
  double metres = 0;
  double kmh = 0;
};

// What the sheet is asked for besides the scenario.
struct SheetOptions {
  // Which of a board's three speeds (a, b, c) the train keeps: 0, 1 or 2.
  // The compiled files do not say; the timetables of the built-in scenario
  // run on speed c.
  int board_column = 2;
  // A route longer than this is drawn on an overview page followed by pages
  // of `page_metres` each.
  double one_page_up_to = 80000;
  double page_metres = 50000;
  // The speed of a drive over the route, drawn under the permitted speed
  // when given; without one, why there is none (one line, said on the sheet).
  std::vector<SpeedSample> drive_profile;
  std::string no_drive_profile;
  size_t plan_not_numbers = 0;  // plan points holding a NaN or an infinity: left out of the map
};

// A value held over a stretch of the line, from `from` to `to` metres.
struct Stretch {
  double from = 0;
  double to = 0;
  double value = 0;
};

struct StationFact {
  std::string name;  // UTF-8
  int32_t position = 0, start = 0, end = 0;
  int type = 0;
  int32_t time = 0;  // seconds after midnight; 0 when the timetable gives none
};

struct BoardFact {
  int64_t metres = 0;
  int64_t cell = 0;
  std::optional<int> left[3], right[3];  // km/h; none when the stored value is not a pair of speeds
  int stored[3] = {0, 0, 0};
  int stripes = 0;               // as stored: left x 10 + right
  std::optional<int> for_train;  // the lower side's speed of the train's column
};

struct SlowDownFact {
  int64_t start = 0, end = 0;
  std::optional<int64_t> warning;
  int kmh = 0;
};

struct ObjectFact {
  int64_t metres = 0;
  int64_t cell = 0;
  std::string label;  // short, on the sheet
  std::string title;  // every value, in words, for the hover
};

struct RouteFacts {
  double length = 0;     // the route's end, in metres
  int board_column = 2;  // as SheetOptions
  std::vector<StationFact> stations;
  std::vector<BoardFact> boards;
  std::vector<SlowDownFact> slow_downs;
  std::vector<ObjectFact> signals;
  std::vector<ObjectFact> code_steps;
  std::vector<ObjectFact> indication_boards;
  std::vector<Stretch> tunnels;    // value: the tunnel type
  std::vector<Stretch> gradients;  // per mille, where the line text gives one
  std::vector<Stretch> timetable;  // km/h
  std::vector<Stretch> permitted;  // km/h, boards and slow-downs together
  std::vector<Stretch> adhesion;   // as stored
  std::vector<Stretch> curvature;  // signed radius in metres (left turns positive); straight left out
  std::vector<SpeedSample> drive_profile;
  std::string no_drive_profile;
  size_t plan_not_numbers = 0;  // plan points holding a NaN or an infinity: left out of the map
};

RouteFacts route_facts(const RunState& s, const SheetOptions& options);

// The stations of the service table, by position: its texts that are no
// indication board's.
std::vector<StationFact> stations_of(const RunState& s);

// A board's hover title and a signal's, in words.
std::string board_title(const BoardFact& b, int column);
std::string signal_title(const Cella& c, int64_t cell, int64_t metres);

}  // namespace scenario
