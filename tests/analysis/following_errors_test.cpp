// Reading on past the first error: each further error of a broken text is
// reported, marked as found after the first, and the compiler's own result
// (error record, binary files) stays what the first compile makes.
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "analysis/diagnostics.h"
#include "compiler/compile.h"
#include "compiler/binary_writer.h"
#include "io/memory_folder.h"
#include "io/file_names.h"

namespace scenario::test {
namespace {

using tools::Analysis;
using tools::AnalysisRequest;

// Reads a fixture whole, in binary mode, so that its \r\n line ends reach the parsers unchanged.
std::string fixture(const std::string& name) {
  std::ifstream in(std::string(SCENARIO_TEST_DATA) + "/valdoro/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// One change to a text: the first `from` becomes `to`.
struct Change {
  // True edits the line text; false edits the service text.
  bool in_line = false;
  std::string from;
  std::string to;
};

// The default member initialisers read fresh copies of both fixtures each time a Texts is built.
struct Texts {
  std::string line = fixture("line.txt");
  std::string service = fixture("service.txt");
};

// Applies the changes in order to fresh texts, so a later change sees the edits of earlier ones.
// When a `from` is not found, a non-fatal failure names it and that change is skipped.
Texts broken(const std::vector<Change>& changes) {
  Texts t;
  for (const Change& c : changes) {
    std::string& text = c.in_line ? t.line : t.service;
    const size_t at = text.find(c.from);
    EXPECT_NE(at, std::string::npos) << c.from;
    if (at != std::string::npos) text.replace(at, c.from.size(), c.to);
  }
  return t;
}

// Traced, as the tools compile: what an error blames comes from what the parsers read.
AnalysisRequest request_for(const Texts& t) {
  // The names given here are the ones that the headlines print, such as "service.txt:14:14:".
  AnalysisRequest request{{"line.txt", t.line}, {"service.txt", t.service}};
  request.trace = true;
  return request;
}

// The diagnostics' first lines, as compile and lint print them.
std::vector<std::string> headlines(const Analysis& a) {
  std::vector<std::string> out;
  for (const tools::Diagnostic& d : tools::diagnose(a)) {
    std::string place = d.file + ":";
    // A diagnostic with a line is taken to carry a column too, since both are read together.
    if (d.line) place += std::to_string(*d.line) + ":" + std::to_string(*d.column) + ":";
    // For example "service.txt:14:14:" plus " error 8: station position not a multiple of 50 m (at
    // 3525 m)".
    out.push_back(place + " " + tools::error_headline(d));
  }
  return out;
}

// What the compiler alone writes for the texts, as every compile did before
// the analysis read on.
std::map<std::string, std::string> compiler_files(const Texts& t) {
  // Runs only the compiler, memorizza_percorso, on an in-memory folder. The texts are filed under
  // the names built from kPercorsoNome and kTrenoNome.
  MemoryFolder folder;
  RunState s;
  s.percorso_nome = kPercorsoNome;
  s.treno_nome = kTrenoNome;
  folder.files()[nome_testo_linea(s.percorso_nome)] = t.line;
  folder.files()[nome_testo_servizio(s.percorso_nome, s.treno_nome)] = t.service;
  memorizza_percorso(s, folder, 1);
  std::map<std::string, std::string> files;
  for (const std::string& name : nomi_binari(s.percorso_nome, s.treno_nome))
    if (folder.files().count(name)) files[name] = folder.files().at(name);
  return files;
}

// The message after << is only built when the check fails, that is, when there is an error to head
// the list.
TEST(FollowingErrors, TheCleanRouteCompilesWithoutErrors) {
  Analysis a = tools::analyse(request_for(Texts()));
  EXPECT_TRUE(a.errors.empty()) << headlines(a).front();
}

// `what` becomes the test's name; `changes` are applied in order; `expected` lists the headlines
// in order, and is empty for a text that must compile clean.
struct Row {
  const char* what;
  std::vector<Change> changes;
  std::vector<std::string> expected;
};

class BrokenTexts : public testing::TestWithParam<Row> {};

TEST_P(BrokenTexts, EveryErrorIsReportedInOnePass) {
  const Row& row = GetParam();
  const Texts t = broken(row.changes);
  AnalysisRequest request = request_for(t);
  // Also asks the analysis for its binary files, so they can be compared with the compiler's
  // below.
  request.binaries = true;
  const Analysis a = tools::analyse(request);
  EXPECT_EQ(headlines(a), row.expected);

  // Only the first errors are the compiler's; the rest are marked.
  for (size_t i = 0; i < a.errors.size(); ++i) EXPECT_EQ(a.errors[i].following, i >= a.state.errori.voci().size()) << i;

  // The files are those of the compiler alone, byte for byte.
  std::map<std::string, std::string> files;
  // Keyed by name, for comparison with the map that compiler_files builds.
  for (const tools::BinaryFile& f : a.files) files[f.name] = f.bytes;
  EXPECT_TRUE(files == compiler_files(t));
}

// 3525 is not a multiple of 50, which gives error 8 in the service text; 7010 below does the same.
const Change kStationOffStep{false, "stazione,    3500", "stazione,    3525"};
const Change kLastStationOffStep{false, "stazione,    7000", "stazione,    7010"};
// A gradient at 20000 m lies beyond the end of the route, which gives error 15 in the line text.
const Change kGradientBeyondEnd{true, "pendenza,   5000", "pendenza,   20000"};
// Cell 13 holds the first station's mark (its end, 700 m, less one cell).
const Change kSignalOnStationMark{false, "segnale,    2500", "segnale,     600"};
// Inserted as the first slow-down record. The rows expect the built-in signal at 2500 m to find
// this slow-down in its cell.
const Change kSlowDown2000{false, "[rallentamenti]", "[rallentamenti]\r\nrallentamento, 2000, 60, 500, 0, 0, 0"};
const Change kWarningOnStationMark{false, "[rallentamenti]",
                                   "[rallentamenti]\r\nrallentamento, 1800, 60, 500, 0, 0, 0"};

// Each row runs as its own test, named by the lambda below.
INSTANTIATE_TEST_SUITE_P(
    Valdoro, BrokenTexts,
    testing::Values(
        Row{"one error",
            {kStationOffStep},
            {"service.txt:14:14: error 8: station position not a multiple of 50 m (at 3525 m)"}},
        Row{"two errors",
            {kStationOffStep, kLastStationOffStep},
            {"service.txt:14:14: error 8: station position not a multiple of 50 m (at 3525 m)",
             "service.txt:15:14: error 8: station position not a multiple of 50 m (at 7010 m) (found after the first "
             "error)"}},
        Row{"three errors",
            {kGradientBeyondEnd, kStationOffStep, kLastStationOffStep},
            {"line.txt:16:13: error 15: record position beyond the end of the route (at 20000 m)",
             "service.txt:14:14: error 8: station position not a multiple of 50 m (at 3525 m)",
             "service.txt:15:14: error 8: station position not a multiple of 50 m (at 7010 m) (found after the first "
             "error)"}},
        Row{"signal on a station's mark",
            {kSignalOnStationMark},
            {"service.txt:18:14: error 16: signal on an occupied cell (at 600 m); the cell holds the station mark of "
             "'Valdoro' (service.txt:13)"}},
        Row{"signal on a slow-down's end",
            {kSlowDown2000},
            {"service.txt:19:13: error 16: signal on an occupied cell (at 2500 m); the cell holds the rallentamento "
             "at 2000 m (service.txt:17)"}},
        Row{"slow-down warning on a station's mark",
            {kWarningOnStationMark},
            {"service.txt:17:16: error 17: slow-down warning cell occupied (at 1800 m); the cell holds the station "
             "mark of 'Valdoro' (service.txt:13)"}},
        Row{"no room for a code before a signal names what holds the cells",
            {{false, "[rallentamenti]", "[rallentamenti]\r\nrallentamento, 4000, 60, 500, 0, 0, 0"},
             {false, "abbattimento,       0,   270",
              "abbattimento,       0,   270\r\nabbattimento, 2450, AC\r\nabbattimento, 2500, AC"}},
            {"service.txt:19:13: error 11: no room for a code cell in front of a signal behind a slow-down warning "
             "(at 2550 m, cell 51); the cells a code could take hold the abbattimento at 2500 m (service.txt:24) and "
             "the abbattimento at 2450 m (service.txt:23)"}},
        Row{"signal too near the start",
            {{false, "segnale,    2500", "segnale,     100"}},
            {"service.txt:18:14: error 25: run-time fault while reading a description text (signal at 100 m stands "
             "too near the start: its approach marks, 100 to 400 m before it, would fall before the route begins; "
             "the smallest position that works is 325 m)"}},
        Row{"a signal at the smallest position that works", {{false, "segnale,    2500", "segnale,     325"}}, {}},
        Row{"an error found after the first names what holds its cell",
            {kStationOffStep, kSignalOnStationMark},
            {"service.txt:14:14: error 8: station position not a multiple of 50 m (at 3525 m)",
             "service.txt:18:14: error 16: signal on an occupied cell (at 600 m); the cell holds the station mark of "
             "'Valdoro' (service.txt:13) (found after the first error)"}}),
    [](const testing::TestParamInfo<Row>& info) {
      // gtest names take only letters, digits and '_', so, for example, "signal on a station's
      // mark" becomes "signal_on_a_station_s_mark".
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(FollowingErrors, NoneAreSoughtWhenTheBoundIsZero) {
  AnalysisRequest request = request_for(broken({kStationOffStep, kLastStationOffStep}));
  // With the bound at zero, only the first of the two station errors is reported, though the
  // second is still in the text.
  request.max_following = 0;
  EXPECT_EQ(tools::analyse(request).errors.size(), 1u);
}

}  // namespace
}  // namespace scenario::test
