// The language server's features on the analysis alone: plain values with
// byte offsets into the texts, no protocol in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "analysis/analysis.h"
#include "lsp/features.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

using tools::Analysis;
using tools::ByteSpan;
namespace lsp = tools::lsp;

// A text of the small scenario in tests/data/route-sheet.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(SCENARIO_TEST_DATA) + "/route-sheet/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The pair compiled as the server compiles it: with the track plan, keeping what the parsers read.
Analysis analysed(const std::string& line, const std::string& service) {
  tools::AnalysisRequest request;
  request.line = {"Prova_linea.txt", line};
  request.service = {"Prova_R1-.txt", service};
  request.plan = true;
  request.trace = true;
  return tools::analyse(std::move(request));
}

std::string bytes_of(const Analysis& a, TestoDescrizione text, ByteSpan span) {
  return a.text(text).bytes->substr(span.begin, span.end - span.begin);
}

class LspFeatures : public ::testing::Test {
protected:
  // The offset of the first `what` in a text, plus `into`.
  size_t at(TestoDescrizione text, const std::string& what, size_t into = 0) const {
    const size_t found = a_.text(text).bytes->find(what);
    EXPECT_NE(found, std::string::npos) << what;
    return found + into;
  }

  const std::string service_ = edited(fixture("service.txt"), "1000,   125", "1000,   123");
  const Analysis a_ = analysed(fixture("line.txt"), service_);
};

TEST_F(LspFeatures, HoverTellsWhatTheCompilerKeepsOfAValueOrWhatARecordIs) {
  const std::optional<lsp::HoverInfo> speed =
      lsp::hover(a_, TestoDescrizione::kServizio, at(TestoDescrizione::kServizio, "123", 1));
  ASSERT_TRUE(speed);
  EXPECT_EQ(bytes_of(a_, TestoDescrizione::kServizio, speed->span), "123");
  EXPECT_EQ(speed->markdown,
            "**velocita**: velocita (km/h); accepted: -2 to 1277; read as a 32-bit number\n\nvelocita 123 is stored as "
            "25: one byte in 5 km/h steps (125 km/h)\n\nThe timetable speed up to the next speed record (the last one "
            "to the end of the route). Kept in each cell as nearest(speed / 5), one byte: a speed off a multiple of 5 "
            "km/h becomes the nearest step, halves to the even step.");

  // On the keyword: the record itself.
  const std::optional<lsp::HoverInfo> keyword =
      lsp::hover(a_, TestoDescrizione::kLinea, at(TestoDescrizione::kLinea, "montagna", 2));
  ASSERT_TRUE(keyword);
  EXPECT_EQ(bytes_of(a_, TestoDescrizione::kLinea, keyword->span), "montagna");
  EXPECT_TRUE(keyword->markdown.starts_with("**montagna** (line text, section `[montagne]`)")) << keyword->markdown;

  // A section header is no record, and a blank between records holds none.
  EXPECT_FALSE(lsp::hover(a_, TestoDescrizione::kServizio, at(TestoDescrizione::kServizio, "[segnali]", 2)));
  EXPECT_FALSE(lsp::hover(a_, TestoDescrizione::kServizio, at(TestoDescrizione::kServizio, "[segnali]") - 1));
}

TEST_F(LspFeatures, TheOutlineListsEachSectionWithTheRecordsThatStandOnTheRoute) {
  const std::vector<lsp::OutlineEntry> outline = lsp::outline(a_, TestoDescrizione::kServizio);
  std::vector<std::string> sections;
  for (const lsp::OutlineEntry& s : outline) sections.push_back(s.name);
  EXPECT_EQ(sections, (std::vector<std::string>{"[generale]", "[aderenze]", "[vel_limite]", "[stazioni]",
                                                "[rallentamenti]", "[segnali]", "[codici]", "[fine]"}));

  const lsp::OutlineEntry& stations = outline[3];
  ASSERT_EQ(stations.children.size(), 2u);
  const lsp::OutlineEntry& beta = stations.children[1];
  EXPECT_EQ(beta.name, "stazione 4300 m Beta");
  EXPECT_EQ(beta.kind, lsp::OutlineKind::kStation);
  EXPECT_EQ(bytes_of(a_, TestoDescrizione::kServizio, beta.range),
            "stazione,    4300,  2,  700,  1, 1, 1,  1,1,0,  2,1,1,    0,   3,30, 0, Beta");
  EXPECT_EQ(bytes_of(a_, TestoDescrizione::kServizio, beta.selection), "stazione");

  // A section runs from its header to the end of its last record; an empty one is its header.
  const lsp::OutlineEntry& signals = outline[5];
  EXPECT_EQ(bytes_of(a_, TestoDescrizione::kServizio, signals.range),
            "[segnali]\r\nsegnale,    2500,   2, 4, 0,  0, 0,    2,  4,0,0, 0");
  ASSERT_EQ(signals.children.size(), 1u);
  EXPECT_EQ(signals.children[0].kind, lsp::OutlineKind::kSignal);
  EXPECT_EQ(bytes_of(a_, TestoDescrizione::kServizio, outline[4].range), "[rallentamenti]");
  EXPECT_TRUE(outline[4].children.empty());

  // The line text: a tunnel as the stretch it covers, and a speed board.
  const std::vector<lsp::OutlineEntry> line = lsp::outline(a_, TestoDescrizione::kLinea);
  std::vector<std::pair<std::string, lsp::OutlineKind>> placed;
  for (const lsp::OutlineEntry& s : line)
    for (const lsp::OutlineEntry& e : s.children) placed.push_back({e.name, e.kind});
  EXPECT_EQ(placed, (std::vector<std::pair<std::string, lsp::OutlineKind>>{
                        {"curvas1 1000 m", lsp::OutlineKind::kCurve},
                        {"curvad1 4500 m", lsp::OutlineKind::kCurve},
                        {"pendenza 0 m", lsp::OutlineKind::kGradient},
                        {"pendenza 2000 m", lsp::OutlineKind::kGradient},
                        {"montagna 0 m to 800 m", lsp::OutlineKind::kTunnel},
                        {"indicatori_vmax 1000 m", lsp::OutlineKind::kSpeedBoard}}));

  // The service text's changes of adhesion and speed, and its code steps.
  auto names = [](const lsp::OutlineEntry& section) {
    std::vector<std::pair<std::string, lsp::OutlineKind>> out;
    for (const lsp::OutlineEntry& e : section.children) out.push_back({e.name, e.kind});
    return out;
  };
  using Named = std::vector<std::pair<std::string, lsp::OutlineKind>>;
  EXPECT_EQ(names(outline[1]),
            (Named{{"aderenza 0 m", lsp::OutlineKind::kAdhesion}, {"aderenza 2000 m", lsp::OutlineKind::kAdhesion}}));
  EXPECT_EQ(names(outline[2]),
            (Named{{"velocita 0 m", lsp::OutlineKind::kSpeed}, {"velocita 1000 m", lsp::OutlineKind::kSpeed}}));
  EXPECT_EQ(names(outline[6]), (Named{{"abbattimento 0 m", lsp::OutlineKind::kCodeStep}}));
}

