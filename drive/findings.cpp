/*
 * Checks a drive against its route and reports, as findings with a message, each place where the
 * route asks more of the train than it can give. distance_findings compares braking distances with
 * the room given before slow-downs, speed reductions and signals, and reports where a leg of the
 * fastest run stalls. timetable_findings compares the fastest run's arrivals and running times
 * with the timetable's. Speeds are held in m/s and shown in km/h, and each check appends to the
 * shared vector, so findings come grouped by check in the order the checks run.
 */
#include "drive/findings.h"

#include <cmath>
#include <cstdio>

#include "model/cp1252.h"

namespace scenario::drive {
namespace {

// Converts m/s to km/h: 25 m/s × 3.6 = 90 km/h.
constexpr double kKmh = 3.6;

std::string metres(double m) { return std::to_string(std::lround(m)) + " m"; }
std::string kmh(double v) { return std::to_string(std::lround(v * kKmh)) + " km/h"; }

// The distance the train needs to slow from `from` to `to` (both m/s), braking towards the node
// nearest `target`.
double needed_to_brake(const CheckInput& in, double target, double from, double to) {
  return braking_distance(in.track, train_forces(in.train), in.train.brake_build_up_s, in.track.node_at(target), from,
                          to);
}

void warning_boards(const CheckInput& in, std::vector<Finding>& out) {
  for (const SlowDown& d : in.route.slow_downs) {
    if (!d.warning) continue;
    // The speed before the warning comes from board limits and timetable speeds only, not from the
    // slow-down itself. A warning at 1,000 m for a start at 2,200 m gives 1,200 m.
    const double before = line_speed(in.route, in.train, *d.warning), after = d.speed_kmh / kKmh;
    const double needed = needed_to_brake(in, d.start, before, after), given = d.start - *d.warning;
    if (needed > given)
      out.push_back({Check::kWarningBoardTooClose, d.source, *d.warning, needed, given,
                     "warning board at " + metres(*d.warning) + " gives " + metres(given) + " to brake from " +
                         kmh(before) + " to the slow-down's " + kmh(after) + "; the train needs " + metres(needed)});
  }
}

// A reduction comes into sight at its first advance board (a speed-limit
// board) or where it starts (a slow-down without a warning board); the train
// runs there at the speed of a run that knows nothing ahead.
void reduction(const CheckInput& in, std::vector<Finding>& out, const SourceRef& source, double at, double seen_at,
               double speed) {
  const size_t seen = in.track.node_at(seen_at);
  // Without an advance board, seen_at equals at, so the speed is read one node before the
  // reduction, which is the speed the train arrives with.
  const double running = in.without_look_ahead.speed_at(seen > 0 && seen_at >= at ? seen - 1 : seen);
  // A train already at or below the reduced speed, within 1e-6 m/s, has nothing to brake for.
  if (running <= speed + 1e-6) return;
  const double needed = needed_to_brake(in, at, running, speed), given = at - seen_at;
  if (needed <= given) return;
  // A slow-down without a warning board gives 0 m, so it is reported whenever any braking distance
  // is needed.
  const std::string sight = given > 0 ? "comes into sight " + metres(given) + " before it" : "has no advance notice";
  out.push_back({Check::kReductionUnreachable, source, at, needed, given,
                 "speed reduction to " + kmh(speed) + " at " + metres(at) + " " + sight + ", where the train runs at " +
                     kmh(running) + "; braking to it takes " + metres(needed)});
}

void reductions(const CheckInput& in, std::vector<Finding>& out) {
  // Reductions at position 0 are skipped, and slow-downs with a warning board are left to
  // warning_boards.
  for (const BoardReduction& r : in.route.board_reductions)
    if (r.position > 0) reduction(in, out, r.source, r.position, r.announced_at, r.speed_kmh / kKmh);
  for (const SlowDown& d : in.route.slow_downs)
    if (!d.warning && d.start > 0) reduction(in, out, d.source, d.start, d.start, d.speed_kmh / kKmh);
}

// Each signal after the first must leave room to stop from the permitted speed at the signal
// before it. With fewer than two signals, nothing is checked.
void signals(const CheckInput& in, std::vector<Finding>& out) {
  const auto& all = in.route.signals;
  for (size_t k = 1; k < all.size(); ++k) {
    const double before = all[k - 1].position, here = all[k].position;
    const double speed = in.track.permitted[in.track.node_at(before)];
    const double needed = needed_to_brake(in, here, speed, 0), given = here - before;
    if (needed > given)
      out.push_back({Check::kSignalsTooClose, all[k].source, here, needed, given,
                     "signal at " + metres(here) + " stands " + metres(given) + " after the one at " + metres(before) +
                         "; stopping from the permitted " + kmh(speed) + " takes " + metres(needed)});
  }
}

void stalls(const CheckInput& in, std::vector<Finding>& out) {
  for (const LegRun& r : in.fastest.legs)
    if (r.stall) {
      // The stalled node is turned back into metres. No single record is to blame, so the source
      // is empty and both figures are 0.
      const double at = in.track.position(*r.stall);
      out.push_back({Check::kTrainStalls, std::nullopt, at, 0, 0,
                     "the train cannot go on at " + metres(at) + ": the gradient is " +
                         std::to_string(std::lround(in.track.gradient[*r.stall])) + " per mille"});
    }
}

// Returns the first timed station whose position rounds to `node`, or nullptr when no timed
// station stands there.
const Station* station_at(const DriveRoute& r, const Track& t, size_t node) {
  for (const Station& s : r.stations)
    if (s.scheduled && t.node_at(s.position) == node) return &s;
  return nullptr;
}

}  // namespace

const char* check_name(Check c) {
  switch (c) {
    case Check::kWarningBoardTooClose: return "warning-board-too-close";
    case Check::kReductionUnreachable: return "reduction-unreachable";
    case Check::kSignalsTooClose: return "signals-too-close";
    case Check::kTimedStationUnreachable: return "timed-station-unreachable";
    case Check::kRunningMarginLow: return "running-margin-low";
    case Check::kTrainStalls: return "train-stalls";
  }
  return "";
}

std::string clock_text(double seconds) {
  // Rounds to whole seconds and does not wrap at midnight: 90061 s gives "25:01:01".
  const long s = std::lround(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

std::vector<Finding> distance_findings(const CheckInput& in) {
  std::vector<Finding> out;
  warning_boards(in, out);
  reductions(in, out);
  signals(in, out);
  stalls(in, out);
  return out;
}

// Each leg that ends at a timed stop: reached by its time at the earliest?
// And between two timed stations, is the timetable's running time at least
// the fastest one and the margin on top?
std::vector<Finding> timetable_findings(const CheckInput& in) {
  std::vector<Finding> out;
  // Boundary k + 1 ends leg k, so arrival[k] and legs[k] belong to the station at b[k + 1]. The
  // bound on legs guards against a run with fewer legs than boundaries.
  const std::vector<Boundary> b = leg_boundaries(in.route, in.track);
  for (size_t k = 0; k + 1 < b.size() && k < in.fastest.legs.size(); ++k) {
    const Station* st = station_at(in.route, in.track, b[k + 1].node);
    if (!b[k + 1].scheduled || !st) continue;
    const double earliest = in.fastest.arrival[k], asked = *b[k + 1].scheduled;
    const std::string name = cp1252_a_utf8(st->name);
    // Allows half a second, so an arrival within rounding of its time is not reported.
    if (earliest > asked + 0.5) {
      out.push_back({Check::kTimedStationUnreachable, st->source, st->position, earliest, asked,
                     "station " + name + " is reached at " + clock_text(earliest) +
                         " at the earliest; the timetable asks for " + clock_text(asked)});
      // A station that cannot be reached in time is not also checked for its margin.
      continue;
    }
    const std::optional<double> timetable = scheduled_running_time(b, k, in.options.dwell_s);
    if (!timetable) continue;
    const double fastest = in.fastest.legs[k].running_time(), scheduled = *timetable;
    // With the default threshold of 0.03, a fastest time of 600 s asks for at least 618 s. A
    // timetable giving 610 s is reported as a margin of 1.7 %.
    if (scheduled < fastest * (1 + in.options.margin_threshold)) {
      char margin[32];
      std::snprintf(margin, sizeof margin, "%.1f %%", 100 * (scheduled / fastest - 1));
      out.push_back({Check::kRunningMarginLow, st->source, st->position, fastest, scheduled,
                     "running time to station " + name + " is " + std::to_string(std::lround(scheduled)) +
                         " s against the fastest " + std::to_string(std::lround(fastest)) + " s: a margin of " +
                         margin});
    }
  }
  return out;
}

}  // namespace scenario::drive
