/*
 * Wraps one text's field reader, and each keyword read marks the current record in the error
 * context. With tracing, each keyword is pushed to RunState::letti with its fields until a byte
 * bound stops the trace. Range checks and every way out go through here, and each way out deletes
 * the text. riconosciuto must follow the leggi_parola whose record it tags.
 */
#include "compiler/parse_support.h"

#include "model/access.h"

namespace scenario {

TestoInLettura::TestoInLettura(RunState& s, Folder& folder, std::string nome, const std::string& testo, Fonte fonte,
                               const OpzioniLettura& opzioni)
    : s_(s),
      folder_(folder),
      nome_(std::move(nome)),
      opzioni_(opzioni),
      lettore_(testo, &s.errori.dove),
      tracciando_(opzioni.traccia),
      traccia_massima_(opzioni.traccia_per_byte ? opzioni.traccia_per_byte * testo.size() : SIZE_MAX) {
  s_.errori.dove = {fonte, 0, 0};
}

// Keeps a record for the keyword `chiave`, the previous one trimmed to its
// fields; once the bound is reached, a last one tagged kTracciaInterrotta.
void TestoInLettura::traccia_record(const CampoLetto& chiave) {
  const TestoDescrizione fonte = testo_di(s_.errori.dove.fonte).value_or(TestoDescrizione::kLinea);
  // The previous record is counted only now, once its fields are complete.
  if (!s_.letti.empty() && s_.letti.back().fonte == fonte) {
    s_.letti.back().campi.shrink_to_fit();
    traccia_usata_ += peso_traccia(s_.letti.back());
  }
  // Tracing stops once two more records would pass the bound; that last record carries
  // kTracciaInterrotta, and reading goes on untraced.
  const bool ultimo = traccia_usata_ + 2 * sizeof(RecordLetto) > traccia_massima_;
  s_.letti.push_back({fonte, ultimo ? kTracciaInterrotta : "", chiave, {}});
  if (ultimo) {
    tracciando_ = false;
    lettore_.traccia(nullptr);
    return;
  }
  lettore_.traccia(&s_.letti.back().campi);
}

void TestoInLettura::leggi_parola() {
  if (!tracciando_) {
    parola_ = lettore_.leggi_testo();
    s_.errori.dove.offset_record = s_.errori.dove.offset_campo;
    return;
  }
  std::vector<CampoLetto> chiave;
  // The keyword is captured into a local vector; on a throw the reader is detached from it before
  // it goes out of scope.
  lettore_.traccia(&chiave);
  try {
    parola_ = lettore_.leggi_testo();
  } catch (...) {
    lettore_.traccia(nullptr);
    throw;
  }
  s_.errori.dove.offset_record = s_.errori.dove.offset_campo;
  traccia_record(chiave.at(0));
}

void TestoInLettura::riconosciuto(IdRecord id) {
  if (tracciando_ && !s_.letti.empty()) s_.letti.back().tipo = record_testo(id).nome;
}

bool TestoInLettura::leggi_chiave() {
  if (lettore_.alla_fine()) return false;
  leggi_parola();
  if (lettore_.alla_fine()) return false;
  // Only two comment fields are skipped here, against ten in the general section.
  for (int i = 0; i < 2 && contiene(parola_, "-"); ++i) {
    leggi_parola();
    if (lettore_.alla_fine()) return false;
  }
  return true;
}

bool TestoInLettura::fuori_griglia(int64_t p, int margine) {
  if (s_.celle.empty()) throw GuastoEsecuzione("a record comes before the route length: no grid yet");
  // The position is inside when n_celle is at least (p + margine) / kMetriCella.
  if (double(s_.n_celle) >= (double(p) + margine) / kMetriCella) return false;
  s_.errori.registra(Errore::OltreLaFineDelPercorso, static_cast<int32_t>(p));
  return true;
}

void TestoInLettura::chiudi_ed_elimina() { folder_.remove(nome_); }

Esito TestoInLettura::abbandona(Errore e) {
  chiudi_ed_elimina();
  s_.errori.registra(e);
  return Esito::kAbbandona;
}

Esito TestoInLettura::abbandona(Errore e, int32_t posizione) {
  chiudi_ed_elimina();
  s_.errori.registra(e, posizione);
  return Esito::kAbbandona;
}

Esito TestoInLettura::abbandona_dopo_memo(const ErroreNuovo& nuovo, int32_t posizione) {
  chiudi_ed_elimina();
  if (nuovo.registrato(s_))
    s_.errori.colloca_ultimo(posizione);
  else
    s_.errori.colloca(posizione);
  return Esito::kAbbandona;
}

}  // namespace scenario
