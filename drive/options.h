#pragma once
// The drive's settings.

namespace scenario::drive {

struct DriveOptions {
  double step_m = 1;               // the integration step
  double margin_threshold = 0.03;  // a running-time margin below this share of the fastest time is reported
  double dwell_s = 30;             // the shortest stop at a timed station
};

}  // namespace scenario::drive
