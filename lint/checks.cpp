#include "lint/checks.h"

#include <algorithm>

#include "lint/check_support.h"
#include "lint/drive_checks.h"
#include "model/cp1252.h"

namespace scenario::tools {

namespace lint {

std::vector<const RecordLetto*> records(const Analysis& a, IdRecord kind, size_t fields) {
  const std::string_view tag = record_testo(kind).nome;
  std::vector<const RecordLetto*> out;
  for (const RecordLetto& r : a.state.letti)
    if (tag == r.tipo && r.campi.size() >= fields) out.push_back(&r);
  return out;
}

}  // namespace lint

namespace {

using namespace lint;

// A text too dense for its trace's bound: the checks see it only up to the
// record where the trace stopped.
void unchecked_rest(const Analysis& a, Findings& out) {
  for (const RecordLetto& r : a.state.letti)
    if (std::string_view(r.tipo) == kTracciaInterrotta)
      add(out, Check::kUncheckedRest, r, r.chiave,
          "the checks stop here: the text holds more records than they keep for its size (" +
              std::to_string(kTraceBytesPerTextByte) +
              " bytes of memory per byte of text); nothing from this "
              "line on is checked");
}

constexpr std::array kChecks = {
    LintCheck{Check::kValueWraps, "value-wraps", Severity::kWarning,
              "A value that the compiler keeps in 16 bits or in one byte without a test, and that does not fit: "
              "the binary file holds what is left of it, which is a different value (an adhesion of 336 % "
              "becomes 80 %). Also the values formed from several fields of a signal or a speed-limit board.",
              value_wraps},
    LintCheck{Check::kSpeedStep, "speed-step", Severity::kWarning,
              "A timetable speed or a speed-limit board speed that is not a multiple of 5 km/h. The grid keeps "
              "speeds in 5 km/h steps: a timetable speed is rounded to the nearest step, and a board speed off "
              "the step mixes into the other speeds the board holds.",
              speed_step},
    LintCheck{Check::kPositionStep, "position-step", Severity::kWarning,
              "A position that is not a multiple of 50 m where the record goes into the 50 m cells of the grid "
              "(gradients, tunnels, boards, adhesion, timetable speeds, signals, slow-downs, code steps): the "
              "record lands in a cell chosen by rounding, not where it is written.",
              position_step},
    LintCheck{Check::kSpeedAboveBoard, "speed-above-board", Severity::kWarning,
              "A timetable speed more than 5 km/h above the highest speed of the speed-limit board in force where "
              "it applies (the last board without stripes at or before its position, and every board it passes). "
              "Timetables here run up to 5 km/h above the board, as the built-in one does everywhere; more than "
              "that has the train overspeed.",
              speed_above_board},
    LintCheck{Check::kSlowDownOverlap, "slow-down-overlap", Severity::kWarning,
              "Two slow-downs whose stretches (from x to x + l) overlap: the cells of one end inside the other, "
              "and the cab-signal codes placed around them conflict.",
              slow_down_overlap},
    LintCheck{Check::kSignalSpacing, "signal-spacing", Severity::kWarning,
              "A signal closer to the one before it than the braking distance at the line speed in force there "
              "(the highest speed of the speed-limit board in force at the first signal). The braking model is "
              "v^2 / 2a with a deceleration a of braked-mass percentage / 200 m/s^2 (0.6 m/s^2 at 120 %), from "
              "the service text's percentuale massa frenata; without it the check is skipped.",
              signal_spacing},
    LintCheck{Check::kGradientLimit, "gradient-limit", Severity::kWarning,
              "A gradient steeper than 35 per mille up or down, the steepest an adhesion line is built with.",
              gradient_limit},
    LintCheck{Check::kStationInTunnel, "station-in-tunnel", Severity::kWarning,
              "A station area (as the compiler works it out from position, type and length) that lies inside a "
              "tunnel or crosses a tunnel portal.",
              station_in_tunnel},
    LintCheck{Check::kStationTimes, "station-times", Severity::kWarning,
              "A station timetable time that is not later than the one of the station before it along the "
              "route. Stations with the time 0:00:00 have no timetable time and are passed over.",
              station_times},
    LintCheck{Check::kClockRange, "clock-range", Severity::kWarning,
              "A simulator clock setting (orologio) with hours outside 0 to 23, or minutes or seconds outside 0 "
              "to 59.",
              clock_range},
    LintCheck{Check::kIgnoredRecord, "ignored-record", Severity::kWarning,
              "A line that starts with a field no record keyword matches where it stands (a misspelt keyword, a "
              "record before [generale], or the last field of a text, which is never read as a record), or a "
              "value more than its record reads: the compiler skips it without a word.",
              ignored_record},
    LintCheck{Check::kLateGeneralRecord, "late-general-record", Severity::kWarning,
              "A record of the line text's general section (lunghezza percorso, progressiva chilometrica, "
              "sfondo, ripetizione segnali) after the first section header that follows [generale]: the general "
              "section has ended there and the record is not read.",
              late_general_record},
    // The drive's checks: one drive of the route finds them all (lint/drive_checks.h).
    LintCheck{Check::kWarningBoardTooClose, "warning-board-too-close", Severity::kWarning,
              "A slow-down whose warning board, 1,200 m before it, is too close for the train to brake from the "
              "speed it may run at the board down to the slow-down's speed. The drive (docs/drive.md) brakes the "
              "built-in train profile at the service text's braked-mass percentage, with the brake's build-up "
              "time, the gradient and the adhesion.",
              nullptr},
    LintCheck{Check::kReductionUnreachable, "reduction-unreachable", Severity::kWarning,
              "A lower speed limit that the train cannot reach by braking from the speed it runs at where the "
              "reduction comes into sight (its first advance board, or the board itself without one): a driver "
              "at line speed overruns it.",
              nullptr},
    LintCheck{Check::kSignalsTooClose, "signals-too-close", Severity::kWarning,
              "A signal closer to the one before it than the drive's braking distance to a stop from the permitted "
              "speed at the first one (boards, timetable speeds, slow-downs and the train's maximum), with the "
              "brake's build-up time, the gradient and the adhesion.",
              nullptr},
    LintCheck{Check::kTimedStationUnreachable, "timed-station-unreachable", Severity::kWarning,
              "A station with a timetable time that the train cannot reach by that time even at full effort, "
              "waiting at each earlier timed station for its time: the timetable is faster than the train.",
              nullptr},
    LintCheck{Check::kRunningMarginLow, "running-margin-low", Severity::kWarning,
              "A timetable running time between two timed stations less than 3 % above the fastest running time: "
              "the timetable can be kept only by driving flat out (`scenario-tool drive --margin` sets another "
              "threshold).",
              nullptr},
    LintCheck{Check::kTrainStalls, "train-stalls", Severity::kWarning,
              "A climb the train cannot make: the gradient's force and the running resistance exceed what the "
              "locomotive can pull, or its adhesion gives.",
              nullptr},
    LintCheck{Check::kUncheckedRest, "unchecked-rest", Severity::kWarning,
              "A text with more records for its size than the checks keep (a long run of blank or one-word "
              "lines): the checks look at it only up to the record where they stopped, and that record is "
              "marked. The compile itself reads the whole text.",
              unchecked_rest},
};

static_assert(kChecks.size() == kCheckCount);

constexpr bool in_order() {
  for (size_t i = 0; i < kChecks.size(); ++i)
    if (size_t(kChecks[i].id) != i) return false;
  return true;
}
static_assert(in_order(), "kChecks is indexed by Check");

}  // namespace

std::span<const LintCheck> lint_checks() { return kChecks; }

const LintCheck& lint_check(Check check) { return kChecks[size_t(check)]; }

std::string summary(const LintCheck& check) {
  const std::string_view d = check.description;
  const size_t end = d.find(". ");
  return std::string(end == std::string_view::npos ? d : d.substr(0, end + 1));
}

const char* severity_name(Severity severity) {
  switch (severity) {
    case Severity::kOff: return "off";
    case Severity::kWarning: return "warning";
    case Severity::kError: return "error";
  }
  return "off";
}

const LintCheck* find_check(std::string_view name) {
  for (const LintCheck& c : kChecks)
    if (name == c.name) return &c;
  return nullptr;
}

std::vector<Finding> run_checks(const Analysis& analysis) {
  std::vector<Finding> findings;
  for (const LintCheck& c : kChecks)
    if (c.run) c.run(analysis, findings);
  // These checks quote the texts' own Windows-1252 bytes; every report takes
  // UTF-8. The drive checks below word their messages in UTF-8 already.
  for (Finding& f : findings) f.message = cp1252_a_utf8(f.message);
  drive_checks(analysis, findings);
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& x, const Finding& y) {
    return std::pair(x.text, x.span.begin) < std::pair(y.text, y.span.begin);
  });
  return findings;
}

}  // namespace scenario::tools
