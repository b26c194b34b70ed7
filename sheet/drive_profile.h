#pragma once
// The drive's run as the route sheet draws it: the speed of its samples under
// the permitted speed, or, when there is no run, why.

#include <string>

#include "drive/drive.h"
#include "sheet/route_facts.h"

namespace scenario {

// The run of `report` put into `options`.
void add_drive_profile(SheetOptions& options, const drive::DriveReport& report);

// No run, and why, in one line ("the compile recorded errors").
void add_no_drive_profile(SheetOptions& options, const std::string& why);

// Drives the scenario held in `s` (its grid and service table) with `profile`
// and puts the run, or why the drive refused it, into `options`.
void drive_for_sheet(SheetOptions& options, const RunState& s, const drive::TrainProfile& profile);

}  // namespace scenario
