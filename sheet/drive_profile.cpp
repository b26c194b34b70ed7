/*
 * Fills a sheet's drive-profile fields from a drive run, or from the reason there is none. Both
 * the samples and the reason are set on every call, so nothing stays from an earlier call.
 */
#include "sheet/drive_profile.h"

namespace scenario {

void add_drive_profile(SheetOptions& options, const drive::DriveReport& report) {
  options.drive_profile.clear();
  for (const drive::Sample& s : report.samples) options.drive_profile.push_back({s.position, s.speed_kmh});
  // An empty run still gets a reason line.
  options.no_drive_profile = options.drive_profile.empty() ? "the drive gave no samples" : "";
}

void add_no_drive_profile(SheetOptions& options, const std::string& why) {
  options.drive_profile.clear();
  options.no_drive_profile = why;
}

void drive_for_sheet(SheetOptions& options, const RunState& s, const drive::TrainProfile& profile) {
  try {
    add_drive_profile(options, drive::drive_scenario(s, profile));
  } catch (const drive::DriveError& e) {
    add_no_drive_profile(options, std::string("the scenario cannot be driven: ") + e.what());
  }
}

}  // namespace scenario
