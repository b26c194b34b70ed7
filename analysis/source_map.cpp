#include "analysis/source_map.h"

#include <algorithm>

namespace scenario::tools {

SourceMap::SourceMap(std::string_view text) : text_(text) {
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '\r' && text[i] != '\n') {
      ++i;
      continue;
    }
    starts_.push_back(start);
    ends_.push_back(i);
    i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // The last line, unless the text ends with a line end (or is empty).
  if (start < text.size() || starts_.empty()) {
    starts_.push_back(start);
    ends_.push_back(text.size());
  }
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
  // The last line that starts at or before the offset.
  auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  size_t index = static_cast<size_t>(after - starts_.begin()) - 1;
  size_t column = std::min(offset, ends_[index]) - starts_[index];
  return {index + 1, column + 1};
}

std::string_view SourceMap::line(size_t number) const {
  if (number == 0 || number > starts_.size()) return {};
  size_t index = number - 1;
  return text_.substr(starts_[index], ends_[index] - starts_[index]);
}

}  // namespace scenario::tools
