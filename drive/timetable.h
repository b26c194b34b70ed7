#pragma once
// The run over the whole route leg by leg, on the clock: a leg ends at each
// timed stop. The train starts at the route's start at the clock's time, or
// at the time of a timed station standing there; it leaves a timed stop at
// its timetable time or on arrival, whichever is later, after the dwell.
// A station's timetable time is its arrival time; at the start, its departure.

#include <optional>
#include <vector>

#include "drive/envelope.h"
#include "drive/options.h"
#include "drive/route.h"

namespace scenario::drive {

struct Boundary {
  size_t node = 0;
  std::optional<int32_t> scheduled;  // s of the day
};

// Where the legs start and end: the start, each timed stop, the end.
std::vector<Boundary> leg_boundaries(const DriveRoute& route, const Track& track);

// The timetable's running time of leg k (boundary k to k + 1) when both its
// ends are timed: from the departure the timetable allows (after the dwell at
// a stop) to the arrival it asks for.
std::optional<double> scheduled_running_time(const std::vector<Boundary>& b, size_t k, double dwell_s);

struct ClockRun {
  std::vector<LegRun> legs;
  std::vector<double> departure;  // clock time each leg leaves its first node
  std::vector<double> arrival;    // and reaches its last

  // The clock time at `node`: at a leg's end, the arrival.
  double clock_at(size_t node) const;
  // The speed at `node` (the arriving leg's at a boundary).
  double speed_at(size_t node) const;
};

enum class Pace {
  kFastest,           // full effort on every leg
  kKeepTimetable,     // on a leg with time to spare, a speed cap that arrives on time
  kWithoutLookAhead,  // full effort without braking curves: the speed where each limit comes into sight
};

// With kKeepTimetable, `fastest` (the kFastest run) spares running each leg
// at full effort again.
ClockRun drive_legs(const DriveRoute& route, const Track& track, const Train& train, const DriveOptions& options,
                    Pace pace, const ClockRun* fastest = nullptr);

}  // namespace scenario::drive
