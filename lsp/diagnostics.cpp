/*
 * Compiles a line text together with its service text for the language server, and sorts the
 * result into diagnostics for each text of the pair. compile_pair first gives each text an empty
 * list, then adds refusal notes and a note for a missing partner, and stops there when nothing can
 * be compiled. Otherwise it runs analyse on the pair. Each located error and each enabled lint
 * finding is mapped, through a SourceMap of its own text, to a range, with related places in
 * either text. The analysis is kept in a shared PairAnalysis so later requests can read it.
 */
#include "lsp/diagnostics.h"

#include "compiler/text_records.h"
#include "model/cp1252.h"
#include "sources/built_in_names.h"
#include "analysis/diagnostics.h"
#include "analysis/record_places.h"
#include "lint/checks.h"
#include "lsp/features.h"

namespace scenario::tools::lsp {
namespace {

// What a service text with no records is; the line text alone compiles against it.
const std::string kEmptyService = std::string(kSezioneGenerale) + "\r\n" + kSezioneFine + "\r\n";

// A zero-width range at `where`, with no code and no related places; it is used for refusals and
// for the missing-partner note.
TextDiagnostic note(Position where, Level level, const std::string& message) {
  return {{where, where}, level, {}, message, {}};
}

// An empty list carrying the text's URI and version, which is none for a text read from disk, so
// the client can match the list to the text it holds.
TextDiagnostics diagnostics_for(const PairedText& t) { return {t.uri, t.version, {}}; }

// No role means the file name fits neither pattern, so nothing is compiled; a line text alone is
// still compiled; a service text alone is not.
std::string missing_partner(const Pair& pair) {
  if (!pair.role)
    return "not compiled: a line text is named <route>_linea.txt and its service text <route>_<train>-.txt, "
           "in one folder";
  if (pair.role == TestoDescrizione::kLinea)
    return "no service text beside this line text: expected " + pair.expected + "; the line text is compiled alone";
  return "no line text beside this service text: expected " + pair.expected + "; the text is not compiled";
}

// A name from a file name as the compiler holds it, or the program's own.
std::string model_name(const std::string& utf8, const std::string& fallback) {
  // An empty name, or one that utf8_a_cp1252 cannot convert (it throws invalid_argument), falls
  // back to the program's own name, so the request always carries a route and a train.
  try {
    return utf8.empty() ? fallback : utf8_a_cp1252(utf8);
  } catch (const std::invalid_argument&) {
    return fallback;
  }
}

TextDiagnostic error_diagnostic(const SourceMap& map, const LocatedError& e, const Diagnostic& d) {
  return {e.span ? range_at(map, *e.span) : Range{}, Level::kError, d.number, d.message, {}};
}

// None for a check that is off.
std::optional<TextDiagnostic> finding_diagnostic(const SourceMap& map, const Finding& f) {
  // Severity off drops the finding, error gives an error, and any other severity gives a warning;
  // the code is the check's name.
  const LintCheck* check = &lint_check(f.check);
  if (check && check->severity == Severity::kOff) return std::nullopt;
  return TextDiagnostic{range_at(map, f.span),
                        check && check->severity == Severity::kError ? Level::kError : Level::kWarning,
                        std::string(check->name),
                        f.message,
                        {}};
}

}  // namespace

// The asked text's list sits at index 0 and the partner's, when there is one, at index 1; the
// steps below rely on that order to pick each text's list.
PairOutcome compile_pair(const Pair& pair) {
  PairOutcome out;
  out.texts.push_back(diagnostics_for(pair.asked));
  if (pair.partner) out.texts.push_back(diagnostics_for(*pair.partner));

  bool refused = false;
  for (size_t i = 0; i < out.texts.size(); ++i) {
    const PairedText& t = i == 0 ? pair.asked : *pair.partner;
    if (!t.text.refusal) continue;
    out.texts[i].diagnostics.push_back(note(t.text.refusal->where, Level::kError, t.text.refusal->message));
    refused = true;
  }
  if (!pair.partner) out.texts[0].diagnostics.push_back(note({}, Level::kInformation, missing_partner(pair)));
  // No compile when either text is refused, when the name gives no role, or for a service text
  // with no line text; out.analysis then stays empty. A line text alone goes on and is compiled
  // against kEmptyService.
  if (refused || !pair.role || (!pair.partner && pair.role == TestoDescrizione::kServizio)) return out;

  const bool line_asked = pair.role == TestoDescrizione::kLinea;
  const PairedText& line = line_asked ? pair.asked : *pair.partner;
  const PairedText* service = line_asked ? (pair.partner ? &*pair.partner : nullptr) : &pair.asked;
  TextDiagnostics& line_out = out.texts[line_asked ? 0 : 1];
  TextDiagnostics* service_out = service ? &out.texts[line_asked ? 1 : 0] : nullptr;

  AnalysisRequest request;
  // Neither text has a refusal here, so from_editor or paired_file has given each one bytes.
  request.line = {line.path, *line.text.bytes};
  request.service = {service ? service->path : std::string(), service ? *service->text.bytes : kEmptyService};
  request.route = model_name(pair.route, kPercorsoNome);
  request.train = model_name(pair.train, kTrenoNome);
  // The line parser reads curves only while it builds the track plan; without
  // it they would be reported as records the compiler skips.
  request.plan = true;
  request.trace = true;
  auto result = std::make_shared<PairAnalysis>();
  result->analysis = analyse(std::move(request));
  result->line_uri = line.uri;
  if (service) result->service_uri = service->uri;
  const Analysis& a = result->analysis;

  // The maps are built from the bytes the analysis compiled, so spans become ranges in exactly the
  // text that was analysed.
  const SourceMap line_map(*a.line.bytes);
  const SourceMap service_map(*a.service.bytes);
  // target gives null for the service text when none was found. Errors, findings and related
  // places in the empty service text are then dropped rather than sent to a URI that does not
  // exist.
  auto target = [&](TestoDescrizione text) { return text == TestoDescrizione::kLinea ? &line_out : service_out; };
  auto map = [&](TestoDescrizione text) -> const SourceMap& {
    return text == TestoDescrizione::kLinea ? line_map : service_map;
  };
  // described is indexed with the same i as a.errors.
  const std::vector<Diagnostic> described = diagnose(a);
  for (size_t i = 0; i < a.errors.size(); ++i) {
    const LocatedError& e = a.errors[i];
    if (!target(e.text)) continue;
    TextDiagnostic d = error_diagnostic(map(e.text), e, described[i]);
    for (const Concerned& c : e.concerned) {
      const std::string& uri = c.text == TestoDescrizione::kLinea ? result->line_uri : result->service_uri;
      if (!target(c.text)) continue;
      d.related.push_back({uri, range_at(map(c.text), c.span), c.message});
    }
    target(e.text)->diagnostics.push_back(std::move(d));
  }
  // Lint findings follow the compile errors in each list; a finding is dropped when its check is
  // off or its text has no target.
  for (const Finding& f : run_checks(a)) {
    std::optional<TextDiagnostic> d = finding_diagnostic(map(f.text), f);
    if (!d || !target(f.text)) continue;
    for (const Concerned& c : f.related) {
      const std::string& uri = c.text == TestoDescrizione::kLinea ? result->line_uri : result->service_uri;
      if (target(c.text)) d->related.push_back({uri, range_at(map(c.text), c.span), c.message});
    }
    target(f.text)->diagnostics.push_back(std::move(*d));
  }
  out.analysis = std::move(result);
  return out;
}

}  // namespace scenario::tools::lsp
