/*
 * Compiles the train's service text after the line half. Words are skipped to the general-section
 * keyword; without one, the records are skipped but the closing steps still run. The record loop
 * puts braked mass, cars, clock and sand into header entries, and carries speed and adhesion from
 * cell to cell through two ValoreACelle. It sends signals and slowdowns to store procedures,
 * writes code cells, and fills station entries upward from 1 towards the entries the board texts
 * took. Only an abandon skips the closing, which fills speed and adhesion to the end and checks
 * the kilometre posts.
 */
#include "compiler/service_parser.h"

#include <string>

#include "compiler/parse_support.h"
#include "compiler/text_records.h"
#include "io/file_names.h"
#include "model/access.h"
#include "model/numbers.h"

namespace scenario {
namespace {

// How each cell keeps the timetable speed (in 5 km/h steps, one byte) and
// the adhesion (its low byte).
void scrivi_velocita(Cella& c, int32_t v) { c.vel_limite = a_byte(double(v) / 5); }
void scrivi_aderenza(Cella& c, int32_t a) { c.aderenza = basso8(a); }

class ParserServizio {
public:
  ParserServizio(RunState& s, Folder& folder, std::string nome, const std::string& testo, int32_t limite,
                 const OpzioniLettura& opzioni)
      : s_(s), testo_(s, folder, std::move(nome), testo, Fonte::kServizio, opzioni), limite_stazioni_(limite) {}

  void esegui();

private:
  bool cerca_generale();
  Esito record();
  Esito velocita();
  Esito aderenza();
  Esito segnale();
  Esito rallentamento();
  Esito abbattimento();
  Esito stazione();
  Esito area_e_segni(Voce& e, int32_t lunghezza);
  void fine_servizio();

