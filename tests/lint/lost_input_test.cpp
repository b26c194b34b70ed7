// What `compile` warns of by default: input the compiler skips or loses,
// found by lint's own checks. Each case is one change to a small route of its
// own (tests/data/valdoro), and expects every diagnostic to the letter; lint
// and its SARIF report the same findings.
#include <fstream>
#include <sstream>

#include "lint/checks.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(SCENARIO_TEST_DATA) + "/valdoro/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

enum class Text { kLine, kService };

struct BrokenText {
  const char* what;
  Text text;
  std::string from;
  std::string to;
  std::vector<std::string> expected;  // FILE:LINE:COL: severity: message, in the order printed
};

const std::vector<BrokenText>& broken_texts() {
  static const std::vector<BrokenText> cases = {
      {"misspelt keyword",
       Text::kLine,
       "pendenza,   2500",
       "pendneza,   2500",
       {"line.txt:15:1: warning: 'pendneza' is not a record the compiler knows here (did you mean 'pendenza'?): the "
        "line is skipped [-Wignored-record]"}},
      {"header written with blanks",
       Text::kService,
       "[generale]",
       "[ generale ]",
       {"service.txt:1:1: warning: '[ generale ]' is not the header '[generale]': the reader looks for '[generale]' "
        "and reads nothing before it, so nothing of the service text is read [-Wmissing-general-header]"}},
      {"header missing",
       Text::kService,
       "[generale]",
       "[aderenze]",
       {"service.txt:1:1: warning: no header '[generale]': the reader looks for '[generale]' and reads nothing "
        "before it, so nothing of the service text is read [-Wmissing-general-header]"}},
      {"section header missing: once for the section",
       Text::kLine,
       "[curve]",
       "",
       {"line.txt:11:1: warning: 'curvas1' is a curva record inside the general section, which lasts to the next "
        "section header (is [curve] missing?): the line is skipped, and the one after it [-Wignored-record]"}},
      {"a value more than the record reads",
       Text::kService,
       "velocita,    1000,   110",
       "velocita,    1000,   110, 120",
       {"service.txt:11:27: warning: '120' is one value more than the velocita record reads: it is skipped "
        "[-Wignored-record]"}},
      {"value that wraps",
       Text::kService,
       "aderenza,    4000,    85",
       "aderenza,    4000,   300",
       {"service.txt:8:22: warning: adhesion value 300 does not fit in one byte: stored as 44 [-Wvalue-wraps]"}},
      {"fraction dropped",
       Text::kLine,
       "pendenza,   2500,    7",
       "pendenza,   2500,    7.5",
       {"line.txt:15:22: warning: '7.5' is read as 7: the compiler reads the digits and drops '.5' "
        "[-Wfraction-dropped]"}},
      {"overlapping slow-downs",
       Text::kService,
       "[rallentamenti]",
       "[rallentamenti]\r\nrallentamento, 4000, 60, 600, 0, 0, 0\r\nrallentamento, 4200, 60, 600, 0, 0, 0",
       {"service.txt:18:16: warning: slow-down from 4200 m to 4800 m overlaps the one from 4000 m to 4600 m "
        "[-Wslow-down-overlap]"}},
      {"gradients out of order",
       Text::kLine,
       "pendenza,   5000",
       "pendenza,   2000",
       {"line.txt:16:13: warning: pendenza at 2000 m comes after the one at 2500 m (line 15): positions must rise, "
        "and this record is overwritten or lost [-Wposition-order]"}},
      {"signals out of order",
       Text::kService,
       "segnale,    5500",
       "segnale,    2000",
       {"service.txt:19:13: warning: segnale at 2000 m comes after the one at 2500 m (line 18): positions must "
        "rise, and this record is overwritten or lost [-Wposition-order]"}},
      {"tunnel ending before its start",
       Text::kLine,
       "montagna,   3000,  3600",
       "montagna,   3000,  2600",
       {"line.txt:18:20: warning: tunnel ends at 2600 m, before its start at 3000 m: the tunnel is lost "
        "[-Wspan-reversed]"}},
      {"first speed not at 0",
       Text::kService,
       "velocita,       0,    40",
       "velocita,     200,    40",
       {"service.txt:10:15: warning: the first velocita is at 200 m, not at 0 m: the stretch before it has no "
        "timetable speed [-Wfirst-not-at-zero]"}},
      {"signal short of values",
       Text::kService,
       "segnale,    2500,   2, 4, 0,  0, 0,    2,  4,0,0, 0",
       "segnale,    2500,   2, 4, 0,  0, 0,    2",
       {"service.txt:18:1: warning: segnale has 7 of 11 values; the rest were read from line 19 [-Wshort-record]"}},
      {"';' where a comma belongs",
       Text::kLine,
       "pendenza,   2500,    7",
       "pendenza;   2500;    7",
       {"line.txt:15:1: warning: 'pendenza;   2500;    7' has ';' where a comma belongs: pendenza has 0 of 2 values; "
        "the rest were read from line 16 [-Wshort-record]",
        "line.txt:16:13: warning: gradient 5000 does not fit in one byte as itself + 100: stored as 136 "
        "[-Wvalue-wraps]"}},
      {"first adhesion not at 0",
       Text::kService,
       "aderenza,       0",
       "aderenza,     100",
       {"service.txt:7:15: warning: the first aderenza is at 100 m, not at 0 m: the stretch before it has no "
        "adhesion [-Wfirst-not-at-zero]"}},
  };
  return cases;
}

