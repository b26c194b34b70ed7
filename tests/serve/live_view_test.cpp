// The live route sheet's view of two texts and the page made from it.
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "support/tool_harness.h"
#include "serve/page.h"
#include "serve/view.h"

namespace scenario::test {
namespace {

using tools::LiveEntry;
using tools::LiveView;

// Only the two paths are set; route and train keep their defaults unless a test fills them, as the
// escaping test does.
tools::LiveTexts texts(const std::string& line, const std::string& service) {
  tools::LiveTexts t;
  t.line_path = line;
  t.service_path = service;
  return t;
}

// Each test starts in a temporary folder with the built-in line and service texts, so view()
// compiles that pair unless the test rewrites one of them first.
class LiveViewTest : public InTempFolder {
protected:
  void SetUp() override {
    InTempFolder::SetUp();
    dir_.write("line.txt", built_in_line_text());
    dir_.write("service.txt", built_in_service_text());
  }
  // An earlier view may be passed in: when a text cannot be read, its sheet and summary are kept,
  // and the version then counts past it (1 without one, 2 after one).
  LiveView view(const LiveView* previous = nullptr) {
    return tools::make_view(texts("line.txt", "service.txt"), previous);
  }
};

// The sheet command's SVG file matches the live sheet byte for byte once the XML declaration is
// put in front, so both draw the same compile.
TEST_F(LiveViewTest, DrawsTheSheetThatTheSheetCommandDraws) {
  ASSERT_EQ(
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "-o", "."})
          .status,
      0);
  ASSERT_EQ(run_tool({"sheet", ".", "-o", "sheet.svg"}).status, 0);
  const std::string drawn = dir_.read("sheet.svg");
  const LiveView v = view();
  EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + v.sheet, drawn);
  // The drive that found the warning below is the one drawn, as the sheet command drives it.
  EXPECT_NE(v.sheet.find("class=\"drive-profile\""), std::string::npos);
  EXPECT_EQ(v.summary, "route 73500 m \xC2\xB7 10 stations \xC2\xB7 25 signals \xC2\xB7 scenario codes 30208 / 2229");
  EXPECT_EQ(v.notice, "");
  EXPECT_EQ(v.partial, "") << "the texts were read whole";
  EXPECT_EQ(v.version, 1u);
  // The drive's one finding in the built-in texts, at the board it concerns.
  ASSERT_EQ(v.entries.size(), 1u);
  EXPECT_EQ(v.entries[0].headline,
            "warning: speed reduction to 105 km/h at 57400 m comes into sight 600 m before it, where the train runs at "
            "160 km/h; braking to it takes 911 m [-Wreduction-unreachable]");
  // The warning carries its place in the text and, separately, the board's position in metres, the
  // same 57400 that its headline names.
  EXPECT_EQ(v.entries[0].line, 58u);
  EXPECT_EQ(v.entries[0].metres, 57400);
}

void expect_entry(const LiveEntry& got, const LiveEntry& want) {
  EXPECT_EQ(got.error, want.error);
  EXPECT_EQ(got.file, want.file);
  EXPECT_EQ(got.line, want.line);
  EXPECT_EQ(got.column, want.column);
  EXPECT_EQ(got.headline, want.headline);
  EXPECT_EQ(got.source_line, want.source_line);
  EXPECT_EQ(got.caret, want.caret);
  EXPECT_EQ(got.metres, want.metres);
}

