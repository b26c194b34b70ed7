// The checks of values as the compiler stores them: narrowed, rounded to a
// step, or not read at all. Which values are narrowed and which positions go
// to a cell is read off the record table (lint/record_rules.h).

#include <algorithm>
#include <cstdint>
#include <optional>

#include "lint/check_support.h"
#include "lint/record_rules.h"
#include "model/numbers.h"

namespace scenario::tools::lint {

// ---- value-wraps ------------------------------------------------------------

namespace {

// How messages name a narrowed value; one not listed is named by its record and field.
struct FieldWords {
  IdRecord record;
  std::string_view field;  // as the record table names it
  const char* words;
};

constexpr FieldWords kNarrowedWords[] = {
    {IdRecord::kAderenza, "aderenza", "adhesion value"},
    {IdRecord::kPendenza, "pendenza", "gradient"},
    {IdRecord::kMontagna, "tipo", "tunnel type"},
    {IdRecord::kAbbattimento, "codice", "code value"},
    {IdRecord::kRallentamento, "v", "slow-down speed"},
    {IdRecord::kRallentamento, "f_tt", "slow-down value f_tt"},
    {IdRecord::kRallentamento, "d_v", "slow-down value d_v"},
};

std::string words_for(std::span<const RecordTesto> table, const NarrowedField& n) {
  for (const FieldWords& w : kNarrowedWords)
    if (w.record == n.record && w.field == n.row->nome) return w.words;
  for (const RecordTesto& r : table)
    if (r.id == n.record) return std::string(r.nome) + " value " + n.row->nome;
  return n.row->nome;
}

int64_t stored(int64_t v, bool byte) { return byte ? basso8(v) : basso16(v); }

std::string wrap_message(const std::string& what, int64_t v, bool byte, int64_t offset) {
  const std::string width = byte ? "one byte" : "16 bits";
  if (offset != 0)
    return what + " " + std::to_string(v) + " does not fit in " + width + " as itself + " + std::to_string(offset) +
           ": stored as " + std::to_string(stored(v + offset, byte) - offset);
  return what + " " + std::to_string(v) + " does not fit in " + width + ": stored as " +
         std::to_string(stored(v, byte));
}

// A value the compiler forms from several fields and keeps in 16 bits or a byte.
void combined(Findings& out, const RecordLetto& r, const Field& at, const char* what, int64_t v, bool byte) {
  const int64_t low = byte ? 0 : -32768, high = byte ? 255 : 32767;
  if (v >= low && v <= high) return;
  add(out, Check::kValueWraps, r, at.of(r),
      std::string(what) + " comes to " + std::to_string(v) + ", more than " + (byte ? "one byte" : "16 bits") +
          " hold: stored as " + std::to_string(stored(v, byte)));
}

bool outside(int64_t v, const CampoRecord& row) {
  return (row.minimo != kSenzaLimite && v < row.minimo) || (row.massimo != kSenzaLimite && v > row.massimo);
}

}  // namespace

std::vector<NarrowedField> narrowed_fields(std::span<const RecordTesto> table) {
  std::vector<NarrowedField> out;
  for (const RecordTesto& r : table)
    for (size_t i = 0; i < r.campi.size(); ++i)
      if (r.campi[i].conserva == Conserva::kBasso8 || r.campi[i].conserva == Conserva::kBasso16)
        out.push_back({r.id, i, &r.campi[i]});
  return out;
}

void value_wraps(const Analysis& a, std::span<const RecordTesto> table, Findings& out) {
  for (const NarrowedField& n : narrowed_fields(table))
    for (const RecordLetto* r : records(a, n.record, n.field + 1)) {
      const int64_t v = r->campi[n.field].numero;
      if (outside(v, *n.row))
        add(out, Check::kValueWraps, *r, r->campi[n.field],
            wrap_message(words_for(table, n), v, n.row->conserva == Conserva::kBasso8, n.row->scarto));
    }
  static constexpr const char* kPairs[] = {"s1 x 10 + d1", "s2 x 10 + d2", "s3 x 10 + d3"};
  for (const RecordLetto* r : records(a, kSignalTime)) {
    const int64_t left = kSignalLeft(*r), right = kSignalRight(*r), time = kSignalTime(*r);
    combined(out, *r, kSignalRepetition, "rapp x 10 + sx x 3 + dx", kSignalRepetition(*r) * 10 + left * 3 + right,
             false);
    for (size_t k = 0; k < 3; ++k)
      combined(out, *r, kSignalLeftValues[k], kPairs[k], kSignalLeftValues[k](*r) * 10 + kSignalRightValues[k](*r),
               false);
    const int64_t aspect = left * 3 + right;
    if (aspect * 10 + 1 < 0 || aspect * 10 + 4 > 255)
      combined(out, *r, kSignalLeft, "the approach mark (sx x 3 + dx) x 10 + 4", aspect * 10 + 4, true);
    const int64_t tempo = time >= 1 && time <= 100 ? 101 : time;
    if (left == 2) combined(out, *r, kSignalTime, "the signal time", tempo, true);
  }
  for (const RecordLetto* r : records(a, kRightStripes))
    combined(out, *r, kLeftStripes, "strisces x 10 + strisced", kLeftStripes(*r) * 10 + kRightStripes(*r), false);
}

void value_wraps(const Analysis& a, Findings& out) { value_wraps(a, record_testi(), out); }

// ---- speed-step ---------------------------------------------------------------

void speed_step(const Analysis& a, Findings& out) {
  for (const RecordLetto* r : records(a, kSpeed)) {
    const int64_t v = kSpeed(*r);
    if (v % 5 != 0)
      add(out, Check::kSpeedStep, *r, kSpeed.of(*r),
          "timetable speed " + kmh(v) + " is kept in 5 km/h steps: it becomes " + kmh(nearest(double(v) / 5) * 5));
  }
  for (const RecordLetto* r : records(a, kRightStripes))
    for (const Field& speed : kBoardSpeeds) {
      const int64_t v = speed(*r);
      if (v % 5 != 0)
        add(out, Check::kSpeedStep, *r, speed.of(*r),
            "board speed " + kmh(v) + " is not a multiple of 5 km/h: the board keeps its speeds in 5 km/h steps");
    }
}

// ---- position-step ------------------------------------------------------------

int64_t taken_as(int64_t p, Cell cell) {
  switch (cell) {
    case Cell::kRun: return cella_corsa(p) * kMetriCella;
    case Cell::kObject: return (cella_oggetto(p) - 1) * kMetriCella;
    case Cell::kTunnelStart: return nearest(double(p) / kMetriCella) * kMetriCella;
    case Cell::kTunnelEnd: return (nearest(double(p) / kMetriCella - 1) + 1) * kMetriCella;
  }
  return p;
}

std::vector<PlacedField> placed_fields(std::span<const RecordTesto> table) {
  std::vector<PlacedField> out;
  for (const RecordTesto& r : table) {
    bool span_started = false;  // a span's first position is its start, the next its end
    for (size_t i = 0; i < r.campi.size(); ++i) switch (r.campi[i].cella) {
        case CellaDi::kNessuna: break;
        case CellaDi::kCorsa: out.push_back({r.id, i, Cell::kRun}); break;
        case CellaDi::kOggetto: out.push_back({r.id, i, Cell::kObject}); break;
        case CellaDi::kTratto:
          out.push_back({r.id, i, span_started ? Cell::kTunnelEnd : Cell::kTunnelStart});
          span_started = true;
          break;
      }
  }
  return out;
}

void position_step(const Analysis& a, std::span<const RecordTesto> table, Findings& out) {
  for (const PlacedField& placed : placed_fields(table))
    for (const RecordLetto* r : records(a, placed.record, placed.field + 1)) {
      const int64_t p = r->campi[placed.field].numero;
      if (p % kMetriCella != 0)
        add(out, Check::kPositionStep, *r, r->campi[placed.field],
            "position " + metres(p) + " is not a multiple of 50 m: the grid takes it as " +
                metres(taken_as(p, placed.cell)));
    }
  for (const RecordLetto* r : records(a, kSlowDownLength)) {
    const int64_t end = kSlowDownAt(*r) + kSlowDownLength(*r);
    if (kSlowDownAt(*r) % kMetriCella == 0 && end % kMetriCella != 0)
      add(out, Check::kPositionStep, *r, kSlowDownLength.of(*r),
          "length " + metres(kSlowDownLength(*r)) + " puts the end at " + metres(end) +
              ", not a multiple of 50 m: the grid takes it as " + metres(taken_as(end, Cell::kObject)));
  }
}

void position_step(const Analysis& a, Findings& out) { position_step(a, record_testi(), out); }

// ---- ignored-record / late-general-record ---------------------------------------

namespace {

bool first_on_its_line(std::string_view text, size_t at) {
  while (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) --at;
  return at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
}

}  // namespace

size_t distance(std::string_view x, std::string_view y) {
  const auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
  std::vector<std::vector<size_t>> d(x.size() + 1, std::vector<size_t>(y.size() + 1));
  for (size_t i = 0; i <= x.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= y.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= x.size(); ++i)
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t change = low(x[i - 1]) == low(y[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && low(x[i - 1]) == low(y[j - 2]) && low(x[i - 2]) == low(y[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[x.size()][y.size()];
}

namespace {

// The record of `text` outside the general section that `word` starts, or none.
const RecordTesto* record_named(std::string_view word, TestoDescrizione text) {
  for (const RecordTesto& row : record_testi())
    if (row.testo == text && !row.generale && riconosce(row.id, word)) return &row;
  return nullptr;
}

// The keyword of the record table closest to `word` in its text, when it is
// a likely misspelling of it; "" when none is close.
std::string_view closest_keyword(std::string_view word, TestoDescrizione text) {
  std::string_view best;
  size_t best_distance = 0;
  for (const RecordTesto& row : record_testi()) {
    if (row.testo != text) continue;
    const std::string_view keyword = row.parola;
    const size_t d = distance(word, keyword);
    if (d == 0 || d > std::max<size_t>(1, keyword.size() / 4)) continue;
    if (best.empty() || d < best_distance) best = keyword, best_distance = d;
  }
  return best;
}

// A record's keyword met where the text does not read it: in the line
// text, before the first section header after [generale] (a header missing).
std::string skipped_message(std::string_view word, TestoDescrizione text, size_t like_it) {
  std::string m = "'" + std::string(word) + "' ";
  if (const RecordTesto* row = record_named(word, text)) {
    m += std::string("is a ") + row->nome +
         " record inside the general section, which lasts to the next section "
         "header (is " +
         row->sezione + " missing?): the line is skipped";
  } else {
    m += "is not a record the compiler knows here";
    if (const std::string_view meant = closest_keyword(word, text); !meant.empty())
      m += " (did you mean '" + std::string(meant) + "'?)";
    m += ": the line is skipped";
  }
  if (like_it == 1) m += ", and the one after it";
  if (like_it > 1) m += ", and the " + std::to_string(like_it) + " after it";
  return m;
}

// Whether two skipped keywords make one finding: the same word, or both
// records' keywords held in the general section by one missing header.
bool alike(std::string_view x, std::string_view y, TestoDescrizione text) {
  return x == y || (record_named(x, text) && record_named(y, text));
}

}  // namespace

void ignored_record(const Analysis& a, Findings& out) {
  const char* line_record = "";  // what the record that starts the current line was taken for
  size_t line_record_at = 0;     // and where its keyword is
  // The finding of the last line skipped, while the lines after it are
  // skipped for the same word (a section header missing): one finding for all.
  constexpr size_t kNoRun = size_t(-1);
  size_t run = kNoRun;
  size_t like_it = 0;
  for (const RecordLetto& r : a.state.letti) {
    if (lacks_general_header(a, text_of(r))) continue;  // missing-general-header's, once
    const std::string& text = *a.text(text_of(r)).bytes;
    const std::string_view word(text.data() + r.chiave.inizio, r.chiave.fine - r.chiave.inizio);
    const bool first = first_on_its_line(text, r.chiave.inizio);
    // The values of a general-section record met too late are that record's finding.
    if (first) {
      line_record = std::string_view(r.tipo) == kGeneraleInRitardo ? "" : r.tipo;
      line_record_at = r.chiave.inizio;
    }
    // A value past a record short of values, on a line below its keyword, is short-record's.
    if (!first &&
        std::string_view(text).substr(line_record_at, r.chiave.inizio - line_record_at).find_first_of("\r\n") !=
            std::string_view::npos)
      continue;
    if (first && *r.tipo != '\0') run = kNoRun;
    if (*r.tipo != '\0') continue;
    const bool header = word.starts_with('[') && word.ends_with(']');
    if (word.empty() || header || word.find('-') != std::string_view::npos) continue;
    const bool same_text = run != kNoRun && out[run].text == text_of(r);
    const std::string_view run_word =
        same_text ? std::string_view(text).substr(out[run].span.begin, out[run].span.end - out[run].span.begin) : "";
    if (first && same_text && alike(run_word, word, text_of(r))) {
      out[run].message = skipped_message(run_word, text_of(r), ++like_it);
    } else if (first) {
      add(out, Check::kIgnoredRecord, r, r.chiave, skipped_message(word, text_of(r), 0));
      run = out.size() - 1;
      like_it = 0;
    } else if (*line_record != '\0')
      add(out, Check::kIgnoredRecord, r, r.chiave,
          "'" + std::string(word) + "' is one value more than the " + line_record + " record reads: it is skipped");
  }
}

void late_general_record(const Analysis& a, Findings& out) {
  for (const RecordLetto& r : a.state.letti) {
    if (std::string_view(r.tipo) != kGeneraleInRitardo) continue;
    const std::string& text = *a.line.bytes;
    add(out, Check::kLateGeneralRecord, r, r.chiave,
        "'" + text.substr(r.chiave.inizio, r.chiave.fine - r.chiave.inizio) +
            "' comes after the general section has ended: it is not read");
  }
}

}  // namespace scenario::tools::lint
