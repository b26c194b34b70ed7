/*
 * Turns a CompileOutcome into what the compile command prints. It builds a JSON object with the
 * error record, diagnostics, findings, fatal kind, message, written files and encodings, and a
 * one-line summary. It also builds a refusal object for runs stopped before compiling, and the
 * fatal line for standard error. The JSON message and the printed fatal line both come from
 * fatal_line, so they carry the same text.
 */
#include "cli/compile_report.h"

#include "analysis/diagnostics_json.h"
#include "model/errors.h"
#include "sheet/route_facts.h"

#include <algorithm>
#include <optional>

namespace scenario::tools {
namespace {

nlohmann::ordered_json compile_fatal_json(const CompileOutcome& outcome) {
  switch (outcome.fatal) {
    case Fatal::kNone: return nullptr;
    case Fatal::kSlotTaken:
    case Fatal::kNoGrid: return fatal_json(outcome.analysis);  // as lint says it
    case Fatal::kWriteFailed: return "write_failed";
  }
  // Reached only for a value outside the listed enumerators; it reports no fatal end.
  return nullptr;
}

// For example plural(1, "file", "files") gives "1 file" and plural(0, "file", "files") gives "0
// files".
std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why a compile wrote no file, or none for one that wrote them.
std::optional<std::string> fatal_line(const CompileOutcome& outcome) {
  switch (outcome.fatal) {
    case Fatal::kNone: return std::nullopt;
    case Fatal::kSlotTaken:
      return "error " + std::to_string(outcome.slot_number) + ": " +
             std::string(significato_errore(outcome.slot_number)) + "; no binary file written";
    case Fatal::kNoGrid: return "the line description left no track grid; no binary file written";
    // The write failure's message is passed on as it was caught.
    case Fatal::kWriteFailed: return outcome.write_error;
  }
  return std::nullopt;
}

}  // namespace

nlohmann::ordered_json compile_report(const CompileOutcome& outcome, const std::vector<Diagnostic>& diagnostics,
                                      const std::vector<ReportedFinding>& findings) {
  return {{"errore_n", outcome.analysis.state.errori.errore_n()},
          {"errore_pos", outcome.analysis.state.errori.errore_pos()},
          {"errors", errors_json(diagnostics)},
          {"findings", findings_json(findings)},
          {"fatal", compile_fatal_json(outcome)},
          {"message", or_null(fatal_line(outcome))},
          {"files", outcome.written},
          {"encodings", {{"line", or_null(outcome.line_encoding)}, {"service", or_null(outcome.service_encoding)}}}};
}

std::string compile_summary(const CompileOutcome& outcome, size_t warnings, const std::string& output_dir) {
  const RunState& s = outcome.analysis.state;
  // Signals are counted as grid cells of type kSegnale; the length is the end of the route entry
  // in the service table, printed in metres.
  const auto signals = std::count_if(s.celle.begin(), s.celle.end(), [](const Cella& c) { return c.tipo == kSegnale; });
  std::string line =
      outcome.names.route + " \xE2\x80\x94 " + outcome.names.train + ": " +
      std::to_string(s.servizio[kVocePercorso].fine) + " m, " + plural(stations_of(s).size(), "station", "stations") +
      ", " + plural(size_t(signals), "signal", "signals") + "; " +
      plural(outcome.analysis.errors.size(), "error", "errors") + ", " + plural(warnings, "warning", "warnings") + "; ";
  if (outcome.written.empty()) return line + "no file written";
  return line + plural(outcome.written.size(), "file", "files") + " written to '" + output_dir + "'";
}

nlohmann::ordered_json refusal_report(const std::string& fatal, const std::string& message) {
  // Zero counters and empty arrays, since nothing was compiled; unlike compile_report it has no
  // encodings key.
  return {{"errore_n", 0},
          {"errore_pos", 0},
          {"errors", nlohmann::ordered_json::array()},
          {"findings", nlohmann::ordered_json::array()},
          {"fatal", fatal},
          {"message", message},
          {"files", nlohmann::ordered_json::array()}};
}

void print_fatal(std::ostream& err, const CompileOutcome& outcome) {
  // Prints nothing when fatal_line has no text, which is the case for Fatal::kNone.
  if (const std::optional<std::string> line = fatal_line(outcome)) err << "scenario-tool: " << *line << "\n";
}

}  // namespace scenario::tools
