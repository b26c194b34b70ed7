#pragma once
// The one place where the language server's own values meet the protocol's
// JSON: the parameters of each method read into plain structs (from_proto),
// and the features' answers written as the protocol's objects (to_proto),
// byte offsets turned into positions by the analysed text's map. Nothing
// else in the server reads or builds the JSON of a method.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/source_map.h"
#include "lsp/diagnostics.h"
#include "lsp/features.h"
#include "lsp/messages.h"
#include "lsp/positions.h"

namespace scenario::tools::lsp {

// A request the server answers with the protocol's error, or a notification
// it cannot take.
struct ProtocolError {
  int code;
  std::string message;
};

// The parameters of the methods the server takes. Each from_proto throws a
// ProtocolError (invalid params) naming what is missing or of the wrong type.
struct NoParams {};
struct DocumentParams {
  std::string uri;
};
struct PositionParams {
  std::string uri;
  Position position;
};
struct TextParams {  // didOpen, and didChange with the whole text
  std::string uri;
  int64_t version = 0;
  std::string text;
};
struct OpenParams : TextParams {};
struct ChangeParams : TextParams {};

void from_proto(const Json& j, NoParams& out);
void from_proto(const Json& j, DocumentParams& out);
void from_proto(const Json& j, PositionParams& out);
void from_proto(const Json& j, OpenParams& out);
void from_proto(const Json& j, ChangeParams& out);

template <class Params>
Params params_of(const Json& j) {
  Params p;
  from_proto(j, p);
  return p;
}

// The answer to initialize: what the server can do, and its name and version.
Json initialize_result();

// A text's diagnostics, as the params of publishDiagnostics.
Json to_proto(const TextDiagnostics& d);
// A message for the editor's log, as the params of window/logMessage.
Json log_params(const std::string& message);

// Hover: null when there is nothing to tell.
Json to_proto(const SourceMap& map, const std::optional<HoverInfo>& hover);
// DocumentSymbol[].
Json to_proto(const SourceMap& map, const std::vector<OutlineEntry>& outline);
// CompletionItem[].
Json to_proto(const std::vector<CompletionEntry>& items);
// Location[] in the text `uri` (whose map `map` is); null for none.
Json to_proto(const SourceMap& map, const std::string& uri, const std::optional<std::vector<ByteSpan>>& spans);

}  // namespace scenario::tools::lsp
