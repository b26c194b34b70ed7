/*
 * Tests the tool's decode command, which turns the plan, table and grid files the compiler writes
 * into JSON, and tests the library readers behind it. The built-in scenario is compiled once into
 * memory; each test's fixture then writes its three files into a fresh temporary folder. The tests
 * run the tool and check one of three things: decoded fields, the exact text against a JSON built
 * in memory, or the refusal status and message. The kind comes from the file name ("_linea.dat"
 * plan, ".sim" table, other ".dat" grid) or from --kind, and --cells limits the output to a range
 * of cells or positions.
 */
#include <gtest/gtest.h>

#include <map>

#include <filesystem>

#include <cmath>

#include "compiler/binary_writer.h"
#include "compiler/compile.h"
#include "io/file_names.h"
#include "io/memory_folder.h"
#include "sources/built_in_names.h"
#include "model/records.h"
#include "support/tool_harness.h"
#include "analysis/binary_readers.h"

namespace scenario::test {
namespace {

// The built-in scenario compiled once, in memory.
const RunState& built_in() {
  // The static local runs the lambda once per test process, and every later call returns the same
  // state. An EXPECT that fails inside it is reported by whichever test happens to call built_in()
  // first.
  static const RunState state = [] {
    RunState s;
    s.percorso_nome = kPercorsoNome;
    s.treno_nome = kTrenoNome;
    MemoryFolder folder;
    dati_linea(s, folder);
    dati_treno(s, folder);
    EXPECT_EQ(memorizza_percorso(s, folder, 1).fine, EsitoCompilazione::kScritto);
    return s;
  }();
  return state;
}

class Decode : public InTempFolder {
protected:
  void SetUp() override {
    InTempFolder::SetUp();
    // The names are chosen so that decode infers each kind from the name alone: x_linea.dat is the
    // plan, x.sim the table and x.dat the grid.
    dir_.write("x_linea.dat", bytes_piano(built_in().planimetria));
    dir_.write("x.sim", bytes_tabella(built_in()));
    dir_.write("x.dat", bytes_griglia(built_in()));
  }
  // A failed run returns a null JSON rather than parsing the error output. Indexing into the
  // result then gives comparisons that fail instead of a parse exception.
  nlohmann::json decoded(std::initializer_list<std::string> args) {
    ToolRun run = run_tool(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.status == 0 ? run.json() : nlohmann::json();
  }
};

TEST_F(Decode, GridShowsTheFirstSignalCell) {
  // "63:63" selects cell 63 alone. cell_count still reports the whole grid, 1611 cells.
  nlohmann::json grid = decoded({"decode", "x.dat", "--cells", "63:63"});
  EXPECT_EQ(grid["kind"], "grid");
  EXPECT_EQ(grid["cell_count"], 1611);
  ASSERT_EQ(grid["cells"].size(), 1u);
  EXPECT_EQ(grid["cells"][0], nlohmann::json::parse(R"j({"index": 63, "tipo": 1, "valore1": 44, "valore2": 0,
      "valore3": 0, "valore4": 8, "tempo": 0, "avviso": 0, "montagna": 1, "vel_limite": 31, "pendenza": 105,
      "aderenza": 90, "kind": "signal"})j"));
}

// Each cell kind the compiler writes has its words; a kind it never writes has none.
TEST_F(Decode, GridNamesCellKindsInWords) {
  const nlohmann::json cells = decoded({"decode", "x.dat"})["cells"];
  std::map<int, std::string> kinds;
  // The map is keyed by tipo, so each type keeps the words of the last cell seen with it. This
  // works because the words depend only on the type.
  for (const nlohmann::json& c : cells) kinds[c["tipo"].get<int>()] = c["kind"];
  EXPECT_EQ(kinds.at(0), "track");
  EXPECT_EQ(kinds.at(10), "station mark");
  EXPECT_EQ(kinds.at(6), "speed-limit board");
  for (const auto& [kind, words] : kinds) EXPECT_FALSE(words.empty()) << kind;
  // Type 7 never occurs in the compiled grid, and its words are empty.
  EXPECT_STREQ(parole_tipo_cella(7), "");
}

TEST_F(Decode, TableShowsStationsAndBoardTextsInUtf8) {
  nlohmann::json table = decoded({"decode", "x.sim"});
  // There are 87 entries counted from 0. Entry 0 has no words at all (see the next test), so the
  // first station is entry 1.
  ASSERT_EQ(table["entries"].size(), 87u);
  const nlohmann::json& first = table["entries"][1];
  EXPECT_EQ(first["testo"], "Valmora");
  EXPECT_EQ(first["orario"], 9540);
  EXPECT_EQ(first["inizio"], -700);
  // The board text is three blank-padded 16-character fields in parentheses. The single non-ASCII
  // letter comes out as UTF-8.
  EXPECT_EQ(table["entries"][80]["testo"], "(Bivio alta      )(velocità        )(Valmora-Fornella)");
  EXPECT_EQ(table["entries"][85]["campo7"], 610);
}

// The fields a text or the compile fills are named in words beside the
// numbers, by entry: the same field means another thing in another entry.
TEST_F(Decode, TableNamesFieldsInWords) {
  const nlohmann::json entries = decoded({"decode", "x.sim"})["entries"];
  const struct {
    int entry;
    const char* field;
    const char* words;
  } cases[] = {
      {84, "inizio", "braked-mass percentage"},
      {84, "fine", "route length"},
      {84, "posizione", "number of coaches"},
      {85, "posizione", "background setting due"},
      {85, "orario", "scenario code"},
      {86, "campo7", "sand setting"},
      {86, "campo11", "clock at the start, minutes"},
      {1, "tipo", "station type"},
      {1, "campo9", "station campo9"},
      {1, "inizio", "station area start"},
      {82, "fine", "kilometre-post series second position"},
  };
  // "words" maps field names to their meaning within that entry. For example, "posizione" reads as
  // coaches in entry 84 but as a background setting in entry 85.
  for (const auto& c : cases) EXPECT_EQ(entries[c.entry]["words"][c.field], c.words) << c.entry << " " << c.field;
  EXPECT_FALSE(entries[84]["words"].contains("campo7"));  // no text fills it
  EXPECT_EQ(entries[0]["words"], nlohmann::json::object());
}

// A plan value that is not a finite number is told apart from an empty one.
TEST_F(Decode, PlanShowsNonFiniteValuesAsStrings) {
  std::string plan = dir_.read("x_linea.dat");
  // These are the 8 bytes of the double 2500.0 in the machine's own byte order. Requiring a single
  // match means the replacement below changes only the y of position 2500.
  const double y = 2500.0;  // the value at position 2500, found once in the file
  const std::string pattern(reinterpret_cast<const char*>(&y), sizeof y);
  const size_t at = plan.find(pattern);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(plan.find(pattern, at + 1), std::string::npos);
  const std::pair<double, std::string> cases[] = {
      {std::nan(""), "NaN"}, {HUGE_VAL, "Infinity"}, {-HUGE_VAL, "-Infinity"}};
  for (const auto& [value, text] : cases) {
    // The write goes to the same offset with the same size each time, so each case overwrites the
    // previous case's value.
    plan.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
    dir_.write("odd_linea.dat", plan);
    // JSON has no NaN or infinity, so these values are written as strings. An empty element would
    // be null instead.
    EXPECT_EQ(decoded({"decode", "odd_linea.dat", "--cells", "2500"})["y"], nlohmann::json::array({text}));
  }
}

TEST_F(Decode, PlanShowsIntegerSeedsDoublesAndEmptyEnds) {
  nlohmann::json start = decoded({"decode", "x_linea.dat", "--cells", "1:2"});
  EXPECT_EQ(start["position_count"], 80501);
  // Position 1 holds an integer-tagged element. The decoder keeps it as a JSON integer, while the
  // next position prints as a float.
  EXPECT_TRUE(start["y"][0].is_number_integer());  // the seed at position 1
  EXPECT_EQ(start["y"][0], 1);
  EXPECT_TRUE(start["y"][1].is_number_float());

  nlohmann::json at = decoded({"decode", "x_linea.dat", "--cells", "2500"});
  EXPECT_EQ(at["first_position"], 2500);
  EXPECT_EQ(at["x"], nlohmann::json::parse("[0.0]"));
  EXPECT_EQ(at["y"], nlohmann::json::parse("[2500.0]"));

  // The range is clipped to the file's 80501 positions, leaving 80499 and 80500. Both are empty
  // elements and come out as null in x and y.
  nlohmann::json end = decoded({"decode", "x_linea.dat", "--cells", "80499:90000"});
  EXPECT_EQ(end["x"], nlohmann::json::parse("[null, null]"));
  EXPECT_EQ(end["y"], nlohmann::json::parse("[null, null]"));
}

// The plan's JSON is written as the file is walked; it must be the text
// nlohmann's dump(2) makes of the same values, for any range. The oracle
// reads the plan whole and builds the JSON in memory.
nlohmann::ordered_json plan_oracle(const Planimetria& plan, size_t first, size_t last) {
  auto value = [](const ValorePiano& v) -> nlohmann::ordered_json {
    if (v.tag == ValorePiano::kIntero) return v.intero();
    if (v.tag == ValorePiano::kVuoto) return nullptr;
    return v.doppio();
  };
  nlohmann::ordered_json x = nlohmann::ordered_json::array(), y = nlohmann::ordered_json::array();
  // The loop stops at whichever comes first, the plan's end or last. A first at or past the end
  // gives empty arrays.
  for (size_t i = first; i < plan.posizioni() && i <= last; ++i) {
    x.push_back(value(plan.coordinata[0][i]));
    y.push_back(value(plan.coordinata[1][i]));
  }
  // ordered_json keeps the keys in insertion order, so dump(2) lists them in the same order the
  // tool writes them. first_position is clamped: for 90000:90001 it is 80501.
  return {{"kind", "plan"},
          {"position_count", plan.posizioni()},
          {"first_position", std::min(first, plan.posizioni())},
          {"x", x},
          {"y", y}};
}

TEST_F(Decode, PlanTextIsWhatAWholeJsonDumpWouldBe) {
  const Planimetria& plan = built_in().planimetria;
  // The ranges cover the whole file (no --cells), a single position, the start, a tail past the
  // end, a first exactly at the end and a range wholly beyond it.
  const std::pair<size_t, size_t> ranges[] = {{0, SIZE_MAX},  {0, 0},         {1, 2},
                                              {80499, 90000}, {80501, 80501}, {90000, 90001}};
  for (const auto& [first, last] : ranges) {
    std::vector<std::string> args = {"decode", "x_linea.dat"};
    // SIZE_MAX marks the run with no --cells. The comma operator pushes both arguments.
    if (last != SIZE_MAX) args.push_back("--cells"), args.push_back(std::to_string(first) + ":" + std::to_string(last));
    ToolRun run = run_tool_args(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // EXPECT_TRUE on == reports only the range on failure, not both whole-file texts. The tool
    // ends its output with a newline that dump does not add.
    EXPECT_TRUE(run.out == plan_oracle(plan, first, last).dump(2) + "\n") << first << ":" << last;
  }
}

TEST_F(Decode, KindComesFromTheNameOrFromKind) {
  dir_.write("grid.bin", bytes_griglia(built_in()));
  // The ".bin" ending matches no kind, so without --kind the tool exits with 1.
  ToolRun unnamed = run_tool({"decode", "grid.bin"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_EQ(unnamed.err,
            "scenario-tool: cannot tell the kind of 'grid.bin' from its name; give --kind plan|table|grid\n");
  EXPECT_EQ(decoded({"decode", "grid.bin", "--kind", "grid", "--cells", "0:0"})["kind"], "grid");
  // --kind wins over the name.
  ToolRun wrong = run_tool({"decode", "x.dat", "--kind", "table"});
  EXPECT_EQ(wrong.status, 1);
}

TEST_F(Decode, ReadersGiveBackWhatTheCompilerWrote) {
  const RunState& s = built_in();
  EXPECT_EQ(tools::read_grid_file(bytes_griglia(s)), s.celle);
  EXPECT_EQ(tools::read_table_file(bytes_tabella(s)), s.servizio);
  // The plan is checked by encoding the read plan again and comparing the bytes with the
  // compiler's own encoding.
  Planimetria plan = tools::read_plan_file(bytes_piano(s.planimetria));
  ASSERT_EQ(plan.posizioni(), s.planimetria.posizioni());
  EXPECT_EQ(bytes_piano(plan), bytes_piano(s.planimetria));
}

// Only a regular file of bounded size is decoded; the message says why not.
TEST_F(Decode, RefusesWhatIsNotABoundedFile) {
  std::filesystem::create_directory(dir_.path() / "folder.dat");
  // A byte more than the plan of the longest route can hold (sparse: no disk taken).
  dir_.write("big_linea.dat", "");
  // resize_file makes the file one byte over the limit. The message below puts that limit at
  // 20140020 bytes.
  std::filesystem::resize_file(dir_.path() / "big_linea.dat", tools::kLargestScenarioFile + 1);
  const std::pair<std::string, std::string> cases[] = {
      {"big_linea.dat",
       "cannot read 'big_linea.dat': it is larger than 20140020 bytes, the largest file the compiler writes"},
      {"absent.dat", "cannot read 'absent.dat': No such file or directory"},
      {"folder.dat", "cannot read 'folder.dat': it is a folder"},
      {"/dev/zero", "cannot read '/dev/zero': it is not a regular file"},
  };
  for (const auto& [path, message] : cases) {
    // --kind grid is given so each refusal comes from reading the path, not from inferring its
    // kind.
    ToolRun run = run_tool({"decode", path, "--kind", "grid"});
    EXPECT_EQ(run.status, 1) << path;
    EXPECT_EQ(run.err, "scenario-tool: " + message + "\n");
  }
}

struct Malformed {
  const char* file;
  std::string bytes;
  std::string error;
};

TEST_F(Decode, MalformedFilesAreRefusedWithTheOffsetWhereTheyBreak) {
  const RunState& s = built_in();
  const std::string grid = bytes_griglia(s), table = bytes_tabella(s), plan = bytes_piano(s.planimetria);
  std::string bad_tag = plan;
  // As the case below states, offset 8 holds the tag byte of position 2. 7 is none of the known
  // tags 0, 2 or 5.
  bad_tag[8] = 7;  // the tag of position 2
  // Grid cells are 15 bytes, so 1611 cells make 24165 bytes; cutting 6 leaves cell 1610 at offset
  // 24150 with 9 bytes. For the table, 54 bytes leave 20 from offset 34, and 40 bytes leave 6,
  // fewer than the 16-byte head.
  const Malformed cases[] = {
      {"cut.dat", grid.substr(0, grid.size() - 6), "at offset 24150: cell 1610 is cut short: 9 of its 15 bytes"},
      {"empty.dat", "", "at offset 0: the file is empty: a grid holds at least one cell"},
      // Entry 0 is 34 bytes; entry 1, "Valmora", is 41.
      {"cut.sim", table.substr(0, 54),
       "at offset 34: entry 1 is cut short: it is 41 bytes long with a text of 7, the file holds 20 from there"},
      {"head.sim", table.substr(0, 40), "at offset 34: entry 1 is cut short: the file ends within its first 16 bytes"},
      {"long.sim", table + "xy",
       "at offset " + std::to_string(table.size()) + ": the file goes on for 2 bytes after the 87th entry"},
      {"tag_linea.dat", bad_tag, "at offset 8: unknown element tag 7 (known: 0 empty, 2 integer, 5 double)"},
      {"cut_linea.dat", plan.substr(0, 12), "at offset 8: a double element is cut short"},
      {"empty_linea.dat", "", "at offset 0: the file is empty: a plan holds at least one position"},
      {"odd_linea.dat", plan.substr(0, 4),
       "at offset 4: the file holds an odd number of elements (1): its two coordinate halves cannot be equal"},
  };
  // Each file's name picks its kind. Stdout must stay empty, so a malformed file gives no partial
  // JSON, not even for the plan, whose JSON is written while the file is walked.
  for (const Malformed& c : cases) {
    dir_.write(c.file, c.bytes);
    ToolRun run = run_tool({"decode", c.file});
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_EQ(run.out, "") << c.file;
    EXPECT_EQ(run.err, "scenario-tool: " + std::string(c.file) + ": " + c.error + "\n");
  }
}

TEST_F(Decode, CellsRangeMustBeInOrder) {
  // A range whose start exceeds its end is refused with status 1 before any file is read.
  ToolRun run = run_tool({"decode", "x.dat", "--cells", "9:3"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "scenario-tool: --cells wants A:B with A no greater than B, or A; got '9:3'\n");
}

}  // namespace
}  // namespace scenario::test
