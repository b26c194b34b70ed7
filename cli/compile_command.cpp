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
// printed as lint prints them; whether one is at error level (--werror).
bool print_warnings(const WarningSwitches& o, const Severities& severity, const Analysis& a, std::ostream& err) {
  if (o.none) return false;
  bool error_level = false;
  for (const Finding& f : run_checks(a, severity)) {
    error_level = error_level || severity[size_t(f.check)] == Severity::kError;
    print_finding(err, report_finding(a, f, severity[size_t(f.check)]));
  }
  return error_level;
}

void add_compile(CLI::App* c, CompileOptions& o) {
  add_text_options(*c, o.request.texts);
  c->add_option("-o,--output", o.request.output_dir, "folder for the binary files")->capture_default_str();
  c->add_option("--route", o.request.route, "route name: names the files, enters the scenario codes")
      ->capture_default_str();
  c->add_option("--train", o.request.train, "train name: names the files, enters the scenario codes")
      ->capture_default_str();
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
  const Severities severity = severities(CheckSet::kLostInput, o.warnings.switches, o.warnings.werror, unknown);
  if (!unknown.empty()) {
    err << "scenario-tool: compile: no check is named '" << unknown << "'; see scenario-tool lint --help\n";
    return kUscitaUso;
  }
  CompileOutcome outcome;
  try {
    FolderLock lock(o.request.output_dir, !o.no_wait, [&] {
      err << "scenario-tool: waiting for another run writing into '" << o.request.output_dir << "'\n";
    });
    outcome = compile_texts(o.request);
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    const bool usage = e.kind() == RequestError::Kind::kUsage;
    if (o.json) out << json_text(refusal_report(usage ? "usage" : "input", e.what()));
    return usage ? kUscitaUso : kUscitaFatale;
  } catch (const FolderError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaFatale;
  }
  std::vector<Diagnostic> diagnostics = diagnose(outcome.analysis);
  for (const Diagnostic& d : diagnostics) print_diagnostic(err, d);
  const bool warned_as_error = print_warnings(o.warnings, severity, outcome.analysis, err);
  print_fatal(err, outcome);
  if (o.json) out << json_text(compile_report(outcome, diagnostics));
  const StatoUscita status = exit_status(outcome);
  return status == kUscitaPulita && warned_as_error ? kUscitaErrori : status;
}

}  // namespace

CommandRun declare_compile(CLI::App& command) {
  auto options = std::make_shared<CompileOptions>();
  add_compile(&command, *options);
  return [options](const Streams& s) { return run_compile(*options, s.out, s.err); };
}

}  // namespace scenario::tools
