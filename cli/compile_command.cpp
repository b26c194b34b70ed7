/*
 * Declares and runs the compile subcommand. declare_compile binds the parsed options into one
 * shared CompileOptions and returns a closure. When that closure runs, run_compile resolves the
 * warnings' severities and compiles under a lock on the output folder. It prints diagnostics,
 * warnings and any fatal line to the error stream, and a summary line or JSON to the output
 * stream. Last, it turns the outcome into an exit status.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "analysis/diagnostics.h"
#include "cli/commands.h"
#include "cli/compile_report.h"
#include "cli/compile_texts.h"
#include "cli/text_options.h"
#include "cli/warning_options.h"
#include "lint/report.h"
#include "io/disk_folder.h"

namespace scenario::tools {
namespace {

// Indented by two spaces and ended with a newline; invalid UTF-8 in the texts is replaced instead
// of making dump throw.
std::string json_text(const nlohmann::ordered_json& j) {
  return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

struct CompileOptions {
  CompileRequest request;
  bool no_plan = false;
  bool json = false;
  bool no_wait = false;
  WarningSwitches warnings;
};

// The warnings of the checks that report lost input (or those -W chose),
// found in `a`; none with -w.
std::vector<Finding> compile_warnings(const WarningSwitches& o, const Severities& severity, const Analysis& a) {
  // With none set, no check runs, so --werror has nothing to raise to an error.
  if (o.none) return {};
  return run_checks(a, severity);
}

void add_compile(CLI::App* c, CompileOptions& o) {
  add_text_options(*c, o.request.texts);
  c->add_option("-o,--output", o.request.output_dir, "folder for the binary files")->capture_default_str();
  add_name_options(*c, o.request.texts);
  c->add_flag("--no-plan", o.no_plan, "compile without the track plan; no <route>_linea.dat is written");
  c->add_flag("--json", o.json, "also print the outcome as one JSON object on standard output");
  c->add_flag("--no-wait", o.no_wait, "fail at once when another run is writing into the output folder");
  add_warning_options(*c, o.warnings, true);
  c->footer(
      "Warns of input the compiler skips or loses, with the checks of `scenario-tool lint` that find it.\n"
      "Exit status: 0 clean or with warnings, 2 errors recorded (files written), or warnings with --werror,\n"
      "1 fatal (nothing or not all written), 64 a name, output or check the compile cannot take\n"
      "(nothing read or written).");
}

StatoUscita run_compile(CompileOptions& o, std::ostream& out, std::ostream& err) {
  o.request.plan = !o.no_plan;
  std::string unknown;
  // A check name that no check matches is handed back in unknown rather than thrown.
  const Severities severity = severities(CheckSet::kLostInput, o.warnings.switches, o.warnings.werror, unknown);
  if (!unknown.empty()) {
    err << "scenario-tool: compile: no check is named '" << unknown << "'; see scenario-tool lint --help\n";
    return kUscitaUso;
  }
  CompileOutcome outcome;
  try {
    // The lock lives to the end of the try block, so the compile and its file writing both happen
    // while it is held.
    FolderLock lock(o.request.output_dir, !o.no_wait, [&] {
      err << "scenario-tool: waiting for another run writing into '" << o.request.output_dir << "'\n";
    });
    outcome = compile_texts(o.request);
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    // Only a usage refusal gets the usage status; an unreadable input is fatal. With --json the
    // caller still gets one object.
    const bool usage = e.kind() == RequestError::Kind::kUsage;
    if (o.json) out << json_text(refusal_report(usage ? "usage" : "input", e.what()));
    return usage ? kUscitaUso : kUscitaFatale;
  } catch (const FolderError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaFatale;
  }
  std::vector<Diagnostic> diagnostics = diagnose(outcome.analysis);
  for (const Diagnostic& d : diagnostics) print_diagnostic(err, d);
  const std::vector<Finding> found = compile_warnings(o.warnings, severity, outcome.analysis);
  std::vector<ReportedFinding> warnings;
  bool warned_as_error = false;
  for (const Finding& f : found) {
    warnings.push_back(report_finding(outcome.analysis, f, severity[size_t(f.check)]));
    print_finding(err, warnings.back());
    // A single warning raised to error severity is enough to flag the run.
    warned_as_error = warned_as_error || warnings.back().severity == Severity::kError;
  }
  print_fatal(err, outcome);
  if (o.json)
    out << json_text(compile_report(outcome, diagnostics, warnings));
  else
    out << compile_summary(outcome, warnings.size(), o.request.output_dir) << "\n";
  const StatoUscita status = exit_status(outcome);
  // Warnings only upgrade a clean result: a clean compile with an error-severity warning exits
  // with the errors status, while a fatal or errored run keeps its own status.
  return status == kUscitaPulita && warned_as_error ? kUscitaErrori : status;
}

}  // namespace

CommandRun declare_compile(CLI::App& command) {
  // Shared because the parser keeps references into these options while the returned closure reads
  // them later.
  auto options = std::make_shared<CompileOptions>();
  add_compile(&command, *options);
  return [options](const Streams& s) { return run_compile(*options, s.out, s.err); };
}

}  // namespace scenario::tools
