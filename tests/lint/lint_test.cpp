#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/tool_harness.h"
#include "drive/options.h"
#include "lint/checks.h"

namespace scenario::test {
namespace {

enum class Text { kLine, kService };

// A check, a text that triggers it (the built-in text with `from` replaced by
// `to`) and what lint then prints, and a text that does not (with `from`
// replaced by `clean`, or the built-in text when `clean` is empty).
struct LintCase {
  const char* check;
  Text text;
  std::string from;
  std::string to;
  std::string clean;
  std::string expected;
};

std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::vector<LintCase>& lint_cases() {
  static const std::vector<LintCase> cases = {
      {"value-wraps", Text::kService, "aderenza,   21000,    80", "aderenza,   21000,   256",
       "aderenza,   21000,   255",
       "service.txt:8:22: warning: adhesion value 256 does not fit in one byte: stored as 0 [-Wvalue-wraps]\n"
       "aderenza,   21000,   256\n"
       "                     ^\n"},
      {"value-wraps", Text::kService, "segnale,    3100,   2, 4,", "segnale,    3100,   2, 4000,",
       "segnale,    3100,   2, 3276,",
       "service.txt:34:24: warning: s1 x 10 + d1 comes to 40004, more than 16 bits hold: stored as -25532 "
       "[-Wvalue-wraps]\n"
       "segnale,    3100,   2, 4000, 0,  0, 0,    2,  4,0,0, 0\n"
       "                       ^\n"},
      {"value-wraps", Text::kService, "segnale,    3100,   2, 4, 0,  0, 0,    2,",
       "segnale,    3100,   2, 4, 0,  0, 0,   20,", "segnale,    3100,   2, 4, 0,  0, 0,   19,",
       "service.txt:34:21: warning: the approach mark (sx x 3 + dx) x 10 + 4 comes to 264, more than one byte hold: "
       "stored as 8 [-Wvalue-wraps]\n"
       "segnale,    3100,   2, 4, 0,  0, 0,   20,  4,0,0, 0\n"
       "                    ^\n"},
      {"speed-step", Text::kService, "velocita,    1000,   125", "velocita,    1000,   123", "velocita,    1000,   120",
       "service.txt:12:22: warning: timetable speed 123 km/h is kept in 5 km/h steps: it becomes 125 km/h "
       "[-Wspeed-step]\n"
       "velocita,    1000,   123\n"
       "                     ^\n"},
      {"position-step", Text::kService, "segnale,    3100,", "segnale,    3120,", "segnale,    3150,",
       "service.txt:34:13: warning: position 3120 m is not a multiple of 50 m: the grid takes it as 3100 m "
       "[-Wposition-step]\n"
       "segnale,    3120,   2, 4, 0,  0, 0,    2,  4,0,0, 0\n"
       "            ^\n"},
      {"speed-above-board", Text::kService, "velocita,    2500,   155", "velocita,    2500,   160", "",
       "service.txt:13:22: warning: timetable speed 160 km/h is above the 150 km/h of the speed-limit board at "
       "2500 m [-Wspeed-above-board]\n"
       "velocita,    2500,   160\n"
       "                     ^\n"},
      {"slow-down-overlap", Text::kService, "[rallentamenti]\r\n",
       "[rallentamenti]\r\nrallentamento, 9000, 60, 1000, 0, 0, 0\r\nrallentamento, 9500, 60, 1000, 0, 0, 0\r\n",
       "[rallentamenti]\r\nrallentamento, 9000, 60, 1000, 0, 0, 0\r\nrallentamento, 11000, 60, 1000, 0, 0, 0\r\n",
       "service.txt:34:16: warning: slow-down from 9500 m to 10500 m overlaps the one from 9000 m to 10000 m "
       "[-Wslow-down-overlap]\n"
       "rallentamento, 9500, 60, 1000, 0, 0, 0\n"
       "               ^\n"},
      {"signal-spacing", Text::kService, "segnale,    5500,", "segnale,    4500,", "segnale,    4600,",
       "service.txt:35:13: warning: signal 1400 m after the one at 3100 m: braking from 150 km/h at 120 % braked "
       "mass takes 1447 m [-Wsignal-spacing]\n"
       "segnale,    4500,   2, 4, 0,  0, 0,    2,  4,0,0, 0\n"
       "            ^\n"},
      {"gradient-limit", Text::kLine, "pendenza,  3000,   5", "pendenza,  3000,   36", "pendenza,  3000,   -35",
       "line.txt:23:20: warning: gradient 36 per mille is steeper than the 35 per mille an adhesion line climbs "
       "[-Wgradient-limit]\n"
       "pendenza,  3000,   36\n"
       "                   ^\n"},
      {"station-in-tunnel", Text::kService, "stazione,   19900,", "stazione,   17500,", "",
       "service.txt:24:13: warning: station area 17300 m to 17700 m lies inside the tunnel from 16750 m to 18650 m "
       "[-Wstation-in-tunnel]\n"
       "stazione,   17500, 11,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, P.M. Merlacchio\n"
       "            ^\n"},
      {"station-in-tunnel", Text::kService, "stazione,   19900,", "stazione,   18600,", "",
       "service.txt:24:13: warning: station area 18400 m to 18800 m crosses a portal of the tunnel from 16750 m "
       "to 18650 m [-Wstation-in-tunnel]\n"
       "stazione,   18600, 11,  400,  0, 0, 0,  1,1,0,  4,1,1,    0,   0, 0, 0, P.M. Merlacchio\n"
       "            ^\n"},
      {"station-times", Text::kService, "0,   3,30, 0, Dorvane", "0,   2,30, 0, Dorvane", "0,   2,40, 0, Dorvane",
       "service.txt:31:64: warning: timetable time 2:30:00 is not after the 2:39:00 of the station at 0 m "
       "[-Wstation-times]\n"
       "stazione,   71400,  2,  700,  1, 1, 1,  1,1,0,  2,1,1,    0,   2,30, 0, Dorvane\n"
       "                                                               ^\n"},
      {"clock-range", Text::kService, "orologio,    2 ", "orologio,    24 ", "orologio,    23 ",
       "service.txt:5:14: warning: clock hours 24 outside 0 to 23 [-Wclock-range]\n"
       "orologio,    24               37            30 \n"
       "             ^\n"},
      {"ignored-record", Text::kService, "abbattimento,       0,   270\r\n",
       "abbattimento,       0,   270\r\nabatimento, 100, AC\r\n",
       "abbattimento,       0,   270\r\nabbattimento, 100, AC\r\n",
       "service.txt:61:1: warning: 'abatimento' is not a record the compiler knows here (did you mean "
       "'abbattimento'?): the line is skipped [-Wignored-record]\n"
       "abatimento, 100, AC\n"
       "^\n"},
      {"ignored-record", Text::kLine, "[curve]\r\n", "\r\n", "[curve]\r\n",
       "line.txt:11:1: warning: 'curvas1' is a curva record inside the general section, which lasts to the next "
       "section header (is [curve] missing?): the line is skipped, and the 9 after it [-Wignored-record]\n"
       "curvas1,  2500,  600\n"
       "^\n"},
      {"ignored-record", Text::kService, "velocita,    1000,   125", "velocita,    1000,   125, 130",
       "velocita,    1000,   125 ",
       "service.txt:12:27: warning: '130' is one value more than the velocita record reads: it is skipped "
       "[-Wignored-record]\n"
       "velocita,    1000,   125, 130\n"
       "                          ^\n"},
      // A value quoted from a Windows-1252 text is told in UTF-8, as its line is.
      {"ignored-record", Text::kService, "velocita,    1000,   125", "velocita,    1000,   125, \xE0\xE8", "",
       "service.txt:12:27: warning: '\xC3\xA0\xC3\xA8' is one value more than the velocita record reads: it is "
       "skipped [-Wignored-record]\n"
       "velocita,    1000,   125, \xC3\xA0\xC3\xA8\n"
       "                          ^\n"},
      // A long run of blank lines holds more records than the trace keeps for
      // the text's size: the checks say where they stopped.
      {"unchecked-rest", Text::kLine, "[fine]", repeated("\r\n", 20000) + "[fine]", repeated("\r\n", 200) + "[fine]",
       "line.txt:4523:1: warning: the checks stop here: the text holds more records than they keep for its size "
       "(6 bytes of memory per byte of text); nothing from this line on is checked [-Wunchecked-rest]\n"
       "\n"
       "^\n"},
      {"late-general-record", Text::kLine, "[curve]\r\n", "[curve]\r\nsfondo uno, 3\r\n", "",
       "line.txt:11:1: warning: 'sfondo uno' comes after the general section has ended: it is not read "
       "[-Wlate-general-record]\n"
       "sfondo uno, 3\n"
       "^\n"},
      {"missing-general-header", Text::kService, "[generale]\r\n", "[ generale ]\r\n", "[Generale]\r\n",
       "service.txt:1:1: warning: '[ generale ]' is not the header '[generale]': the reader looks for "
       "'[generale]' and reads nothing before it, so nothing of the service text is read "
       "[-Wmissing-general-header]\n"
       "[ generale ]\n"
       "^\n"
       // Searching for the header, the reader takes every field for a keyword: more than the trace keeps.
       "service.txt:40:44: warning: the checks stop here: the text holds more records than they keep for its size "
       "(6 bytes of memory per byte of text); nothing from this line on is checked [-Wunchecked-rest]\n"
       "segnale,   17500,   2, 4, 0,  0, 0,    2,  4,0,0, 0\n"
       "                                           ^\n"},
      {"fraction-dropped", Text::kLine, "pendenza,  3000,   5", "pendenza,  3000,   5.5", "pendenza,  3000,   5.0",
       "line.txt:23:20: warning: '5.5' is read as 5: the compiler reads the digits and drops '.5' "
       "[-Wfraction-dropped]\n"
       "pendenza,  3000,   5.5\n"
       "                   ^\n"},
      {"position-order", Text::kLine, "pendenza,  5300,   0", "pendenza,  2300,   0", "pendenza,  3300,   0",
       "line.txt:24:12: warning: pendenza at 2300 m comes after the one at 3000 m (line 23): positions must rise, "
       "and this record is overwritten or lost [-Wposition-order]\n"
       "pendenza,  2300,   0\n"
       "           ^\n"},
      {"span-reversed", Text::kLine, "montagna,   16750,  18650,", "montagna,   16750,  15650,",
       "montagna,   16750,  16750,",
       "line.txt:39:21: warning: tunnel ends at 15650 m, before its start at 16750 m: the tunnel is lost "
       "[-Wspan-reversed]\n"
       "montagna,   16750,  15650,  2\n"
       "                    ^\n"},
      {"short-record", Text::kService, "segnale,    3100,   2, 4, 0,  0, 0,    2,  4,0,0, 0",
       "segnale,    3100,   2, 4, 0,  0, 0,    2", "segnale,    3100,   2, 4, 0,  0, 0,    2,  4,0,0, 0 ",
       "service.txt:34:1: warning: segnale has 7 of 11 values; the rest were read from line 35 [-Wshort-record]\n"
       "segnale,    3100,   2, 4, 0,  0, 0,    2\n"
       "^\n"},
      // The first station's mark takes cell 13, a board's at 600 m; one at 650 m stands on cell 14.
      {"overwritten-record", Text::kLine, "indicatori_vmax,  1000,", "indicatori_vmax,   600,",
       "indicatori_vmax,   650,",
       "line.txt:42:20: warning: indicatori_vmax at 600 m is lost: the station mark of 'Valmora' (service.txt:22) is "
       "written over its cell 13 [-Woverwritten-record]\n"
       "indicatori_vmax,   600,  110,  115,  120,  0,  110,  115,  120,  0\n"
       "                   ^\n"},
      {"first-not-at-zero", Text::kService, "velocita,       0,    35", "velocita,     100,    35", "",
       "service.txt:11:15: warning: the first velocita is at 100 m, not at 0 m: the stretch before it has no "
       "timetable speed [-Wfirst-not-at-zero]\n"
       "velocita,     100,    35\n"
       "              ^\n"},
  };
  return cases;
}

class Lint : public InTempFolder {
protected:
  void write_texts(const std::string& line, const std::string& service) {
    dir_.write("line.txt", line);
    dir_.write("service.txt", service);
  }
  // The built-in texts with `from` replaced by `to` in one of them.
  void write_edited(Text text, const std::string& from, const std::string& to) {
    std::string line = built_in_line_text(), service = built_in_service_text();
    std::string& target = text == Text::kLine ? line : service;
    if (!to.empty()) target = edited(target, from, to);
    write_texts(line, service);
  }
};

// lint of the two texts, without the drive's checks: the built-in texts trip
// one of them, and an edit that moves a signal trips both signal checks. The
// drive's checks have their own cases (drive_checks_test.cpp).
std::vector<std::string> without_drive_checks(std::vector<std::string> args) {
  for (const tools::LintCheck& check : tools::lint_checks())
    if (!check.run) args.push_back("-Wno-" + std::string(check.name));
  return args;
}

ToolRun lint_without_drive_checks() { return run_tool_args(without_drive_checks({"lint", "line.txt", "service.txt"})); }

TEST_F(Lint, EachCheckFindsItsCaseAndLeavesItsNearMissAlone) {
  for (const LintCase& c : lint_cases()) {
    SCOPED_TRACE(c.check + (" <- " + c.to));
    write_edited(c.text, c.from, c.to);
    ToolRun found = lint_without_drive_checks();
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, c.expected);
    EXPECT_EQ(found.err, "");

    write_edited(c.text, c.from, c.clean);
    ToolRun clean = lint_without_drive_checks();
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");
  }
}

// The same texts with CR-only line endings, which the reader takes as well:
// every finding is the same, on the same line and column.
TEST_F(Lint, CrOnlyLineEndingsGiveTheSameFindings) {
  const auto cr_only = [](std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at + 1, 1);
    return text;
  };
  for (const LintCase& c : lint_cases()) {
    // Where the trace stops depends on the text's size, which one byte less a line changes.
    if (c.expected.find("[-Wunchecked-rest]") != std::string::npos) continue;
    SCOPED_TRACE(c.check + (" <- " + c.to));
    write_edited(c.text, c.from, c.to);
    write_texts(cr_only(dir_.read("line.txt")), cr_only(dir_.read("service.txt")));
    ToolRun found = lint_without_drive_checks();
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(found.out, c.expected);
    EXPECT_EQ(found.err, "");
  }
}

