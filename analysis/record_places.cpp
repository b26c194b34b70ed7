#include "analysis/record_places.h"

#include <algorithm>
#include <string_view>

#include "model/cp1252.h"
#include "model/errors.h"
#include "model/numbers.h"

namespace scenario::tools {
namespace {

std::string_view field_text(std::string_view bytes, const CampoLetto& f) {
  return bytes.substr(f.inizio, f.fine - f.inizio);
}

std::string metres(int64_t m) { return std::to_string(m) + " m"; }

// The cell a placed record stands on: the records whose position can find
// its cell occupied (those that can raise an error of that category).
std::optional<int64_t> cell_of(const RecordLetto& r) {
  const RecordTesto* row = row_of(r);
  if (!row || row->campi.empty() || r.campi.empty()) return std::nullopt;
  const CampoRecord& first = row->campi[0];
  const bool placed = std::any_of(first.errori.begin(), first.errori.end(),
                                  [](Errore e) { return in_category(numero(e), ErrorCategory::kOccupiedCell); });
  if (!placed) return std::nullopt;
  if (first.cella == CellaDi::kOggetto) return cella_oggetto(r.campi[0].numero);
  if (first.cella == CellaDi::kCorsa) return cella_corsa(r.campi[0].numero);
  return std::nullopt;
}

}  // namespace

ByteSpan record_span(const RecordLetto& r) {
  ByteSpan s{r.chiave.inizio, r.chiave.fine};
  for (const CampoLetto& f : r.campi) s.end = std::max<size_t>(s.end, f.fine);
  return s;
}

const RecordLetto* record_at(const Analysis& a, TestoDescrizione text, size_t offset) {
  for (const RecordLetto& r : a.state.letti) {
    if (r.fonte != text) continue;
    const ByteSpan span = record_span(r);
    if (offset >= span.begin && offset <= span.end) return &r;
  }
  return nullptr;
}

const RecordTesto* row_of(const RecordLetto& r) {
  for (const RecordTesto& row : record_testi())
    if (std::string_view(row.nome) == r.tipo) return &row;
  return nullptr;
}

std::optional<RoutePlace> place_of(const RecordLetto& r) {
  const RecordTesto* row = row_of(r);
  if (!row || row->campi.empty() || r.campi.empty()) return std::nullopt;
  const CampoRecord& first = row->campi[0];
  const bool on_grid = first.cella != CellaDi::kNessuna;
  if (!on_grid && std::string_view(first.nome) != "posizione") return std::nullopt;
  // A span's end is its next value placed as a span.
  if (first.cella == CellaDi::kTratto)
    for (size_t i = 1; i < row->campi.size() && i < r.campi.size(); ++i)
      if (row->campi[i].cella == CellaDi::kTratto) return RoutePlace{r.campi[0].numero, r.campi[i].numero, on_grid};
  return RoutePlace{r.campi[0].numero, r.campi[0].numero, on_grid};
}

std::vector<Concerned> records_concerned(const Analysis& a, const LocatedError& e) {
  std::vector<Concerned> out;
  const bool occupied = in_category(e.record.numero, ErrorCategory::kOccupiedCell);
  const bool too_close = in_category(e.record.numero, ErrorCategory::kStationSpacing);
  if (!occupied && !too_close) return out;
  const RecordLetto* own = nullptr;
  for (const RecordLetto& r : a.state.letti)
    if (r.fonte == e.text && r.chiave.inizio == e.record.offset_record) own = &r;
  if (!own) return out;
  if (too_close) {
    const RecordLetto* previous = nullptr;
    for (const RecordLetto& r : a.state.letti) {
      if (&r == own) break;
      if (r.fonte == own->fonte && std::string_view(r.tipo) == own->tipo) previous = &r;
    }
    if (previous) out.push_back({e.text, record_span(*previous), "the station before it", "the station before it"});
    return out;
  }
  const std::optional<int64_t> cell = cell_of(*own);
  if (!cell) return out;
  for (const RecordLetto& r : a.state.letti) {
    if (&r == own || cell_of(r) != cell) continue;
    const TestoDescrizione text = r.fonte;
    const std::string keyword = cp1252_a_utf8(field_text(*a.text(text).bytes, r.chiave));
    const std::string record = "the " + keyword + " at " + metres(r.campi[0].numero);
    out.push_back({text, record_span(r), record + " stands on cell " + std::to_string(*cell), record});
  }
  return out;
}

}  // namespace scenario::tools
