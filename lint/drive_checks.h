#pragma once
// The drive's checks as lint checks: the compiled scenario driven over its
// route (drive/drive.h), each finding placed at the record it concerns. The
// drive runs once per analysis for all of its checks: their rows in
// lint/checks.cpp have no check function of their own, and run_checks calls
// drive_checks once.

#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "drive/drive.h"
#include "lint/checks.h"

namespace scenario::tools {

// Whether the analysis can be driven: a traced compile without errors that
// could write its files. The drive reads the compiled scenario, which an
// error leaves short of what the author wrote.
bool drivable(const Analysis& analysis);

// A drive finding as a lint finding: at the timetable time of a station, or
// at the first field (the position) of any other record; a finding of no
// record (the train stalls) at the gradient record in force where it
// happens. None when the traced compile holds no such record.
std::optional<Finding> placed_finding(const Analysis& analysis, const drive::Finding& finding);

// The drive of an analysis with the built-in train and settings, or why
// there is none: the analysis is not drivable, or the drive refuses the
// scenario (a braked mass outside the braking model's range, say).
struct AnalysisDrive {
  std::optional<drive::DriveReport> report;
  std::string why_not;  // one line, when there is no report
};
AnalysisDrive drive_analysis(const Analysis& analysis);

// What the drive found, placed as lint findings; nothing without a report.
void drive_checks(const Analysis& analysis, const AnalysisDrive& drive, std::vector<Finding>& findings);

}  // namespace scenario::tools
