#include "analysis/record_places.h"

#include <algorithm>
#include <string_view>

namespace scenario::tools {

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
  if (first.cella == CellaDi::kTratto && r.campi.size() > 1)
    return RoutePlace{r.campi[0].numero, r.campi[1].numero, on_grid};
  return RoutePlace{r.campi[0].numero, r.campi[0].numero, on_grid};
}

}  // namespace scenario::tools
