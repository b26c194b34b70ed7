// The language server tells an author what `compile` warns of: for each
// broken text of the small route, the same findings at the same places.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lint/checks.h"
#include "lsp/diagnostics.h"
#include "support/broken_texts.h"

namespace scenario::test {
namespace {

namespace lsp = tools::lsp;

lsp::PairedText open_text(const std::string& name, const std::string& bytes) {
  lsp::PairedText t;
  t.uri = "file:///" + name;
  t.path = name;
  t.version = 1;
  t.text.bytes = std::make_shared<const std::string>(bytes);
  return t;
}

// A diagnostic as compile prints its headline (the texts are plain ASCII
// where the findings stand, so UTF-16 columns are byte columns).
std::string headline(const std::string& file, const lsp::TextDiagnostic& d, const std::string& check) {
  return file + ":" + std::to_string(d.range.start.line + 1) + ":" + std::to_string(d.range.start.character + 1) +
         ": " + (d.level == lsp::Level::kError ? "error" : "warning") + ": " + d.message + " [-W" + check + "]";
}

TEST(LspBrokenTexts, PublishesWhatCompileWarnsOf) {
  for (const BrokenText& c : broken_texts()) {
    SCOPED_TRACE(c.what);
    const BrokenPair texts = broken_pair(c);
    lsp::Pair pair;
    pair.role = TestoDescrizione::kLinea;
    pair.asked = open_text("line.txt", texts.line);
    pair.partner = open_text("service.txt", texts.service);
    pair.route = "Valdoro";
    pair.train = "R 1";
    std::vector<std::string> published;
    for (const lsp::TextDiagnostics& text : lsp::compile_pair(pair).texts)
      for (const lsp::TextDiagnostic& d : text.diagnostics) {
        const std::string* check = std::get_if<std::string>(&d.code);
        const tools::LintCheck* known = check ? tools::find_check(*check) : nullptr;
        if (known && known->lost_input) published.push_back(headline(text.uri.substr(8), d, *check));
      }
    EXPECT_EQ(published, c.expected);
  }
}

}  // namespace
}  // namespace scenario::test