TEST_F(LiveViewTest, ListsErrorsThenWarningsWithTheirPlacesAndMetres) {
  std::string service = edited(built_in_service_text(), "velocita,    1000,   125", "velocita,    1000,   123");
  service = edited(service, "segnale,    3100,", "segnale,    3100000,");
  dir_.write("service.txt", service);
  const LiveView v = view();
  ASSERT_EQ(v.entries.size(), 2u);
  // Columns count from 1: the position starts after 12 characters, so it is column 13 and the
  // caret line has 12 spaces; the warning's 123 likewise starts after 21 characters, at column 22.
  expect_entry(v.entries[0],
               {true, "service.txt", 34, 13, "error 15: record position beyond the end of the route (at 3100000 m)",
                "segnale,    3100000,   2, 4, 0,  0, 0,    2,  4,0,0, 0", "            ^", 3100000});
  expect_entry(v.entries[1], {false, "service.txt", 12, 22,
                              "warning: timetable speed 123 km/h is kept in 5 km/h steps: it becomes 125 km/h "
                              "[-Wspeed-step]",
                              "velocita,    1000,   123", "                     ^", 1000});
  // A compile with errors still yields a sheet, but its drive profile is replaced by a line saying
  // no speed was computed.
  EXPECT_FALSE(v.sheet.empty()) << "a text with errors still shows what was compiled";
  EXPECT_EQ(v.sheet.find("class=\"drive-profile\""), std::string::npos);
  EXPECT_NE(v.sheet.find(">no drive-through speed: the compile recorded errors</text>"), std::string::npos);
  // The partial-read text names the error that stopped reading and its file and line.
  EXPECT_EQ(v.partial,
            "The sheet shows a partial read: error 15 stopped the reading at service.txt:34; the records after it are "
            "not on the sheet.");
  // The page is built with nonce "n"; the banner must come before the first svg tag.
  const std::string page = tools::live_page({"line.txt", "service.txt", "auto", "", ""}, v, "n");
  EXPECT_LT(page.find("<p id=\"partial\" role=\"alert\">The sheet shows a partial read"), page.find("<svg"))
      << "the banner stands above the sheet";
  // The update sent to an open page carries the same partial-read text.
  EXPECT_EQ(nlohmann::json::parse(tools::live_update(v))["partial"], v.partial);
}

TEST_F(LiveViewTest, DrawsNoSheetWhenTheCompileWouldWriteNoFiles) {
  dir_.write("line.txt",
             edited(built_in_line_text(), "lunghezza percorso,    73500", "lunghezza percorso,    2000000"));
  const LiveView v = view();
  EXPECT_EQ(v.sheet, "");
  EXPECT_EQ(v.summary, "");
  EXPECT_EQ(v.partial, "") << "no sheet, no banner over it";
  EXPECT_EQ(v.notice, "the line description left no track grid; the compile would write no binary file");
  ASSERT_EQ(v.entries.size(), 1u);
  EXPECT_EQ(v.entries[0].headline, "error 1: route length above 1,000,000 m");
  EXPECT_EQ(v.entries[0].line, 2u);
  EXPECT_EQ(v.entries[0].column, 24u);
}

// Each case puts something unreadable at service.txt; a view made after the first one keeps its
// sheet and summary, adds a notice and takes version 2.
TEST_F(LiveViewTest, KeepsTheLastViewWithANoticeWhileATextIsNotReady) {
  const LiveView first = view();
  struct Case {
    const char* what;
    // A plain function pointer takes only captureless lambdas, so the expected notice that needs
    // the outside path is built outside them.
    void (*make)(const TempFolder& dir);
    std::string notice;
  };
  // The notice for a link out of the folder gives the target's full path.
  const std::string outside = (dir_.path() / "elsewhere" / "service.txt").string();
  const Case cases[] = {
      {"missing", [](const TempFolder& d) { std::filesystem::remove(d.path() / "service.txt"); },
       "'service.txt' is missing (being saved?); showing the last compile"},
      {"empty", [](const TempFolder& d) { d.write("service.txt", ""); },
       "'service.txt' is empty (being saved?); showing the last compile"},
      {"a folder", [](const TempFolder& d) { std::filesystem::create_directory(d.path() / "service.txt"); },
       "cannot read 'service.txt': it is a folder; showing the last compile"},
      // None of these may hold the reader: it opens without waiting and looks at what it opened.
      {"a pipe", [](const TempFolder& d) { ASSERT_EQ(::mkfifo((d.path() / "service.txt").c_str(), 0600), 0); },
       "cannot read 'service.txt': it is not a regular file; showing the last compile"},
      {"a link to a device",
       [](const TempFolder& d) { std::filesystem::create_symlink("/dev/zero", d.path() / "service.txt"); },
       "cannot read 'service.txt': it is not a regular file; showing the last compile"},
      {"a link out of the folder",
       [](const TempFolder& d) {
         std::filesystem::create_directories(d.path() / "elsewhere");
         d.write("elsewhere/service.txt", built_in_service_text());
         std::filesystem::create_symlink(d.path() / "elsewhere" / "service.txt", d.path() / "service.txt");
       },
       "cannot read 'service.txt': it is a link to '" + outside +
           "', outside the text's folder; showing the last compile"},
  };
  for (const Case& c : cases) {
    // remove_all clears whatever the last case left there, including the folder made by the "a
    // folder" case.
    std::filesystem::remove_all(dir_.path() / "service.txt");
    c.make(dir_);
    const LiveView v = view(&first);
    EXPECT_EQ(v.notice, c.notice) << c.what;
    EXPECT_EQ(v.sheet, first.sheet) << c.what;
    EXPECT_EQ(v.summary, first.summary) << c.what;
    EXPECT_EQ(v.version, 2u) << c.what;
    // Without an earlier view there is nothing to fall back on, so the sheet is empty.
    EXPECT_EQ(view().sheet, "") << c.what << ": with nothing before, nothing to show";
  }
}

