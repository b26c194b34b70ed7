#pragma once
// Where the records read from a text stand: their bytes in the text, and
// their place on the route, in metres. The language server and the live page
// both point at records by these; they come from what the parsers read (the
// traced records) and the table of the texts' records.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "compiler/text_records.h"

namespace scenario::tools {

// From the keyword to the end of the last value read for the record.
ByteSpan record_span(const RecordLetto& r);

// The record read from `text` whose keyword or values hold `offset` (the end
// of a field counts, so that a cursor just after a value finds it).
const RecordLetto* record_at(const Analysis& a, TestoDescrizione text, size_t offset);

// The row of the record table a traced record was read as; none for a line
// the parsers took for no record.
const RecordTesto* row_of(const RecordLetto& r);

// Where a record stands on the route: from its first value, or the stretch of
// its first two for a tunnel. `on_grid` when that value is a place on the
// grid of 50 m cells (a station's position is not).
struct RoutePlace {
  int64_t from = 0;
  int64_t to = 0;
  bool on_grid = false;
};
std::optional<RoutePlace> place_of(const RecordLetto& r);

// The cell a placed record stands on: for the records whose position can
// find their cell taken (those that can raise an error of that category).
std::optional<int64_t> cell_of(const RecordLetto& r);

// The cells a traced record writes a kind into: a placed record's own cell,
// and for a slow-down its warning, end and warning sequence too.
std::vector<int64_t> cells_written(const RecordLetto& r);

// The traced stations whose marks the compiled grid holds, in text order,
// each with the cell of its mark: not a station of type 25 and above, which
// has none, nor one whose mark a later station's replaced.
struct StationMark {
  const RecordLetto* station;
  int64_t cell;
};
std::vector<StationMark> station_marks(const Analysis& a);

// The records an error concerns besides its own: for a record that found a
// cell taken, what stands on that cell (a station's mark, or the records
// placed there); for stations too close, the one before.
std::vector<Concerned> records_concerned(const Analysis& a, const LocatedError& e);

// The words a diagnostic of `e` adds of what it concerns (`e.concerned` as
// filled): "; the cell holds the segnale at 2500 m (service.txt:18)", or for
// a station before the one above it "; out of order: 2000 m is before the
// station at 3500 m (service.txt:13)".
std::string blame_words(const Analysis& a, const LocatedError& e);

}  // namespace scenario::tools
