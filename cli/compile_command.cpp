#include <CLI/CLI.hpp>
#include <memory>

#include "analysis/diagnostics.h"
#include "cli/commands.h"
#include "cli/compile_report.h"
#include "cli/compile_texts.h"
#include "cli/text_options.h"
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
};

void add_compile(CLI::App* c, CompileOptions& o) {
  add_text_options(*c, o.request.texts);
  c->add_option("-o,--output", o.request.output_dir, "folder for the binary files")->capture_default_str();
  add_name_options(*c, o.request.texts);
  c->add_flag("--no-plan", o.no_plan, "compile without the track plan; no <route>_linea.dat is written");
  c->add_flag("--json", o.json, "also print the outcome as one JSON object on standard output");
  c->add_flag("--no-wait", o.no_wait, "fail at once when another run is writing into the output folder");
  c->footer(
      "Exit status: 0 clean, 2 errors recorded (files written), 1 fatal (nothing or not all written),\n"
      "64 a name or output the compile cannot take (nothing read or written).");
}

StatoUscita run_compile(CompileOptions& o, std::ostream& out, std::ostream& err) {
  o.request.plan = !o.no_plan;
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
  print_fatal(err, outcome);
  const std::vector<ReportedFinding> warnings;  // the warnings the compile reports
  if (o.json)
    out << json_text(compile_report(outcome, diagnostics, warnings));
  else
    out << compile_summary(outcome, warnings.size(), o.request.output_dir) << "\n";
  return exit_status(outcome);
}

}  // namespace

CommandRun declare_compile(CLI::App& command) {
  auto options = std::make_shared<CompileOptions>();
  add_compile(&command, *options);
  return [options](const Streams& s) { return run_compile(*options, s.out, s.err); };
}

}  // namespace scenario::tools
