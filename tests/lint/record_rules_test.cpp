/*
 * Checks that lint's record checks take their rules from the record table they are given. Each
 * RowCase edits one built-in text, analyses it, and runs one check twice on the same analysis:
 * first against record_testi(), then against an EditedTable whose one field row is changed. Both
 * runs' messages are compared in the order found. A second test counts the table's narrowing
 * stores and cell rules and expects the derived lists narrowed_fields and placed_fields to be
 * exactly that long.
 */
#include "lint/record_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/tool_harness.h"

namespace scenario::test {
namespace {

using tools::Finding;

// The record table with one field's row changed.
class EditedTable {
public:
  // Copies every row, so the shared record_testi() is never changed. The field is reached with
  // at(), so a field index past the row's end throws std::out_of_range instead of editing
  // anything.
  EditedTable(IdRecord record, size_t field, const std::function<void(CampoRecord&)>& edit)
      : rows_(record_testi().begin(), record_testi().end()) {
    // Indexes rows by the IdRecord value, so the table's rows must be in IdRecord order.
    RecordTesto& row = rows_[size_t(record)];
    fields_.assign(row.campi.begin(), row.campi.end());
    edit(fields_.at(field));
    row.campi = fields_;
  }
  // The span views rows_, so it is valid only while this EditedTable lives.
  std::span<const RecordTesto> rows() const { return rows_; }

private:
  std::vector<RecordTesto> rows_;
  std::vector<CampoRecord> fields_;
};

// Uses the same file names as the compile tests, with trace set, and returns the analysis the
// checks are run on.
tools::Analysis traced(const std::string& line, const std::string& service) {
  return tools::analyse({.line = {"line.txt", line}, .service = {"service.txt", service}, .trace = true});
}

// The messages of a check run against `table`, in the order found.
using Check = void (*)(const tools::Analysis&, std::span<const RecordTesto>, std::vector<Finding>&);
// Starts from an empty list and keeps only each finding's message, so locations and any other
// fields are not compared.
std::vector<std::string> messages(Check check, const tools::Analysis& a, std::span<const RecordTesto> table) {
  std::vector<Finding> found;
  check(a, table, found);
  std::vector<std::string> out;
  for (const Finding& f : found) out.push_back(f.message);
  return out;
}

// One changed row of the record table: the built-in texts with `from` made
// `to`, what the check reports against the compiler's own table, and what it
// reports once the row is edited.
struct RowCase {
  const char* name;
  Check check;
  // Picks the text that from/to edits: true edits the service text, false the line text.
  bool service;
  std::string from, to;
  IdRecord record;
  size_t field;
  // Applied to field number `field` of the row for `record`; the other rows keep the compiler's
  // values.
  std::function<void(CampoRecord&)> edit;
  std::vector<std::string> with_table, with_edited_row;
};

// Lets gtest print a failing case by its name.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class RecordRules : public ::testing::TestWithParam<RowCase> {};

TEST_P(RecordRules, AChangedRowChangesWhatLintReports) {
  const RowCase& c = GetParam();
  std::string line = built_in_line_text(), service = built_in_service_text();
  // A reference, so the edit lands in whichever of the two texts the case picks.
  std::string& target = c.service ? service : line;
  target = edited(target, c.from, c.to);
  const tools::Analysis a = traced(line, service);
  // Both calls share the analysis `a`, so any change in the messages comes from the table alone.
  EXPECT_EQ(messages(c.check, a, record_testi()), c.with_table);
  const EditedTable table(c.record, c.field, c.edit);
  EXPECT_EQ(messages(c.check, a, table.rows()), c.with_edited_row);
}

// The last lambda names each instance after its name field, so names must be unique identifiers.
// Two cases as worked examples: in the first, adhesion 256 against the built-in table is reported
// as stored as 0, and with field 1's massimo raised to 300 nothing is reported. In the cell rule
// case, position 3025 is taken as 3000 under the built-in rule and as 3050 once the cell is
// kOggetto.
INSTANTIATE_TEST_SUITE_P(
    DerivedTables, RecordRules,
    ::testing::Values(RowCase{"WiderAdhesionRangeStopsTheWrap",
                              tools::lint::value_wraps,
                              true,
                              "aderenza,   21000,    80",
                              "aderenza,   21000,   256",
                              IdRecord::kAderenza,
                              1,
                              [](CampoRecord& f) { f.massimo = 300; },
                              {"adhesion value 256 does not fit in one byte: stored as 0"},
                              {}},
                      RowCase{"NarrowerAdhesionRangeReportsAValueThatFitted",
                              tools::lint::value_wraps,
                              true,
                              "aderenza,   21000,    80",
                              "aderenza,   21000,   200",
                              IdRecord::kAderenza,
                              1,
                              [](CampoRecord& f) { f.massimo = 150; },
                              {},
                              {"adhesion value 200 does not fit in one byte: stored as 200"}},
                      RowCase{"AStoreThatNoLongerNarrowsIsNotChecked",
                              tools::lint::value_wraps,
                              false,
                              "pendenza,  3000,   5",
                              "pendenza,  3000,   160",
                              IdRecord::kPendenza,
                              1,
                              [](CampoRecord& f) { f.conserva = Conserva::kIntero; },
                              {"gradient 160 does not fit in one byte as itself + 100: stored as -96"},
                              {}},
                      RowCase{"APositionWithoutACellIsNotChecked",
                              tools::lint::position_step,
                              false,
                              "pendenza,  3000,   5",
                              "pendenza,  3020,   5",
                              IdRecord::kPendenza,
                              0,
                              [](CampoRecord& f) { f.cella = CellaDi::kNessuna; },
                              {"position 3020 m is not a multiple of 50 m: the grid takes it as 3000 m"},
                              {}},
                      RowCase{"ACellRuleChangesThePositionTakenAs",
                              tools::lint::position_step,
                              false,
                              "pendenza,  3000,   5",
                              "pendenza,  3025,   5",
                              IdRecord::kPendenza,
                              0,
                              [](CampoRecord& f) { f.cella = CellaDi::kOggetto; },
                              {"position 3025 m is not a multiple of 50 m: the grid takes it as 3000 m"},
                              {"position 3025 m is not a multiple of 50 m: the grid takes it as 3050 m"}},
                      RowCase{"AStationGivenACellIsChecked",
                              tools::lint::position_step,
                              true,
                              "stazione,   19900,",
                              "stazione,   19920,",
                              IdRecord::kStazione,
                              0,
                              [](CampoRecord& f) { f.cella = CellaDi::kCorsa; },
                              {},
                              {"position 19920 m is not a multiple of 50 m: the grid takes it as 19900 m"}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// The derived lists hold exactly the table's narrowing stores and cell rules.
TEST(RecordRulesLists, HoldEveryNarrowedValueAndEveryPlacedPosition) {
  // Only kBasso8 and kBasso16 stores count as narrowing, and any cell other than kNessuna counts
  // as placed.
  size_t narrowed = 0, placed = 0;
  for (const RecordTesto& r : record_testi())
    for (const CampoRecord& f : r.campi) {
      narrowed += f.conserva == Conserva::kBasso8 || f.conserva == Conserva::kBasso16;
      placed += f.cella != CellaDi::kNessuna;
    }
  EXPECT_EQ(tools::lint::narrowed_fields(record_testi()).size(), narrowed);
  EXPECT_EQ(tools::lint::placed_fields(record_testi()).size(), placed);
  for (const tools::lint::PlacedField& p : tools::lint::placed_fields(record_testi())) {
    // For a kMontagna row, field 0 must map to a tunnel start and every other field to a tunnel
    // end.
    if (p.record != IdRecord::kMontagna) continue;
    EXPECT_EQ(p.cell, p.field == 0 ? tools::lint::Cell::kTunnelStart : tools::lint::Cell::kTunnelEnd);
  }
}

}  // namespace
}  // namespace scenario::test
