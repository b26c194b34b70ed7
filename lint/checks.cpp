/*
 * Holds the table of every lint check, in Check order, and runs those that are on. collect runs
 * each check that has a run function and turns its messages from Windows-1252 into UTF-8. If any
 * check without a function is on, collect drives the route once for all of them, then drops the
 * findings of checks that are off. severities builds the severity table from a check set, the
 * command switches and werror. The run_checks overloads either turn every check on or take the
 * caller's severities.
 */
#include "lint/checks.h"

#include <algorithm>

#include "lint/check_support.h"
#include "lint/drive_checks.h"
#include "model/cp1252.h"

namespace scenario::tools {

namespace lint {

// Records match by their type text, the name the record table gives the kind. Records cut short,
// with fewer than `fields` values, are left out, so a caller may index values up to fields - 1.
// The pointers point into a.state.letti and stay valid as long as the Analysis.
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
  // The trace marks the record where it stopped with the type kTracciaInterrotta; the finding is
  // placed on that record's key field.
  for (const RecordLetto& r : a.state.letti)
    if (std::string_view(r.tipo) == kTracciaInterrotta)
      add(out, Check::kUncheckedRest, r, r.chiave,
          "the checks stop here: the text holds more records than they keep for its size (" +
              std::to_string(kTraceBytesPerTextByte) +
              " bytes of memory per byte of text); nothing from this "
              "line on is checked");
}

// Each entry's position must equal its Check value, because lint_check and the severity arrays
// index by that value. An entry with a null run function is one of the drive's checks, reported by
// drive_checks. summary cuts the first sentence of each description, so that sentence must stand
// on its own.
constexpr std::array kChecks = {
    LintCheck{Check::kValueWraps, "value-wraps", Severity::kWarning,
              "A value that the compiler keeps in 16 bits or in one byte without a test, and that does not fit: "
              "the binary file holds what is left of it, which is a different value (an adhesion of 336 % "
              "becomes 80 %). Also the values formed from several fields of a signal or a speed-limit board.",
              value_wraps, true},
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
              slow_down_overlap, true},
    LintCheck{Check::kSignalSpacing, "signal-spacing", Severity::kWarning,
              "A signal closer to the one before it than a rough braking distance read from the texts alone: "
              "v^2 / 2a from the line speed in force there (the highest speed of the speed-limit board in force "
              "at the first signal), with a deceleration a of braked-mass percentage / 200 m/s^2 (0.6 m/s^2 at "
              "120 %, from the service text's percentuale massa frenata; without it the check is skipped), on "
              "level track and without the brake's build-up time. It needs no clean compile, so it speaks while "
              "the texts still hold errors; signals-too-close is the drive's finer figure for the same spacing, "
              "and where the two differ that one is the one to go by.",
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
              ignored_record, true},
    LintCheck{Check::kLateGeneralRecord, "late-general-record", Severity::kWarning,
              "A record of the line text's general section (lunghezza percorso, progressiva chilometrica, "
              "sfondo, ripetizione segnali) after the first section header that follows [generale]: the general "
              "section has ended there and the record is not read.",
              late_general_record, true},
    LintCheck{Check::kMissingGeneralHeader, "missing-general-header", Severity::kWarning,
              "A text without the header [generale] (or with it misspelt, as [ generale ]): the reader looks for a "
              "field holding [generale] and reads nothing before it, so the whole text is lost. Reported once, "
              "at the first field, instead of once per record.",
              missing_general_header, true},
    LintCheck{Check::kFractionDropped, "fraction-dropped", Severity::kWarning,
              "A number written with a fraction (6.5): the compiler reads the digits before the point and drops "
              "the rest, so 6.5 is read as 6.",
              fraction_dropped, true},
    LintCheck{Check::kPositionOrder, "position-order", Severity::kWarning,
              "A record whose position is before the position of the record of its kind above it (gradients, "
              "curves, tunnels, boards, adhesion, timetable speeds, signals, slow-downs, code steps): these "
              "records are read in rising order, and one out of order is overwritten by the others or lost.",
              position_order, true},
    LintCheck{Check::kSpanReversed, "span-reversed", Severity::kWarning,
              "A tunnel whose end is before its start, or a curve or slow-down of negative length: the stretch "
              "is empty and the record is lost.",
              span_reversed, true},
    LintCheck{Check::kFirstNotAtZero, "first-not-at-zero", Severity::kWarning,
              "A first adhesion (aderenza) or timetable speed (velocita) that is not at 0 m: the stretch before "
              "it has none, and the train starts with a value nobody wrote.",
              first_not_at_zero, true},
    LintCheck{Check::kShortRecord, "short-record", Severity::kWarning,
              "A record with fewer values on its line than it reads (or with ';' where a comma belongs, which "
              "makes one field of the keyword and its values): the reader takes the rest from the lines below, "
              "so the record gets values that are not its own and the record below it is lost.",
              short_record, true},
    LintCheck{Check::kOverwrittenRecord, "overwritten-record", Severity::kWarning,
              "A record whose cell a station's mark is written over: the mark takes the cell whatever it holds, "
              "so the board, signal, code step or slow-down cell placed there is gone from the files and the "
              "sheet. The station's mark stands on the cell before the station's end.",
              overwritten_record, true},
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
              "speed at the first one (boards for the train's category, timetable speeds, slow-downs and the "
              "train's maximum), with the braking model's deceleration for the braked mass, the brake's build-up "
              "time, the gradient and the adhesion. It runs only on texts that compile without errors; "
              "signal-spacing is the rougher figure from the texts alone.",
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

// Exactly one entry per Check value.
static_assert(kChecks.size() == kCheckCount);

// Evaluated at compile time: an entry out of place stops the build rather than making lint_check
// return another check's entry.
constexpr bool in_order() {
  for (size_t i = 0; i < kChecks.size(); ++i)
    if (size_t(kChecks[i].id) != i) return false;
  return true;
}
static_assert(in_order(), "kChecks is indexed by Check");

}  // namespace

