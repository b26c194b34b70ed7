#include "analysis/source_map.h"

#include <algorithm>
#include <cstdint>

namespace scenario::tools {

namespace {

bool line_end(char c) { return c == '\r' || c == '\n'; }

// Where the line after a line end at `i` starts.
size_t after_line_end(std::string_view text, size_t i) {
  return i + ((text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1);
}

}  // namespace

SourceMap::SourceMap(std::string_view text) : text_(text) {
  Place here;
  // Marks every block that begins before `end` with the line it is in.
  const auto mark_to = [&](size_t end) {
    while (marks_.size() * kStride < end) marks_.push_back(here);
  };
  for (size_t i = 0; i < text.size();) {
    if (!line_end(text[i])) {
      ++i;
      continue;
    }
    i = after_line_end(text, i);
    mark_to(i);  // a line end belongs to the line it ends
    // A text that ends with a line end has no empty line after it.
    if (i < text.size()) here = {here.line + 1, uint32_t(i)};
  }
  mark_to(text.size() + 1);
  lines_ = size_t(here.line) + 1;
}

SourceMap::Place SourceMap::walk(size_t block, size_t offset, size_t line) const {
  Place p = marks_[block];
  for (size_t i = block * kStride; i < text_.size() && i < offset && p.line < line;) {
    if (!line_end(text_[i])) {
      ++i;
      continue;
    }
    // The LF of a CR LF cut by the block's edge ends the line just the same.
    i = after_line_end(text_, i);
    if (i >= text_.size() || i > offset) break;
    p = {p.line + 1, uint32_t(i)};
  }
  return p;
}

size_t SourceMap::end_of(size_t start) const {
  size_t i = start;
  while (i < text_.size() && !line_end(text_[i])) ++i;
  return i;
}

LocatedPoint locate(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t number = 1, start = 0, end = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    const size_t next = i + ((text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1);
    // The offset is on this line, or no line starts after this one's end.
    if (next > offset || next >= text.size()) {
      end = i;
      break;
    }
    ++number;
    start = next;
    i = next - 1;
  }
  return {{number, std::min(offset, end) - start + 1}, text.substr(start, end - start)};
}

SourcePoint SourceMap::point(size_t offset) const {
  offset = std::min(offset, text_.size());
  const Place p = walk(offset / kStride, offset, SIZE_MAX);
  // The offset is on the line, or within the line end that closes it.
  size_t end = offset;
  if (end > p.start && line_end(text_[end - 1])) --end;
  if (end > p.start && text_[end - 1] == '\r' && text_[end] == '\n') --end;
  return {size_t(p.line) + 1, end - p.start + 1};
}

size_t SourceMap::start(size_t number) const {
  const size_t line = number - 1;
  // The first mark past the line; the line starts in the block before it, or earlier.
  const auto after =
      std::upper_bound(marks_.begin(), marks_.end(), line, [](size_t l, const Place& m) { return l < m.line; });
  const size_t block = size_t(after - marks_.begin()) - 1;
  if (marks_[block].line == line) return marks_[block].start;
  return walk(block, SIZE_MAX, line).start;
}

std::string_view SourceMap::line(size_t number) const {
  if (number == 0 || number > lines_) return {};
  const size_t from = start(number);
  return text_.substr(from, end_of(from) - from);
}

}  // namespace scenario::tools
