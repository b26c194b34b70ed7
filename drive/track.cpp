#include "drive/track.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

namespace scenario::drive {
namespace {

constexpr double kKmh = 3.6;

size_t node_up(double position, double step) { return size_t(std::max(0.0, std::ceil(position / step - 1e-9))); }

// Lowers `speed` to `kmh` over [from, to).
void paint(std::vector<double>& speed, double step, double from, double to, double kmh) {
  const size_t first = node_up(from, step), end = std::min(speed.size(), node_up(to, step));
  for (size_t i = first; i < end; ++i) speed[i] = std::min(speed[i], kmh / kKmh);
}

void paint_steps(std::vector<double>& out, double step, const std::vector<Step>& steps, double fallback) {
  std::fill(out.begin(), out.end(), fallback);
  for (size_t k = 0; k < steps.size(); ++k) {
    const size_t first = node_up(steps[k].from, step);
    const size_t end = k + 1 < steps.size() ? std::min(out.size(), node_up(steps[k + 1].from, step)) : out.size();
    for (size_t i = first; i < end; ++i) out[i] = steps[k].value;
  }
}

// The lowest permitted speed over the train's length behind each node: a
// limit rises only when the tail has passed where it rises.
std::vector<double> held_for_length(const std::vector<double>& speed, size_t window) {
  std::vector<double> out(speed.size());
  std::deque<size_t> lows;  // nodes with rising speeds, the lowest in front
  for (size_t i = 0; i < speed.size(); ++i) {
    while (!lows.empty() && speed[lows.back()] >= speed[i]) lows.pop_back();
    lows.push_back(i);
    if (lows.front() + window < i) lows.pop_front();
    out[i] = speed[lows.front()];
  }
  return out;
}

double driven_length(const DriveRoute& r) {
  double length = r.length;
  for (const Station& s : r.stations) length = std::max(length, s.position);
  return length;
}

}  // namespace

size_t Track::node_at(double position) const {
  const double n = std::round(position / step);
  return size_t(std::clamp(n, 0.0, double(nodes() - 1)));
}

Track make_track(const DriveRoute& r, const Train& train, double step) {
  // The compiler keeps a route within its limit; files read back from a
  // folder may hold any number, and one far beyond it would ask for more
  // nodes than memory holds.
  const double length = driven_length(r);
  if (!(length >= 0 && length <= kLunghezzaMassima))
    throw DriveError("the route runs to " + std::to_string(std::lround(length)) + " m, beyond the " +
                     std::to_string(kLunghezzaMassima) + " m a route may take");
  Track t;
  t.step = step;
  const size_t n = size_t(std::ceil(length / step)) + 1;
  t.permitted.assign(n, train.max_speed);
  for (const SpeedStretch& s : r.board_limits) paint(t.permitted, step, s.from, s.to, s.speed_kmh);
  for (const SpeedStretch& s : r.timetable_speeds) paint(t.permitted, step, s.from, s.to, s.speed_kmh);
  for (const SlowDown& d : r.slow_downs) paint(t.permitted, step, d.start, d.end, d.speed_kmh);
  t.limit = held_for_length(t.permitted, size_t(std::ceil(train.length_m / step)));
  for (const Station& s : r.stations)
    if (s.scheduled && s.position > 0) {
      t.stops.push_back(t.node_at(s.position));
      t.limit[t.stops.back()] = 0;
    }
  t.gradient.resize(n);
  t.adhesion.resize(n);
  paint_steps(t.gradient, step, r.gradient, 0);
  paint_steps(t.adhesion, step, r.adhesion, 1);
  return t;
}

double line_speed(const DriveRoute& r, const Train& train, double position) {
  double v = train.max_speed * kKmh;
  for (const auto* stretches : {&r.board_limits, &r.timetable_speeds})
    for (const SpeedStretch& s : *stretches)
      if (s.from <= position && position < s.to) v = std::min(v, s.speed_kmh);
  return v / kKmh;
}

}  // namespace scenario::drive