// The table has static storage, so the pointers find_check returns and the spans handed out stay
// valid for the whole program.
std::span<const LintCheck> lint_checks() { return kChecks; }

// Indexes directly by the enum value; the assertions above make every Check below kCheckCount a
// valid index.
const LintCheck& lint_check(Check check) { return kChecks[size_t(check)]; }

// Gives the description up to the first ". " and keeps its full stop; a description without ". "
// is returned whole. A point inside a number does not cut, since no space follows it: "A number
// written with a fraction (6.5): ..." is cut only after "as 6.".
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
  // Reached only for a value outside the three named severities, which falls back to off.
  return "off";
}

// Linear search by exact name; null for an unknown name, which severities hands back to its
// caller.
const LintCheck* find_check(std::string_view name) {
  for (const LintCheck& c : kChecks)
    if (name == c.name) return &c;
  return nullptr;
}

namespace {

// Every check on, those off by default too: a caller sorts out severities.
Severities every_check() {
  // A check whose default is off is raised to warning; every other check keeps its default, so an
  // error check stays error.
  Severities all;
  for (const LintCheck& c : kChecks) all[size_t(c.id)] = c.severity == Severity::kOff ? Severity::kWarning : c.severity;
  return all;
}

// What the checks that are on find; the drive's checks from `drive`, or from
// a drive made here when none is given and one of them is on.
std::vector<Finding> collect(const Analysis& analysis, const Severities& severities, const AnalysisDrive* drive) {
  // Any severity other than kOff counts as on; collect never tells warning from error.
  const auto on = [&](const LintCheck& c) { return severities[size_t(c.id)] != Severity::kOff; };
  std::vector<Finding> findings;
  // Only the checks with a run function; those without one are the drive's, handled together
  // below.
  for (const LintCheck& c : kChecks)
    if (c.run && on(c)) c.run(analysis, findings);
  // These checks quote the texts' own Windows-1252 bytes; every report takes
  // UTF-8. The drive checks below word their messages in UTF-8 already.
  for (Finding& f : findings) f.message = cp1252_a_utf8(f.message);
  // The drive runs only when at least one drive check is on. A drive made here when the caller
  // gave none lasts only through this call. drive_checks reports all of its checks at once, which
  // is why the erase that follows removes the ones turned off.
  if (std::any_of(kChecks.begin(), kChecks.end(), [&](const LintCheck& c) { return !c.run && on(c); })) {
    drive_checks(analysis, drive ? *drive : drive_analysis(analysis), findings);
    std::erase_if(findings, [&](const Finding& f) { return !on(lint_check(f.check)); });
  }
  // A stable sort by text, then by start offset, so findings at the same place keep the order they
  // were produced in: table checks first, drive checks after.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& x, const Finding& y) {
    return std::pair(x.text, x.span.begin) < std::pair(y.text, y.span.begin);
  });
  return findings;
}

}  // namespace

// Every check is on, and a drive is made here if a drive check needs one.
std::vector<Finding> run_checks(const Analysis& analysis) { return collect(analysis, every_check(), nullptr); }

// Uses the caller's drive rather than driving the route again.
std::vector<Finding> run_checks(const Analysis& analysis, const AnalysisDrive& drive) {
  return collect(analysis, every_check(), &drive);
}

// The caller's severities; only off matters here, and warning and error are collected alike.
std::vector<Finding> run_checks(const Analysis& analysis, const Severities& severities) {
  return collect(analysis, severities, nullptr);
}

// Starts from the defaults for CheckSet::kLint; for any other set, only checks with lost_input
// keep their default and the rest are off. The switches are then applied in order, so a later
// switch overrides an earlier one for the same check.
Severities severities(CheckSet set, std::span<const std::string> switches, bool werror, std::string& unknown) {
  Severities s;
  for (const LintCheck& c : kChecks)
    s[size_t(c.id)] = set == CheckSet::kLint || c.lost_input ? c.severity : Severity::kOff;
  for (const std::string& word : switches) {
    // "no-gradient-limit" gives the name "gradient-limit" and turns that check off; the bare name
    // turns it on, at warning if its default is off.
    const bool off = word.starts_with("no-");
    const std::string name = off ? word.substr(3) : word;
    const LintCheck* check = find_check(name);
    if (!check) {
      // At the first unknown name, the name without any "no-" goes into `unknown`. The table built
      // so far is returned, without the remaining switches and without werror. `unknown` is left
      // untouched on success, so a caller that tests it must clear it first.
      unknown = name;
      return s;
    }
    s[size_t(check->id)] = off                                 ? Severity::kOff
                           : check->severity == Severity::kOff ? Severity::kWarning
                                                               : check->severity;
  }
  // Only warnings become errors; checks that are off stay off, so werror never turns a check on.
  if (werror)
    for (Severity& severity : s)
      if (severity == Severity::kWarning) severity = Severity::kError;
  return s;
}

}  // namespace scenario::tools