// The first line of each diagnostic a run printed: "FILE:LINE:COL: severity ...".
std::vector<std::string> headlines(const std::string& printed) {
  std::vector<std::string> out;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);)
    if (line.find(": warning: ") != std::string::npos || line.find(": error") != std::string::npos) out.push_back(line);
  return out;
}

// The headlines of checks that report lost input: lint has more, and the
// clean route trips one of them (a station by a tunnel portal).
std::vector<std::string> of_lost_input(std::vector<std::string> found) {
  std::erase_if(found, [](const std::string& h) {
    const size_t name = h.rfind("[-W") + 3;
    const tools::LintCheck* check = tools::find_check(h.substr(name, h.size() - name - 1));
    return check && !check->lost_input;
  });
  return found;
}

// SARIF's messages end in a full stop.
std::string without_period(const nlohmann::json& text) {
  std::string s = text.get<std::string>();
  if (s.ends_with('.')) s.pop_back();
  return s;
}

class LostInput : public InTempFolder {
protected:
  void write(const BrokenText& c) {
    std::string line = fixture("line.txt"), service = fixture("service.txt");
    std::string& text = c.text == Text::kLine ? line : service;
    text = edited(text, c.from, c.to);
    dir_.write("line.txt", line);
    dir_.write("service.txt", service);
  }
};

TEST_F(LostInput, TheCleanRouteCompilesWithoutAWord) {
  dir_.write("line.txt", fixture("line.txt"));
  dir_.write("service.txt", fixture("service.txt"));
  const ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--route", "Valdoro", "--train", "R 1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST_F(LostInput, CompileWarnsOfEachAndExitsZero) {
  for (const BrokenText& c : broken_texts()) {
    SCOPED_TRACE(c.what);
    write(c);
    const ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--route", "Valdoro", "--train", "R 1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(headlines(run.err), c.expected);
  }
}

TEST_F(LostInput, LintAndItsSarifReportTheSameFindings) {
  for (const BrokenText& c : broken_texts()) {
    SCOPED_TRACE(c.what);
    write(c);
    const ToolRun text = run_tool({"lint", "line.txt", "service.txt"});
    EXPECT_EQ(of_lost_input(headlines(text.out)), c.expected);

    const nlohmann::json sarif = run_tool({"lint", "line.txt", "service.txt", "--format", "sarif"}).json();
    std::vector<std::string> results;
    for (const nlohmann::json& r : sarif["runs"][0]["results"]) {
      const nlohmann::json& at = r["locations"][0]["physicalLocation"];
      results.push_back(at["artifactLocation"]["uri"].get<std::string>() + ":" +
                        std::to_string(at["region"]["startLine"].get<int>()) + ":" +
                        std::to_string(at["region"]["startColumn"].get<int>()) + ": " + r["level"].get<std::string>() +
                        ": " + without_period(r["message"]["text"]) + " [-W" + r["ruleId"].get<std::string>() + "]");
    }
    EXPECT_EQ(of_lost_input(results), c.expected);
  }
}

// -w silences the warnings, --werror fails on them, -W and -Wno- turn
// checks on and off as in lint; the files are written in every case.
TEST_F(LostInput, SwitchesSetWhatCompileWarnsOf) {
  write(broken_texts()[8]);  // gradients out of order
  std::string service = dir_.read("service.txt");
  dir_.write("service.txt", edited(service, "velocita,    1000,   110", "velocita,    1000,   112"));
  struct Case {
    std::vector<std::string> switches;
    int status;
    std::vector<std::string> checks;  // the [-Wname] of each warning printed
  };
  const Case cases[] = {
      {{}, 0, {"position-order"}},
      {{"-w"}, 0, {}},
      {{"--werror"}, 2, {"position-order"}},
      {{"-Wno-position-order"}, 0, {}},
      {{"-Wspeed-step"}, 0, {"position-order", "speed-step"}},
      {{"-W", "speed-step", "-Wno-position-order", "--werror"}, 2, {"speed-step"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"compile", "line.txt", "service.txt", "--route", "Valdoro",
                                     "--train", "R 1",      "-o",          "out"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    std::filesystem::remove_all(dir_.path() / "out");
    std::filesystem::create_directory(dir_.path() / "out");
    const ToolRun run = run_tool_args(args);
    SCOPED_TRACE(testing::PrintToString(c.switches) + "\n" + run.err);
    EXPECT_EQ(run.status, c.status);
    std::vector<std::string> checks;
    for (const std::string& h : headlines(run.err)) {
      EXPECT_NE(h.find(c.status == 2 ? ": error: " : ": warning: "), std::string::npos) << h;
      checks.push_back(h.substr(h.rfind("[-W") + 3, h.size() - h.rfind("[-W") - 4));
    }
    EXPECT_EQ(checks, c.checks);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path() / "out"), {}), 3);
  }
  const ToolRun unknown =
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valdoro", "--train", "R 1", "-Wno-such-check"});
  EXPECT_EQ(unknown.status, 64);
  EXPECT_EQ(unknown.err, "scenario-tool: compile: no check is named 'such-check'; see scenario-tool lint --help\n");
}

}  // namespace
}  // namespace scenario::test