// On a curve's keyword the hover says what the parser makes of it as written:
// the first class digit, its radius, and the side.
TEST_F(LspFeatures, HoverOnACurveKeywordGivesItAsWrittenWithItsRadius) {
  const struct {
    const char* keyword;
    const char* expected;
  } cases[] = {
      {"curvas1", "`curvas1`: class 1, radius 10000 m, turning left"},
      {"curvad1", "`curvad1`: class 1, radius 10000 m, turning right"},
      {"curva 42S", "`curva 42S`: class 2, radius 5000 m, turning left"},
      {"curva6", "`curva6`: class 6, radius 333 m, turning right"},
  };
  for (const auto& c : cases) {
    const Analysis a = analysed(edited(fixture("line.txt"), "curvas1", c.keyword), service_);
    const std::optional<lsp::HoverInfo> hover =
        lsp::hover(a, TestoDescrizione::kLinea, a.text(TestoDescrizione::kLinea).bytes->find(c.keyword) + 1);
    ASSERT_TRUE(hover) << c.keyword;
    EXPECT_TRUE(hover->markdown.starts_with(std::string(c.expected) + "\n\n**")) << hover->markdown;
  }
}

TEST_F(LspFeatures, TheRecordsOfTheOtherTextAtTheSamePlaceComeNearestFirst) {
  auto found = [&](TestoDescrizione from, const std::string& record) {
    std::vector<std::string> records;
    const TestoDescrizione other =
        from == TestoDescrizione::kLinea ? TestoDescrizione::kServizio : TestoDescrizione::kLinea;
    const auto spans = lsp::records_at_same_place(a_, from, at(from, record, 1));
    if (!spans) return std::optional<std::vector<std::string>>();
    for (const ByteSpan& s : *spans) records.push_back(bytes_of(a_, other, s));
    return std::optional(records);
  };
  // The tunnel, 0 m to 800 m: what the service text has there.
  EXPECT_EQ(found(TestoDescrizione::kLinea, "montagna"),
            (std::vector<std::string>{"aderenza,       0,    90", "velocita,       0,    35",
                                      "stazione,       0,  8,  700,  0, 0, 0,  1,1,0,  4,1,1,    1,   2,39, 0, Alfa",
                                      "abbattimento,       0,   270"}));
  // The station at 0 m: the gradient there and the tunnel around it; the one at 4300 m: nothing.
  EXPECT_EQ(found(TestoDescrizione::kServizio, "stazione,       0"),
            (std::vector<std::string>{"pendenza,   0,    0", "montagna,   0,  800,  11"}));
  EXPECT_EQ(found(TestoDescrizione::kServizio, "stazione,    4300"), std::vector<std::string>{});
  // A record that stands nowhere on the route has no place to compare.
  EXPECT_EQ(found(TestoDescrizione::kServizio, "sabbia"), std::nullopt);
}

TEST_F(LspFeatures, CompletionOffersTheRecordsOfTheTextThenItsSections) {
  const std::vector<lsp::CompletionEntry> line = lsp::completion(TestoDescrizione::kLinea, "pe");
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.front().label, "lunghezza percorso");
  EXPECT_EQ(line.front().kind, lsp::CompletionEntry::kRecord);
  const auto pendenza = std::find_if(line.begin(), line.end(), [](const auto& e) { return e.label == "pendenza"; });
  ASSERT_NE(pendenza, line.end());
  EXPECT_EQ(pendenza->snippet, "pendenza, ${1:posizione}, ${2:pendenza}");
  EXPECT_EQ(line.back().kind, lsp::CompletionEntry::kSection);
  for (const lsp::CompletionEntry& e : line) EXPECT_NE(e.label, "stazione") << "a service record in a line text";
  // Past the keyword, nothing.
  EXPECT_TRUE(lsp::completion(TestoDescrizione::kServizio, "velocita, 10").empty());
}

}  // namespace
}  // namespace scenario::test
