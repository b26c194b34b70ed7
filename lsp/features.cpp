/*
 * Builds the editor features that read a finished Analysis: a text's outline of sections and
 * chosen records, hover text for a record's keyword or one of its values, completion items from
 * the record table, and the records of the other text at about the same route place. Each feature
 * works on the records in a.state.letti, filtered by the text they were read from, with byte spans
 * into that text's Windows-1252 bytes. Anything shown to the editor is converted to UTF-8 first.
 * Record descriptions come from the record table through row_of and record_testi.
 */
#include "lsp/features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/errors.h"
#include "compiler/field_reader.h"
#include "compiler/text_records.h"
#include "model/cp1252.h"
#include "model/numbers.h"
#include "analysis/record_words.h"
#include "analysis/record_places.h"

namespace scenario::tools::lsp {
namespace {

// One entry of kOutlined: a record whose tag equals `record` is listed under `kind`, and several
// tags may share one kind.
struct Outlined {
  const char* record;  // the tag the parsers give it
  OutlineKind kind;
};

// The records an outline lists.
constexpr std::array kOutlined = {
    Outlined{"stazione", OutlineKind::kStation},
    Outlined{"segnale", OutlineKind::kSignal},
    Outlined{"montagna", OutlineKind::kTunnel},
    Outlined{"rallentamento", OutlineKind::kSlowDown},
    Outlined{"indicatori_vmax", OutlineKind::kSpeedBoard},
    Outlined{"cartello_indicatore", OutlineKind::kSpeedBoard},
    Outlined{"pendenza", OutlineKind::kGradient},
    Outlined{"curva", OutlineKind::kCurve},
    Outlined{"velocita", OutlineKind::kSpeed},
    Outlined{"aderenza", OutlineKind::kAdhesion},
    Outlined{"abbattimento", OutlineKind::kCodeStep},
};

std::string_view field_text(std::string_view bytes, const CampoLetto& f) {
  // Spans are byte offsets with `fine` exclusive, as the length fine - inizio shows.
  return bytes.substr(f.inizio, f.fine - f.inizio);
}

std::string metres(int64_t m) { return std::to_string(m) + " m"; }

// The outline name of a record: its keyword as written, where it stands and,
// for a station, its name.
std::string outline_name(std::string_view bytes, const RecordLetto& r) {
  std::string name = cp1252_a_utf8(field_text(bytes, r.chiave));
  if (r.campi.empty()) return name;
  // The first field is read as a place in metres: a record whose first field holds 1200 gets `
  // 1200 m` after its keyword.
  name += " " + metres(r.campi[0].numero);
  // Looked up once by field name; a tunnel shows its end only when the record has that many
  // fields.
  static const size_t kTunnelEnd = indice_campo(IdRecord::kMontagna, "fine");
  const std::string_view tag = r.tipo;
  if (tag == record_testo(IdRecord::kMontagna).nome && r.campi.size() > kTunnelEnd)
    name += " to " + metres(r.campi[kTunnelEnd].numero);
  // A station's name is its last field, added only when that field was read as text.
  if (tag == record_testo(IdRecord::kStazione).nome && r.campi.back().testo)
    name += " " + cp1252_a_utf8(field_text(bytes, r.campi.back()));
  return name;
}

bool is_header(std::string_view keyword) { return keyword.starts_with('['); }

// Records of the other text this close to a record's place are at the same place: one cell.
constexpr int64_t kSamePlace = kMetriCella;

// What a curve keyword as written makes of the curve, as the line parser
// reads it: the first class digit it holds, and the letter that turns it left.
std::string curve_words(std::string_view keyword) {
  const std::string written = "`" + cp1252_a_utf8(keyword) + "`";
  // kClassiCurva is searched in its own order, and the first class whose digit the keyword
  // contains wins. The radius is 1 / curvatura rounded, so a curvature of 0.002 shows as 500 m.
  for (const ClasseCurva& c : kClassiCurva) {
    if (!contiene(keyword, c.cifra)) continue;
    const bool left = contiene(keyword, kCurvaSinistra);
    return written + ": class " + c.cifra + ", radius " + std::to_string(int64_t(std::lround(1 / c.curvatura))) +
           " m, turning " + (left ? "left" : "right");
  }
  // A keyword with no class digit makes no curve; the hover names the error number numero gives
  // for that case.
  return written + ": no class digit, so no curve (error " + std::to_string(numero(Errore::CurvaSenzaClasse)) + ")";
}

std::string record_hover(const RecordTesto& r) {
  std::string m = "**" + std::string(r.parola) + "** (" + text_name(r.testo) + ", section `" + r.sezione +
                  "`): " + values_list(r) + "\n\n" + r.significato;
  // The note is appended only when its first character shows it is not empty.
  if (*r.note) m += "\n\n" + std::string(r.note);
  return m;
}

// What the compiler keeps of the value `v` as written.
std::string stored_words(const CampoRecord& c, int64_t v) {
  const std::string as_written = std::string(c.nome) + " " + std::to_string(v);
  const Width w = width_of(c.lettura);
  // The range check comes before the storage kind: a value outside the field's width is reported
  // as a fault whatever kind it has.
  if (c.lettura != Lettura::kTesto && (v < w.low || v > w.high))
    return as_written + " does not fit " + w.words + ": a run-time fault (error 25)";
  switch (c.conserva) {
    case Conserva::kIntero: return as_written + " is stored as " + std::to_string(v) + ": " + w.words;
    case Conserva::kBasso16: return as_written + " is stored as " + std::to_string(basso16(v)) + ": 16 bits";
    case Conserva::kBasso8:
      // With an offset, the stored byte is the low 8 bits of v + scarto, not of v.
      if (c.scarto)
        return as_written + " is stored as " + std::to_string(basso8(v + c.scarto)) + ": one byte, " + c.nome + " + " +
               std::to_string(c.scarto);
      return as_written + " is stored as " + std::to_string(basso8(v)) + ": one byte";
    case Conserva::kPassi5: {
      // Speeds are kept as counts of 5 km/h: 120 becomes 24 steps and is shown back as 120; a
      // count outside 0..255 does not fit the byte.
      const int64_t steps = nearest(double(v) / 5);
      if (steps < 0 || steps > 255) return as_written + " does not fit one byte in 5 km/h steps: a run-time fault";
      return as_written + " is stored as " + std::to_string(steps) + ": one byte in 5 km/h steps (" +
             std::to_string(steps * 5) + " " + c.unita + ")";
    }
    case Conserva::kCombinato: return as_written + " is stored combined with other values of the record";
    case Conserva::kSoloUso:
      switch (c.cella) {
        case CellaDi::kCorsa:
          return as_written + " is taken as cell " + std::to_string(cella_corsa(v)) + ", from " +
                 std::to_string(inizio_cella(cella_corsa(v))) + " m";
        case CellaDi::kOggetto:
          return as_written + " is taken as cell " + std::to_string(cella_oggetto(v)) + ", at " +
                 std::to_string(inizio_cella(cella_oggetto(v) - 1)) + " m";
        case CellaDi::kTratto:
        case CellaDi::kNessuna: break;
      }
      return as_written + " is used by the compiler, not stored as written";
    // kTesto yields an empty string; value_hover asks for stored words only for fields that are
    // not read as text.
    case Conserva::kTesto: break;
  }
  return {};
}

std::string value_hover(const RecordTesto& r, const CampoRecord& c, const CampoLetto& f) {
  std::string m = "**" + std::string(r.nome) + "**: " + c.nome;
  if (*c.unita) m += " (" + std::string(c.unita) + ")";
  if (c.lettura == Lettura::kTesto)
    m += "\n\nkept as text: " + std::to_string(f.fine - f.inizio) + " bytes";
  else
    m += "; " + range_words(c) + "\n\n" + stored_words(c, f.numero);
  m += "\n\n" + std::string(c.significato);
  std::string errors;
  // Only errors with a non-zero number are listed, joined with '; '.
  for (Errore e : c.errori)
    if (const int32_t n = numero(e))
      errors += std::string(errors.empty() ? "" : "; ") + std::to_string(n) + " " + std::string(significato_errore(n));
  if (!errors.empty()) m += "\n\nerrors: " + errors;
  return m;
}

}  // namespace

std::vector<OutlineEntry> outline(const Analysis& a, TestoDescrizione text) {
  const std::string& bytes = *a.text(text).bytes;
  std::vector<OutlineEntry> sections;
  // section points at the back of sections and is set again after every push_back, so a
  // reallocation of sections cannot leave it stale.
  OutlineEntry* section = nullptr;
  for (const RecordLetto& r : a.state.letti) {
    if (r.fonte != text) continue;
    const ByteSpan span = record_span(r);
    const ByteSpan keyword{r.chiave.inizio, r.chiave.fine};
    // A section header is a record with no tag whose keyword starts with '['; its range starts as
    // its keyword and grows as records follow.
    if (*r.tipo == '\0' && is_header(field_text(bytes, r.chiave))) {
      sections.push_back({cp1252_a_utf8(field_text(bytes, r.chiave)), OutlineKind::kSection, keyword, keyword, {}});
      section = &sections.back();
      continue;
    }
    // Records before the first header belong to no section and are left out.
    if (!section) continue;
    // A section runs to the end of the last record read in it.
    section->range.end = span.end;
    // A record whose tag is not in kOutlined still extends its section's range but is not listed.
    for (const Outlined& o : kOutlined)
      if (std::string_view(r.tipo) == o.record)
        section->children.push_back({outline_name(bytes, r), o.kind, span, keyword, {}});
  }
  return sections;
}

std::optional<HoverInfo> hover(const Analysis& a, TestoDescrizione text, size_t offset) {
  const RecordLetto* r = record_at(a, text, offset);
  if (!r) return std::nullopt;
  const RecordTesto* row = row_of(*r);
  if (!row) return std::nullopt;
  std::string markdown;
  ByteSpan span{r->chiave.inizio, r->chiave.fine};
  // Offsets up to and including the keyword's end hover the record itself; for a curve, what its
  // keyword makes of it is placed above the record's text.
  if (offset <= r->chiave.fine) {
    markdown = record_hover(*row);
    if (row->id == IdRecord::kCurva)
      markdown = curve_words(field_text(*a.text(text).bytes, r->chiave)) + "\n\n" + markdown;
  } else {
    for (size_t i = 0; i < r->campi.size(); ++i) {
      const CampoLetto& f = r->campi[i];
      // Field bounds are inclusive at both ends, so a cursor right after a value still hovers that
      // value.
      if (offset < f.inizio || offset > f.fine || row->campi.empty()) continue;
      // A record may hold more fields than its row describes, and the index wraps round: with
      // three described fields, the fifth value is described by the second.
      markdown = value_hover(*row, row->campi[i % row->campi.size()], f);
      span = {f.inizio, f.fine};
      break;
    }
  }
  // Nothing is shown when the cursor sits between fields.
  if (markdown.empty()) return std::nullopt;
  return HoverInfo{markdown, span};
}

std::vector<CompletionEntry> completion(std::optional<TestoDescrizione> role, std::string_view before) {
  std::vector<CompletionEntry> items;
  // Once a comma stands before the cursor the keyword is already written, so no items are offered.
  if (before.find(',') != std::string_view::npos) return items;
  std::vector<std::string> sections;
  for (const RecordTesto& r : record_testi()) {
    if (role && r.testo != *role) continue;
    std::string snippet = r.parola;
    // The snippet adds one numbered placeholder per field: a record with fields x and y gives `kw,
    // ${1:x}, ${2:y}`.
    for (size_t i = 0; i < r.campi.size(); ++i) snippet += ", ${" + std::to_string(i + 1) + ":" + r.campi[i].nome + "}";
    items.push_back(
        {CompletionEntry::kRecord, r.parola, std::string(r.sezione) + " " + values_list(r), r.significato, snippet});
    // Each section is collected once, in the order records first name it, and sections are listed
    // after all the records.
    if (std::find(sections.begin(), sections.end(), r.sezione) == sections.end()) sections.push_back(r.sezione);
  }
  for (const std::string& section : sections) items.push_back({CompletionEntry::kSection, section, "section", {}, {}});
  return items;
}

std::optional<std::vector<ByteSpan>> records_at_same_place(const Analysis& a, TestoDescrizione text, size_t offset) {
  const RecordLetto* r = record_at(a, text, offset);
  if (!r) return std::nullopt;
  const std::optional<RoutePlace> here = place_of(*r);
  // A record without a place gives none, unlike a placed record with nothing near it, which gives
  // an empty list.
  if (!here) return std::nullopt;
  const TestoDescrizione other =
      text == TestoDescrizione::kLinea ? TestoDescrizione::kServizio : TestoDescrizione::kLinea;
  std::vector<std::pair<int64_t, const RecordLetto*>> found;
  for (const RecordLetto& there : a.state.letti) {
    if (there.fonte != other) continue;
    const std::optional<RoutePlace> place = place_of(there);
    if (!place) continue;
    // gap is the distance between the two place intervals, and 0 when they overlap: here 100..100
    // and there 150..200 give 50.
    const int64_t gap = std::max<int64_t>({0, place->from - here->to, here->from - place->to});
    if (gap < kSamePlace) found.push_back({gap, &there});
  }
  // Nearest first; stable_sort keeps read order among equal gaps.
  std::stable_sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<ByteSpan> spans;
  for (const auto& [gap, there] : found) spans.push_back(record_span(*there));
  return spans;
}

}  // namespace scenario::tools::lsp
