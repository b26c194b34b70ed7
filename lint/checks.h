#pragma once
// The named checks of `scenario-tool lint`: texts the compiler accepts but
// that would not drive as their author meant. Each check is one row of one
// table (name, default severity, description, the check itself); the help,
// the reference and the SARIF rules are made from that table.
//
// Checks read a traced analysis (AnalysisRequest::trace): the values as
// written, each with its span, and the compiled state.

#include <cstddef>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/record_places.h"

namespace scenario::tools {

enum class Severity { kOff, kWarning, kError };

// Every check, in the order they run and are listed.
enum class Check : uint8_t {
  kValueWraps,
  kSpeedStep,
  kPositionStep,
  kSpeedAboveBoard,
  kSlowDownOverlap,
  kSignalSpacing,
  kGradientLimit,
  kStationInTunnel,
  kStationTimes,
  kClockRange,
  kIgnoredRecord,
  kLateGeneralRecord,
  kMissingGeneralHeader,
  kFractionDropped,
  kPositionOrder,
  kSpanReversed,
  kFirstNotAtZero,
  kShortRecord,
  kOverwrittenRecord,
  // The drive's, one drive of the route for all of them (lint/drive_checks.h).
  kWarningBoardTooClose,
  kReductionUnreachable,
  kSignalsTooClose,
  kTimedStationUnreachable,
  kRunningMarginLow,
  kTrainStalls,
  // A text too dense for the trace's bound: where the checks stopped.
  kUncheckedRest,
};
inline constexpr size_t kCheckCount = size_t(Check::kUncheckedRest) + 1;

struct Finding {
  Check check = Check::kValueWraps;
  TestoDescrizione text = TestoDescrizione::kLinea;
  ByteSpan span;
  std::string message;             // UTF-8 once run_checks hands it out
  std::vector<Concerned> related;  // the other records it concerns: the slow-down it overlaps, ...
};

using CheckFunction = void (*)(const Analysis& analysis, std::vector<Finding>& findings);

struct LintCheck {
  Check id;
  const char* name;         // as -W and the reports name it
  Severity severity;        // by default
  const char* description;  // one paragraph: what it finds and why it matters
  CheckFunction run;        // none for the drive's checks, which run_checks runs once for all
  // It reports input the compiler skips or loses without a word: `compile`
  // warns with it by default, as lint does.
  bool lost_input = false;
};

// Every check, in Check order.
std::span<const LintCheck> lint_checks();

const LintCheck& lint_check(Check check);

// The first sentence of a check's description.
std::string summary(const LintCheck& check);

// "warning" or "error" ("off" for a check that is off).
const char* severity_name(Severity severity);

// The check of that name, or nullptr.
const LintCheck* find_check(std::string_view name);

// What every check finds in `analysis`: the line text's findings, then the
// service text's, each in text order (and in table order at one place).
std::vector<Finding> run_checks(const Analysis& analysis);
// The same, with the analysis's drive already made (lint/drive_checks.h), for
// a caller that shows the drive too.
struct AnalysisDrive;
std::vector<Finding> run_checks(const Analysis& analysis, const AnalysisDrive& drive);

// The severity of every check, indexed by Check.
using Severities = std::array<Severity, kCheckCount>;

// What the checks that are not off find, in the same order.
std::vector<Finding> run_checks(const Analysis& analysis, const Severities& severities);

// Which checks a command starts from: all of lint's, or the ones that report
// lost input (`compile`'s warnings).
enum class CheckSet { kLint, kLostInput };

// The severities after -W NAME / -Wno-NAME (in the order given, without the
// "-W") and --werror. A check turned on that is off by default, or not in
// the set, is a warning. Sets `unknown` to a name no check has.
Severities severities(CheckSet set, std::span<const std::string> switches, bool werror, std::string& unknown);

// Limits the checks hold the texts to (the descriptions in the table state them too).
inline constexpr int kSpeedMarginKmh = 5;             // a timetable speed may exceed its board by this much
inline constexpr int kSteepestGradientPerMille = 35;  // steepest gradient of an adhesion line

}  // namespace scenario::tools
