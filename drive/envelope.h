#pragma once
// The envelope method over a stretch of track: the highest speed the train
// may run at each node is the minimum of the limit, the braking curves that
// end at each lower limit (entered after the brake's build-up time, at the
// speed the brake was called at) and the acceleration curve from the start.
//
// Each step integrates the train's energy per unit mass, v²/2, over the step
// with Heun's method (a second-order predictor-corrector); the time of a
// step is 2 step / (v_i + v_i+1), exact for a constant acceleration.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "drive/track.h"
#include "drive/train.h"

namespace scenario::drive {

// What the train does over the step that starts at a node.
enum class Phase : uint8_t { kAccelerating, kCruising, kBuildingUp, kBraking, kStopped };

struct LegRun {
  size_t from = 0;            // first node
  std::vector<double> speed;  // m/s at nodes from, from + 1, ...
  std::vector<double> time;   // s since the first node
  std::vector<Phase> phase;
  std::optional<size_t> stall;  // the first node where the train could not go on

  size_t to() const { return from + speed.size() - 1; }
  double running_time() const { return time.back(); }
};

struct Leg {
  size_t from = 0;
  size_t to = 0;
  double start_speed = 0;  // m/s
  double cap = 1e9;        // m/s: a speed the run keeps below, for a run that keeps a timetable
  bool look_ahead = true;  // false: no braking curves, only the limit at each node (a train that sees nothing ahead)
};

// The curves the train brakes by over a leg, without its cap: the braking
// curves from each lower limit, and the command curve, where the brake must be
// called for them.
struct LegCurves {
  std::vector<double> braking;
  std::vector<double> command;
};
LegCurves leg_curves(const Track& track, const Forces& forces, double build_up_s, const Leg& leg);

// The run over `leg` under `curves`, each lowered to the leg's cap (lowering
// a braking curve to a cap gives the capped limit's braking curve; for the
// command curve it holds but for the step where it crosses the cap). A train
// that cannot climb creeps on at kCreepSpeed from the node it stalled at, so
// that the run still ends.
LegRun walk_leg(const Track& track, const Forces& forces, const Leg& leg, const LegCurves& curves);

// walk_leg over the leg's own curves.
LegRun run_leg(const Track& track, const Forces& forces, double build_up_s, const Leg& leg);

inline constexpr double kCreepSpeed = 0.5;  // m/s

// The distance the train needs to brake from `from_speed` to `to_speed`
// ending at node `target`, with the build-up time at `from_speed`; the
// gradient and adhesion are the track's.
double braking_distance(const Track& track, const Forces& forces, double build_up_s, size_t target, double from_speed,
                        double to_speed);

// One step of braking walked backwards: the speed at node i from which full
// braking over [i, i + 1] leaves `v_next` at node i + 1.
double brake_back(const Track& track, const Forces& forces, size_t i, double v_next);

// One step of full traction: the speed at node i + 1 from `v` at node i; 0
// when the train cannot reach node i + 1.
double accelerate(const Track& track, const Forces& forces, size_t i, double v);

}  // namespace scenario::drive
