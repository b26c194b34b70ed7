#pragma once
// The drive's checks and what each one found, as plain data. A finding
// names the record it concerns (SourceRef), where it applies, and its two
// figures: what the train needs and what the route gives.

#include <optional>
#include <string>
#include <vector>

#include "drive/route.h"
#include "drive/timetable.h"

namespace scenario::drive {

enum class Check {
  kWarningBoardTooClose,     // needed / given: braking distance from the speed before it, m
  kReductionUnreachable,     // needed / given: braking distance from the speed run at where it comes into sight, m
  kSignalsTooClose,          // needed / given: braking distance to a stop from the permitted speed, m
  kTimedStationUnreachable,  // needed / given: earliest arrival / timetable time, s of the day
  kRunningMarginLow,         // needed / given: fastest running time / timetable running time, s
  kTrainStalls,              // needed / given: 0 / 0; the train cannot climb at `position`
};

inline constexpr Check kChecks[] = {Check::kWarningBoardTooClose, Check::kReductionUnreachable,
                                    Check::kSignalsTooClose,      Check::kTimedStationUnreachable,
                                    Check::kRunningMarginLow,     Check::kTrainStalls};

// The check's name as reports give it ("warning-board-too-close", ...).
const char* check_name(Check c);

struct Finding {
  Check check = Check::kWarningBoardTooClose;
  std::optional<SourceRef> source;  // none for a finding of no single record
  double position = 0;              // m
  double needed = 0;
  double given = 0;
  std::string message;  // plain text, UTF-8
};

// What the checks look at: the route, its track, the train, and the runs.
struct CheckInput {
  const DriveRoute& route;
  const Track& track;
  const Train& train;
  const DriveOptions& options;
  const ClockRun& fastest;
  const ClockRun& without_look_ahead;
};

std::vector<Finding> distance_findings(const CheckInput& in);
std::vector<Finding> timetable_findings(const CheckInput& in);

// "2:39:00" for 9540 s.
std::string clock_text(double seconds_of_day);

}  // namespace scenario::drive
