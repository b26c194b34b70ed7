#pragma once
// What a compile tells its caller: diagnostics and the fatal end on standard
// error, and, on request, one JSON object on standard output.

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "cli/compile_texts.h"
#include "analysis/diagnostics.h"
#include "lint/report.h"

namespace scenario::tools {

// The JSON of a compile (docs/json.md): errore_n, errore_pos, then the keys
// lint's JSON has too (errors, findings, fatal, message), then files,
// encodings and the summary line.
nlohmann::ordered_json compile_report(const CompileOutcome& outcome, const std::vector<Diagnostic>& diagnostics,
                                      const std::vector<ReportedFinding>& findings);

// One line after a compile: the scenario, its length, stations and signals,
// how many errors and warnings, and where the files went (or that none was
// written).
std::string compile_summary(const CompileOutcome& outcome, size_t warnings, const std::string& output_dir);

// The line that explains a fatal end; nothing for a compile that wrote its files.
void print_fatal(std::ostream& err, const CompileOutcome& outcome);

// The JSON of a compile refused before it started: `fatal` is "usage" or
// "input", `message` the line printed on standard error.
nlohmann::ordered_json refusal_report(const std::string& fatal, const std::string& message);

}  // namespace scenario::tools
