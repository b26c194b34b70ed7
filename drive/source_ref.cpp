/*
 * Finds, among the records a traced compile read, the one a SourceRef came from. The ref's kind
 * selects the record tag, and records are scanned in reading order until one lands in the ref's
 * cell or, for stations, fills its table entry.
 */
#include "drive/source_ref.h"

#include <string_view>

#include "compiler/text_records.h"
#include "model/numbers.h"

namespace scenario::drive {
namespace {

IdRecord record_of(RecordKind kind) {
  switch (kind) {
    case RecordKind::kSpeedBoard: return IdRecord::kIndicatoriVMax;
    case RecordKind::kTimetableSpeed: return IdRecord::kVelocita;
    case RecordKind::kSlowDown: return IdRecord::kRallentamento;
    case RecordKind::kStation: return IdRecord::kStazione;
    case RecordKind::kSignal: return IdRecord::kSegnale;
  }
  return IdRecord::kStazione;
}

// The cell a record's first field puts it in.
int64_t cell_of(RecordKind kind, int64_t position) {
  // Timetable speeds are run records and the rest are object records, and their first fields map
  // to cells in these two different ways.
  return kind == RecordKind::kTimetableSpeed ? cella_corsa(position) : cella_oggetto(position);
}

}  // namespace

const RecordLetto* traced_record(const RunState& s, const SourceRef& ref) {
  const std::string_view tag = record_testo(record_of(ref.kind)).nome;
  int stations = 0;
  for (const RecordLetto& r : s.letti) {
    if (tag != r.tipo || r.campi.empty()) continue;
    if (ref.kind == RecordKind::kStation) {
      // The k-th station read whole fills table entry k.
      if (r.campi.size() >= record_testo(IdRecord::kStazione).campi.size() && ++stations == ref.entry) return &r;
    } else if (cell_of(ref.kind, r.campi[0].numero) == ref.cell) {
      return &r;
    }
  }
  return nullptr;
}

}  // namespace scenario::drive
