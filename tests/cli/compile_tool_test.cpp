/*
 * Drives the compile subcommand of scenario-tool inside a temporary folder (dir_) that each test
 * fills with its inputs. The tests go through run_tool and run_tool_args and read the returned
 * ToolRun for status, out, err and the parsed json(). They compare the tool's files byte for byte
 * with the main program's, check how the route and train names come from the flags or from the
 * texts' own names, and check that bad names, inputs and output folders are refused with a
 * message. The statuses seen are 0 on success, 1 for input, write and fatal compile failures, 2
 * for a run-time fault after which files are still written, and 64 for usage errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "model/cp1252.h"
#include "support/tool_harness.h"
#include "analysis/binary_readers.h"

namespace scenario::test {
namespace {

// The three names the tool writes for route "Valmora - Dorvane" and train "ICN 853"; kGrid is the
// file checked most often to tell whether anything was written.
const std::string kPlan = "Valmora - Dorvane_linea.dat";
const std::string kTable = "Valmora - Dorvane_ICN 853.sim";
const std::string kGrid = "Valmora - Dorvane_ICN 853.dat";

// write_texts stores the inputs as line.txt and service.txt, names from which no route or train
// can be taken, so most tests pass --route and --train as well.
class CompileTool : public InTempFolder {
protected:
  void write_texts(const std::string& line, const std::string& service) {
    dir_.write("line.txt", line);
    dir_.write("service.txt", service);
  }
  void write_built_in_texts() { write_texts(built_in_line_text(), built_in_service_text()); }
};

// The main program, run in its own subfolder, and the tool, given the same built-in texts, must
// produce identical files.
TEST_F(CompileTool, BuiltInTextsGiveTheMainProgramsFilesByteForByte) {
  write_built_in_texts();
  namespace fs = std::filesystem;
  fs::create_directory(dir_.path() / "main");
  fs::copy_file(SCENARIO_EXE, dir_.path() / "main" / "scenario");
  // Run from inside main/ so that the program's files land there and not in the folder where the
  // tool writes.
  ASSERT_EQ(std::system("cd main && ./scenario >/dev/null 2>&1"), 0);
  fs::create_directory(dir_.path() / "out");
  std::string tool =
      std::string(SCENARIO_TOOL_EXE) +
      " compile line.txt service.txt --route 'Valmora - Dorvane' --train 'ICN 853' -o out >/dev/null 2>err.txt";
  ASSERT_EQ(std::system(tool.c_str()), 0);

  EXPECT_EQ(dir_.read("err.txt"), "");
  for (const std::string& name : {kPlan, kTable, kGrid})
    EXPECT_TRUE(dir_.read("out/" + name) == dir_.read("main/" + name)) << name;
  // The author's texts are inputs only: still there, unchanged.
  EXPECT_EQ(dir_.read("line.txt"), built_in_line_text());
  EXPECT_EQ(dir_.read("service.txt"), built_in_service_text());
}

// Without -o the files go to the tool's working folder; the JSON lists them in the order plan,
// table, grid and reports both texts as read in cp1252.
TEST_F(CompileTool, CleanCompileWritesIntoTheCurrentFolderAndReportsItsFiles) {
  write_built_in_texts();
  ToolRun run =
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "--json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.json(), nlohmann::json::parse(R"j({"errore_n": 0, "errore_pos": 0, "fatal": null, "errors": [],
      "files": ["Valmora - Dorvane_linea.dat", "Valmora - Dorvane_ICN 853.sim", "Valmora - Dorvane_ICN 853.dat"],
      "encodings": {"line": "cp1252", "service": "cp1252"}, "findings": [], "message": null})j"));
  for (const std::string& name : {kPlan, kTable, kGrid}) EXPECT_TRUE(dir_.exists(name)) << name;
}

// --no-plan drops the plan from the files written and listed, and an existing plan file keeps its
// old content.
TEST_F(CompileTool, NoPlanLeavesAnOlderPlanFileAlone) {
  write_built_in_texts();
  dir_.write(kPlan, "older plan");
  ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853",
                          "--no-plan", "--json"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.json()["files"],
            nlohmann::json::parse(R"(["Valmora - Dorvane_ICN 853.sim", "Valmora - Dorvane_ICN 853.dat"])"));
  EXPECT_EQ(dir_.read(kPlan), "older plan");
}

// A non-ASCII route name gives the file names exactly as given, while entries 85 and 86 of the
// table hold the route and train converted to Windows-1252.
TEST_F(CompileTool, RouteAndTrainNameTheFilesAndEnterTheTableInWindows1252) {
  write_built_in_texts();
  ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--route", "Città", "--train", "R 2"});
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(dir_.exists("Città_R 2.sim"));
  EXPECT_TRUE(dir_.exists("Città_linea.dat"));
  EXPECT_TRUE(dir_.exists("Città_R 2.dat"));
  auto table = tools::read_table_file(dir_.read("Città_R 2.sim"));
  EXPECT_EQ(table[85].testo, "Citt\xE0");
  EXPECT_EQ(table[86].testo, "R 2");
}

// Texts named as the program names them give the route and train: a compile
// into an empty folder, with no flags, names the files and the table's
// entries after the author's scenario, and its summary line says so.
TEST_F(CompileTool, TheTextsNamesGiveTheRouteAndTrain) {
  // The service text is named route, underscore, train, then a trailing '-', which the output
  // names drop: "Lago d'Orta_R 2à-.txt" gives route "Lago d'Orta" and train "R 2à".
  dir_.write("Lago d'Orta_linea.txt", built_in_line_text());
  dir_.write("Lago d'Orta_R 2à-.txt", built_in_service_text());
  std::filesystem::create_directory(dir_.path() / "out");
  ToolRun run = run_tool({"compile", "Lago d'Orta_linea.txt", "Lago d'Orta_R 2à-.txt", "-o", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The summary names the scenario and gives its length, station and signal counts, the error and
  // warning counts, and how many files were written to which folder.
  EXPECT_EQ(run.out,
            "Lago d'Orta \xE2\x80\x94 R 2à: 73500 m, 10 stations, 25 signals; 0 errors, 0 warnings; 3 files written "
            "to 'out'\n");
  // The listing is sorted so that directory order does not matter; the output folder must hold
  // exactly the three files.
  std::vector<std::string> written;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "out"))
    written.push_back(e.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written,
            (std::vector<std::string>{"Lago d'Orta_R 2à.dat", "Lago d'Orta_R 2à.sim", "Lago d'Orta_linea.dat"}));
  const auto table = tools::read_table_file(dir_.read("out/Lago d'Orta_R 2à.sim"));
  EXPECT_EQ(table[85].testo, "Lago d'Orta");
  EXPECT_EQ(table[86].testo, "R 2\xE0");
}

// Which names the texts' names give, beside the flags; a name that gives
// none is refused, before anything is read, with the flag that stands in.
TEST_F(CompileTool, NamesFromTheTextsNamesOrTheFlags) {
  // Each name containing "linea", and line.txt, gets the line text and every other name gets the
  // service text, so only the file names differ between cases.
  for (const char* text : {"a_b_linea.txt", "a_b_c_d-.txt", "a_linea.txt", "a_R 2-.txt", "line.txt", "other_T-.txt"})
    dir_.write(text, std::string(text).find("linea") != std::string::npos || std::string(text) == "line.txt"
                         ? built_in_line_text()
                         : built_in_service_text());
  const std::string refused_route =
      "cannot take the route name from 'line.txt': a line text is named <route>_linea.txt; rename the texts or pass "
      "--route and --train";
  // Example for the first case: "a_b_linea.txt" gives route "a_b"; taking "a_b_" and the trailing
  // '-' off "a_b_c_d-.txt" leaves train "c_d", so the table written is "a_b_c_d.sim". A --train
  // flag does not rescue a line text whose name gives no route.
  const struct {
    std::vector<std::string> args;
    std::string table;  // the table file written; empty: refused with `message`
    std::string message;
  } cases[] = {
      // A route may hold '_': the train is what follows the line text's route.
      {{"a_b_linea.txt", "a_b_c_d-.txt"}, "a_b_c_d.sim", ""},
      {{"a_linea.txt", "a_R 2-.txt", "--train", "IC 1"}, "a_IC 1.sim", ""},
      // --route renames; the train still comes from the service text's name.
      {{"a_linea.txt", "a_R 2-.txt", "--route", "Lago"}, "Lago_R 2.sim", ""},
      {{"line.txt", "a_R 2-.txt", "--route", "a"}, "a_R 2.sim", ""},
      {{"line.txt", "a_R 2-.txt"}, "", refused_route},
      {{"line.txt", "a_R 2-.txt", "--train", "T"}, "", refused_route},
      {{"a_linea.txt", "other_T-.txt"},
       "",
       "cannot take the train name from 'other_T-.txt': the service text of 'a' is named a_<train>-.txt; rename it "
       "or pass --train"},
      {{"a_linea.txt", "a_-.txt"},
       "",
       "cannot take the train name from 'a_-.txt': the service text of 'a' is named a_<train>-.txt; rename it or "
       "pass --train"},
  };
  // Each case also asks for JSON; a refused case must exit 64 and carry the same message on
  // standard error, after the "scenario-tool: " prefix, and in the JSON's message field.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args = {"compile"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back("--json");
    const ToolRun run = run_tool_args(args);
    if (c.table.empty()) {
      EXPECT_EQ(run.status, 64);
      EXPECT_EQ(run.err, "scenario-tool: " + c.message + "\n");
      EXPECT_EQ(run.json()["message"], c.message);
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(dir_.exists(c.table));
  }
}

// A route that would climb out of the output folder is a usage error, and nothing appears in the
// folder above the temporary one.
TEST_F(CompileTool, RefusesNamesThatWouldLeaveTheOutputFolder) {
  write_built_in_texts();
  ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--train", "ICN 853", "--route", "../up"});
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.err, "scenario-tool: the route name '../up' cannot be part of a file name\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.path().parent_path() / "up_linea.dat"));
}

// Names that would smuggle a byte past the file-name check, break a file
// name or not fit one are refused as usage errors, with JSON, before anything
// is read or written; the longest names that fit are written.
TEST_F(CompileTool, RefusedNamesTable) {
  // A refused name must leave only the two inputs in the folder, checked by counting its entries;
  // the messages show the offending bytes as \xNN escapes.
  write_built_in_texts();
  struct Case {
    std::string route;
    std::string message;
  };
  // A 244-byte route with "_ICN 853.sim" (12 bytes) makes a 256-byte name, one byte over the
  // limit; too-long names are quoted by their first 80 bytes and a total length.
  const Case cases[] = {
      {"\xC0\xAF..\xC0\xAFx", "the route name '\\xC0\\xAF..\\xC0\\xAFx' is not valid UTF-8"},
      {"a\xC0\x80", "the route name 'a\\xC0\\x80' is not valid UTF-8"},
      {"a\\b", "the route name 'a\\b' cannot be part of a file name"},
      {"..", "the route name '..' cannot be part of a file name"},
      {"\xC2\x85", "the route name '\\xC2\\x85' has a character outside Windows-1252"},
      {"two\nlines", "the route name 'two\\x0Alines' cannot be part of a file name: it holds a control character"},
      {std::string(70000, 'r'), "the route and train names make the file name '" + std::string(80, 'r') +
                                    "... (70010 bytes)' longer than 255 bytes"},
      {std::string(244, 'r'), "the route and train names make the file name '" + std::string(80, 'r') +
                                  "... (256 bytes)' longer than 255 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--train", "ICN 853", "--route", c.route, "--json"});
    EXPECT_EQ(run.status, 64);
    EXPECT_EQ(run.err, "scenario-tool: " + c.message + "\n");
    EXPECT_EQ(run.json()["fatal"], "usage");
    EXPECT_EQ(run.json()["message"], c.message);
    // Two entries means only line.txt and service.txt: nothing was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);
  }
  const std::string longest(243, 'r');  // + "_ICN 853.sim" makes 255 bytes
  ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--train", "ICN 853", "--route", longest});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(dir_.exists(longest + "_ICN 853.sim"));
  EXPECT_TRUE(dir_.exists(longest + "_linea.dat"));
}

// Only a regular file of at most 64 MiB is read as a text.
TEST_F(CompileTool, InputsThatAreNotBoundedFilesAreRefused) {
  dir_.write("service.txt", built_in_service_text());
  dir_.write("huge.txt", "");
  // Growing an empty file to 64 MiB plus one byte (67108865 bytes) puts it just over the limit
  // without writing its contents.
  std::filesystem::resize_file(dir_.path() / "huge.txt", (uint64_t(64) << 20) + 1);  // sparse
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "cannot read '/dev/zero': it is not a regular file"},
      {"huge.txt", "cannot read 'huge.txt': it is larger than 64 MiB"},
  };
  // Both refusals count as input failures with status 1, and no grid file is written.
  for (const auto& [path, message] : cases) {
    ToolRun run =
        run_tool({"compile", path, "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "--json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "scenario-tool: " + message + "\n");
    EXPECT_EQ(run.json()["fatal"], "input");
    EXPECT_FALSE(dir_.exists(kGrid));
  }
}

// An input that carries the name of an output, in the output folder, is
// never replaced by the compile's bytes.
TEST_F(CompileTool, AnInputIsNeverAnOutput) {
  // The line text is renamed to the plan's output name and -o "." writes into the same folder, so
  // writing the plan would replace the input; the tool refuses with status 64 and the input keeps
  // its bytes.
  write_texts(built_in_line_text(), built_in_service_text());
  std::filesystem::rename(dir_.path() / "line.txt", dir_.path() / kPlan);
  ToolRun run =
      run_tool({"compile", kPlan, "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "-o", "."});
  EXPECT_EQ(run.status, 64);
  EXPECT_EQ(run.err, "scenario-tool: will not write '" + kPlan + "': it is the input '" + kPlan + "'\n");
  EXPECT_EQ(dir_.read(kPlan), built_in_line_text());
  EXPECT_FALSE(dir_.exists(kGrid));
}

// Texts saved as UTF-8, with or without a byte-order mark, compile to the
// same bytes as the Windows-1252 originals; --encoding says what auto guesses.
TEST_F(CompileTool, UTF8CopiesCompileIdentically) {
  // A compile of the Windows-1252 texts into the temporary folder gives the reference bytes for
  // the three files.
  write_built_in_texts();
  ASSERT_EQ(
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "-o", "."})
          .status,
      0);
  const std::string table = dir_.read(kTable), grid = dir_.read(kGrid), plan = dir_.read(kPlan);
  std::filesystem::create_directory(dir_.path() / "u");
  // Three UTF-8 copies: one without a byte-order mark, one with the UTF-8 mark, and one declared
  // with --encoding utf-8; each must compile to the reference bytes.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"", {}}, {"\xEF\xBB\xBF", {}}, {"", {"--encoding", "utf-8"}}};
  for (const auto& [bom, flags] : cases) {
    dir_.write("line8.txt", bom + cp1252_a_utf8(built_in_line_text()));
    dir_.write("service8.txt", bom + cp1252_a_utf8(built_in_service_text()));
    std::vector<std::string> args = {"compile", "line8.txt",         "service8.txt", "-o",     "u",
                                     "--route", "Valmora - Dorvane", "--train",      "ICN 853"};
    args.insert(args.end(), flags.begin(), flags.end());
    args.push_back("--json");
    ToolRun run = run_tool_args(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.json()["encodings"]["line"], "utf-8");  // the service text, plain ASCII, reads the same either way
    EXPECT_TRUE(dir_.read("u/" + kTable) == table);
    EXPECT_TRUE(dir_.read("u/" + kGrid) == grid);
    EXPECT_TRUE(dir_.read("u/" + kPlan) == plan);
  }
  // A character with no Windows-1252 form is named at its line and column.
  dir_.write("euro.txt", "[generale]\r\nlunghezza percorso, \xE2\x82\xAC\xE2\x82\xBD 1\r\n");
  ToolRun rouble =
      run_tool({"compile", "euro.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"});
  EXPECT_EQ(rouble.status, 1);
  EXPECT_EQ(rouble.err, "scenario-tool: euro.txt:2:22: a character outside Windows-1252\n");
  // A text saved in a wide encoding is named as such, not compiled as noise.
  const std::pair<std::string, const char*> wide[] = {{std::string("\xFF\xFE[\0g\0", 6), "UTF-16"},
                                                      {std::string("\xFE\xFF\0[\0g", 6), "UTF-16"},
                                                      {std::string("\xFF\xFE\0\0[\0\0\0", 8), "UTF-32"},
                                                      {std::string("\0\0\xFE\xFF\0\0\0[", 8), "UTF-32"}};
  for (const auto& [bytes, name] : wide) {
    dir_.write("wide.txt", bytes);
    ToolRun w = run_tool({"compile", "wide.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"});
    EXPECT_EQ(w.status, 1) << name;
    EXPECT_EQ(w.err, std::string("scenario-tool: wide.txt: the text is saved as ") + name +
                         " (it begins with its byte-order mark); save it as UTF-8 or Windows-1252\n");
  }
  // An empty text is told as such, for compile, lint and drive alike.
  dir_.write("empty_linea.txt", "");
  dir_.write("empty_T-.txt", built_in_service_text());
  for (const char* command : {"compile", "lint", "drive"}) {
    ToolRun empty = run_tool({command, "empty_linea.txt", "empty_T-.txt"});
    EXPECT_EQ(empty.status, 1) << command;
    EXPECT_EQ(empty.err,
              "scenario-tool: 'empty_linea.txt' is empty: a description text holds at least its [generale] section\n")
        << command;
  }
  // Told it is UTF-8, a Windows-1252 text is refused where it is not.
  ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853",
                          "--encoding", "utf-8"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "scenario-tool: line.txt:64:58: not valid UTF-8 (try --encoding cp1252)\n");
}

// A folder given as an input is refused with status 1 before any compile, so no grid appears.
TEST_F(CompileTool, InputThatIsAFolderIsRefusedBeforeCompiling) {
  dir_.write("service.txt", built_in_service_text());
  std::filesystem::create_directory(dir_.path() / "texts");
  ToolRun run = run_tool({"compile", "texts", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "scenario-tool: cannot read 'texts': it is a folder\n");
  EXPECT_FALSE(dir_.exists(kGrid));
}

// A missing line text is error 101 with no position, line or column in the JSON; with no grid to
// build, fatal is "no_grid", the files list is empty, and the service text is read as cp1252 and
// left unchanged.
TEST_F(CompileTool, MissingLineTextIsError101AndNothingIsWritten) {
  dir_.write("service.txt", built_in_service_text());
  ToolRun run = run_tool(
      {"compile", "absent.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "absent.txt: error 101: line description text missing\n"
            "scenario-tool: the line description left no track grid; no binary file written\n");
  EXPECT_EQ(run.json(), nlohmann::json::parse(R"j({"errore_n": 101, "errore_pos": 0, "fatal": "no_grid",
      "errors": [{"n": 101, "pos": null, "file": "absent.txt", "line": null, "column": null,
                  "message": "line description text missing"}], "files": [],
      "encodings": {"line": null, "service": "cp1252"}, "findings": [],
      "message": "the line description left no track grid; no binary file written"})j"));
  EXPECT_FALSE(dir_.exists(kGrid));
  EXPECT_EQ(dir_.read("service.txt"), built_in_service_text());
}

// A missing service text is a run-time fault with status 2, yet the grid is still written, since
// the line part compiles without it.
TEST_F(CompileTool, MissingServiceTextIsError25WithTheLineHalfWritten) {
  dir_.write("line.txt", built_in_line_text());
  ToolRun run = run_tool({"compile", "line.txt", "absent.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "absent.txt: error 25: run-time fault while reading a description text (the file does not exist)\n");
  EXPECT_TRUE(dir_.exists(kGrid));
}

TEST_F(CompileTool, TakenMarkerSlotIsFatalAndWritesNothing) {
  // A speed-limit board at 0 m lands in cell 1, the format marker's slot.
  write_texts(edited(built_in_line_text(), "indicatori_vmax,  1000,", "indicatori_vmax,  0,"), built_in_service_text());
  ToolRun run =
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "--json"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "scenario-tool: error 1250: format-marker slots not empty; no binary file written\n");
  EXPECT_EQ(run.json()["fatal"], 1250);
  EXPECT_EQ(run.json()["files"], nlohmann::json::array());
  EXPECT_FALSE(dir_.exists(kTable));
}

// A missing output folder, or a file in its place, is a usage error named as
// such; a file that cannot be replaced is a write failure and leaves the
// older set whole.
TEST_F(CompileTool, OutputFolderProblemsAreNamed) {
  // a-file is a plain file given as the output folder; in blocked, a folder with a child stands
  // where the grid must go, so that one file cannot be replaced.
  write_built_in_texts();
  dir_.write("a-file", "");
  std::filesystem::create_directories(dir_.path() / "blocked" / kGrid / "inside");  // the last file of the set
  struct Case {
    std::string folder;
    int status;
    std::string fatal, message;
  };
  // A missing or non-folder output is a usage error (64); the blocked grid is a write failure (1)
  // carrying the system's message.
  const Case cases[] = {
      {"missing-folder", 64, "usage", "the output folder 'missing-folder' does not exist"},
      {"a-file", 64, "usage", "the output folder 'a-file' is not a folder"},
      {"blocked", 1, "write_failed", "cannot write '" + kGrid + "': Operation not permitted"},
  };
  for (const Case& c : cases) {
    ToolRun run = run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853",
                            "-o", c.folder, "--json"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "scenario-tool: " + c.message + "\n");
    EXPECT_EQ(run.json()["fatal"], c.fatal);
    EXPECT_EQ(run.json()["files"], nlohmann::json::array());
  }
  // Neither the plan nor the table remains in blocked: a failure on the grid, the last file of the
  // set, leaves none of the set behind.
  EXPECT_FALSE(dir_.exists("blocked/" + kPlan));
  EXPECT_FALSE(dir_.exists("blocked/" + kTable));
}

// --help on the tool and on each subcommand exits 0 and prints that command's usage line.
TEST_F(CompileTool, HelpOnTheToolAndEachSubcommand) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--help"}, "Usage: scenario-tool [OPTIONS] SUBCOMMAND"},
      {{"compile", "--help"}, "Usage: scenario-tool compile [OPTIONS] LINE SERVICE"},
      {{"decode", "--help"}, "Usage: scenario-tool decode [OPTIONS] FILE"},
  };
  for (const auto& [args, usage] : cases) {
    // One-element cases pass a single argument and two-element cases pass both.
    ToolRun run = args.size() == 1 ? run_tool({args[0]}) : run_tool({args[0], args[1]});
    EXPECT_EQ(run.status, 0) << usage;
    EXPECT_NE(run.out.find(usage), std::string::npos) << run.out;
  }
  // A mistyped command is told apart from a failed compile.
  EXPECT_EQ(run_tool({}).status, 64);
  EXPECT_EQ(run_tool({"compile", "only-one.txt"}).status, 64);
  EXPECT_EQ(run_tool({"compile", "a", "b", "--frobnicate"}).status, 64);
  EXPECT_EQ(run_tool({"lint"}).status, 64);
  EXPECT_EQ(run_tool({"sheet", ".", "-o", ""}).status, 64);
}

}  // namespace
}  // namespace scenario::test
