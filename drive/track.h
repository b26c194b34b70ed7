#pragma once
// The route sampled at nodes `step` metres apart, as the integrator walks
// it: the permitted speed, the limit the train obeys, the gradient and the
// adhesion. Node i stands at i x step; the gradient and adhesion of node i
// hold up to node i + 1.

#include <cstddef>
#include <vector>

#include "drive/route.h"
#include "drive/train.h"

namespace scenario::drive {

struct Track {
  double step = 1;
  std::vector<double> permitted;  // m/s: boards, timetable speeds, slow-downs and the train's own maximum
  std::vector<double> limit;      // m/s: the permitted speed held until the tail clears, 0 at each timed stop
  std::vector<double> gradient;   // per mille
  std::vector<double> adhesion;   // fraction of full adhesion
  std::vector<size_t> stops;      // nodes of the timed stops, rising

  size_t nodes() const { return limit.size(); }
  double position(size_t node) const { return double(node) * step; }
  size_t node_at(double position) const;  // the nearest node, within the track
};

// The track of `route` for `train`, as far as the route or its last station
// reaches. Throws DriveError for a route beyond the route limit.
Track make_track(const DriveRoute& route, const Train& train, double step);

// The route's line speed at `position` without slow-downs: boards, timetable
// speeds and the train's maximum, m/s.
double line_speed(const DriveRoute& route, const Train& train, double position);

}  // namespace scenario::drive
