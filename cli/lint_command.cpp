/*
 * Runs the lint subcommand. The -W switches and --werror are first resolved into one severity per
 * check. Then both texts are read and analysed, and the checks run. Every finding not switched off
 * joins a report with the compile's diagnostics and any fatal message. The report prints as text,
 * JSON or SARIF. A fatal message decides the exit status first, then the error level. The help
 * footer lists each check with its default severity.
 */
#include "cli/lint_command.h"

#include <CLI/CLI.hpp>
#include <array>

#include "model/errors.h"
#include "cli/compile_texts.h"
#include "analysis/input_file.h"
#include "lint/report.h"
#include "cli/text_options.h"
#include "cli/commands.h"

namespace scenario::tools {
namespace {

std::string checks_footer() {
  std::string footer = "Checks, with the severity each has unless -W or --werror say otherwise:\n";
  for (const LintCheck& c : lint_checks())
    footer += "  " + std::string(c.name) + " (" + severity_name(c.severity) + ")\n      " + summary(c) + "\n";
  return footer +
         "Exit status: 0 nothing at error level, 2 a compile error or a finding at error level,\n"
         "1 fatal (an input that cannot be read, or a compile that could not produce its files),\n"
         "64 a command line the tool cannot take.";
}

// The severity of every check after the -W switches and --werror, or the
// name of a check that does not exist.
struct Severities {
  std::array<Severity, kCheckCount> of{};
  std::string unknown;
};

Severities severities(const LintOptions& o) {
  Severities s;
  // Defaults come first, then the switches in command-line order, so a later -W for the same check
  // wins.
  for (const LintCheck& c : lint_checks()) s.of[size_t(c.id)] = c.severity;
  for (const std::string& word : o.switches) {
    const bool off = word.starts_with("no-");
    const std::string name = off ? word.substr(3) : word;
    const LintCheck* check = find_check(name);
    if (!check) {
      s.unknown = name;
      return s;
    }
    // -Wno-NAME turns a check off. -WNAME keeps the check's default severity, except that a check
    // off by default comes on as a warning.
    s.of[size_t(check->id)] = off                                 ? Severity::kOff
                              : check->severity == Severity::kOff ? Severity::kWarning
                                                                  : check->severity;
  }
  // --werror applies after all switches and raises warnings only; errors and checks turned off
  // stay as they are.
  if (o.werror)
    for (Severity& severity : s.of)
      if (severity == Severity::kWarning) severity = Severity::kError;
  return s;
}

void add_lint(CLI::App* c, LintOptions& o) {
  add_text_options(*c, o.texts);
  c->add_option("-W", o.switches, "turn a check on: -W NAME or -WNAME; off: -Wno-NAME")
      ->allow_extra_args(false)
      ->type_name("NAME");
  c->add_flag("--werror", o.werror, "report every warning as an error (exit status 2)");
  c->add_option("--format", o.format, "text, json, or sarif (SARIF 2.1.0)")
      ->check(CLI::IsMember({"text", "json", "sarif"}))
      ->capture_default_str();
  c->footer(checks_footer());
}

}  // namespace

StatoUscita run_lint(const LintOptions& o, std::ostream& out, std::ostream& err) {
  const Severities severity = severities(o);
  if (!severity.unknown.empty()) {
    err << "scenario-tool: lint: no check is named '" << severity.unknown << "'; see scenario-tool lint --help\n";
    return kUscitaUso;
  }
  AnalysisRequest request;
  try {
    request.line = read_source_text(o.texts.line_path, o.texts.encoding);
    request.service = read_source_text(o.texts.service_path, o.texts.encoding);
    refuse_empty(request.line);
    refuse_empty(request.service);
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaFatale;
  }
  request.trace = true;
  const Analysis a = analyse(std::move(request));
  const std::vector<Finding> findings = run_checks(a);

  LintReport report{&a, diagnose(a), {}, fatal_message(a)};
  // Compile errors alone make the run error-level.
  bool error_level = !report.errors.empty();
  for (const Finding& f : findings) {
    const Severity s = severity.of[size_t(f.check)];
    if (s == Severity::kOff) continue;
    error_level = error_level || s == Severity::kError;
    report.findings.push_back(report_finding(a, f, s));
  }

  const auto dump = [](const nlohmann::ordered_json& j) {
    // With error_handler_t::replace, invalid UTF-8 in a string is replaced rather than making dump
    // throw.
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  };
  if (o.format == "json")
    out << dump(report_json(report));
  else if (o.format == "sarif")
    out << dump(report_sarif(report, SCENARIO_VERSION));
  else
    print_text(out, report);
  // A fatal message takes precedence: the exit is 1 even when errors were also found.
  if (!report.fatal.empty()) return kUscitaFatale;
  return error_level ? kUscitaErrori : kUscitaPulita;
}

CommandRun declare_lint(CLI::App& command) {
  auto options = std::make_shared<LintOptions>();
  add_lint(&command, *options);
  return [options](const Streams& s) { return run_lint(*options, s.out, s.err); };
}

}  // namespace scenario::tools
