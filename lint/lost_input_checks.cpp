// Checks of input the compiler skips or loses without a word: `compile`
// warns with these by default (LintCheck::lost_input).
#include <algorithm>

#include "analysis/source_map.h"
#include "compiler/field_reader.h"
#include "model/cp1252.h"
#include "model/errors.h"
#include "lint/check_support.h"

namespace scenario::tools::lint {
namespace {

std::string_view field_text(const Analysis& a, const RecordLetto& r, const CampoLetto& f) {
  // Assumes the text's bytes are present; the field's `inizio`..`fine` is a half-open byte range.
  return std::string_view(*a.text(text_of(r)).bytes).substr(f.inizio, f.fine - f.inizio);
}

size_t line_of(const Analysis& a, TestoDescrizione text, size_t offset) {
  // A fresh `SourceMap` is built on each call, so the line number always matches the current
  // bytes.
  return SourceMap(*a.text(text).bytes).point(offset).line;
}

// The first field of a text that is not blank, as a span: where a finding
// about the whole text stands.
ByteSpan first_field(std::string_view text) {
  // For "  ABC ,1", begin is 2 and the comma is at 6; the trim brings end to 5, giving {2, 5}. An
  // all-blank text falls back to begin 0.
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) begin = 0;
  size_t end = std::min(text.find_first_of(",\r\n", begin), text.size());
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return {begin, end};
}

// A line that holds the header with blanks of its own or misspelt, as
// "[ generale ]" or "[generali]"; none when there is none.
std::optional<ByteSpan> near_general_header(std::string_view text) {
  // The text is walked one line at a time, and each line has its blanks and tabs removed before
  // the comparison.
  for (size_t begin = 0; begin < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
    std::string squeezed;
    for (char c : text.substr(begin, end - begin))
      if (c != ' ' && c != '\t') squeezed += c;
    // A squeezed line qualifies if it contains the header outright (the blanks were the fault) or
    // if it starts with '[' and is within distance 2 of the header.
    if (contiene(squeezed, kSezioneGenerale) ||
        (squeezed.starts_with('[') && distance(squeezed, kSezioneGenerale) <= 2)) {
      // The span reported is the original line without its leading and trailing blanks, not the
      // squeezed copy.
      const size_t first = text.find_first_not_of(" \t", begin);
      size_t last = end;
      while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
      return ByteSpan{first, last};
    }
    // Runs of CR and LF are skipped together, so blank lines are never examined; with nothing
    // after them, the loop ends.
    begin = text.find_first_not_of("\r\n", end);
    if (begin == std::string_view::npos) break;
  }
  return std::nullopt;
}

const char* text_words(TestoDescrizione text) {
  return text == TestoDescrizione::kLinea ? "the line text" : "the service text";
}

}  // namespace

bool lacks_general_header(const Analysis& a, TestoDescrizione text) {
  // An absent or empty text does not count as lacking the header, so only a non-empty text without
  // it is reported.
  const std::optional<std::string>& bytes = a.text(text).bytes;
  return bytes && !bytes->empty() && !contiene(*bytes, kSezioneGenerale);
}

// ---- missing-general-header -----------------------------------------------------

void missing_general_header(const Analysis& a, Findings& out) {
  // Each text is checked on its own, so both the line text and the service text can be reported.
  for (TestoDescrizione text : {TestoDescrizione::kLinea, TestoDescrizione::kServizio}) {
    if (!lacks_general_header(a, text)) continue;
    // Error 102 says it of the line text already.
    if (text == TestoDescrizione::kLinea && std::any_of(a.errors.begin(), a.errors.end(), [](const LocatedError& e) {
          return e.record.numero == numero(Errore::SenzaSezioneGenerale);
        }))
      continue;
    const std::string& bytes = *a.text(text).bytes;
    const std::string lost = std::string(": the reader looks for '") + kSezioneGenerale +
                             "' and reads nothing before it, so nothing of " + text_words(text) + " is read";
    // A near-miss header is quoted and spanned where it stands; with none, the finding stands on
    // the text's first field.
    if (const std::optional<ByteSpan> near = near_general_header(bytes))
      out.push_back({Check::kMissingGeneralHeader,
                     text,
                     *near,
                     "'" + bytes.substr(near->begin, near->end - near->begin) + "' is not the header '" +
                         kSezioneGenerale + "'" + lost,
                     {}});
    else
      out.push_back({Check::kMissingGeneralHeader,
                     text,
                     first_field(bytes),
                     std::string("no header '") + kSezioneGenerale + "'" + lost,
                     {}});
  }
}

