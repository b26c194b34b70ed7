/*
 * Turns the drive's findings into lint findings. `undrivable_reason` gates `drive_analysis`, which
 * drives the compiled state with a default `TrainProfile` and turns a `DriveError` into a one-line
 * `why_not`. `drive_checks` then passes each report finding through `placed_finding`, which finds
 * the record it concerns and the field to span. A finding that lands on no traced record, or on
 * one with no fields, is dropped.
 */
#include "lint/drive_checks.h"

#include "drive/source_ref.h"
#include "lint/check_support.h"

namespace scenario::tools {
namespace {

// The gradient record in force at `position`: the one with the highest start at or before it.
const RecordLetto* gradient_at(const Analysis& a, double position) {
  const RecordLetto* found = nullptr;
  // On equal starts, `>=` lets the later record in the order `lint::records` yields win. For
  // gradients starting at 0, 500 and 1200 and a position of 800, the result is the one at 500; for
  // a position before every start it is nullptr.
  for (const RecordLetto* r : lint::records(a, lint::kGradient))
    if (lint::kGradientAt(*r) <= position && (!found || lint::kGradientAt(*r) >= lint::kGradientAt(*found))) found = r;
  return found;
}

const CampoLetto& field_of(const drive::Finding& f, const RecordLetto& r) {
  // A station finding spans the hours field of its timetable time, but only when the record has
  // enough fields to hold it; a short station record and every other kind fall back to the first
  // field.
  const bool station = f.source && f.source->kind == drive::RecordKind::kStation;
  const lint::Field& hours = lint::kStationTime[0];
  return station && r.campi.size() > hours.index ? hours.of(r) : r.campi[0];
}

// The lint check that reports a drive check.
Check lint_check_of(drive::Check check) {
  switch (check) {
    case drive::Check::kWarningBoardTooClose: return Check::kWarningBoardTooClose;
    case drive::Check::kReductionUnreachable: return Check::kReductionUnreachable;
    case drive::Check::kSignalsTooClose: return Check::kSignalsTooClose;
    case drive::Check::kTimedStationUnreachable: return Check::kTimedStationUnreachable;
    case drive::Check::kRunningMarginLow: return Check::kRunningMarginLow;
    case drive::Check::kTrainStalls: return Check::kTrainStalls;
  }
  // Reached only for a value outside the enumerators listed above.
  return Check::kTrainStalls;
}

// Why the drive cannot read the analysis; empty when it can.
std::string undrivable_reason(const Analysis& a) {
  // The first matching reason wins, so errors are reported before a missing write or a missing
  // trace.
  if (!a.errors.empty()) return "the compile recorded errors";
  if (a.outcome.fine != EsitoCompilazione::kScritto) return "the compile wrote no files";
  if (a.state.letti.empty()) return "the compile was not traced";
  return "";
}

}  // namespace

bool drivable(const Analysis& a) { return undrivable_reason(a).empty(); }

std::optional<Finding> placed_finding(const Analysis& a, const drive::Finding& f) {
  // A finding tied to a source record is placed at that record's trace; one with no source is
  // placed by its position.
  const RecordLetto* r = f.source ? drive::traced_record(a.state, *f.source) : gradient_at(a, f.position);
  if (!r || r->campi.empty()) return std::nullopt;
  const CampoLetto& field = field_of(f, *r);
  return Finding{lint_check_of(f.check), lint::text_of(*r), {field.inizio, field.fine}, f.message, {}};
}

AnalysisDrive drive_analysis(const Analysis& a) {
  // The reason goes out with no report, so `drive_checks` adds nothing for this analysis.
  if (std::string why = undrivable_reason(a); !why.empty()) return {std::nullopt, std::move(why)};
  try {
    return {drive::drive_scenario(a.state, drive::TrainProfile{}), ""};
  } catch (const drive::DriveError& e) {
    return {std::nullopt, std::string("the scenario cannot be driven: ") + e.what()};
  }
}

void drive_checks(const Analysis& a, const AnalysisDrive& drive, std::vector<Finding>& findings) {
  if (!drive.report) return;
  for (const drive::Finding& f : drive.report->findings)
    if (std::optional<Finding> placed = placed_finding(a, f)) findings.push_back(std::move(*placed));
}

}  // namespace scenario::tools
