#pragma once
// What the language server answers about a compiled text: the outline of its
// sections and records, a hover on a value, completion of record keywords,
// and the records of the other text at the same place. All of it comes from
// what the parsers read (the traced records) and the table of the texts'
// records, as plain values with byte offsets into the texts; turning them
// into the protocol's messages is lsp/protocol.h's business.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis.h"
#include "lsp/documents.h"

namespace scenario::tools::lsp {

// What an entry of the outline is.
enum class OutlineKind {
  kSection,
  kStation,
  kSignal,
  kTunnel,
  kSlowDown,
  kSpeedBoard,
  kGradient,
  kCurve,
  kSpeed,
  kAdhesion,
  kCodeStep,
};

struct OutlineEntry {
  std::string name;  // UTF-8
  OutlineKind kind = OutlineKind::kSection;
  ByteSpan range;      // the whole record, or a section to the end of its last record
  ByteSpan selection;  // its keyword
  std::vector<OutlineEntry> children;
};

// Each section, with its stations, signals, tunnels, slow-downs, boards,
// gradients, curves, speeds, adhesion changes and code steps.
std::vector<OutlineEntry> outline(const Analysis& a, TestoDescrizione text);

struct HoverInfo {
  std::string markdown;
  ByteSpan span;  // the keyword or value it tells of
};

// What the value or keyword at `offset` is; none when there is none there. On
// a curve's keyword it also tells the keyword as written, its class, radius
// and side.
std::optional<HoverInfo> hover(const Analysis& a, TestoDescrizione text, size_t offset);

struct CompletionEntry {
  enum Kind { kRecord, kSection };
  Kind kind = kRecord;
  std::string label;
  std::string detail;
  std::string documentation;  // records only
  std::string snippet;        // records only: the keyword and a placeholder for each value
};

// The keywords of the records of a text of `role` (of both texts for none),
// then their sections, while the cursor is in a line's first field (`before`
// is the line up to it).
std::vector<CompletionEntry> completion(std::optional<TestoDescrizione> role, std::string_view before);

// The records of the other text at the place of the record at `offset`,
// nearest first; none when no record that stands on the route is there.
std::optional<std::vector<ByteSpan>> records_at_same_place(const Analysis& a, TestoDescrizione text, size_t offset);

}  // namespace scenario::tools::lsp
