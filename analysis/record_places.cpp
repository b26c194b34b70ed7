/*
 * Relates the records the parsers traced (RecordLetto) to their byte spans in the text, their
 * places on the route and the grid cells they write, and from these finds which other records an
 * error concerns and what its diagnostic adds about them. record_span and record_at serve lookups
 * by offset; row_of ties a traced record to its row of the record table, which place_of and
 * cell_of read to judge its first value. records_concerned chooses by error category among cells
 * found taken, cells that blocked a code and the previous station; holders names what stands on
 * those cells, and blame_words turns e.concerned into text.
 */
#include "analysis/record_places.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "compiler/code_placement.h"
#include "compiler/service_parser.h"
#include "analysis/source_map.h"
#include "model/cp1252.h"
#include "model/errors.h"
#include "model/numbers.h"

namespace scenario::tools {
namespace {

std::string_view field_text(std::string_view bytes, const CampoLetto& f) {
  return bytes.substr(f.inizio, f.fine - f.inizio);
}

std::string metres(int64_t m) { return std::to_string(m) + " m"; }

}  // namespace

ByteSpan record_span(const RecordLetto& r) {
  // Starts from the keyword's span and widens the end to the furthest field end; a record with no
  // fields spans just its keyword.
  ByteSpan s{r.chiave.inizio, r.chiave.fine};
  for (const CampoLetto& f : r.campi) s.end = std::max<size_t>(s.end, f.fine);
  return s;
}

const RecordLetto* record_at(const Analysis& a, TestoDescrizione text, size_t offset) {
  // Returns the first traced record of that text whose span holds the offset, end included: for a
  // record spanning 12..20, offset 20 still finds it.
  for (const RecordLetto& r : a.state.letti) {
    if (r.fonte != text) continue;
    const ByteSpan span = record_span(r);
    if (offset >= span.begin && offset <= span.end) return &r;
  }
  return nullptr;
}

const RecordTesto* row_of(const RecordLetto& r) {
  // A linear search by type name; a type not named in the table gives null.
  for (const RecordTesto& row : record_testi())
    if (std::string_view(row.nome) == r.tipo) return &row;
  return nullptr;
}

std::optional<RoutePlace> place_of(const RecordLetto& r) {
  const RecordTesto* row = row_of(r);
  // Needs a table row with fields and at least one value read; otherwise there is no place to
  // give.
  if (!row || row->campi.empty() || r.campi.empty()) return std::nullopt;
  const CampoRecord& first = row->campi[0];
  const bool on_grid = first.cella != CellaDi::kNessuna;
  // The first value is a place either when the table gives it a cell kind, which puts it on the
  // grid, or when it is named "posizione", a place off the grid.
  if (!on_grid && std::string_view(first.nome) != "posizione") return std::nullopt;
  // A span's end is its next value placed as a span.
  if (first.cella == CellaDi::kTratto)
    for (size_t i = 1; i < row->campi.size() && i < r.campi.size(); ++i)
      if (row->campi[i].cella == CellaDi::kTratto) return RoutePlace{r.campi[0].numero, r.campi[i].numero, on_grid};
  // Any other record, or a span whose partner value was not read, stands at one point: from and to
  // are both its first value, say 2500 and 2500.
  return RoutePlace{r.campi[0].numero, r.campi[0].numero, on_grid};
}

namespace {

// Compares the traced type name with the table name of `id`.
bool is(const RecordLetto& r, IdRecord id) { return std::string_view(r.tipo) == record_testo(id).nome; }

// A slow-down's values as its store takes them.
std::optional<Rallentamento> slow_down(const RecordLetto& r) {
  // A slow-down with fewer values read than its table row has gives nothing, so no value is read
  // past those present.
  if (!is(r, IdRecord::kRallentamento) || r.campi.size() < record_testo(IdRecord::kRallentamento).campi.size())
    return std::nullopt;
  // Each value is found by its table field name, not by position, and narrowed to 32 bits.
  auto at = [&r](std::string_view name) {
    return int32_t(r.campi[indice_campo(IdRecord::kRallentamento, name)].numero);
  };
  return Rallentamento{at("x"), at("v"), at("l"), at("f_tt"), at("f_ta"), at("d_v")};
}

}  // namespace

std::vector<int64_t> cells_written(const RecordLetto& r) {
  if (*r.tipo == '\0') return {};  // no record: a blank line, a word the parsers skip
  std::vector<int64_t> cells;
  // Only a record cell_of places gets its own cell; a slow-down then adds its end cell, its
  // warning cell if it has one and, with a sequence, four cells counting down: sequence 40 gives
  // 40, 39, 38, 37.
  if (const std::optional<int64_t> own = cell_of(r)) cells.push_back(*own);
  if (const std::optional<Rallentamento> s = slow_down(r)) {
    const CelleRallentamento c = celle_rallentamento(*s);
    cells.push_back(c.fine);
    if (c.con_avviso) cells.push_back(c.avviso);
    for (int n = 0; c.con_sequenza && n < 4; ++n) cells.push_back(c.sequenza - n);
  }
  return cells;
}

namespace {

// The cells error `n` of record `own` found taken: its own cell, or for a
// slow-down the warning, end or sequence cell the error names.
std::vector<int64_t> cells_found_taken(const RecordLetto& own, int32_t n) {
  const std::optional<Rallentamento> s = slow_down(own);
  // For a slow-down every occupied-cell error but the start one names a cell of its own layout;
  // the start error falls through to cell_of like any placed record.
  if (s && n != numero(Errore::InizioRallentamentoOccupato)) {
    const CelleRallentamento c = celle_rallentamento(*s);
    if (n == numero(Errore::AvvisoRallentamentoOccupato)) return {c.avviso};
    if (n == numero(Errore::FineRallentamentoOccupata)) return {c.fine};
    // Any other such error on a slow-down is taken as its sequence, the same four cells
    // cells_written lists.
    return {c.sequenza, c.sequenza - 1, c.sequenza - 2, c.sequenza - 3};
  }
  if (const std::optional<int64_t> cell = cell_of(own)) return {*cell};
  return {};
}

std::string station_name(const Analysis& a, const RecordLetto& station) {
  // A station's name is its last value when that value was read as text, converted by
  // cp1252_a_utf8 for display; otherwise the name is empty.
  const bool named = !station.campi.empty() && station.campi.back().testo;
  return named ? cp1252_a_utf8(field_text(*a.text(station.fonte).bytes, station.campi.back())) : std::string();
}

std::optional<uint8_t> kind_at(const Analysis& a, int64_t cell) {
  // Cells outside the compiled grid give no kind, so callers may pass c - 2 and the like without
  // their own bounds check.
  if (cell < 0 || size_t(cell) >= a.state.celle.size()) return std::nullopt;
  return a.state.celle[size_t(cell)].tipo;
}

// The cells whose holders kept the placement pass from putting a code where
// error `e` says: the two before the signal (11), the cell of the walk and
// its neighbours (13), or before a slow-down's start each group of three
// cells that holds neither a free cell nor the code it got (12).
std::vector<int64_t> cells_blocking(const Analysis& a, const ErroreRegistrato& e) {
  const int64_t c = e.cella;
  if (e.numero == numero(Errore::NessunPostoDavantiAlSegnale)) return {c - 1, c - 2};
  if (e.numero == numero(Errore::NessunaCellaNelRallentamento)) return {c - 1, c, c + 1};
  std::vector<int64_t> cells;
  // Each offset names a group of three cells ending `first` cells before the error's: with c 100
  // and first 5, cells 95, 94, 93. Groups reaching cell 0 or below are skipped, and a group counts
  // only when all three cells lie in the grid and hold a kind neither free nor a code.
  for (const int first : kGruppiPrimaDellInizio) {
    if (c <= first + 2) continue;
    const std::array<int64_t, 3> group = {c - first, c - first - 1, c - first - 2};
    const bool failed = std::all_of(group.begin(), group.end(), [&](int64_t i) {
      const std::optional<uint8_t> kind = kind_at(a, i);
      return kind && !cella_libera(*kind) && *kind != kCodice;
    });
    if (failed) cells.insert(cells.end(), group.begin(), group.end());
  }
  return cells;
}

// What stands on `cells`: a station's mark, which the grid shows, or the
// records placed there, each once; not `own`, nor with `before_own` any
// record read after it.
std::vector<Concerned> holders(const Analysis& a, const std::vector<int64_t>& cells, const RecordLetto* own,
                               bool before_own) {
  std::vector<Concerned> out;
  const std::vector<StationMark> marks = station_marks(a);
  std::vector<const RecordLetto*> named;
  // Each record is named once over all cells, in the order first met.
  auto name = [&](const RecordLetto& r, const std::string& record, int64_t cell) {
    if (std::find(named.begin(), named.end(), &r) != named.end()) return;
    named.push_back(&r);
    out.push_back({r.fonte, record_span(r), record + " stands on cell " + std::to_string(cell), record});
  };
  for (const int64_t cell : cells) {
    const auto mark = std::find_if(marks.begin(), marks.end(), [cell](const StationMark& m) { return m.cell == cell; });
    // A station mark takes the cell alone: the records that also wrote it are not searched.
    if (mark != marks.end()) {
      name(*mark->station, "the station mark of '" + station_name(a, *mark->station) + "'", cell);
      continue;
    }
    for (const RecordLetto& r : a.state.letti) {
      // With before_own the scan stops at own, so only records read earlier are named; without it
      // own is skipped but later records are searched too.
      if (&r == own && before_own) break;
      const std::vector<int64_t> written = cells_written(r);
      if (&r == own || std::find(written.begin(), written.end(), cell) == written.end()) continue;
      // Named by its keyword as written and its first value in metres, as in "the segnale at 2500
      // m".
      name(r, "the " + cp1252_a_utf8(field_text(*a.text(r.fonte).bytes, r.chiave)) + " at " + metres(r.campi[0].numero),
           cell);
    }
  }
  return out;
}

// The traced record whose first value an error stands at.
const RecordLetto* record_with_span(const Analysis& a, const LocatedError& e) {
  // The record is the one in the error's text whose first value begins where the error's span
  // begins.
  if (!e.span) return nullptr;
  for (const RecordLetto& r : a.state.letti)
    if (r.fonte == e.text && !r.campi.empty() && r.campi[0].inizio == e.span->begin) return &r;
  return nullptr;
}

}  // namespace

std::optional<int64_t> cell_of(const RecordLetto& r) {
  const RecordTesto* row = row_of(r);
  if (!row || row->campi.empty() || r.campi.empty()) return std::nullopt;
  const CampoRecord& first = row->campi[0];
  // A record counts as placed only when its first field can raise an occupied-cell error; the cell
  // then follows the field's cell kind, object or run, and any other kind gives none.
  const bool placed = std::any_of(first.errori.begin(), first.errori.end(),
                                  [](Errore e) { return in_category(numero(e), ErrorCategory::kOccupiedCell); });
  if (!placed) return std::nullopt;
  if (first.cella == CellaDi::kOggetto) return cella_oggetto(r.campi[0].numero);
  if (first.cella == CellaDi::kCorsa) return cella_corsa(r.campi[0].numero);
  return std::nullopt;
}

std::vector<StationMark> station_marks(const Analysis& a) {
  std::vector<StationMark> marks;
  size_t count = 0;  // the station counter a mark keeps
  for (const RecordLetto& r : a.state.letti) {
    if (!is(r, IdRecord::kStazione)) continue;
    // The counter is raised before use, so the first station reads service entry 1 and entry 0 is
    // never read; stations beyond the entries end the scan.
    if (++count >= a.state.servizio.size()) break;
    const int64_t cell = cella_segno_stazione(a.state.servizio[count].fine);
    const std::optional<uint8_t> kind = kind_at(a, cell);
    // A mark counts only when its cell holds a station end whose first value is this station's
    // counter; a later station that wrote over the cell leaves its own counter there, so the
    // earlier one is dropped.
    if (kind == kFineStazione && a.state.celle[size_t(cell)].valore1 == int64_t(count)) marks.push_back({&r, cell});
  }
  return marks;
}

std::vector<Concerned> records_concerned(const Analysis& a, const LocatedError& e) {
  const bool occupied = in_category(e.record.numero, ErrorCategory::kOccupiedCell) ||
                        in_category(e.record.numero, ErrorCategory::kCellAheadOccupied);
  const bool too_close = in_category(e.record.numero, ErrorCategory::kStationSpacing);
  // No-code errors come first: they blame the holders of the blocking cells, later records
  // included, since before_own is false.
  if (in_category(e.record.numero, ErrorCategory::kNoCodeCell))
    return holders(a, cells_blocking(a, e.record), record_with_span(a, e), false);
  if (!occupied && !too_close) return {};
  const RecordLetto* own = nullptr;
  // Own is the last traced record of the error's text whose keyword starts at the error's record
  // offset.
  for (const RecordLetto& r : a.state.letti)
    if (r.fonte == e.text && r.chiave.inizio == e.record.offset_record) own = &r;
  if (!own) return {};
  // Occupied-cell errors name only records read before own, the ones whose cells own met taken.
  if (occupied) return holders(a, cells_found_taken(*own, e.record.numero), own, true);
  const RecordLetto* previous = nullptr;
  // For spacing errors the concerned record is the last earlier record of the same type in the
  // same text, the station just above.
  for (const RecordLetto& r : a.state.letti) {
    if (&r == own) break;
    if (r.fonte == own->fonte && std::string_view(r.tipo) == own->tipo) previous = &r;
  }
  if (!previous) return {};
  return {{e.text, record_span(*previous), "the station before it", "the station before it"}};
}

namespace {

std::string line_of(const Analysis& a, TestoDescrizione text, size_t offset) {
  // Builds "name:line"; each call builds a new SourceMap, so each reference scans its text again.
  return a.text(text).name + ":" + std::to_string(SourceMap(*a.text(text).bytes).point(offset).line);
}

// A station found too close to the one above it because it stands before
// it: "; out of order: 2000 m is before the station at 3500 m (service.txt:13)".
std::string out_of_order(const Analysis& a, const LocatedError& e) {
  // Walks the stations of the error's text in order, keeping the last one before the error's own.
  const RecordLetto* previous = nullptr;
  for (const RecordLetto& r : a.state.letti) {
    if (r.fonte != e.text || !is(r, IdRecord::kStazione)) continue;
    if (r.chiave.inizio != e.record.offset_record) {
      previous = &r;
      continue;
    }
    // Words are given only when the station's position is strictly below the previous one's, such
    // as 2000 after 3500; an equal or greater position gives none.
    if (!previous || r.campi.empty() || previous->campi.empty() || r.campi[0].numero >= previous->campi[0].numero)
      return {};
    return "; out of order: " + metres(r.campi[0].numero) + " is before the station at " +
           metres(previous->campi[0].numero) + " (" + line_of(a, e.text, previous->chiave.inizio) + ")";
  }
  return {};
}

}  // namespace

std::string blame_words(const Analysis& a, const LocatedError& e) {
  // Spacing errors get the out-of-order words alone, whatever e.concerned holds.
  if (in_category(e.record.numero, ErrorCategory::kStationSpacing)) return out_of_order(a, e);
  const char* first = in_category(e.record.numero, ErrorCategory::kNoCodeCell) ? "; the cells a code could take hold "
                                                                               : "; the cell holds ";
  std::string words;
  // The first record is introduced by words chosen by category and the rest joined by " and ", so
  // two holders give "; the cell holds A (x:3) and B (x:7)"; with none the result is empty.
  for (const Concerned& c : e.concerned)
    words += (words.empty() ? first : " and ") + c.record + " (" + line_of(a, c.text, c.span.begin) + ")";
  return words;
}

}  // namespace scenario::tools