  RunState& s_;
  TestoInLettura testo_;
  // The next free entry left by the line half's board texts; stations count up towards it.
  int32_t limite_stazioni_;
  int32_t contatore_ = 1;
  ValoreACelle velocita_;
  ValoreACelle aderenza_;
};

// kFine ends the loop into the closing steps; kAbbandona has already deleted the text and returns.
void ParserServizio::esegui() {
  if (cerca_generale()) {
    for (;;) {
      if (!testo_.leggi_chiave()) break;
      Esito e = record();
      if (e == Esito::kAbbandona) return;
      if (e == Esito::kFine) break;
    }
  }
  fine_servizio();
}

bool ParserServizio::cerca_generale() {
  do {
    testo_.leggi_parola();
    if (contiene(testo_.parola(), kSezioneGenerale)) return true;
  } while (!testo_.lettore().alla_fine());
  return false;
}

Esito ParserServizio::record() {
  auto& r = testo_.lettore();
  const std::string l = testo_.parola();
  Esito e = Esito::kAvanti;
  // Tests run in order and stop once an action returns anything but kAvanti.
  auto prova = [&](IdRecord id, auto azione) {
    if (e != Esito::kAvanti || !riconosce(id, l)) return;
    testo_.riconosciuto(id);
    e = azione();
  };
  prova(IdRecord::kMassaFrenata, [&] {
    voce(s_, kVocePercorso).inizio = r.leggi_long();
    return Esito::kAvanti;
  });
  prova(IdRecord::kVetture, [&] {
    voce(s_, kVocePercorso).posizione = r.leggi_long();
    return Esito::kAvanti;
  });
  prova(IdRecord::kVelocita, [&] { return velocita(); });
  prova(IdRecord::kAderenza, [&] { return aderenza(); });
  prova(IdRecord::kOrologio, [&] {
    Voce& v = voce(s_, kVoceTreno);
    v.campo10 = r.leggi_integer();
    v.campo11 = r.leggi_integer();
    v.campo12 = r.leggi_integer();
    return Esito::kAvanti;
  });
  prova(IdRecord::kSabbia, [&] {
    voce(s_, kVoceTreno).campo7 = r.leggi_integer();
    return Esito::kAvanti;
  });
  prova(IdRecord::kSegnale, [&] { return segnale(); });
  prova(IdRecord::kRallentamento, [&] { return rallentamento(); });
  prova(IdRecord::kAbbattimento, [&] { return abbattimento(); });
  prova(IdRecord::kStazione, [&] { return stazione(); });
  return e;
}

Esito ParserServizio::velocita() {
  auto& r = testo_.lettore();
  int32_t p = r.leggi_long();
  int32_t v = r.leggi_long();
  // Taken before the range check, so that a fault in a later fill points at this speed.
  const Contesto dove_v = s_.errori.dove;
  if (testo_.fuori_griglia(p, 100)) return Esito::kFine;
  // Bounded by n_celle, unlike adhesion; a speed of 120 is kept as 24.
  velocita_.riempi_fino(s_, cella_corsa(p), true, scrivi_velocita);
  velocita_.nuovo(v, dove_v);
  return Esito::kAvanti;
}

Esito ParserServizio::aderenza() {
  auto& r = testo_.lettore();
  int32_t p = r.leggi_long();
  int32_t a = r.leggi_long();
  const Contesto dove_a = s_.errori.dove;
  if (testo_.fuori_griglia(p, 100)) return Esito::kFine;
  aderenza_.riempi_fino(s_, cella_corsa(p), false, scrivi_aderenza);
  aderenza_.nuovo(a, dove_a);
  return Esito::kAvanti;
}

Esito ParserServizio::segnale() {
  auto& r = testo_.lettore();
  Segnale g;
  // The fields in the order they are written.
  g.posizione = r.leggi_long();
  const size_t campo_posizione = s_.errori.dove.offset_campo;
  for (int32_t* campo : {&g.sx, &g.s1, &g.s2, &g.s3, &g.rapp, &g.dx, &g.d1, &g.d2, &g.d3, &g.tempo})
    *campo = r.leggi_long();
  if (testo_.fuori_griglia(g.posizione, 100)) return Esito::kFine;
  ErroreNuovo nuovo(s_);
  // What the store finds wrong concerns the signal's position, not its last value.
  s_.errori.dove.offset_campo = campo_posizione;
  memo_segnale(s_, g);
  if (s_.errori.errore_n() > 0) return testo_.abbandona_dopo_memo(nuovo, g.posizione);
  return Esito::kAvanti;
}

Esito ParserServizio::rallentamento() {
  auto& r = testo_.lettore();
  Rallentamento g;
  for (int32_t* campo : {&g.x, &g.v, &g.l, &g.f_tt, &g.f_ta, &g.d_v}) *campo = r.leggi_long();
  if (testo_.fuori_griglia(g.x, 100)) return Esito::kFine;
  ErroreNuovo nuovo(s_);
  memo_rallentamento(s_, g);
  if (s_.errori.errore_n() > 0) return testo_.abbandona_dopo_memo(nuovo, g.x);
  return Esito::kAvanti;
}

Esito ParserServizio::abbattimento() {
  auto& r = testo_.lettore();
  int32_t p = r.leggi_long();
  int32_t w = r.leggi_long();
  if (testo_.fuori_griglia(p, 100)) return Esito::kFine;
  // The run cell of the position must be free; a positive value is kept with kCodice, and
  // otherwise the cell becomes kCodiceSenzaValore.
  Cella& c = cella(s_, cella_corsa(p));
  if (!cella_libera(c.tipo)) return testo_.abbandona(Errore::AbbattimentoSuCellaOccupata, p);
  if (w > 0) {
    c.tipo = kCodice;
    c.valore1 = basso16(w);
  } else {
    c.tipo = kCodiceSenzaValore;
  }
  return Esito::kAvanti;
}

void ParserServizio::fine_servizio() {
  testo_.chiudi_ed_elimina();
  velocita_.riempi_alla_fine(s_, scrivi_velocita);
  aderenza_.riempi_alla_fine(s_, scrivi_aderenza);
  // Checked after both halves: a kilometre-post start or end off the cell step records an error,
  // but the compile is not abandoned here.
  bool fuori_passo = false;
  for (int i = kVoceProgressivaTre; i < kVoceProgressivaTre + 3; ++i) {
    const Voce& v = voce(s_, i);
    if (v.inizio % kMetriCella != 0 || v.fine % kMetriCella != 0) fuori_passo = true;
  }
  if (fuori_passo) s_.errori.registra(Errore::ProgressivaFuoriPasso);
}

Esito ParserServizio::stazione() {
  auto& r = testo_.lettore();
  // With every entry up to the next free one taken by board texts there is
  // no room even for the first station.
  if (contatore_ > limite_stazioni_) return testo_.abbandona(Errore::TroppeStazioni);
  Voce& e = voce(s_, contatore_);
  e.posizione = r.leggi_long();
  // Stations need 800 of room inside the grid; other records need 100.
  if (testo_.fuori_griglia(e.posizione, 800)) return Esito::kFine;
  // The position must sit on the cell step and the length on a multiple of 100, each checked
  // before the fields that follow it are read.
  if (e.posizione % kMetriCella != 0) return testo_.abbandona(Errore::StazioneFuoriPasso, e.posizione);
  e.tipo = r.leggi_byte();
  int32_t lunghezza = r.leggi_long();
  if (lunghezza % 100 != 0) return testo_.abbandona(Errore::LunghezzaStazioneFuoriPasso, e.posizione);
  e.campo4 = r.leggi_byte();
  e.campo5 = r.leggi_byte();
  e.campo6 = r.leggi_byte();
  e.campo7 = r.leggi_integer();
  e.campo8 = r.leggi_integer();
  e.campo9 = r.leggi_byte();
  e.campo10 = r.leggi_integer();
  e.campo11 = r.leggi_integer();
  e.campo12 = r.leggi_integer();
  e.campo13 = r.leggi_byte();
  int64_t ore = r.leggi_long(), minuti = r.leggi_long(), secondi = r.leggi_long();
  // Example: 8, 15 and 30 give (8*60 + 15)*60 + 30 = 29730 seconds.
  e.orario = stretto32((ore * 60 + minuti) * 60 + secondi, "timetable time");
  // The table file gives a name a 16-bit length: a longer one is refused
  // before it reaches the entry, so the table can still be written.
  std::string nome = r.leggi_testo();
  if (nome.size() > 0xFFFF) throw GuastoEsecuzione("station name longer than 65,535 bytes");
  e.testo = std::move(nome);
  return area_e_segni(e, lunghezza);
}

Esito ParserServizio::area_e_segni(Voce& e, int32_t lunghezza) {
  const int64_t p = e.posizione;
  // Types 5 and 6 reach 150 past the position and one length behind it; types 7 and 8 reach one
  // length each side. Others are centred: position 10000 with length 400 gives 9800..10200, plus
  // kMetriCella at the end when campo6 is set.
  if (e.tipo == 5 || e.tipo == 6) {
    e.fine = stretto32(p + 150, "station end");
    e.inizio = stretto32(p - lunghezza, "station start");
    e.campo6 = 0;
  } else if (e.tipo == 7 || e.tipo == 8) {
    e.inizio = stretto32(p - lunghezza, "station start");
    e.fine = stretto32(p + lunghezza, "station end");
    e.campo6 = 0;
  } else {
    e.inizio = a_long(double(p) - double(lunghezza) / 2);
    e.fine = a_long(double(p) + double(lunghezza) / 2 + (e.campo6 != 0 ? kMetriCella : 0));
  }
  // Stations shorter than 600 and the first station lose campo5; the first also loses campo6.
  if (lunghezza < 600) e.campo5 = 0;
  if (contatore_ == 1) e.campo5 = e.campo6 = 0;

  // The cells nearest fine / kMetriCella minus 2 to 5 get avviso 81..84, each only where q exceeds
  // 1.
  if (e.tipo < 25 && e.tipo != 5 && e.tipo != 6) {
    for (int b = 1; b <= 4; ++b) {
      double q = double(e.fine) / kMetriCella - b - 1;
      if (q > 1) cella(s_, nearest(q)).avviso = basso8(80 + b);
    }
  }
  // Every type below 25 puts a station-end sign at its end, and abandons when fine / kMetriCella -
  // 1 is at most 1; the sign's valore1 is the entry number.
  if (e.tipo < 25) {
    if (double(e.fine) / kMetriCella - 1 <= 1) return testo_.abbandona(Errore::SegnoStazioneInCellaUno);
    Cella& c = cella(s_, cella_segno_stazione(e.fine));
    c.tipo = kFineStazione;
    c.valore1 = basso16(contatore_);
  }
  // A station must start at least 350 after the previous station's end.
  if (contatore_ > 1 && int64_t(e.inizio) - 350 < voce(s_, contatore_ - 1).fine)
    return testo_.abbandona(Errore::StazioniTroppoVicine, e.posizione);
  // The counter moves on only after the station is complete.
  ++contatore_;
  if (contatore_ >= limite_stazioni_) return testo_.abbandona(Errore::TroppeStazioni);
  return Esito::kAvanti;
}

}  // namespace

// Unlike the line half, there is no existence check before folder.read; prossima_voce_cartello
// becomes the stations' limit.
void leggi_servizio(RunState& s, Folder& folder, int32_t prossima_voce_cartello, const OpzioniLettura& opzioni) {
  std::string nome = nome_testo_servizio(s.percorso_nome, s.treno_nome);
  s.errori.dove = {Fonte::kServizio, 0, 0};
  std::string testo = folder.read(nome);
  ParserServizio parser(s, folder, nome, testo, prossima_voce_cartello, opzioni);
  parser.esegui();
}

}  // namespace scenario
