/*
 * Renders a lint run, meaning the compile's diagnostics, the lint findings and a possible fatal
 * reason, as plain text, JSON or SARIF. report_finding turns a finding's byte span into file,
 * line, column and end column, and the printers read the finished LintReport. The SARIF path first
 * builds one rule list, lint checks first and then the compiler's error catalogue. Each result
 * finds its rule's position in that list by id. Related records become SARIF related locations,
 * and a fatal reason becomes a failed invocation notice.
 */
#include "lint/report.h"

#include <cctype>
#include <cstdio>

#include "model/errors.h"
#include "analysis/diagnostics_json.h"
#include "analysis/source_map.h"

namespace scenario::tools {
namespace {

// A path as a relative or file URI reference: reserved and non-ASCII bytes
// percent-encoded, '/' kept.
std::string uri_of(const std::string& path) {
  std::string out = path.starts_with('/') ? "file://" : "";
  for (unsigned char c : path) {
    // Under the default C locale, bytes above 127 are not alphanumeric, so each byte of a
    // multibyte character is encoded on its own.
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      // Four bytes hold '%', two hex digits and the terminator.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// "value-wraps" -> "ValueWraps"
std::string pascal_case(std::string_view name) {
  // Hyphens are dropped and the following letter is uppercased. The other letters keep their case,
  // so "a--b" gives "AB".
  std::string out;
  bool upper = true;
  for (char c : name) {
    if (c == '-') {
      upper = true;
      continue;
    }
    out += upper ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return out;
}

// Adds a closing full stop unless there already is one; an empty text becomes ".".
std::string sentence(const std::string& text) { return text.ends_with('.') ? text : text + "."; }

nlohmann::ordered_json sarif_rules() {
  nlohmann::ordered_json rules = nlohmann::ordered_json::array();
  // SARIF has no "off" level, so a check switched off gets "none".
  for (const LintCheck& c : lint_checks())
    rules.push_back(
        {{"id", c.name},
         {"name", pascal_case(c.name)},
         {"shortDescription", {{"text", summary(c)}}},
         {"fullDescription", {{"text", c.description}}},
         {"defaultConfiguration", {{"level", c.severity == Severity::kOff ? "none" : severity_name(c.severity)}}}});
  // The compiler's errors are added after the lint checks, each under the id "error-N". The same
  // text is used for the short and the full description.
  for (const RigaErrore& row : catalogo_errori()) {
    const int32_t n = row.numero();
    const std::string text = sentence("The compiler records error " + std::to_string(n) + ": " + row.significato);
    rules.push_back({{"id", error_rule_id(n)},
                     {"name", "CompileError" + std::to_string(n)},
                     {"shortDescription", {{"text", text}}},
                     {"fullDescription", {{"text", text}}},
                     {"defaultConfiguration", {{"level", "error"}}}});
  }
  return rules;
}

// Linear search by id. An id not found gives index 0.
size_t rule_index(const nlohmann::ordered_json& rules, const std::string& id) {
  for (size_t i = 0; i < rules.size(); ++i)
    if (rules[i]["id"] == id) return i;
  return 0;
}

// A region is written only when a line is known, and then the column is read as present. endColumn
// is omitted when it is not past the start, as with the 0 that compile errors pass.
nlohmann::ordered_json sarif_location(const std::string& file, const std::optional<size_t>& line,
                                      const std::optional<size_t>& column, size_t end_column) {
  nlohmann::ordered_json physical = {{"artifactLocation", {{"uri", uri_of(file)}}}};
  if (line) {
    nlohmann::ordered_json region = {{"startLine", *line}, {"startColumn", *column}};
    if (end_column > *column) region["endColumn"] = end_column;
    physical["region"] = region;
  }
  // Returned as a one-element locations array; sarif_related takes its first element.
  return nlohmann::ordered_json::array({{{"physicalLocation", physical}}});
}

// SARIF's related locations of the records a result concerns besides its own.
nlohmann::ordered_json sarif_related(const Analysis& a, const std::vector<Concerned>& related) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const Concerned& c : related) {
    const std::string& text = *a.text(c.text).bytes;
    const SourcePoint begin = SourceMap(text).point(c.span.begin);
    nlohmann::ordered_json location =
        sarif_location(a.text(c.text).name, begin.line, begin.column, begin.column + (c.span.end - c.span.begin))[0];
    location["id"] = out.size();
    location["message"] = {{"text", sentence(c.message)}};
    out.push_back(location);
  }
  return out;
}

}  // namespace

std::string error_rule_id(int32_t number) { return "error-" + std::to_string(number); }

ReportedFinding report_finding(const Analysis& a, const Finding& f, Severity severity) {
  // The severity is chosen by the caller. The Diagnostic's number and message fields stay unused.
  ReportedFinding r{&f, severity, {}, 0};
  const std::string& text = *a.text(f.text).bytes;
  r.where.file = a.text(f.text).name;
  point_at(r.where, text, f.span.begin);
  // For a 3-byte field starting at column 5, the end column is 8.
  r.end_column = *r.where.column + (f.span.end - f.span.begin);
  return r;
}

std::string fatal_message(const Analysis& a) {
  switch (a.outcome.fine) {
    // A compile that writes its files has no fatal message.
    case EsitoCompilazione::kScritto: return {};
    case EsitoCompilazione::kSenzaGriglia:
      return "the line description left no track grid; the compile would write no binary file";
    case EsitoCompilazione::kSlotOccupato:
      return "error " + std::to_string(a.outcome.numero_riquadro) + ": " +
             std::string(significato_errore(a.outcome.numero_riquadro)) + "; the compile would write no binary file";
  }
  // Reached only for an outcome value not listed in the switch.
  return {};
}

std::string finding_headline(const ReportedFinding& r) {
  return std::string(severity_name(r.severity)) + ": " + r.finding->message + " [-W" +
         lint_check(r.finding->check).name + "]";
}

void print_finding(std::ostream& out, const ReportedFinding& r) {
  out << r.where.file << ":" << *r.where.line << ":" << *r.where.column << ": " << finding_headline(r) << "\n"
      << r.where.source_line << "\n"
      << r.where.caret << "\n";
}

// The compile diagnostics come first, then the findings, then the fatal line if there is one.
void print_text(std::ostream& out, const LintReport& report) {
  for (const Diagnostic& d : report.errors) print_diagnostic(out, d);
  for (const ReportedFinding& r : report.findings) print_finding(out, r);
  if (!report.fatal.empty()) out << "scenario-tool: " << report.fatal << "\n";
}

nlohmann::ordered_json findings_json(const std::vector<ReportedFinding>& reported) {
  nlohmann::ordered_json findings = nlohmann::ordered_json::array();
  for (const ReportedFinding& r : reported)
    findings.push_back({{"check", lint_check(r.finding->check).name},
                        {"severity", severity_name(r.severity)},
                        {"file", r.where.file},
                        {"line", *r.where.line},
                        {"column", *r.where.column},
                        {"end_column", r.end_column},
                        {"message", r.finding->message}});
  return findings;
}

// Produces null, the string "no_grid", or the slot error's number, matching the three outcomes.
nlohmann::ordered_json fatal_json(const Analysis& a) {
  switch (a.outcome.fine) {
    case EsitoCompilazione::kScritto: return nullptr;
    case EsitoCompilazione::kSenzaGriglia: return "no_grid";
    case EsitoCompilazione::kSlotOccupato: return a.outcome.numero_riquadro;
  }
  return nullptr;
}

nlohmann::ordered_json report_json(const LintReport& report) {
  // "message" is null rather than an empty string when the report has no fatal reason.
  return {{"errors", errors_json(report.errors)},
          {"findings", findings_json(report.findings)},
          {"fatal", fatal_json(*report.analysis)},
          {"message", report.fatal.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(report.fatal)}};
}

nlohmann::ordered_json report_sarif(const LintReport& report, const std::string& version) {
  const nlohmann::ordered_json rules = sarif_rules();
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  // report.errors[i] is read together with report.analysis->errors[i], so the two lists must match
  // one for one and in the same order.
  for (size_t i = 0; i < report.errors.size(); ++i) {
    const Diagnostic& d = report.errors[i];
    const std::string id = error_rule_id(d.number);
    nlohmann::ordered_json locations = sarif_location(d.file, d.line, d.column, 0);
    // An error about a text as a whole covers all its lines.
    const std::optional<std::string>& text = report.analysis->text(report.analysis->errors[i].text).bytes;
    if (!d.line && text)
      locations[0]["physicalLocation"]["region"] = {{"startLine", 1},
                                                    {"endLine", SourceMap(*text).point(text->size()).line}};
    nlohmann::ordered_json result = {{"ruleId", id},
                                     {"ruleIndex", rule_index(rules, id)},
                                     {"level", "error"},
                                     {"message", {{"text", sentence(d.message)}}},
                                     {"locations", locations}};
    if (const std::vector<Concerned>& related = report.analysis->errors[i].concerned; !related.empty())
      result["relatedLocations"] = sarif_related(*report.analysis, related);
    results.push_back(std::move(result));
  }
  for (const ReportedFinding& r : report.findings) {
    const std::string id = lint_check(r.finding->check).name;
    nlohmann::ordered_json result = {
        {"ruleId", id},
        {"ruleIndex", rule_index(rules, id)},
        {"level", severity_name(r.severity)},
        {"message", {{"text", sentence(r.finding->message)}}},
        {"locations", sarif_location(r.where.file, r.where.line, r.where.column, r.end_column)}};
    // Lint findings carry their own related records; compile errors take theirs from the analysis.
    if (!r.finding->related.empty()) result["relatedLocations"] = sarif_related(*report.analysis, r.finding->related);
    results.push_back(std::move(result));
  }
  nlohmann::ordered_json run = {
      {"tool", {{"driver", {{"name", "scenario-tool lint"}, {"version", version}, {"rules", rules}}}}},
      {"columnKind", "utf16CodeUnits"},
      {"results", results}};
  // A fatal reason marks the run as unsuccessful and carries the reason as an error notification.
  if (!report.fatal.empty()) {
    const nlohmann::ordered_json notice = {{"level", "error"}, {"message", {{"text", sentence(report.fatal)}}}};
    run["invocations"] = nlohmann::ordered_json::array(
        {{{"executionSuccessful", false}, {"toolExecutionNotifications", nlohmann::ordered_json::array({notice})}}});
  }
  return {{"version", "2.1.0"},
          {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
          {"runs", nlohmann::ordered_json::array({run})}};
}

}  // namespace scenario::tools
