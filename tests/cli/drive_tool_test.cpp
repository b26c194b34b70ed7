// scenario-tool drive: the built-in scenario's report kept as reference
// files, the refusals (compile errors, train profiles, names), and the
// options that change the drive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/tool_harness.h"

namespace scenario::test {
namespace {

// SCENARIO_TEST_DATA comes from the build. The reference reports live in its drive/ subfolder.
const std::string kReferences = std::string(SCENARIO_TEST_DATA) + "/drive/";

class DriveTool : public InTempFolder {
protected:
  void SetUp() override {
    InTempFolder::SetUp();
    write_texts(built_in_line_text(), built_in_service_text());
  }
  void write_texts(const std::string& line, const std::string& service) {
    dir_.write("line.txt", line);
    dir_.write("service.txt", service);
  }
};

std::string reference(const std::string& name) {
  std::ifstream in(kReferences + name, std::ios::binary);
  // A missing reference reads as an empty string, so the comparison fails and prints the output
  // rather than stopping the test.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text report and the JSON report of the built-in texts. The JSON is the
// drive's own report (tests/drive keeps it), with the places the command
// gives; after a deliberate change, run with SCENARIO_REGENERATE_DRIVE=1 and
// review the difference.
TEST_F(DriveTool, TheBuiltInScenarioAsTheReferenceReports) {
  const std::pair<std::vector<std::string>, std::string> outputs[] = {
      {{"drive", "line.txt", "service.txt"}, "built-in.txt"},
      {{"drive", "line.txt", "service.txt", "--json"}, "built-in.json"},
  };
  for (const auto& [args, name] : outputs) {
    const ToolRun run = run_tool_args(args);
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.err, "") << name;
    // With the variable set, the output replaces the reference file and the comparison is skipped.
    // Status and stderr are still checked.
    if (std::getenv("SCENARIO_REGENERATE_DRIVE")) {
      std::ofstream(kReferences + name, std::ios::binary) << run.out;
      continue;
    }
    EXPECT_TRUE(run.out == reference(name)) << "tests/data/drive/" << name << " differs:\n" << run.out;
  }
}

TEST_F(DriveTool, ACompileWithErrorsIsNotDriven) {
  // Moving the signal from 3100 to 1000 makes the compile record errors.
  write_texts(built_in_line_text(), edited(built_in_service_text(), "segnale,    3100,", "segnale,    1000,"));
  const ToolRun drive = run_tool({"drive", "line.txt", "service.txt", "--json"});
  // The route and train are given explicitly to match the drive's defaults, so both runs print the
  // same diagnostics.
  const ToolRun compile =
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"});
  EXPECT_EQ(drive.status, 2);
  EXPECT_EQ(drive.out, "");
  // The drive exits with 2 and prints the compile's own diagnostics, then one closing line.
  EXPECT_EQ(drive.err, compile.err +
                           "scenario-tool: drive: the compile recorded errors; the scenario is driven only once it "
                           "compiles cleanly\n");
}

TEST_F(DriveTool, ScenariosTheDriveCannotTakeAreRefused) {
  struct Case {
    std::string line;
    std::string service;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {built_in_line_text(),
       edited(built_in_service_text(), "percentuale massa frenata,    120", "percentuale massa frenata,    20"), 1,
       "scenario-tool: drive: the scenario cannot be driven: braked-mass percentage 20 is outside the 30 to 250 % "
       "the braking model covers\n"},
      {edited(built_in_line_text(), "lunghezza percorso,    73500", "lunghezza percorso,    2000000"),
       built_in_service_text(), 1, ""},
  };
  for (const Case& c : cases) {
    write_texts(c.line, c.service);
    const ToolRun run = run_tool({"drive", "line.txt", "service.txt"});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, "");
    if (!c.err.empty()) {
      EXPECT_EQ(run.err, c.err);
    }
  }
}

TEST_F(DriveTool, ATrainProfileItCannotTakeIsRefusedByName) {
  struct Case {
    std::string profile;
    std::string err;
  };
  const Case cases[] = {
      {R"({"max_speed_kmh": 900})", "train profile: max_speed_kmh 900 is outside its range 10 to 350"},
      {R"({"brake_build_up_s": -1})", "train profile: brake_build_up_s -1 is outside its range 0 to 60"},
      {R"({"top_speed": 100})", "train profile: unknown key \"top_speed\""},
      {R"({"max_speed_kmh": 120)", "train profile: not a JSON text"},
      {std::string(65 << 10, ' ') + "{}", "it is larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    dir_.write("train.json", c.profile);
    const ToolRun run = run_tool({"drive", "line.txt", "service.txt", "--train-profile", "train.json"});
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("scenario-tool: ")) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  const ToolRun missing = run_tool({"drive", "line.txt", "service.txt", "--train-profile", "none.json"});
  EXPECT_EQ(missing.status, 1);
  // A missing profile is refused with status 1 and is named in the message.
  EXPECT_EQ(missing.err, "scenario-tool: cannot read 'none.json': it does not exist\n");
}

TEST_F(DriveTool, TheTrainProfileAndTheMarginChangeTheDrive) {
  const nlohmann::json built_in = run_tool({"drive", "line.txt", "service.txt", "--json"}).json();
  const std::string written_out = std::string(SCENARIO_SOURCE_DIR) + "/drive/default-train.json";
  // The default profile kept in the source tree must reproduce the report of a drive with no
  // profile.
  EXPECT_EQ(run_tool({"drive", "line.txt", "service.txt", "--json", "--train-profile", written_out}).json(), built_in);

  // A train of at most 100 km/h runs below the reduction to 105 km/h at 57400 m, and arrives later.
  dir_.write("slow.json", R"({"max_speed_kmh": 100})");
  const nlohmann::json slow =
      run_tool({"drive", "line.txt", "service.txt", "--json", "--train-profile", "slow.json"}).json();
  // The slower train raises no findings and reaches the last station later than the default train.
  EXPECT_EQ(slow["findings"], nlohmann::json::array());
  EXPECT_GT(slow["stations"].back()["earliest"], built_in["stations"].back()["earliest"]);

  // Dorvane has a margin of 37.9 %.
  const ToolRun margin = run_tool({"drive", "line.txt", "service.txt", "--margin", "40"});
  EXPECT_EQ(margin.status, 0);
  // A 40 % margin is above Dorvane's 37.9 %, so a warning is printed, but the exit status stays 0.
  EXPECT_NE(margin.out.find("service.txt:31:64: warning: running time to station Dorvane is 3060 s against the "
                            "fastest 2220 s: a margin of 37.9 % [-Wrunning-margin-low]\n"),
            std::string::npos)
      << margin.out;
  // A margin of 101 is refused as a usage error, status 64.
  EXPECT_EQ(run_tool({"drive", "line.txt", "service.txt", "--margin", "101"}).status, 64);
}

TEST_F(DriveTool, RouteAndTrainNamesAsCompileTakesThem) {
  // Each name is one that compile refuses. The drive must refuse it with the same status 64 and
  // the same message.
  for (const char* route : {"a\\b", "\xC2\x85", "\xC0\xAF"}) {
    const ToolRun drive = run_tool({"drive", "line.txt", "service.txt", "--route", route});
    const ToolRun compile = run_tool({"compile", "line.txt", "service.txt", "--train", "ICN 853", "--route", route});
    EXPECT_EQ(drive.status, 64) << route;
    EXPECT_EQ(drive.err, compile.err) << route;
  }
  const ToolRun drive = run_tool({"drive", "line.txt", "service.txt", "--route", "Città", "--train", "R 2"});
  EXPECT_EQ(drive.status, 0) << drive.err;
  // A route and train given by name still produce exactly the reference text report.
  EXPECT_EQ(drive.out, reference("built-in.txt"));
}

}  // namespace
}  // namespace scenario::test
