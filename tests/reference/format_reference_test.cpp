// The format reference: docs/format.md is what the tables make of it, and
// every error it lists has an example that raises exactly that error.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "io/disk_folder.h"
#include "support/temp_folder.h"
#include "model/errors.h"
#include "analysis/analysis.h"
#include "compiler/text_records.h"
#include "reference/format_reference.h"

namespace scenario::tools {
namespace {

std::vector<ErrorExample> examples() { return load_error_examples(SCENARIO_TEST_DATA "/error-examples"); }

TEST(FormatReference, TheCommittedFileIsWhatTheTablesMake) {
  DiskFolder docs(SCENARIO_SOURCE_DIR "/docs");
  EXPECT_TRUE(docs.read("format.md") == format_reference(examples()))
      << "docs/format.md is out of date: run scripts/regenerate-format-reference.sh";
}

// The accepted ranges the reference gives are those the compiler keeps to:
// each bound of the bounded values is taken, and one past it is the error
// the reference names.
TEST(FormatReference, TheAcceptedRangesAreTheCompilersOwn) {
  const auto first_error = [](const std::string& line, const std::string& service) {
    AnalysisRequest request;
    request.line = {"line.txt", line};
    request.service = {"service.txt", service};
    const Analysis a = analyse(std::move(request));
    return a.errors.empty() ? 0 : a.errors.front().record.numero;
  };
  const auto route = [](const std::string& length) {
    return "[generale]\r\nlunghezza percorso, " + length + "\r\n[fine]\r\n";
  };
  const std::string empty = "[generale]\r\n[fine]\r\n";
  const auto speed = [](const std::string& v) { return "[generale]\r\nvelocita, 0, " + v + "\r\n[fine]\r\n"; };
  const CampoRecord& length = record_testo(IdRecord::kLunghezzaPercorso).campi[0];
  const CampoRecord& timetable = record_testo(IdRecord::kVelocita).campi[1];
  const struct {
    std::string line;
    std::string service;
    int32_t error;
  } cases[] = {
      {route(std::to_string(length.minimo)), empty, 0},
      {route(std::to_string(length.minimo - 1)), empty, 25},
      {route(std::to_string(length.massimo)), empty, 0},
      {route(std::to_string(length.massimo + 1)), empty, 1},
      {route("73500"), speed(std::to_string(timetable.minimo)), 0},
      {route("73500"), speed(std::to_string(timetable.minimo - 1)), 25},
      {route("73500"), speed(std::to_string(timetable.massimo)), 0},
      {route("73500"), speed(std::to_string(timetable.massimo + 1)), 25},
  };
  for (const auto& c : cases) EXPECT_EQ(first_error(c.line, c.service), c.error) << c.line << c.service;
  EXPECT_NE(format_reference(examples()).find("| `lunghezza` | m | " + std::to_string(length.minimo) + " to "),
            std::string::npos);
}

TEST(FormatReference, EveryErrorHasAnExample) {
  std::set<int32_t> with_example, catalogue;
  for (const ErrorExample& e : examples()) with_example.insert(e.number);
  for (const RigaErrore& r : catalogo_errori()) catalogue.insert(r.numero());
  EXPECT_EQ(with_example, catalogue);
}

// While examples are being written, most errors have no folder yet: those
// are listed without an example, and a folder's missing text is said to be.
TEST(FormatReference, AnErrorWithoutAnExampleFolderIsListedWithoutOne) {
  test::TempFolder dir;
  std::filesystem::create_directory(dir.path() / "13");
  dir.write("13/service.txt", "[generale]\r\n");
  const std::vector<ErrorExample> loaded = load_error_examples(dir.path());
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].number, 13);
  EXPECT_FALSE(loaded[0].line);
  EXPECT_EQ(loaded[0].service, "[generale]\r\n");
  const std::string reference = format_reference(loaded);
  const size_t at = reference.find("Line text: missing.");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(reference.rfind("### Error ", at), reference.find("### Error 13\n"));
  EXPECT_EQ(reference.find("Line text", at + 1), std::string::npos);
  EXPECT_EQ(reference.find("Service text:"), reference.rfind("Service text:"));
}

// What a compile of the example reports: every recorded error, or the
// error box's number when no file could be written.
std::vector<int32_t> reported(const ErrorExample& e) {
  Analysis a = analyse({.line = {"line.txt", e.line}, .service = {"service.txt", e.service}});
  std::vector<int32_t> numbers;
  for (const LocatedError& l : a.errors) numbers.push_back(l.record.numero);
  if (a.outcome.numero_riquadro != 0 && numbers.empty()) numbers.push_back(a.outcome.numero_riquadro);
  return numbers;
}

TEST(FormatReference, EachExampleRaisesExactlyItsError) {
  for (const ErrorExample& e : examples())
    EXPECT_EQ(reported(e), std::vector<int32_t>{e.number}) << "error " << e.number;
}

}  // namespace
}  // namespace scenario::tools
