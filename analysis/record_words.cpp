/*
 * Turns rows of the record table into plain phrases: the width a value is read into, its bounds
 * and multiple, what passes without an error, and how the compiler stores it. width_of is the base
 * for range_words, accepted_words and storage_words, where an unset bound (kSenzaLimite) falls
 * back to the width's edge. The second part maps the fields of service-table entries to the words
 * of the record value stored there, through kTableFields, or to fixed words for what the compile
 * makes itself.
 */
#include "analysis/record_words.h"

#include <climits>
#include <optional>

#include "model/errors.h"
#include "model/run_state.h"

namespace scenario::tools {

// kLong and text both fall through to the 32-bit range after the switch.
Width width_of(Lettura l) {
  switch (l) {
    case Lettura::kInteger: return {-32768, 32767, "a 16-bit number"};
    case Lettura::kByte: return {0, 255, "one byte"};
    case Lettura::kLong:
    case Lettura::kTesto: break;
  }
  return {INT32_MIN, INT32_MAX, "a 32-bit number"};
}

std::string range_words(const CampoRecord& c) {
  const Width w = width_of(c.lettura);
  std::string m;
  // Bounds are shown only when at least one is set, the unset side taking the width's edge: a
  // 16-bit field with minimum 0 and no maximum gives "accepted: 0 to 32767; ".
  if (c.minimo != kSenzaLimite || c.massimo != kSenzaLimite)
    m = "accepted: " + std::to_string(c.minimo == kSenzaLimite ? w.low : c.minimo) + " to " +
        std::to_string(c.massimo == kSenzaLimite ? w.high : c.massimo) + "; ";
  if (c.multiplo) m += "a multiple of " + std::to_string(c.multiplo) + "; ";
  return m + "read as " + w.words;
}

std::string accepted_words(const CampoRecord& c) {
  if (c.lettura == Lettura::kTesto) return "text";
  const Width w = width_of(c.lettura);
  // The field's bounds are the error bounds only when breaching them is an error or the value is
  // stored in 5 km/h steps; otherwise the width read is what passes.
  const bool bounded = c.limiti_errore || c.conserva == Conserva::kPassi5;
  const int64_t low = bounded && c.minimo != kSenzaLimite ? c.minimo : w.low;
  const int64_t high = bounded && c.massimo != kSenzaLimite ? c.massimo : w.high;
  // The error above the range is the field's first listed error when its bounds raise errors and
  // one is set; otherwise 25, the error for a value outside the width.
  const int32_t above = c.limiti_errore && c.errori[0] != Errore::Nessuno ? numero(c.errori[0]) : 25;
  std::string m = std::to_string(low) + " to " + std::to_string(high);
  // With above 1 and bounds -6974 to 1000000 this gives "-6974 to 1000000 (below: error 25; above:
  // error 1)".
  m += above == 25 ? " (outside: error 25)" : " (below: error 25; above: error " + std::to_string(above) + ")";
  if (c.multiplo) m += "; a multiple of " + std::to_string(c.multiplo);
  // Nothing more when the bounds already set the accepted range, or when the field has none.
  if (bounded || (c.minimo == kSenzaLimite && c.massimo == kSenzaLimite)) return m;
  const std::string kept = std::to_string(c.minimo == kSenzaLimite ? w.low : c.minimo) + " to " +
                           std::to_string(c.massimo == kSenzaLimite ? w.high : c.massimo);
  // For low-byte or low-16-bit storage the bounds are the range kept as written, with wrapping
  // outside them.
  if (c.conserva == Conserva::kBasso8 || c.conserva == Conserva::kBasso16)
    return m + "; kept as written from " + kept + ", wrapped outside";
  // Otherwise bounds equal to the width's edges add nothing, and only narrower ones are named.
  if (kept == std::to_string(w.low) + " to " + std::to_string(w.high)) return m;
  return m + "; " + kept + " is what the simulator takes";
}

namespace {
// The run cell rounds value / 50, the object cell adds one first: 120 gives run cell 2 and object
// cell 3.
std::string cell_words(CellaDi cella) {
  switch (cella) {
    case CellaDi::kCorsa: return "; taken to the run cell nearest(value / 50)";
    case CellaDi::kOggetto: return "; taken to the object cell nearest(value / 50 + 1)";
    case CellaDi::kTratto: return "; with its partner, the cells of a span";
    case CellaDi::kNessuna: break;
  }
  return "";
}
}  // namespace

std::string storage_words(const CampoRecord& c) {
  switch (c.conserva) {
    case Conserva::kIntero: return std::string("kept whole, as ") + width_of(c.lettura).words + cell_words(c.cella);
    case Conserva::kBasso16: return "its low 16 bits: outside -32768 to 32767 it wraps";
    case Conserva::kBasso8:
      // A nonzero offset added before storage is named in the words.
      if (c.scarto)
        return "one byte, value + " + std::to_string(c.scarto) + ": outside the range kept as written it wraps";
      return "one byte: outside the range kept as written it wraps";
    case Conserva::kPassi5:
      // For example 100 km/h is stored as step 20.
      return "one byte in 5 km/h steps, nearest(value / 5); outside 0 to 255 steps a run-time fault";
    case Conserva::kCombinato: return "combined with other values of the record into one stored value";
    case Conserva::kSoloUso: return "used by the compiler, not stored as written" + cell_words(c.cella);
    case Conserva::kTesto: return "kept as text";
  }
  // Reached only for a value outside the enum.
  return {};
}

std::string values_list(const RecordTesto& r) {
  std::string list;
  // Names joined with ", " in table order; a row with no fields gives an empty string.
  for (const CampoRecord& c : r.campi) list += std::string(list.empty() ? "" : ", ") + c.nome;
  return list;
}

// Any value other than kLinea is named the service text.
const char* text_name(TestoDescrizione t) { return t == TestoDescrizione::kLinea ? "line text" : "service text"; }

}  // namespace scenario::tools

