/*
 * Reads method parameters out of request JSON into the structs of protocol.h, and writes the
 * features' results back as protocol objects. Reading goes through member and the *_param helpers,
 * which throw an invalid-params ProtocolError naming the missing or mistyped field, so a handler
 * only ever sees well-formed values. Writing turns byte spans into ranges with range_at and the
 * text's SourceMap, and maps the server's levels and outline kinds onto the protocol's numbers.
 * initialize_result promises full-text sync, and the ChangeParams reader relies on that promise.
 */
#include "lsp/protocol.h"

namespace scenario::tools::lsp {
namespace {

// Severities, symbol kinds, completion item kinds and the snippet format, as
// the protocol numbers them.
enum Severity { kErrorSeverity = 1, kWarningSeverity = 2, kInformationSeverity = 3 };
enum SymbolKind {
  kNamespace = 3,
  kProperty = 7,
  kField = 8,
  kConstant = 14,
  kNumber = 16,
  kObject = 19,
  kStruct = 23,
  kEvent = 24,
  kOperator = 25,
};
enum { kModuleItem = 9, kKeywordItem = 14, kSnippet = 2 };

constexpr char kSource[] = "scenario-tool";

ProtocolError bad_params(const std::string& message) { return {kInvalidParams, message}; }

// Checks that j is an object first, so null or array params give the same "has no" message.
// `where` names the enclosing object, as in "position has no 'line'". The reference returned
// points into j.
const Json& member(const Json& j, const char* key, const char* where) {
  if (!j.is_object() || !j.contains(key)) throw bad_params(std::string(where) + " has no '" + key + "'");
  return j[key];
}

// Expects params.textDocument.uri to be a string; either missing level is reported by member.
std::string uri_param(const Json& params) {
  const Json& uri = member(member(params, "textDocument", "params"), "uri", "textDocument");
  if (!uri.is_string()) throw bad_params("textDocument.uri is not a string");
  return uri.get<std::string>();
}

// Takes an unsigned integer or a signed one that is at least 0, so -1 and 2.5 are both refused
// before the get<size_t>.
size_t count_param(const Json& j, const char* key) {
  const Json& v = member(j, key, "position");
  if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
    throw bad_params(std::string("position.") + key + " is not a number from 0");
  return v.get<size_t>();
}

std::string text_param(const Json& j, const char* where) {
  const Json& text = member(j, "text", where);
  if (!text.is_string()) throw bad_params(std::string(where) + ".text is not a string");
  return text.get<std::string>();
}

// Any integer is taken, negative ones included.
int64_t version_param(const Json& document) {
  const Json& v = member(document, "version", "textDocument");
  if (!v.is_number_integer()) throw bad_params("textDocument.version is not an integer");
  return v.get<int64_t>();
}

Json position_json(Position p) { return {{"line", p.line}, {"character", p.character}}; }
Json range_json(const Range& r) { return {{"start", position_json(r.start)}, {"end", position_json(r.end)}}; }

// A value outside the three levels falls back to error.
int severity(Level level) {
  switch (level) {
    case Level::kError: return kErrorSeverity;
    case Level::kWarning: return kWarningSeverity;
    case Level::kInformation: return kInformationSeverity;
  }
  return kErrorSeverity;
}

// The code goes out as a number or a string, matching the variant; relatedInformation is written
// only when there is at least one related entry.
Json diagnostic_json(const TextDiagnostic& d) {
  Json j = {
      {"range", range_json(d.range)}, {"severity", severity(d.level)}, {"source", kSource}, {"message", d.message}};
  if (const int32_t* number = std::get_if<int32_t>(&d.code)) j["code"] = *number;
  if (const std::string* check = std::get_if<std::string>(&d.code)) j["code"] = *check;
  for (const Related& r : d.related)
    j["relatedInformation"].push_back(
        {{"location", {{"uri", r.uri}, {"range", range_json(r.range)}}}, {"message", r.message}});
  return j;
}

// Several kinds share one protocol number: slow-downs and speeds are both kNumber, and signals and
// code steps are both kEvent.
SymbolKind symbol_kind(OutlineKind kind) {
  switch (kind) {
    case OutlineKind::kSection: return kNamespace;
    case OutlineKind::kStation: return kStruct;
    case OutlineKind::kSignal: return kEvent;
    case OutlineKind::kTunnel: return kObject;
    case OutlineKind::kSlowDown: return kNumber;
    case OutlineKind::kSpeedBoard: return kConstant;
    case OutlineKind::kGradient: return kProperty;
    case OutlineKind::kCurve: return kOperator;
    case OutlineKind::kSpeed: return kNumber;
    case OutlineKind::kAdhesion: return kField;
    case OutlineKind::kCodeStep: return kEvent;
  }
  return kNamespace;
}

// Recurses through the children; "children" is always written, as an empty array for a leaf.
Json symbol_json(const SourceMap& map, const OutlineEntry& e) {
  Json children = Json::array();
  for (const OutlineEntry& child : e.children) children.push_back(symbol_json(map, child));
  return {{"name", e.name},
          {"kind", symbol_kind(e.kind)},
          {"range", range_json(range_at(map, e.range))},
          {"selectionRange", range_json(range_at(map, e.selection))},
          {"children", std::move(children)}};
}

}  // namespace

// The params are not looked at, so initialize and shutdown take any params, even none.
void from_proto(const Json&, NoParams&) {}

void from_proto(const Json& j, DocumentParams& out) { out.uri = uri_param(j); }

void from_proto(const Json& j, PositionParams& out) {
  out.uri = uri_param(j);
  const Json& p = member(j, "position", "params");
  out.position = {count_param(p, "line"), count_param(p, "character")};
}

void from_proto(const Json& j, OpenParams& out) {
  const Json& document = member(j, "textDocument", "params");
  out.uri = uri_param(j);
  out.version = version_param(document);
  out.text = text_param(document, "textDocument");
}

// Under full sync every change carries the whole text, so only the last one matters, since it is
// the final state. A change that has a range is refused instead of being applied.
void from_proto(const Json& j, ChangeParams& out) {
  out.uri = uri_param(j);
  out.version = version_param(member(j, "textDocument", "params"));
  const Json& changes = member(j, "contentChanges", "params");
  if (!changes.is_array() || changes.empty()) throw bad_params("contentChanges is not a list of changes");
  const Json& last = changes.back();
  if (last.contains("range"))
    throw bad_params("a change of part of a text; the server takes whole texts (full synchronisation)");
  out.text = text_param(last, "contentChanges");
}

// A change kind of 1 is full-text sync, which is what the ChangeParams reader expects. Saves are
// reported without their text, and completion items need no resolve request.
Json initialize_result() {
  return {{"capabilities",
           {{"positionEncoding", "utf-16"},
            {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
            {"hoverProvider", true},
            {"completionProvider", {{"resolveProvider", false}}},
            {"documentSymbolProvider", true},
            {"definitionProvider", true}}},
          {"serverInfo", {{"name", "scenario-tool"}, {"version", SCENARIO_VERSION}}}};
}

// The version is written only when known. "diagnostics" is always present, so an empty list clears
// what the editor showed for that uri.
Json to_proto(const TextDiagnostics& d) {
  Json params = {{"uri", d.uri}};
  if (d.version) params["version"] = *d.version;
  params["diagnostics"] = Json::array();
  for (const TextDiagnostic& each : d.diagnostics) params["diagnostics"].push_back(diagnostic_json(each));
  return params;
}

// Message type 1 is the protocol's error type.
Json log_params(const std::string& message) { return {{"type", 1}, {"message", message}}; }

Json to_proto(const SourceMap& map, const std::optional<HoverInfo>& hover) {
  if (!hover) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", hover->markdown}}},
          {"range", range_json(range_at(map, hover->span))}};
}

Json to_proto(const SourceMap& map, const std::vector<OutlineEntry>& outline) {
  Json symbols = Json::array();
  for (const OutlineEntry& e : outline) symbols.push_back(symbol_json(map, e));
  return symbols;
}

// A section becomes a plain module item with no snippet. A record keyword is inserted as a
// snippet, with placeholders for its values.
Json to_proto(const std::vector<CompletionEntry>& items) {
  Json out = Json::array();
  for (const CompletionEntry& e : items) {
    if (e.kind == CompletionEntry::kSection) {
      out.push_back({{"label", e.label}, {"kind", kModuleItem}, {"detail", e.detail}});
      continue;
    }
    out.push_back({{"label", e.label},
                   {"kind", kKeywordItem},
                   {"detail", e.detail},
                   {"documentation", e.documentation},
                   {"insertTextFormat", kSnippet},
                   {"insertText", e.snippet}});
  }
  return out;
}

// Null when there are no spans at all; an empty vector gives an empty Location array instead.
Json to_proto(const SourceMap& map, const std::string& uri, const std::optional<std::vector<ByteSpan>>& spans) {
  if (!spans) return nullptr;
  Json locations = Json::array();
  for (const ByteSpan& s : *spans) locations.push_back({{"uri", uri}, {"range", range_json(range_at(map, s))}});
  return locations;
}

}  // namespace scenario::tools::lsp
