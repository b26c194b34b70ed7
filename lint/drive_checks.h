#pragma once
// The drive's checks as lint checks: the compiled scenario driven over its
// route (drive/drive.h), each finding placed at the record it concerns. The
// drive runs once per analysis for all of its checks: their rows in
// lint/checks.cpp have no check function of their own, and run_checks calls
// drive_checks once.

#include <optional>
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

// What the drive finds in a drivable analysis with the built-in train and
// settings; nothing for one that is not drivable, or that the drive refuses
// (a braked mass outside the braking model's range, say: `scenario-tool
// drive` says why).
void drive_checks(const Analysis& analysis, std::vector<Finding>& findings);

}  // namespace scenario::tools