namespace scenario::tools {
namespace {

// Where the service table keeps what the texts say: field `field` of the
// entries `first` to `last` holds value `value` of record `record`, or, with
// no record, what `words` says the compiler makes there.
struct TableField {
  int first;
  int last;
  const char* field;
  std::optional<IdRecord> record;
  // An index into the record's table fields, read only when record is set.
  size_t value = 0;
  // Read only when record is unset.
  const char* words = "";
};

using R = IdRecord;
// Station entries run from 1 to kVoceUltimoTesto; the progressive series takes three entries
// starting at kVoceProgressivaTre.
constexpr int kFirstStation = 1;
constexpr int kSeries = kVoceProgressivaTre;
constexpr int kLastSeries = kVoceProgressivaTre + 2;

// Searched in order by table_field_words: the first row whose range holds the entry and whose
// field name matches decides the words.
const TableField kTableFields[] = {
    {kFirstStation, kVoceUltimoTesto, "tipo", R::kStazione, 1},
    {kFirstStation, kVoceUltimoTesto, "inizio", {}, 0, "station area start"},
    {kFirstStation, kVoceUltimoTesto, "fine", {}, 0, "station area end"},
    {kFirstStation, kVoceUltimoTesto, "posizione", R::kStazione, 0},
    {kFirstStation, kVoceUltimoTesto, "campo4", R::kStazione, 3},
    {kFirstStation, kVoceUltimoTesto, "campo5", R::kStazione, 4},
    {kFirstStation, kVoceUltimoTesto, "campo6", R::kStazione, 5},
    {kFirstStation, kVoceUltimoTesto, "campo7", R::kStazione, 6},
    {kFirstStation, kVoceUltimoTesto, "campo8", R::kStazione, 7},
    {kFirstStation, kVoceUltimoTesto, "campo9", R::kStazione, 8},
    {kFirstStation, kVoceUltimoTesto, "campo10", R::kStazione, 9},
    {kFirstStation, kVoceUltimoTesto, "campo11", R::kStazione, 10},
    {kFirstStation, kVoceUltimoTesto, "campo12", R::kStazione, 11},
    {kFirstStation, kVoceUltimoTesto, "campo13", R::kStazione, 12},
    {kFirstStation, kVoceUltimoTesto, "orario", {}, 0, "timetable time, in seconds"},
    {kFirstStation, kVoceUltimoTesto, "testo", {}, 0, "station name, or an indication board's text"},
    {kSeries, kLastSeries, "inizio", R::kProgressiva, 0},
    {kSeries, kLastSeries, "fine", R::kProgressiva, 1},
    {kSeries, kLastSeries, "posizione", R::kProgressiva, 2},
    {kVocePercorso, kVocePercorso, "inizio", R::kMassaFrenata, 0},
    {kVocePercorso, kVocePercorso, "fine", R::kLunghezzaPercorso, 0},
    {kVocePercorso, kVocePercorso, "posizione", R::kVetture, 0},
    {kVoceGenerale, kVoceGenerale, "testo", {}, 0, "route name"},
    {kVoceGenerale, kVoceGenerale, "inizio", R::kSfondo, 0},
    {kVoceGenerale, kVoceGenerale, "posizione", R::kSfondo, 0},
    {kVoceGenerale, kVoceGenerale, "fine", R::kSfondo, 0},
    {kVoceGenerale, kVoceGenerale, "campo7", {}, 0, "format marker"},
    {kVoceGenerale, kVoceGenerale, "orario", {}, 0, "scenario code"},
    {kVoceTreno, kVoceTreno, "testo", {}, 0, "train name"},
    {kVoceTreno, kVoceTreno, "inizio", R::kRipetizioneSegnali, 0},
    {kVoceTreno, kVoceTreno, "fine", R::kRipetizioneSegnali, 1},
    {kVoceTreno, kVoceTreno, "posizione", {}, 0, "number of cab-signal codes"},
    {kVoceTreno, kVoceTreno, "campo7", R::kSabbia, 0},
    {kVoceTreno, kVoceTreno, "campo10", R::kOrologio, 0},
    {kVoceTreno, kVoceTreno, "campo11", R::kOrologio, 1},
    {kVoceTreno, kVoceTreno, "campo12", R::kOrologio, 2},
};

}  // namespace

std::string table_field_words(int entry, std::string_view field) {
  for (const TableField& f : kTableFields) {
    if (entry < f.first || entry > f.last || field != f.field) continue;
    // A field the compile fills itself gives its fixed words.
    if (!f.record) return f.words;
    // The record value's short words are the answer for every record but the background.
    std::string words = record_testo(*f.record).campi[f.value].breve;
    if (*f.record != IdRecord::kSfondo) return words;
    // The backgrounds "uno", "due" and "tre" go to inizio, posizione and fine.
    static constexpr const char* kBackground[] = {"inizio", "posizione", "fine"};
    // The background fills three fields of the entry, each with one variant after the short words:
    // "posizione" gets variant 1.
    for (size_t i = 0; i < 3; ++i)
      if (field == kBackground[i]) return words + " " + record_testo(IdRecord::kSfondo).varianti[i];
  }
  // No row matched: the field is one no text or compile fills, and the words are empty.
  return {};
}

}  // namespace scenario::tools
