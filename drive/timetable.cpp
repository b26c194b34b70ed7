#include "drive/timetable.h"

#include <algorithm>
#include <cmath>

namespace scenario::drive {
namespace {

constexpr double kTimeTolerance = 0.25;  // s: a capped run this close to its time is on time
constexpr int kCapRounds = 40;

// The run of `leg` whose running time is `target` under a speed cap, found
// by regula falsi (Illinois) on 1 / cap, in which the time is nearly linear.
// The first guess, the leg's length over the time, runs slower than the
// target (the train must start and stop), so it and the fastest run bracket
// the cap from the start.
LegRun capped_run(const Track& t, const Forces& f, double build_up, Leg leg, double target, LegRun fastest) {
  const LegCurves curves = leg_curves(t, f, build_up, leg);
  double top = 0;
  for (size_t i = leg.from; i <= leg.to; ++i) top = std::max(top, t.limit[i]);
  double u_fast = 1 / top, e_fast = fastest.running_time() - target;  // below 0
  leg.cap = std::max(kCreepSpeed, t.position(leg.to - leg.from) / target);
  LegRun slow = walk_leg(t, f, leg, curves);
  double u_slow = 1 / leg.cap, e_slow = slow.running_time() - target;
  if (e_slow <= 0) return slow;
  int side = 0;
  LegRun best = std::move(fastest);
  for (int round = 0; round < kCapRounds; ++round) {
    const double u = (u_fast * e_slow - u_slow * e_fast) / (e_slow - e_fast);
    leg.cap = 1 / u;
    LegRun r = walk_leg(t, f, leg, curves);
    const double e = r.running_time() - target;
    if (std::abs(e) < kTimeTolerance) return r;
    if (e < 0) {
      u_fast = u, e_fast = e, best = std::move(r);
      if (side == -1) e_slow /= 2;
      side = -1;
    } else {
      u_slow = u, e_slow = e;
      if (side == 1) e_fast /= 2;
      side = 1;
    }
  }
  return best;
}

}  // namespace

std::vector<Boundary> leg_boundaries(const DriveRoute& r, const Track& t) {
  std::vector<Boundary> out{{0, std::nullopt}};
  for (const Station& s : r.stations) {
    if (!s.scheduled) continue;
    const size_t node = t.node_at(s.position);
    if (node == 0)
      out.front().scheduled = s.scheduled;
    else if (node != out.back().node)
      out.push_back({node, s.scheduled});
  }
  if (out.back().node != t.nodes() - 1) out.push_back({t.nodes() - 1, std::nullopt});
  return out;
}

std::optional<double> scheduled_running_time(const std::vector<Boundary>& b, size_t k, double dwell_s) {
  if (k + 1 >= b.size() || !b[k].scheduled || !b[k + 1].scheduled) return std::nullopt;
  return double(*b[k + 1].scheduled) - (*b[k].scheduled + (k > 0 ? dwell_s : 0));
}

double ClockRun::clock_at(size_t node) const {
  for (size_t k = 0; k < legs.size(); ++k)
    if (node <= legs[k].to()) return departure[k] + legs[k].time[node - legs[k].from];
  return arrival.back();
}

double ClockRun::speed_at(size_t node) const {
  for (const LegRun& r : legs)
    if (node <= r.to()) return r.speed[node - r.from];
  return legs.back().speed.back();
}

ClockRun drive_legs(const DriveRoute& route, const Track& t, const Train& train, const DriveOptions& options, Pace pace,
                    const ClockRun* fastest) {
  const Forces forces = train_forces(train);
  const std::vector<Boundary> b = leg_boundaries(route, t);
  ClockRun out;
  double departure = std::max<double>(route.start_time, b.front().scheduled.value_or(0));
  for (size_t k = 0; k + 1 < b.size(); ++k) {
    Leg leg{.from = b[k].node, .to = b[k + 1].node, .look_ahead = pace != Pace::kWithoutLookAhead};
    LegRun run =
        fastest && k < fastest->legs.size() ? fastest->legs[k] : run_leg(t, forces, train.brake_build_up_s, leg);
    if (pace == Pace::kKeepTimetable && b[k + 1].scheduled) {
      const double target = *b[k + 1].scheduled - departure;
      if (target > run.running_time() + kTimeTolerance)
        run = capped_run(t, forces, train.brake_build_up_s, leg, target, std::move(run));
    }
    const double arrival = departure + run.running_time();
    out.legs.push_back(std::move(run));
    out.departure.push_back(departure);
    out.arrival.push_back(arrival);
    departure = b[k + 1].scheduled ? std::max<double>(arrival, *b[k + 1].scheduled) + options.dwell_s : arrival;
  }
  return out;
}

}  // namespace scenario::drive
