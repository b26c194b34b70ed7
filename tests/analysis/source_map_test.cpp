#include "analysis/source_map.h"

#include <gtest/gtest.h>

namespace scenario::tools {
namespace {

TEST(SourceMap, OffsetsBecomeLineAndColumnWhateverTheLineEnds) {
  struct Case {
    const char* text;
    size_t offset;
    size_t line, column;
    const char* line_text;
  };
  const Case cases[] = {
      {"ab\r\ncd\r\n", 0, 1, 1, "ab"},
      {"ab\r\ncd\r\n", 5, 2, 2, "cd"},
      {"ab\ncd\n", 4, 2, 2, "cd"},
      {"ab\rcd", 3, 2, 1, "cd"},
      {"ab\r\n\r\ncd", 6, 3, 1, "cd"},  // an empty line counts
      // The end of a text that ends with a line end is just after its last line.
      {"ab\r\ncd\r\n", 8, 2, 3, "cd"},
      {"ab\r\ncd", 6, 2, 3, "cd"},
      // A line end itself belongs to the line it ends.
      {"ab\r\ncd", 3, 1, 3, "ab"},
      {"", 0, 1, 1, ""},
  };
  for (const Case& c : cases) {
    SourceMap map(c.text);
    SourcePoint p = map.point(c.offset);
    EXPECT_EQ(p.line, c.line) << c.text << " @" << c.offset;
    EXPECT_EQ(p.column, c.column) << c.text << " @" << c.offset;
    EXPECT_EQ(map.line(p.line), c.line_text) << c.text << " @" << c.offset;
    const LocatedPoint located = locate(c.text, c.offset);
    EXPECT_EQ(located.point.line, c.line) << c.text << " @" << c.offset;
    EXPECT_EQ(located.point.column, c.column) << c.text << " @" << c.offset;
    EXPECT_EQ(located.line, c.line_text) << c.text << " @" << c.offset;
  }
}

// The one-pass lookup a diagnostic uses agrees with the map at every offset,
// past the end included, whatever the line ends.
TEST(SourceMap, LocatingOneOffsetAgreesWithTheMap) {
  for (const char* text : {"", "a", "\r", "\n", "\r\n", "ab\r\ncd\r\n", "ab\rcd\n\nef", "\r\r\n\n\rx", "x\n\r"}) {
    const std::string_view t(text);
    const SourceMap map(t);
    for (size_t offset = 0; offset <= t.size() + 1; ++offset) {
      const LocatedPoint located = locate(t, offset);
      const SourcePoint p = map.point(offset);
      EXPECT_EQ(located.point.line, p.line) << "'" << text << "' @" << offset;
      EXPECT_EQ(located.point.column, p.column) << "'" << text << "' @" << offset;
      EXPECT_EQ(located.line, map.line(p.line)) << "'" << text << "' @" << offset;
    }
  }
}

}  // namespace
}  // namespace scenario::tools
