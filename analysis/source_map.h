#pragma once
// Turns byte offsets into a description text into line and column numbers,
// and gives back the text of a line, for diagnostics.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace scenario::tools {

struct SourcePoint {
  size_t line = 1;    // 1-based
  size_t column = 1;  // 1-based, counted in bytes (one byte per character in Windows-1252)
};

// One offset's place and the text of its line, as SourceMap gives them,
// found by one pass over the text without keeping the map: what a single
// diagnostic needs, in memory that does not grow with the text.
struct LocatedPoint {
  SourcePoint point;
  std::string_view line;  // without its line end
};
LocatedPoint locate(std::string_view text, size_t offset);

// Lines end at CR LF, at a lone CR or at a lone LF, as the field reader sees them.
// The map keeps one mark every kStride bytes (the line there and where it
// starts), not one entry per line: a text of blank lines would otherwise
// cost more than itself. A lookup walks at most kStride bytes from a mark.
class SourceMap {
public:
  explicit SourceMap(std::string_view text);

  // An offset at or past the end of a text that ends with a line end points
  // just after the last character of the last line.
  SourcePoint point(size_t offset) const;
  // The text of a 1-based line, without its line end.
  std::string_view line(size_t number) const;
  // How many lines there are: a text that ends with a line end has no empty
  // line after it, an empty text has one empty line.
  size_t lines() const { return lines_; }
  // The offset of the first byte of a 1-based line, no greater than lines().
  size_t start(size_t number) const;

  static constexpr size_t kStride = 256;

private:
  // A line, from 0, and the offset where it starts.
  struct Place {
    uint32_t line = 0;
    uint32_t start = 0;
  };
  // From the mark of `block`, the last line that starts at or before
  // `offset`, going no further than line `line`.
  Place walk(size_t block, size_t offset, size_t line) const;
  // Where the line starting at `start` ends: its first line-end byte.
  size_t end_of(size_t start) const;

  std::string_view text_;
  size_t lines_ = 1;
  std::vector<Place> marks_;  // per kStride bytes: the line holding the block's first byte
};

}  // namespace scenario::tools
