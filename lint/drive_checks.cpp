#include "lint/drive_checks.h"

#include "drive/source_ref.h"
#include "lint/check_support.h"

namespace scenario::tools {
namespace {

constexpr size_t kStationHours = 13;  // the station record's field of the timetable time's hours

// The gradient record in force at `position`: the one with the highest start at or before it.
const RecordLetto* gradient_at(const Analysis& a, double position) {
  const RecordLetto* found = nullptr;
  for (const RecordLetto* r : lint::records(a, IdRecord::kPendenza, 2))
    if (r->campi[0].numero <= position && (!found || r->campi[0].numero >= found->campi[0].numero)) found = r;
  return found;
}

const CampoLetto& field_of(const drive::Finding& f, const RecordLetto& r) {
  const bool station = f.source && f.source->kind == drive::RecordKind::kStation;
  return station && r.campi.size() > kStationHours ? r.campi[kStationHours] : r.campi[0];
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
  return Check::kTrainStalls;
}

}  // namespace

bool drivable(const Analysis& a) {
  return a.errors.empty() && a.outcome.fine == EsitoCompilazione::kScritto && !a.state.letti.empty();
}

std::optional<Finding> placed_finding(const Analysis& a, const drive::Finding& f) {
  const RecordLetto* r = f.source ? drive::traced_record(a.state, *f.source) : gradient_at(a, f.position);
  if (!r || r->campi.empty()) return std::nullopt;
  const CampoLetto& field = field_of(f, *r);
  return Finding{lint_check_of(f.check), lint::text_of(*r), {field.inizio, field.fine}, f.message, {}};
}

void drive_checks(const Analysis& a, std::vector<Finding>& findings) {
  if (!drivable(a)) return;
  drive::DriveReport report;
  try {
    report = drive::drive_scenario(a.state, drive::TrainProfile{});
  } catch (const drive::DriveError&) {
    return;
  }
  for (const drive::Finding& f : report.findings)
    if (std::optional<Finding> placed = placed_finding(a, f)) findings.push_back(std::move(*placed));
}

}  // namespace scenario::tools
