#include "drive/envelope.h"

#include <algorithm>
#include <cmath>

namespace scenario::drive {
namespace {

constexpr double kTolerance = 1e-9;  // m/s: speeds closer than this are equal

// The leg's limits, each lowered to the speed from which full braking meets
// the next node's: walked backwards from the leg's end.
std::vector<double> braking_curves(const Track& t, const Forces& f, const Leg& leg) {
  std::vector<double> b(t.limit.begin() + std::ptrdiff_t(leg.from), t.limit.begin() + std::ptrdiff_t(leg.to) + 1);
  if (!leg.look_ahead) return b;
  for (size_t k = b.size() - 1; k-- > 0;) b[k] = std::min(b[k], brake_back(t, f, leg.from + k, b[k + 1]));
  return b;
}

// Each point (k, v) of the braking curves moves v x build-up back; the command
// curve is the lowest of the moved curves at each node. A rise of the curves
// moves backwards and is left out: it asks for no braking.
std::vector<double> command_curve(const std::vector<double>& b, double build_up_s, double step) {
  std::vector<double> c = b;
  if (build_up_s <= 0) return c;
  const double shift = build_up_s / step;  // nodes per m/s
  const auto last = double(b.size() - 1);
  double prev = -b[0] * shift;
  for (size_t j = 1; j < b.size(); ++j) {
    const double x = double(j) - b[j] * shift;
    if (x > prev) {
      const double lo = std::max(0.0, std::floor(prev) + 1), hi = std::min(last, std::floor(x));
      for (double k = lo; k <= hi; ++k) {
        const double w = (k - prev) / (x - prev);
        double& ck = c[size_t(k)];
        ck = std::min(ck, b[j - 1] + w * (b[j] - b[j - 1]));
      }
    }
    prev = x;
  }
  return c;
}

// The forward walk: full traction under the curves; where the command curve
// falls below the speed, the speed is held while the brake builds up, then
// follows the braking curve down until it rises again.
class Forward {
public:
  Forward(const Track& t, const Forces& f, const Leg& leg, const LegCurves& c) : t_(t), f_(f), leg_(leg), c_(c) {}

  LegRun walk() {
    const size_t n = c_.braking.size();
    LegRun r;
    r.from = leg_.from;
    r.speed.assign(n, 0);
    r.time.assign(n, 0);
    r.phase.assign(n, Phase::kStopped);
    r.speed[0] = std::min({leg_.start_speed, c_.braking[0], leg_.cap});
    for (size_t k = 0; k + 1 < n; ++k) {
      const double v = r.speed[k];
      double next = step(k, v, r);
      r.speed[k + 1] = next;
      r.phase[k] = phase(v, next);
      r.time[k + 1] = r.time[k] + (v + next > 0 ? 2 * t_.step / (v + next) : 0);
    }
    return r;
  }

private:
  enum class State { kFree, kBuildingUp, kBraking };

  double traction(size_t k, double v, LegRun& r) {
    const double a = accelerate(t_, f_, leg_.from + k, v);
    if (a > 0) return a;
    if (!r.stall) r.stall = leg_.from + k;
    return kCreepSpeed;
  }

  double step(size_t k, double v, LegRun& r) {
    const double b = std::min(c_.braking[k + 1], leg_.cap), cmd = std::min(c_.command[k + 1], leg_.cap);
    if (state_ == State::kFree && cmd < v - kTolerance) state_ = State::kBuildingUp;
    if (state_ == State::kBuildingUp) {
      if (cmd >= v - kTolerance)
        state_ = State::kFree;
      else if (b < v - kTolerance)
        state_ = State::kBraking;
      else
        return v;
    }
    if (state_ == State::kBraking) {
      if (b >= v - kTolerance)
        state_ = State::kFree;
      else
        return std::min(b, traction(k, v, r));
    }
    const double ceiling = std::min(b, cmd);
    if (v >= ceiling && holds(k, v)) return ceiling;  // cruising: no need to integrate
    return std::min(traction(k, v, r), ceiling);
  }

  // Whether full traction at least holds speed `v` over the step from node k.
  bool holds(size_t k, double v) const {
    const size_t i = leg_.from + k;
    return f_.traction(v, t_.gradient[i], t_.adhesion[i]) >= 0;
  }

  Phase phase(double v, double next) const {
    if (state_ == State::kBuildingUp) return Phase::kBuildingUp;
    if (next < v - kTolerance) return Phase::kBraking;
    if (next > v + kTolerance) return Phase::kAccelerating;
    return v <= 0 ? Phase::kStopped : Phase::kCruising;
  }

  const Track& t_;
  const Forces& f_;
  const Leg& leg_;
  const LegCurves& c_;
  State state_ = State::kFree;
};

}  // namespace

double accelerate(const Track& t, const Forces& f, size_t i, double v) {
  const double h = t.step, g = t.gradient[i], adhesion = t.adhesion[i];
  const double a1 = f.traction(v, g, adhesion);
  const double predicted = v * v + 2 * h * a1;
  if (predicted <= 0) return 0;
  const double a2 = f.traction(std::sqrt(predicted), g, adhesion);
  const double e = v * v + h * (a1 + a2);
  return e > 0 ? std::sqrt(e) : 0;
}

double brake_back(const Track& t, const Forces& f, size_t i, double v_next) {
  const double h = t.step, g = t.gradient[i], adhesion = t.adhesion[i];
  const double b1 = std::max(0.0, f.braking(v_next, g, adhesion));
  const double predicted = v_next * v_next + 2 * h * b1;
  const double b2 = std::max(0.0, f.braking(std::sqrt(predicted), g, adhesion));
  return std::sqrt(v_next * v_next + h * (b1 + b2));
}

LegCurves leg_curves(const Track& t, const Forces& f, double build_up_s, const Leg& leg) {
  LegCurves c;
  c.braking = braking_curves(t, f, leg);
  c.command = leg.look_ahead ? command_curve(c.braking, build_up_s, t.step) : c.braking;
  return c;
}

LegRun walk_leg(const Track& t, const Forces& f, const Leg& leg, const LegCurves& curves) {
  return Forward(t, f, leg, curves).walk();
}

LegRun run_leg(const Track& t, const Forces& f, double build_up_s, const Leg& leg) {
  return walk_leg(t, f, leg, leg_curves(t, f, build_up_s, leg));
}

double braking_distance(const Track& t, const Forces& f, double build_up_s, size_t target, double from_speed,
                        double to_speed) {
  if (from_speed <= to_speed) return 0;
  double v = to_speed, distance = 0;
  for (size_t i = target; i > 0; --i) {
    const double before = brake_back(t, f, i - 1, v);
    if (before >= from_speed) {
      // v² changes linearly over a step of constant deceleration.
      distance += t.step * (from_speed * from_speed - v * v) / (before * before - v * v);
      return distance + from_speed * build_up_s;
    }
    distance += t.step;
    v = before;
  }
  // Past the route's start: on with the deceleration of its first node.
  const double a = std::max(1e-6, f.braking(v, t.gradient[0], t.adhesion[0]));
  return distance + (from_speed * from_speed - v * v) / (2 * a) + from_speed * build_up_s;
}

}  // namespace scenario::drive
