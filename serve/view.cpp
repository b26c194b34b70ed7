#include "serve/view.h"

#include "analysis/binary_readers.h"
#include "analysis/input_file.h"
#include "analysis/record_places.h"
#include "lint/drive_checks.h"
#include "lint/report.h"
#include "sheet/drive_profile.h"

namespace scenario::tools {
namespace {

// Why a text cannot be compiled as it stands, or nothing when it can.
std::optional<std::string> unready(const SourceText& text) {
  if (!text.bytes) return "'" + text.name + "' is missing (being saved?); showing the last compile";
  if (text.bytes->empty()) return "'" + text.name + "' is empty (being saved?); showing the last compile";
  return std::nullopt;
}

LiveView kept(const LiveView* previous, std::string notice) {
  LiveView view = previous ? *previous : LiveView{};
  view.version = previous ? previous->version + 1 : 1;
  view.notice = std::move(notice);
  return view;
}

// Where the object of the record that holds a finding's field stands on the
// grid; none for a record that is not placed on it.
std::optional<int64_t> metres_of(const Analysis& a, const Finding& f) {
  const RecordLetto* r = record_at(a, f.text, f.span.begin);
  if (!r) return std::nullopt;
  const std::optional<RoutePlace> place = place_of(*r);
  if (!place || !place->on_grid) return std::nullopt;
  return place->from;
}

// The banner over a sheet the compiler drew from a partial read: where its
// first error stopped the reading. Empty when it read its texts whole.
std::string partial_read(const std::vector<Diagnostic>& diagnostics) {
  for (const Diagnostic& d : diagnostics)
    if (!d.following && !d.note.empty())
      return "The sheet shows a partial read: error " + std::to_string(d.number) + " stopped the reading at " + d.file +
             ":" + std::to_string(d.note_line) + "; the records after it are not on the sheet.";
  return {};
}

std::vector<LiveEntry> entries_of(const Analysis& a, const AnalysisDrive& drive) {
  std::vector<LiveEntry> out;
  for (const Diagnostic& d : diagnose(a))
    out.push_back({true, d.file, d.line, d.column, error_headline(d), d.source_line, d.caret, d.position});
  for (const Finding& f : run_checks(a, drive)) {
    const Severity severity = lint_check(f.check).severity;
    if (severity == Severity::kOff) continue;
    const ReportedFinding r = report_finding(a, f, severity);
    out.push_back({severity == Severity::kError, r.where.file, r.where.line, r.where.column, finding_headline(r),
                   r.where.source_line, r.where.caret, metres_of(a, f)});
  }
  return out;
}

// The scenario as the sheet command reads it back from the compiled files.
RunState compiled_scenario(const Analysis& a) {
  RunState s;
  s.percorso_nome = a.state.percorso_nome;
  s.treno_nome = a.state.treno_nome;
  for (const BinaryFile& f : a.files) {
    if (f.name == nome_griglia(s.percorso_nome, s.treno_nome)) s.celle = read_grid_file(f.bytes);
    if (f.name == nome_tabella(s.percorso_nome, s.treno_nome)) s.servizio = read_table_file(f.bytes);
    if (f.name == nome_piano(s.percorso_nome)) s.planimetria = read_plan_file(f.bytes);
  }
  s.n_celle = static_cast<int32_t>(s.celle.size()) - 1;
  return s;
}

std::string without_declaration(std::string svg) {
  if (svg.starts_with("<?xml")) svg.erase(0, svg.find('\n') + 1);
  return svg;
}

LiveView compiled_view(const LiveTexts& texts, const LiveView* previous) {
  AnalysisRequest request;
  try {
    request.line = read_source_text(texts.line_path, texts.encoding, Links::kWithinFolder);
    request.service = read_source_text(texts.service_path, texts.encoding, Links::kWithinFolder);
    if (!texts.route.empty()) request.route = compiler_name(texts.route, "route");
    if (!texts.train.empty()) request.train = compiler_name(texts.train, "train");
  } catch (const RequestError& e) {
    return kept(previous, std::string(e.what()) + "; showing the last compile");
  }
  for (const SourceText* text : {&request.line, &request.service})
    if (std::optional<std::string> why = unready(*text)) return kept(previous, *why);
  request.trace = true;
  request.binaries = true;
  const Analysis a = analyse(std::move(request));
  // One drive for the drive's checks and for the sheet's speed band.
  const AnalysisDrive drive = drive_analysis(a);
  LiveView view;
  view.version = previous ? previous->version + 1 : 1;
  view.entries = entries_of(a, drive);
  view.notice = fatal_message(a);
  if (a.outcome.fine != EsitoCompilazione::kScritto) return view;
  SheetOptions options;
  if (drive.report)
    add_drive_profile(options, *drive.report);
  else
    add_no_drive_profile(options, drive.why_not);
  try {
    const RunState s = compiled_scenario(a);
    view.sheet = without_declaration(disegna_foglio(s, options));
    view.summary = riassunto_foglio(s);
    view.axis = asse_foglio(s);
    view.partial = partial_read(diagnose(a));
  } catch (const DecodeError& e) {
    view.notice = std::string("the compiled files could not be read back: ") + e.what();
  }
  return view;
}

}  // namespace

LiveView make_view(const LiveTexts& texts, const LiveView* previous) {
  try {
    return compiled_view(texts, previous);
  } catch (const std::exception& e) {  // out of memory, say: the server goes on with what it had
    return kept(previous, std::string("internal fault: ") + e.what() + "; showing the last compile");
  }
}

}  // namespace scenario::tools
