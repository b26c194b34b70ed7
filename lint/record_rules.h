#pragma once
// What lint reads off the record table (compiler/text_records.h) rather than
// restating it: the values the compiler narrows without a test (a kBasso8 or
// kBasso16 store, with its range and offset) and the positions it takes to a
// 50 m cell (a field with a CellaDi). The checks value-wraps and
// position-step run on these lists, made from record_testi().

#include <cstddef>
#include <span>
#include <vector>

#include "compiler/text_records.h"
#include "lint/checks.h"

namespace scenario::tools::lint {

// A value the compiler keeps in fewer bits than it is read in, without a test.
struct NarrowedField {
  IdRecord record;
  size_t field;            // its index among the record's values
  const CampoRecord* row;  // its range (minimo, massimo), store and offset (scarto)
};
std::vector<NarrowedField> narrowed_fields(std::span<const RecordTesto> table);

// How a record's position becomes a cell, and so which position it is taken as.
enum class Cell { kRun, kObject, kTunnelStart, kTunnelEnd };

struct PlacedField {
  IdRecord record;
  size_t field;
  Cell cell;
};
std::vector<PlacedField> placed_fields(std::span<const RecordTesto> table);

// The position a cell rule takes `p` to.
int64_t taken_as(int64_t p, Cell cell);

// The checks value-wraps and position-step as if the compiler's records were `table`.
void value_wraps(const Analysis& a, std::span<const RecordTesto> table, std::vector<Finding>& out);
void position_step(const Analysis& a, std::span<const RecordTesto> table, std::vector<Finding>& out);

}  // namespace scenario::tools::lint
