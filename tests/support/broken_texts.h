#pragma once
// Broken texts of a small route of its own (tests/data/valdoro): each one
// change to the clean texts that makes the compiler skip or lose input
// without a word of its own, and the warnings `compile` gives of it, to the
// letter. Lint, its SARIF and the language server report the same.

#include <string>
#include <vector>

namespace scenario::test {

// A text of the clean route: "line.txt" or "service.txt".
std::string valdoro_text(const std::string& name);

enum class Text { kLine, kService };

struct BrokenText {
  const char* what;
  Text text;
  std::string from;
  std::string to;
  std::vector<std::string> expected;  // FILE:LINE:COL: severity: message [-Wcheck], in the order printed
};

const std::vector<BrokenText>& broken_texts();

// The clean texts with the change of `c` made.
struct BrokenPair {
  std::string line;
  std::string service;
};
BrokenPair broken_pair(const BrokenText& c);

}  // namespace scenario::test