// Unlike a link out of the folder, a relative link to a file in the same folder is followed: no
// notice, and a sheet is drawn.
TEST_F(LiveViewTest, FollowsALinkWithinTheTextsFolder) {
  std::filesystem::rename(dir_.path() / "service.txt", dir_.path() / "service-v2.txt");
  std::filesystem::create_symlink("service-v2.txt", dir_.path() / "service.txt");
  const LiveView v = view();
  EXPECT_EQ(v.notice, "");
  EXPECT_NE(v.sheet, "");
}

// None of the raw names, texts or paths appear in the page, only their escaped forms; the sheet's
// SVG is put in as it stands, so its own &lt; is kept.
TEST(LivePage, EscapesEveryNameAndText) {
  LiveView v;
  v.version = 7;
  v.summary = "route <1> & more";
  v.notice = "'<i>.txt' is missing";
  v.sheet = "<svg><text>&lt;b&gt;</text></svg>";
  // The entry's metres, 250, shows up as a data-m attribute, and the nonce is put on both the
  // script and the style tag.
  v.entries.push_back({true, "<i>.txt", 3, 4, "error 9: \"<x>\"", "stazione, 0, <b>Val</b>", "   ^", 250});
  tools::LiveTexts named = texts("<i>.txt", "s&s.txt");
  named.route = "<r>";
  named.train = "t&t";
  const std::string page = tools::live_page(named, v, "n0nce");
  for (const char* raw : {"<i>", "<b>", "<x>", "<1>", "s&s", "<r>", "t&t"})
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  EXPECT_NE(page.find("<title>Route sheet: &lt;r&gt; \xE2\x80\x94 t&amp;t</title>"), std::string::npos);
  for (const char* shown :
       {"&lt;i&gt;.txt:3:4", "error 9: &quot;&lt;x&gt;&quot;", "stazione, 0, &lt;b&gt;Val&lt;/b&gt;\n   ^",
        "route &lt;1&gt; &amp; more", "s&amp;s.txt", "data-m=\"250\"", "data-version=\"7\"", "<script nonce=\"n0nce\">",
        "<style nonce=\"n0nce\">", v.sheet.c_str()})
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
}

// The whole update is one JSON line: the notice's newline is escaped inside the string and comes
// back intact when parsed.
TEST(LivePage, UpdateIsOneLineOfJson) {
  LiveView v;
  v.version = 3;
  v.notice = "line one\nline two";
  // With no metres, the diagnostic's list item gets no data-m attribute, as the expected markup
  // shows.
  v.entries.push_back({false, "a.txt", 1, 1, "warning: w [-Wx]", "x", "^", std::nullopt});
  const std::string update = tools::live_update(v);
  EXPECT_EQ(update.find('\n'), std::string::npos);
  const nlohmann::json j = nlohmann::json::parse(update);
  EXPECT_EQ(j["version"], 3);
  EXPECT_EQ(j["notice"], "line one\nline two");
  // A view with no sheet sends a placeholder paragraph in its place.
  EXPECT_EQ(j["sheet"], "<p>No route sheet: nothing has compiled yet.</p>");
  EXPECT_EQ(j["axis"]["cell"], "50") << "the page marks the objects within one cell of a place";
  EXPECT_EQ(j["diagnostics"],
            "<li class=\"warning\" data-key=\"a.txt:1:1 warning: w [-Wx]\"><span class=\"where\">a.txt:1:1</span>: "
            "<span class=\"what\">warning: w [-Wx]</span><pre>x\n^</pre></li>\n");
}

// Scripts and styles run only with the page's nonce, connections go only back to the same origin
// for the stream, images only as data: URLs, and everything else is refused.
TEST(LivePage, PolicyAllowsOnlyItsOwnScriptStyleAndStream) {
  EXPECT_EQ(tools::content_security_policy("abc"),
            "default-src 'none'; script-src 'nonce-abc'; style-src 'nonce-abc'; connect-src 'self'; "
            "img-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
}

}  // namespace
}  // namespace scenario::test