// ---- fraction-dropped -------------------------------------------------------------

void fraction_dropped(const Analysis& a, Findings& out) {
  for (const RecordLetto& r : a.state.letti)
    for (const CampoLetto& f : r.campi) {
      // Fields read as text are never numbers, so they cannot lose a fraction.
      if (f.testo) continue;
      const std::string_view written = field_text(a, r, f);
      // One leading sign is counted before the digits are scanned.
      size_t digits = written.starts_with('-') || written.starts_with('+') ? 1 : 0;
      while (digits < written.size() && written[digits] >= '0' && written[digits] <= '9') ++digits;
      // A fraction after at least one digit ("AC" is a word the code field reads as 0).
      const std::string_view rest = written.substr(digits);
      // "12.50" gives digits 2 and rest ".50", so it is reported as read as 12. "12.00" is skipped
      // because its fraction has no nonzero digit, and ".5" is skipped because no digit comes
      // before the point.
      if (digits == 0 || !rest.starts_with('.') || rest.find_first_of("123456789") == std::string_view::npos) continue;
      add(out, Check::kFractionDropped, r, f,
          "'" + std::string(written) + "' is read as " + std::to_string(f.numero) +
              ": the compiler reads the digits "
              "and drops '" +
              std::string(rest) + "'");
    }
}

// ---- position-order -----------------------------------------------------------------

void position_order(const Analysis& a, Findings& out) {
  // Each kind is checked separately, so order is only compared between records of the same kind.
  for (IdRecord kind :
       {IdRecord::kPendenza, IdRecord::kCurva, IdRecord::kMontagna, IdRecord::kIndicatoriVMax, IdRecord::kAderenza,
        IdRecord::kVelocita, IdRecord::kSegnale, IdRecord::kRallentamento, IdRecord::kAbbattimento}) {
    // With positions 100, 300, 200 and 400, the record at 200 is reported against the one at 300.
    // `furthest` then stays at 300 and moves on to 400, so a single high record flags every lower
    // one after it.
    const RecordLetto* furthest = nullptr;  // the record above with the highest position
    for (const RecordLetto* r : records(a, kind, 1)) {
      // The count passed to `records` is the number of fields read here, so `campi[0]` exists.
      const int64_t p = r->campi[0].numero;
      if (furthest && p < furthest->campi[0].numero)
        add(out, Check::kPositionOrder, *r, r->campi[0],
            std::string(record_testo(kind).nome) + " at " + metres(p) + " comes after the one at " +
                metres(furthest->campi[0].numero) + " (line " +
                std::to_string(line_of(a, text_of(*furthest), furthest->chiave.inizio)) +
                "): positions must rise, and this record is overwritten or lost");
      // The same test is repeated so that `relate` runs only right after the `add` it belongs to.
      if (furthest && p < furthest->campi[0].numero)
        relate(out, *furthest,
               std::string("the ") + record_testo(kind).nome + " at " + metres(furthest->campi[0].numero));
      // Ties count as rising, so equal positions are never reported.
      if (!furthest || p >= furthest->campi[0].numero) furthest = r;
    }
  }
}

// ---- span-reversed ------------------------------------------------------------------

void span_reversed(const Analysis& a, Findings& out) {
  // A tunnel whose end is before its start is reported on the end field.
  for (const RecordLetto* r : records(a, IdRecord::kMontagna, 2))
    if (r->campi[1].numero < r->campi[0].numero)
      add(out, Check::kSpanReversed, *r, r->campi[1],
          "tunnel ends at " + metres(r->campi[1].numero) + ", before its start at " + metres(r->campi[0].numero) +
              ": the tunnel is lost");
  for (const RecordLetto* r : records(a, IdRecord::kRipetizioneSegnali, 2))
    if (r->campi[1].numero != 0 && r->campi[1].numero < r->campi[0].numero)
      add(out, Check::kSpanReversed, *r, r->campi[1],
          "cab-signal repetition ends at " + metres(r->campi[1].numero) + ", before its start at " +
              metres(r->campi[0].numero) + ": the stretch is empty");
  // Curves carry their length in field 1 and slow-downs in field 2; only a negative length is
  // reported, and zero passes.
  for (const auto& [kind, what, field] :
       {std::tuple{IdRecord::kCurva, "curve", size_t(1)}, std::tuple{IdRecord::kRallentamento, "slow-down", size_t(2)}})
    for (const RecordLetto* r : records(a, kind, field + 1))
      if (r->campi[field].numero < 0)
        add(out, Check::kSpanReversed, *r, r->campi[field],
            std::string(what) + " length " + metres(r->campi[field].numero) +
                " is negative: its end comes before its start");
}

