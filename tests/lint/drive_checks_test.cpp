// The drive's checks as lint reports them: each found in the built-in texts
// with one line edited, with its file and line, through `scenario-tool
// drive` (text and JSON) and `scenario-tool lint --format sarif`.

#include <gtest/gtest.h>

#include "drive/findings.h"
#include "lint/checks.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

enum class Text { kLine, kService };

struct Expected {
  const char* check;
  const char* file;
  size_t line;
  size_t column;
  std::string message;
};

// The built-in texts with `from` replaced by `to` in one of them, and the
// findings the drive then makes beyond the built-in texts' own.
struct DriveCase {
  Text text;
  std::string from;
  std::string to;
  std::vector<Expected> expected;
};

// The built-in texts' own finding: the reduction at 57400 m, announced 600 m before it.
const Expected kBuiltIns = {"reduction-unreachable", "line.txt", 58, 19,
                            "speed reduction to 105 km/h at 57400 m comes into sight 600 m before it, where the train "
                            "runs at 160 km/h; braking to it takes 911 m"};

const std::vector<DriveCase>& drive_cases() {
  static const std::vector<DriveCase> cases = {
      {Text::kService,
       "[rallentamenti]\r\n",
       "[rallentamenti]\r\nrallentamento, 48000, 30, 500, 1, 0, 0\r\n",
       {{"warning-board-too-close", "service.txt", 33, 16,
         "warning board at 46800 m gives 1200 m to brake from 160 km/h to the slow-down's 30 km/h; the train "
         "needs 1312 m"}}},
      // The first advance board of the reduction to 95 km/h moved from 66900 m to 67100 m.
      {Text::kLine,
       "indicatori_vmax,  66900,",
       "indicatori_vmax,  67100,",
       {{"reduction-unreachable", "line.txt", 62, 19,
         "speed reduction to 95 km/h at 67500 m comes into sight 400 m before it, where the train runs at 135 "
         "km/h; braking to it takes 565 m"}}},
      {Text::kService,
       "segnale,    5500,",
       "segnale,    4100,",
       {{"signals-too-close", "service.txt", 35, 13,
         "signal at 4100 m stands 1000 m after the one at 3100 m; stopping from the permitted 150 km/h takes "
         "1117 m"}}},
      // Dorvane, reached at 3:16:00 at the earliest.
      {Text::kService,
       "0,   3,30, 0, Dorvane",
       "0,   3,10, 0, Dorvane",
       {{"timed-station-unreachable", "service.txt", 31, 64,
         "station Dorvane is reached at 3:16:00 at the earliest; the timetable asks for 3:10:00"}}},
      {Text::kService,
       "0,   3,30, 0, Dorvane",
       "0,   3,17, 0, Dorvane",
       {{"running-margin-low", "service.txt", 31, 64,
         "running time to station Dorvane is 2280 s against the fastest 2220 s: a margin of 2.7 %"}}},
      // A climb of 40 per mille from the start: the train creeps up it, and is late.
      {Text::kLine,
       "pendenza,   0,    0",
       "pendenza,   0,    40",
       {{"train-stalls", "line.txt", 22, 13, "the train cannot go on at 0 m: the gradient is 40 per mille"},
        {"timed-station-unreachable", "service.txt", 31, 64,
         "station Dorvane is reached at 6:21:22 at the earliest; the timetable asks for 3:30:00"}}},
  };
  return cases;
}

class DriveChecks : public InTempFolder {
protected:
  void write_edited(Text text, const std::string& from, const std::string& to) {
    std::string line = built_in_line_text(), service = built_in_service_text();
    std::string& target = text == Text::kLine ? line : service;
    target = edited(target, from, to);
    dir_.write("line.txt", line);
    dir_.write("service.txt", service);
  }
};

std::string headline(const Expected& e) {
  return std::string(e.file) + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) +
         ": warning: " + e.message + " [-W" + e.check + "]\n";
}

// The drive's JSON findings of a case, less the built-in texts' own.
std::vector<nlohmann::json> case_findings(const nlohmann::json& report) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& f : report["findings"])
    if (f["check"] != kBuiltIns.check || f["line"] != kBuiltIns.line) out.push_back(f);
  return out;
}

bool sarif_has(const nlohmann::json& sarif, const Expected& e) {
  for (const nlohmann::json& r : sarif["runs"][0]["results"]) {
    const nlohmann::json& at = r["locations"][0]["physicalLocation"];
    if (r["ruleId"] == e.check && r["level"] == "warning" && r["message"]["text"] == e.message + "." &&
        at["artifactLocation"]["uri"] == e.file && at["region"]["startLine"] == e.line &&
        at["region"]["startColumn"] == e.column)
      return true;
  }
  return false;
}

TEST_F(DriveChecks, EachEditFindsItsCheckWithItsRecordsPlace) {
  for (const DriveCase& c : drive_cases()) {
    SCOPED_TRACE(c.expected.front().check + (" <- " + c.to));
    write_edited(c.text, c.from, c.to);

    const ToolRun json = run_tool({"drive", "line.txt", "service.txt", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    std::vector<nlohmann::json> want;
    for (const Expected& e : c.expected)
      want.push_back({{"check", e.check}, {"file", e.file}, {"line", e.line}, {"message", e.message}});
    EXPECT_EQ(case_findings(json.json()), want);

    const ToolRun text = run_tool({"drive", "line.txt", "service.txt"});
    EXPECT_EQ(text.status, 0);
    for (const Expected& e : c.expected) EXPECT_NE(text.out.find(headline(e)), std::string::npos) << text.out;

    const ToolRun sarif = run_tool({"lint", "line.txt", "service.txt", "--format", "sarif"});
    EXPECT_EQ(sarif.status, 0);
    for (const Expected& e : c.expected) EXPECT_TRUE(sarif_has(sarif.json(), e)) << e.check;
  }
}

TEST_F(DriveChecks, EveryDriveCheckIsALintCheckWithACase) {
  for (drive::Check check : drive::kChecks) {
    const tools::LintCheck* row = tools::find_check(drive::check_name(check));
    ASSERT_NE(row, nullptr) << drive::check_name(check);
    EXPECT_EQ(row->run, nullptr) << "run_checks drives the route once for all the drive's checks";
    bool covered = false;
    for (const DriveCase& c : drive_cases())
      for (const Expected& e : c.expected) covered = covered || std::string_view(e.check) == row->name;
    EXPECT_TRUE(covered) << row->name;
  }
}

// The built-in texts' own finding, and the switches lint has for every check.
TEST_F(DriveChecks, TheBuiltInTextsFindingTakesLintsSwitches) {
  dir_.write("line.txt", built_in_line_text());
  dir_.write("service.txt", built_in_service_text());
  const ToolRun lint = run_tool({"lint", "line.txt", "service.txt"});
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.out, headline(kBuiltIns) + "indicatori_vmax,  57400,  100,  105,  110,  0,  100,  105,  110,  0\n" +
                          std::string(18, ' ') + "^\n");
  const ToolRun off = run_tool({"lint", "line.txt", "service.txt", "-Wno-reduction-unreachable"});
  EXPECT_EQ(off.status, 0);
  EXPECT_EQ(off.out, "");
  const ToolRun werror = run_tool({"lint", "line.txt", "service.txt", "--werror", "--format", "json"});
  EXPECT_EQ(werror.status, 2);
  EXPECT_EQ(werror.json()["findings"][0]["severity"], "error");
}

}  // namespace
}  // namespace scenario::test