// A station record that the service text ends in, before its name: error 25,
// and the timetable time it did read is still checked.
TEST_F(Lint, ARecordTheTextEndsInIsStillChecked) {
  std::string service = built_in_service_text();
  service = service.substr(0, service.find("stazione,   71400,")) +
            "stazione,   71400,  2,  700,  1, 1, 1,  1,1,0,  2,1,1,    0,   2,30, 0";
  write_texts(built_in_line_text(), service);
  ToolRun run = run_tool({"lint", "line.txt", "service.txt"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "service.txt:31:71: error 25: run-time fault while reading a description text (read past the end of the "
            "text)\n"
            "stazione,   71400,  2,  700,  1, 1, 1,  1,1,0,  2,1,1,    0,   2,30, 0\n"
            "                                                                      ^\n"
            "service.txt:31:64: warning: timetable time 2:30:00 is not after the 2:39:00 of the station at 0 m "
            "[-Wstation-times]\n"
            "stazione,   71400,  2,  700,  1, 1, 1,  1,1,0,  2,1,1,    0,   2,30, 0\n"
            "                                                               ^\n");
}

TEST_F(Lint, EveryCheckHasACase) {
  for (const tools::LintCheck& check : tools::lint_checks()) {
    if (!check.run) continue;  // the drive's, with their cases in drive_checks_test.cpp
    bool covered = false;
    for (const LintCase& c : lint_cases()) covered = covered || std::string_view(c.check) == check.name;
    EXPECT_TRUE(covered) << check.name;
  }
}

// The descriptions state the limits the checks hold the texts to; a limit
// changed in the code must be changed in its description too.
TEST_F(Lint, DescriptionsStateTheLimitsInForce) {
  const std::pair<const char*, std::string> stated[] = {
      {"speed-above-board", "more than " + std::to_string(tools::kSpeedMarginKmh) + " km/h above"},
      {"gradient-limit", "steeper than " + std::to_string(tools::kSteepestGradientPerMille) + " per mille"},
      {"running-margin-low",
       "less than " + std::to_string(std::lround(100 * drive::DriveOptions{}.margin_threshold)) + " % above"},
  };
  for (const auto& [name, words] : stated) {
    const tools::LintCheck* check = tools::find_check(name);
    ASSERT_NE(check, nullptr) << name;
    EXPECT_NE(std::string_view(check->description).find(words), std::string_view::npos) << name << ": " << words;
  }
}

// Of the drive's checks the built-in texts trip one (drive_checks_test.cpp).
TEST_F(Lint, TheBuiltInScenarioIsCleanOfTheOtherChecks) {
  write_texts(built_in_line_text(), built_in_service_text());
  ToolRun run = lint_without_drive_checks();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST_F(Lint, SwitchesAndExitStatuses) {
  // One clock finding (a warning) in otherwise clean texts.
  write_edited(Text::kService, "orologio,    2 ", "orologio,    24 ");
  struct Case {
    std::vector<std::string> switches;
    int status;
    const char* level;  // in the output; nullptr: no finding reported
  };
  const std::vector<Case> cases = {
      {{}, 0, "warning"},
      {{"--werror"}, 2, "error"},
      {{"-Wno-clock-range"}, 0, nullptr},
      {{"-Wno-clock-range", "--werror"}, 0, nullptr},
      {{"-Wno-clock-range", "-Wclock-range"}, 0, "warning"},
      {{"-W", "no-clock-range"}, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The clock at 24:37:30 makes the train late too.
    std::vector<std::string> args = without_drive_checks({"lint", "line.txt", "service.txt"});
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    ToolRun run = run_tool_args(args);
    SCOPED_TRACE(run.out + run.err);
    EXPECT_EQ(run.status, c.status);
    if (c.level)
      EXPECT_NE(run.out.find(std::string(": ") + c.level + ": clock hours 24"), std::string::npos);
    else
      EXPECT_EQ(run.out, "");
  }

  ToolRun unknown = run_tool({"lint", "line.txt", "service.txt", "-Wno-such-check"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.err, "scenario-tool: lint: no check is named 'such-check'; see scenario-tool lint --help\n");
}

// Nothing is driven either: the drive's finding in the built-in texts is not reported.
TEST_F(Lint, CompileErrorsComeFirstAsCompileReportsThem) {
  write_edited(Text::kService, "segnale,    3100,", "segnale,    1000,");
  ToolRun lint = run_tool({"lint", "line.txt", "service.txt"});
  ToolRun compile =
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"});
  EXPECT_EQ(lint.status, 2);
  EXPECT_EQ(lint.out, compile.err);
}

// Three independent errors in a small route of its own: compile and lint
// report all three, the third marked as found after the first (the second is
// the compiler's own: a gradient beyond the route does not stop the service
// text), in text, JSON and SARIF alike.
TEST_F(Lint, EveryErrorOfATextIsReportedInOnePass) {
  auto fixture = [](const std::string& name) {
    std::ifstream in(std::string(SCENARIO_TEST_DATA) + "/valdoro/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string line = edited(fixture("line.txt"), "pendenza,   5000", "pendenza,   20000");
  std::string service = edited(fixture("service.txt"), "stazione,    3500", "stazione,    3525");
  service = edited(service, "stazione,    7000", "stazione,    7010");
  write_texts(line, service);

  ToolRun compile = run_tool({"compile", "line.txt", "service.txt", "--route", "Valdoro", "--train", "R 1"});
  EXPECT_EQ(compile.status, 2);
  EXPECT_NE(compile.err.find("line.txt:16:13: error 15: record position beyond the end of the route (at 20000 m)\n"),
            std::string::npos)
      << compile.err;
  EXPECT_NE(compile.err.find("service.txt:14:14: error 8: station position not a multiple of 50 m (at 3525 m)\n"),
            std::string::npos);
  EXPECT_NE(compile.err.find("service.txt:15:14: error 8: station position not a multiple of 50 m (at 7010 m) "
                             "(found after the first error)\n"),
            std::string::npos);
  EXPECT_EQ(run_tool({"lint", "line.txt", "service.txt"}).out, compile.err);

  nlohmann::json errors = run_tool({"lint", "line.txt", "service.txt", "--format", "json"}).json()["errors"];
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_FALSE(errors[1].contains("following"));
  EXPECT_EQ(errors[2]["following"], true);
  EXPECT_EQ(errors[2]["line"], 15);

  nlohmann::json results =
      run_tool({"lint", "line.txt", "service.txt", "--format", "sarif"}).json()["runs"][0]["results"];
  std::vector<int> error_lines;
  for (const nlohmann::json& r : results)
    if (r["level"] == "error") error_lines.push_back(r["locations"][0]["physicalLocation"]["region"]["startLine"]);
  EXPECT_EQ(error_lines, (std::vector<int>{16, 14, 15}));
}

TEST_F(Lint, FatalEndsAndUnreadableInputsExitOne) {
  // A line text without [generale] leaves no grid.
  write_texts("lunghezza percorso, 73500\r\n[fine]\r\n", built_in_service_text());
  ToolRun no_grid = run_tool({"lint", "line.txt", "service.txt"});
  EXPECT_EQ(no_grid.status, 1);
  EXPECT_NE(no_grid.out.find("scenario-tool: the line description left no track grid"), std::string::npos);

  std::filesystem::create_directory("folder");
  ToolRun folder = run_tool({"lint", "folder", "service.txt"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("folder"), std::string::npos);
}

// Compile's JSON says what lint's says under the same keys (docs/json.md):
// the errors, and how a compile that could write no file ended.
TEST_F(Lint, CompileAndLintJsonShareTheirKeys) {
  const struct {
    std::string line;
    nlohmann::json fatal;
  } cases[] = {
      {edited(built_in_line_text(), "4 codici,    0,    71000", "4 codici,    75,    71000"), nullptr},
      {"lunghezza percorso, 73500\r\n[fine]\r\n", "no_grid"},
  };
  for (const auto& c : cases) {
    write_texts(c.line, built_in_service_text());
    const nlohmann::json lint = run_tool({"lint", "line.txt", "service.txt", "--format", "json"}).json();
    const nlohmann::json compile =
        run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "--json"})
            .json();
    for (const auto& [key, value] : lint.items()) EXPECT_TRUE(compile.contains(key)) << key;
    EXPECT_EQ(lint["errors"].size(), 1u);
    EXPECT_EQ(compile["errors"], lint["errors"]);
    EXPECT_EQ(compile["fatal"], c.fatal);
    EXPECT_EQ(lint["fatal"], c.fatal);
    EXPECT_EQ(compile["message"].is_null(), c.fatal.is_null());
    EXPECT_EQ(lint["message"].is_null(), c.fatal.is_null());
  }
}

TEST_F(Lint, JsonCarriesErrorsAndFindings) {
  std::string service = edited(built_in_service_text(), "orologio,    2 ", "orologio,    24 ");
  write_texts(built_in_line_text(), edited(service, "segnale,   70100,", "segnale,   1000,"));
  ToolRun run = run_tool({"lint", "line.txt", "service.txt", "--format", "json", "--werror"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.json(), nlohmann::json::parse(R"j({
    "errors": [{"n": 16, "pos": 1000, "file": "service.txt", "line": 58, "column": 12,
                "message": "signal on an occupied cell (at 1000 m); the cell holds the indicatori_vmax at 1000 m (line.txt:42)"}],
    "findings": [{"check": "clock-range", "severity": "error", "file": "service.txt", "line": 5, "column": 14,
                  "end_column": 16, "message": "clock hours 24 outside 0 to 23"},
                 {"check": "position-order", "severity": "error", "file": "service.txt", "line": 58, "column": 12,
                  "end_column": 16, "message": "segnale at 1000 m comes after the one at 67800 m (line 57): positions must rise, and this record is overwritten or lost"}],
    "fatal": null, "message": null})j"));
}

// The results the SARIF Multitool (which scripts/setup.sh installs from the
// npm registry) finds in a SARIF log, less the one advice it gives: the tool
// names no web page about itself.
std::vector<nlohmann::json> validator_results(const TempFolder& dir, const std::string& sarif) {
  const std::filesystem::path validator =
      std::filesystem::path(SCENARIO_SOURCE_DIR) / "node_modules" / ".bin" / "sarif-multitool";
  EXPECT_TRUE(std::filesystem::exists(validator)) << "run scripts/setup.sh to install " << validator;
  dir.write("lint.sarif", sarif);
  const std::string command = "DOTNET_SYSTEM_GLOBALIZATION_INVARIANT=1 '" + validator.string() +
                              "' validate lint.sarif -o checked.sarif --log ForceOverwrite >validator.log 2>&1";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << dir.read("validator.log");
    return {};
  }
  // The parsed log is named: a range-for over a member of a temporary would
  // read the results after the log is freed.
  const nlohmann::json checked = nlohmann::json::parse(dir.read("checked.sarif"));
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& result : checked["runs"][0]["results"])
    if (result["ruleId"] != "SARIF2005" || result["message"]["id"] != "Warning_ProvideToolnformationUri")
      out.push_back(result);
  return out;
}

// A result that concerns a second record points at it too: the occupant of
// the cell an error found taken, the slow-down another overlaps, the record
// above one out of order.
TEST_F(Lint, SarifNamesTheOtherRecordAsARelatedLocation) {
  std::string service = edited(built_in_service_text(), "[rallentamenti]\r\n",
                               "[rallentamenti]\r\nrallentamento, 9000, 60, 1000, 0, 0, 0\r\n"
                               "rallentamento, 9500, 60, 1000, 0, 0, 0\r\n");
  write_texts(built_in_line_text(), edited(service, "segnale,   70100,", "segnale,   1000,"));
  ToolRun run = run_tool({"lint", "line.txt", "service.txt", "--format", "sarif", "-Wno-signal-spacing"});
  ASSERT_EQ(run.status, 2);
  std::vector<std::string> related;
  const nlohmann::json sarif = run.json();
  for (const nlohmann::json& r : sarif["runs"][0]["results"])
    for (const nlohmann::json& at : r.contains("relatedLocations") ? r["relatedLocations"] : nlohmann::json::array())
      related.push_back(r["ruleId"].get<std::string>() + " -> " +
                        at["physicalLocation"]["artifactLocation"]["uri"].get<std::string>() + ":" +
                        std::to_string(at["physicalLocation"]["region"]["startLine"].get<int>()) + ": " +
                        at["message"]["text"].get<std::string>());
  EXPECT_EQ(related, (std::vector<std::string>{
                         "error-16 -> line.txt:42: the indicatori_vmax at 1000 m stands on cell 21.",
                         "slow-down-overlap -> service.txt:33: the slow-down from 9000 m to 10000 m.",
                         "position-order -> service.txt:59: the segnale at 67800 m.",
                     }));
  for (const nlohmann::json& result : validator_results(dir_, run.out)) ADD_FAILURE() << result.dump();
}

// The SARIF output of a fixture with a compile error the compiler records of
// a whole text, which the trace places at its value, and findings of several
// checks, checked by a real validator.
TEST_F(Lint, SarifPassesARealValidator) {
  std::string service = edited(built_in_service_text(), "orologio,    2 ", "orologio,    24 ");
  service = edited(service, "velocita,    1000,   125", "velocita,    1020,   127");
  std::string line = edited(built_in_line_text(), "pendenza,  3000,   5", "pendenza,  3000,   40");
  // Error 2 is recorded of the line text as a whole; the trace finds the value off its step.
  line = edited(line, "progressiva chilometrica uno,    0,    71000,", "progressiva chilometrica uno,    0,    71020,");
  write_texts(line, service);
  dir_.write("my line.txt", dir_.read("line.txt"));
  ToolRun run = run_tool({"lint", "my line.txt", "service.txt", "--format", "sarif"});
  ASSERT_EQ(run.status, 2);
  nlohmann::json sarif = run.json();
  ASSERT_EQ(sarif["runs"][0]["results"].size(), 6u);
  const nlohmann::json& whole_text = sarif["runs"][0]["results"][0];
  EXPECT_EQ(whole_text["ruleId"], "error-2");
  EXPECT_EQ(whole_text["locations"][0]["physicalLocation"], nlohmann::json::parse(R"j(
      {"artifactLocation": {"uri": "my%20line.txt"}, "region": {"startLine": 3, "startColumn": 40}})j"));
  for (const nlohmann::json& result : validator_results(dir_, run.out)) ADD_FAILURE() << result.dump();
}

// The drive's findings, in a compile without errors: a warning board too
// close, and the built-in texts' own reduction.
TEST_F(Lint, SarifOfTheDrivesChecksPassesARealValidator) {
  write_texts(built_in_line_text(), edited(built_in_service_text(), "[rallentamenti]\r\n",
                                           "[rallentamenti]\r\nrallentamento, 48000, 30, 500, 1, 0, 0\r\n"));
  ToolRun run = run_tool({"lint", "line.txt", "service.txt", "--format", "sarif"});
  ASSERT_EQ(run.status, 0);
  const nlohmann::json sarif = run.json();
  const nlohmann::json& results = sarif["runs"][0]["results"];
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["ruleId"], "reduction-unreachable");
  EXPECT_EQ(results[1]["ruleId"], "warning-board-too-close");
  for (const nlohmann::json& result : validator_results(dir_, run.out)) ADD_FAILURE() << result.dump();
}

}  // namespace
}  // namespace scenario::test
