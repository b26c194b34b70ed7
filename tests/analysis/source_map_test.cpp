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

// The map keeps a mark every few hundred bytes and walks from it: every
// offset, line start and line agree with the one-pass lookup over texts
// whose lines are short, long, empty and cut by a block's edge (a CR LF
// split across it included).
TEST(SourceMap, LongTextsAgreeWithTheOnePassLookup) {
  const size_t stride = SourceMap::kStride;
  std::string split_crlf(stride - 1, 'x');
  split_crlf += "\r\nab\r\n";
  const std::string texts[] = {
      std::string(3 * stride, '\n'),
      [] {
        std::string t;
        for (int i = 0; i < 700; ++i) t += "\r\n";
        return t;
      }(),
      split_crlf + split_crlf + "tail",
      std::string(stride, 'a') + "\r" + std::string(2 * stride + 5, 'b') + "\n\r\n" + std::string(stride - 2, 'c'),
      [] {
        std::string t;
        for (int i = 0; i < 400; ++i)
          t += std::string(size_t(i % 7), 'v') + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
        return t;
      }(),
  };
  for (const std::string& t : texts) {
    const SourceMap map(t);
    size_t lines = 0;
    for (size_t offset = 0; offset <= t.size(); ++offset) {
      const LocatedPoint located = locate(t, offset);
      const SourcePoint p = map.point(offset);
      ASSERT_EQ(located.point.line, p.line) << "@" << offset;
      ASSERT_EQ(located.point.column, p.column) << "@" << offset;
      ASSERT_EQ(located.line, map.line(p.line)) << "@" << offset;
      // Where a line starts, its start is that offset.
      if (p.column == 1 && p.line > lines) {
        lines = p.line;
        ASSERT_EQ(map.start(p.line), offset) << "line " << p.line;
      }
    }
    EXPECT_EQ(map.lines(), lines);
  }
}

}  // namespace
}  // namespace scenario::tools
