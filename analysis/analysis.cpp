#include "analysis/analysis.h"

#include <algorithm>

#include "analysis/record_places.h"
#include "compiler/binary_writer.h"
#include "compiler/field_reader.h"
#include "compiler/text_records.h"
#include "io/memory_folder.h"
#include "model/errors.h"
#include "model/numbers.h"

namespace scenario::tools {
namespace {

// Where a diagnostic of error `n` points: its catalogue row, or the field
// read for a number outside the catalogue.
Ancora anchor_of(int32_t n) {
  const RigaErrore* r = riga_errore(n);
  return r != nullptr ? r->ancora : Ancora::kFieldRead;
}

// The text an error belongs to: its catalogue row's, or for an error of
// whichever record was being read, that record's text.
TestoDescrizione text_of(const ErroreRegistrato& e) {
  const RigaErrore* r = riga_errore(e.numero);
  if (r != nullptr && r->testo) return *r->testo;
  return e.fonte == Fonte::kNessuna || e.fonte == Fonte::kLinea ? TestoDescrizione::kLinea
                                                                : TestoDescrizione::kServizio;
}

// Offset of the first value after the keyword at `keyword`, found with the
// compiler's own field reader; the keyword's offset when there is none.
size_t first_value_offset(std::string_view text, size_t keyword) {
  Contesto where;
  LettoreCampi reader(text.substr(keyword), &where);
  try {
    reader.leggi_testo();
    reader.leggi_long();
  } catch (const GuastoEsecuzione&) {
    return keyword;
  }
  return keyword + where.offset_campo;
}

// The field that starts at `begin`: up to the next comma or line end, less
// trailing blanks.
ByteSpan field_at(std::string_view text, size_t begin) {
  begin = std::min(begin, text.size());
  size_t end = begin;
  while (end < text.size() && text[end] != ',' && text[end] != '\r' && text[end] != '\n') ++end;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return {begin, end};
}

std::optional<ByteSpan> span_of(const ErroreRegistrato& e, const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  switch (anchor_of(e.numero)) {
    case Ancora::kFile: return std::nullopt;
    case Ancora::kKeyword: return field_at(*text, e.offset_record);
    case Ancora::kFirstValue: return field_at(*text, first_value_offset(*text, e.offset_record));
    case Ancora::kFieldRead: return field_at(*text, e.offset_campo);
  }
  return std::nullopt;
}

// The binary files the compile wrote into `memory`, in the order written.
std::vector<BinaryFile> files_written(const RunState& s, MemoryFolder& memory) {
  std::vector<BinaryFile> files;
  for (const std::string& name : nomi_binari(s.percorso_nome, s.treno_nome)) {
    auto found = memory.files().find(name);
    if (found != memory.files().end()) files.push_back({name, std::move(found->second)});
  }
  return files;
}

// Where the reading of a text may go on after error `e`: the text it was
// reading and the bytes of the record that failed, from its keyword to the
// end of the line the reader stood on. None when the error is not a record's
// (a whole file, the grid, the passes after the parse), or when what follows
// would only be its consequence: with no route length there is no grid for
// any record after it.
struct Resumption {
  TestoDescrizione text = TestoDescrizione::kLinea;
  ByteSpan record;
};

std::optional<Resumption> resumption_after(const ErroreRegistrato& e, const Analysis& a) {
  if (e.fonte != Fonte::kLinea && e.fonte != Fonte::kServizio) return std::nullopt;
  if (anchor_of(e.numero) == Ancora::kFile || e.numero == numero(Errore::LunghezzaOltreIlMassimo)) return std::nullopt;
  const TestoDescrizione text = e.fonte == Fonte::kLinea ? TestoDescrizione::kLinea : TestoDescrizione::kServizio;
  const std::optional<std::string>& bytes = a.text(text).bytes;
  if (!bytes) return std::nullopt;
  const size_t begin = std::min(e.offset_record, bytes->size());
  size_t end = std::max({begin, e.offset_campo, e.offset_letto});
  end = std::min(bytes->find_first_of("\r\n", std::min(end, bytes->size())), bytes->size());
  return Resumption{text, {begin, end}};
}

// The record blanked out, offsets kept: every byte but line ends a space,
// which the field reader takes as one empty field, a keyword of no record.
void blank_out(std::string& text, ByteSpan record) {
  for (size_t i = record.begin; i < record.end; ++i)
    if (text[i] != '\r' && text[i] != '\n') text[i] = ' ';
}

// Whether `e` lies past the record last blanked out: later in the same text,
// or in the service text after one in the line text. An error at or before
// it could be a consequence of the blanking, not the author's.
bool past(const LocatedError& e, const Resumption& last) {
  if (e.text != last.text) return e.text == TestoDescrizione::kServizio;
  return e.span && e.span->begin >= last.record.end;
}

// Whether a traced record is of a kind that can raise error `n` as a whole.
bool raises(const RecordTesto& row, int32_t n) {
  return std::any_of(row.errori.begin(), row.errori.end(), [&](Errore e) { return numero(e) == n; });
}

// For an error the compiler records of a text as a whole, the value the
// trace shows it concerns: the kilometre-post value off its step, or the
// position of the signal or slow-down whose cell `cella` has no room for its
// cab-signal code. None without a trace, or when no record fits.
std::optional<ByteSpan> traced_span(const ErroreRegistrato& e, const Analysis& a) {
  for (const RecordLetto& r : a.state.letti) {
    const RecordTesto* row = nullptr;
    for (const RecordTesto& candidate : record_testi())
      if (std::string_view(candidate.nome) == r.tipo) row = &candidate;
    if (!row) continue;
    if (in_category(e.numero, ErrorCategory::kOffStep)) {
      for (size_t i = 0; i < r.campi.size() && i < row->campi.size(); ++i)
        if (numero(row->campi[i].errore_multiplo) == e.numero && row->campi[i].multiplo != 0 &&
            r.campi[i].numero % row->campi[i].multiplo != 0)
          return ByteSpan{r.campi[i].inizio, r.campi[i].fine};
      continue;
    }
    if (!raises(*row, e.numero) || r.campi.empty() || e.cella < 0) continue;
    const int64_t start = cella_oggetto(r.campi[0].numero);
    // A slow-down covers its cells from start to end; a signal stands on one.
    const int64_t end = row->id == IdRecord::kRallentamento && r.campi.size() > 2
                            ? cella_oggetto(r.campi[0].numero + r.campi[2].numero)
                            : start;
    if (e.cella >= start && e.cella <= end) return ByteSpan{r.campi[0].inizio, r.campi[0].fine};
  }
  return std::nullopt;
}

// The error where it stands, and with a traced analysis what else it concerns.
LocatedError locate(const ErroreRegistrato& e, const Analysis& a) {
  const TestoDescrizione text = text_of(e);
  std::optional<ByteSpan> span = span_of(e, a.text(text).bytes);
  if (!span && anchor_of(e.numero) == Ancora::kFile && a.text(text).bytes) span = traced_span(e, a);
  LocatedError located{e, text, span, false, {}, {}};
  if (a.text(text).bytes) {
    located.concerned = records_concerned(a, located);
    located.blame = blame_words(a, located);
  }
  return located;
}

OpzioniLettura read_options(const AnalysisRequest& request) {
  OpzioniLettura opzioni;
  opzioni.traccia = request.trace;
  opzioni.traccia_per_byte = kTraceBytesPerTextByte;
  return opzioni;
}

// The read options of a compile that reads on past an error: traced, when
// the first compile was, within what its trace left of the budget.
OpzioniLettura following_options(const Analysis& a, const AnalysisRequest& request) {
  OpzioniLettura opzioni = read_options(request);
  size_t used = 0;
  for (const RecordLetto& r : a.state.letti) used += peso_traccia(r);
  const size_t bytes =
      std::max<size_t>(1, (a.line.bytes ? a.line.bytes->size() : 0) + (a.service.bytes ? a.service.bytes->size() : 0));
  const size_t used_per_byte = (used + bytes - 1) / bytes;
  opzioni.traccia_per_byte = used_per_byte < kTraceBudgetPerTextByte ? kTraceBudgetPerTextByte - used_per_byte : 0;
  opzioni.traccia = request.trace && opzioni.traccia_per_byte > 0;
  return opzioni;
}

// Blanks out the records of `errors` in the texts of `into`; the last
// record blanked, or none when one of them is not a record's.
std::optional<Resumption> blank_records(const std::vector<ErroreRegistrato>& errors, const Analysis& read,
                                        Analysis& into) {
  std::optional<Resumption> last;
  for (const ErroreRegistrato& e : errors) {
    std::optional<Resumption> r = resumption_after(e, read);
    if (!r) return std::nullopt;
    blank_out(*(r->text == TestoDescrizione::kLinea ? into.line : into.service).bytes, r->record);
    last = r;
  }
  return last;
}

// Reads on past the first error as compilers recover: the failed records are
// blanked out and both texts compiled again in memory, for as long as the
// errors each compile records are records' and lie further on. The
// compiler's own result (state, files) stays that of the first compile.
void find_following(Analysis& a, const AnalysisRequest& request) {
  Analysis again;
  again.line = a.line;
  again.service = a.service;
  std::optional<Resumption> last = blank_records(a.state.errori.voci(), a, again);
  const OpzioniLettura opzioni = following_options(a, request);
  for (size_t found = 0; last && found < request.max_following;) {
    again.state = RunState();
    again.state.percorso_nome = a.state.percorso_nome;
    again.state.treno_nome = a.state.treno_nome;
    MemoryFolder memory;
    if (again.line.bytes) memory.files()[nome_testo_linea(again.state.percorso_nome)] = *again.line.bytes;
    if (again.service.bytes)
      memory.files()[nome_testo_servizio(again.state.percorso_nome, again.state.treno_nome)] = *again.service.bytes;
    compila_percorso(again.state, memory, request.plan ? 1 : 0, opzioni);
    const std::vector<ErroreRegistrato> errors = again.state.errori.voci();
    if (errors.empty()) return;
    for (const ErroreRegistrato& e : errors) {
      LocatedError next = locate(e, again);
      if (!past(next, *last) || found == request.max_following) return;
      next.following = true;
      a.errors.push_back(std::move(next));
      ++found;
    }
    last = blank_records(errors, again, again);
  }
}

}  // namespace

Analysis analyse(AnalysisRequest request) {
  Analysis a;
  a.line = std::move(request.line);
  a.service = std::move(request.service);
  RunState& s = a.state;
  s.percorso_nome = std::move(request.route);
  s.treno_nome = std::move(request.train);

  MemoryFolder memory;
  if (a.line.bytes) memory.files()[nome_testo_linea(s.percorso_nome)] = *a.line.bytes;
  if (a.service.bytes) memory.files()[nome_testo_servizio(s.percorso_nome, s.treno_nome)] = *a.service.bytes;

  a.outcome = compila_percorso(s, memory, request.plan ? 1 : 0, read_options(request));
  if (request.binaries && a.outcome.fine == EsitoCompilazione::kScritto) {
    scrivi_file_binari(s, memory);
    a.files = files_written(s, memory);
  }
  for (const ErroreRegistrato& e : s.errori.voci()) a.errors.push_back(locate(e, a));
  find_following(a, request);
  return a;
}

}  // namespace scenario::tools
