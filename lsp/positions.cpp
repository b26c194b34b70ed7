/*
 * Converts between the analysis's byte spans and protocol positions through the text's SourceMap,
 * which counts lines and columns from 1 where the protocol counts from 0.
 */
#include "lsp/positions.h"

#include <algorithm>

namespace scenario::tools::lsp {
namespace {

Position position_at(const SourceMap& map, size_t offset) {
  const SourcePoint p = map.point(offset);
  return {p.line - 1, p.column - 1};
}

}  // namespace

Range range_at(const SourceMap& map, ByteSpan span) {
  // A reversed span (end before begin) becomes an empty range at its start.
  return {position_at(map, span.begin), position_at(map, std::max(span.begin, span.end))};
}

std::optional<size_t> offset_of(const SourceMap& map, std::string_view text, Position p) {
  const size_t number = p.line + 1;
  // Within the map, the offset is the line's start plus the character, capped at the line's
  // length: character 99 on a 10-byte line gives the line's end.
  if (number <= map.lines()) return map.start(number) + std::min(p.character, map.line(number).size());
  const bool ends_with_line_end = !text.empty() && (text.back() == '\n' || text.back() == '\r');
  if (number == map.lines() + 1 && ends_with_line_end) return text.size();
  return std::nullopt;
}

}  // namespace scenario::tools::lsp
