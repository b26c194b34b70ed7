// What `compile` warns of by default: input the compiler skips or loses,
// found by lint's own checks. Each case is one change to a small route of its
// own (tests/data/valdoro), and expects every diagnostic to the letter; lint
// and its SARIF report the same findings.
#include <sstream>

#include "lint/checks.h"
#include "support/broken_texts.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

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
    const BrokenPair texts = broken_pair(c);
    dir_.write("line.txt", texts.line);
    dir_.write("service.txt", texts.service);
  }
};

TEST_F(LostInput, TheCleanRouteCompilesWithoutAWord) {
  dir_.write("line.txt", valdoro_text("line.txt"));
  dir_.write("service.txt", valdoro_text("service.txt"));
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
