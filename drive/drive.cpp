/*
 * Drives the route three times over one track: fastest, blind to what lies ahead, and keeping the
 * timetable against the fastest run. The fastest run gives each station's earliest time and
 * margin. The fastest and blind runs feed both checks, whose findings are merged by position. The
 * timetabled run is thinned into the samples. The options are checked first, and the track must
 * have two nodes before any run.
 */
#include "drive/drive.h"

#include <algorithm>

#include "drive/timetable.h"
#include "drive/track.h"

namespace scenario::drive {
namespace {

constexpr double kKmh = 3.6;
constexpr double kSampleSpacing = 50;  // m

// The margin is taken on the leg that ends at the station's node. A timetable of 630 s over a
// fastest leg of 600 s gives 630 / 600 - 1 = 0.05. There is none when no leg ends there or the
// timetable gives no running time for that leg.
std::optional<double> margin_at(const std::vector<Boundary>& b, const ClockRun& fastest, size_t node, double dwell) {
  for (size_t k = 0; k + 1 < b.size() && k < fastest.legs.size(); ++k)
    if (b[k + 1].node == node)
      if (const std::optional<double> timetable = scheduled_running_time(b, k, dwell))
        return *timetable / fastest.legs[k].running_time() - 1;
  return std::nullopt;
}

std::vector<StationTime> station_times(const DriveRoute& route, const Track& t, const ClockRun& fastest,
                                       const DriveOptions& options) {
  const std::vector<Boundary> b = leg_boundaries(route, t);
  std::vector<StationTime> out;
  for (const Station& s : route.stations) {
    const size_t node = t.node_at(s.position);
    const std::optional<double> margin = s.scheduled ? margin_at(b, fastest, node, options.dwell_s) : std::nullopt;
    out.push_back({s.name, s.position, s.scheduled, fastest.clock_at(node), margin, s.source});
  }
  return out;
}

// Whether node i starts a change the samples must show.
bool turns(const Track& t, const std::vector<Phase>& phase, size_t k, size_t i) {
  // A node is kept when the phase changes at it, when the permitted speed changes at the next
  // node, or when the permitted speed or gradient changed from the previous one, so both sides of
  // a limit change are sampled.
  if (k > 0 && phase[k] != phase[k - 1]) return true;
  if (i + 1 < t.nodes() && t.permitted[i + 1] != t.permitted[i]) return true;  // the last node before a change
  return i > 0 && (t.permitted[i - 1] != t.permitted[i] || t.gradient[i - 1] != t.gradient[i]);
}

std::vector<Sample> samples_of(const Track& t, const ClockRun& run) {
  std::vector<Sample> out;
  double last = -1e300;
  for (size_t leg = 0; leg < run.legs.size(); ++leg) {
    const LegRun& r = run.legs[leg];
    // A leg's first node is the previous leg's last: it was taken there.
    for (size_t k = leg == 0 ? 0 : 1; k < r.speed.size(); ++k) {
      const size_t i = r.from + k;
      const double at = t.position(i);
      const bool end = leg + 1 == run.legs.size() && k + 1 == r.speed.size();
      // With a 10 m step and the last sample at 100 m, the node at 150 m is taken, since the next
      // one, at 160 m, would lie beyond 150 m.
      const bool due = at + t.step > last + kSampleSpacing + 1e-9;  // the next node would be too far
      // Kept are the first node, the route's last node, each leg's last node, a node the spacing
      // calls for and one where something turns. The sample's time adds the leg's departure to its
      // time since its first node.
      if (!(out.empty() || end || due || k + 1 == r.speed.size() || turns(t, r.phase, k, i))) continue;
      out.push_back({at, run.departure[leg] + r.time[k], r.speed[k] * kKmh, t.permitted[i] * kKmh});
      last = at;
    }
  }
  return out;
}

}  // namespace

DriveReport drive(const DriveRoute& route, const Train& train, const DriveOptions& options) {
  if (!(options.step_m > 0 && options.step_m <= 10)) throw DriveError("the step must lie in (0, 10] m");
  if (!(options.margin_threshold >= 0 && options.margin_threshold <= 1))
    throw DriveError("the margin threshold must lie between 0 and 1");
  if (!(options.dwell_s >= 0 && options.dwell_s <= 3600)) throw DriveError("the dwell must lie between 0 and 3600 s");
  const Track track = make_track(route, train, options.step_m);
  if (track.nodes() < 2) throw DriveError("the route is too short to drive");
  const ClockRun fastest = drive_legs(route, track, train, options, Pace::kFastest);
  const ClockRun blind = drive_legs(route, track, train, options, Pace::kWithoutLookAhead);
  const ClockRun timetabled = drive_legs(route, track, train, options, Pace::kKeepTimetable, &fastest);
  const CheckInput in{route, track, train, options, fastest, blind};

  DriveReport report;
  report.stations = station_times(route, track, fastest, options);
  report.findings = distance_findings(in);
  for (Finding& f : timetable_findings(in)) report.findings.push_back(std::move(f));
  // The sort is stable, so findings at one position keep the distance checks before the timetable
  // checks, each in its own order.
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) { return a.position < b.position; });
  report.samples = samples_of(track, timetabled);
  return report;
}

DriveReport drive_scenario(const RunState& s, const TrainProfile& profile, const DriveOptions& options) {
  const DriveRoute route = route_from(s, profile.category);
  return drive(route, make_train(profile, route.braked_mass, route.coaches), options);
}

}  // namespace scenario::drive