// ---- first-not-at-zero ----------------------------------------------------------------

void first_not_at_zero(const Analysis& a, Findings& out) {
  for (const auto& [kind, what] :
       {std::pair{IdRecord::kAderenza, "adhesion"}, std::pair{IdRecord::kVelocita, "timetable speed"}}) {
    const std::vector<const RecordLetto*> found = records(a, kind, 1);
    // Only the first record of each kind is checked, and only when at least one exists.
    if (!found.empty() && found.front()->campi[0].numero != 0)
      add(out, Check::kFirstNotAtZero, *found.front(), found.front()->campi[0],
          std::string("the first ") + record_testo(kind).nome + " is at " + metres(found.front()->campi[0].numero) +
              ", not at 0 m: the stretch before it has no " + what);
  }
}

// ---- short-record ----------------------------------------------------------------------

void short_record(const Analysis& a, Findings& out) {
  for (const RecordLetto& r : a.state.letti) {
    // Records with an empty type, and the late general record, are skipped.
    if (*r.tipo == '\0' || std::string_view(r.tipo) == kGeneraleInRitardo) continue;
    const std::string_view text = *a.text(text_of(r)).bytes;
    // `line_end` is the end of the keyword's line; any field starting past it was read from a
    // later line.
    const size_t line_end = std::min(text.find_first_of("\r\n", r.chiave.inizio), text.size());
    const auto below =
        std::find_if(r.campi.begin(), r.campi.end(), [&](const CampoLetto& f) { return f.inizio > line_end; });
    // A record whose fields all start on its keyword's line is fine.
    if (below == r.campi.end()) continue;
    const std::string_view keyword = field_text(a, r, r.chiave);
    std::string m;
    // A ';' inside the keyword is named first, because it is the likely reason the values went
    // onto the next lines.
    if (keyword.find(';') != std::string_view::npos)
      m = "'" + std::string(keyword) + "' has ';' where a comma belongs: ";
    // The count is the number of fields before the first one below. For 4 fields where the third
    // starts on the next line, the message says "2 of 4 values".
    m += std::string(r.tipo) + " has " + std::to_string(below - r.campi.begin()) + " of " +
         std::to_string(r.campi.size()) + " values; the rest were read from line " +
         std::to_string(line_of(a, text_of(r), below->inizio));
    add(out, Check::kShortRecord, r, r.chiave, m);
  }
}

// ---- overwritten-record ------------------------------------------------------------------

void overwritten_record(const Analysis& a, Findings& out) {
  // With no station marks there is nothing to overwrite, so the check returns at once.
  const std::vector<StationMark> marks = station_marks(a);
  if (marks.empty()) return;
  // The records before each station, in one pass: a mark is written over
  // what was placed on its cell before the station was read.
  size_t next = 0;  // the first mark whose station is not yet passed
  for (const RecordLetto& r : a.state.letti) {
    while (next < marks.size() && &r == marks[next].station) ++next;
    // Once every station has been passed, no later record can be overwritten, so the scan stops.
    if (next == marks.size()) break;
    const std::vector<int64_t> cells = cells_written(r);
    // A record that writes no cells ends the loop at once; otherwise every remaining mark on one
    // of its cells yields a finding.
    for (size_t m = next; m < marks.size() && !cells.empty(); ++m) {
      if (std::find(cells.begin(), cells.end(), marks[m].cell) == cells.end()) continue;
      const RecordLetto& station = *marks[m].station;
      // A station whose mark is on the grid was read to its name.
      const std::string mark =
          "the station mark of '" + cp1252_a_utf8(field_text(a, station, kStationName.of(station))) + "'";
      // The finding is placed on the record's first field and names the station's file and line.
      add(out, Check::kOverwrittenRecord, r, r.campi[0],
          std::string(r.tipo) + " at " + metres(r.campi[0].numero) + " is lost: " + mark + " (" +
              a.text(station.fonte).name + ":" + std::to_string(line_of(a, station.fonte, station.chiave.inizio)) +
              ") is written over its cell " + std::to_string(marks[m].cell));
      // The station is attached as the related record, with the cell its mark is written on.
      relate(out, station, mark + " is written on cell " + std::to_string(marks[m].cell));
    }
  }
}

}  // namespace scenario::tools::lint
