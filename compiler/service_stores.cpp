// The store procedures of the service half: signals and slow-downs.

#include "compiler/service_parser.h"
#include "model/access.h"

namespace scenario {

// Maps a station's end in metres to the cell before the one holding it: with kMetriCella at 50, as
// the field texts give it, an end of 1000 m gives nearest(20 - 1) = 19.
int64_t cella_segno_stazione(int32_t fine) { return nearest(double(fine) / kMetriCella - 1); }

int32_t prima_posizione_segnale() {
  // Found once, on the first call, by stepping positions up from 0 until their object cell reaches
  // kPrimaCellaSegnale. The static local is initialised only once, even with several threads.
  static const int32_t prima = [] {
    int32_t p = 0;
    while (cella_oggetto(p) < kPrimaCellaSegnale) ++p;
    return p;
  }();
  return prima;
}

void memo_segnale(RunState& s, const Segnale& g) {
  const auto& [posizione, sx, s1, s2, s3, rapp, dx, d1, d2, d3, tempo_letto] = g;
  const int64_t i = cella_oggetto(posizione);
  Cella& c = cella(s, i);
  // The occupied check comes before the distance check, so a signal on an occupied cell near the
  // start registers an error and does not throw.
  if (!cella_libera(c.tipo)) {
    s.errori.registra(Errore::SegnaleSuCellaOccupata);
    return;
  }
  if (i < kPrimaCellaSegnale)
    throw GuastoEsecuzione("signal at " + std::to_string(posizione) +
                           " m stands too near the start: its approach marks, 100 to 400 m before it, would fall "
                           "before the route begins; the smallest position that works is " +
                           std::to_string(prima_posizione_segnale()) + " m");
  c.tipo = kSegnale;
  c.valore4 = basso16(int64_t(rapp) * 10 + int64_t(sx) * 3 + dx);
  c.valore1 = basso16(int64_t(s1) * 10 + d1);
  c.valore2 = basso16(int64_t(s2) * 10 + d2);
  c.valore3 = basso16(int64_t(s3) * 10 + d3);
  const int32_t tempo = tempo_letto >= 1 && tempo_letto <= 100 ? 101 : tempo_letto;
  c.tempo = sx == 2 ? basso8(tempo) : 0;
  // The marks go to cells i - 2, i - 4, i - 6 and i - 8 and overwrite what those cells hold. Since
  // i is at least 8, the last one lands on cell 0 or later. With sx 1 and dx 2 they read 51 to 54.
  for (int b = 1; b <= 4; ++b) cella(s, i - 2 * b).avviso = basso8((int64_t(sx) * 3 + dx) * 10 + b);
}

namespace {

void segna_rallentamento(Cella& c, TipoCella tipo, int32_t d_v) {
  c.tipo = tipo;
  if (d_v != 0) c.valore2 = basso16(d_v);
}

}  // namespace

// Example with 50 m cells: x 3000 gives warning cell 37 and sequence base 36. Both are computed
// even when the flags leave them unused.
CelleRallentamento celle_rallentamento(const Rallentamento& r) {
  CelleRallentamento c;
  c.con_avviso = r.x > 1500;
  c.con_sequenza = c.con_avviso && r.f_ta != 0;
  c.avviso = nearest((double(r.x) - 1200) / kMetriCella + 1);
  c.inizio = cella_oggetto(r.x);
  c.fine = cella_oggetto(int64_t(r.x) + r.l);
  c.sequenza = nearest((double(r.x) - 1200) / kMetriCella);
  return c;
}

void memo_rallentamento(RunState& s, const Rallentamento& r) {
  const int32_t v = r.v, f_tt = r.f_tt, d_v = r.d_v;
  const auto [con_avviso, con_sequenza, avviso, inizio, fine, sequenza] = celle_rallentamento(r);

  // All three cells are checked before any is written, so these errors leave the grid untouched.
  if (con_avviso && !cella_libera(cella(s, avviso).tipo)) return s.errori.registra(Errore::AvvisoRallentamentoOccupato);
  if (!cella_libera(cella(s, inizio).tipo)) return s.errori.registra(Errore::InizioRallentamentoOccupato);
  if (!cella_libera(cella(s, fine).tipo)) return s.errori.registra(Errore::FineRallentamentoOccupata);

  // The end is written before the start, so when both fall in one cell, that cell ends up typed as
  // a start.
  segna_rallentamento(cella(s, fine), kFineRallentamento, d_v);
  segna_rallentamento(cella(s, inizio), kInizioRallentamento, d_v);
  if (con_avviso) {
    segna_rallentamento(cella(s, avviso), kAvvisoRallentamento, d_v);
    cella(s, avviso).valore1 = basso16(v);
  }
  for (int64_t c : {inizio, fine}) {
    cella(s, c).valore1 = basso16(v);
    cella(s, c).valore3 = basso16(f_tt);
  }
  if (!con_sequenza) return;
  // This check runs after the warning, start and end are written, so they stay written when it
  // fails.
  for (int n = 0; n < 4; ++n)
    if (!cella_libera(cella(s, sequenza - n).tipo)) return s.errori.registra(Errore::SequenzaAvvisoOccupata);
  for (int n = 0; n < 4; ++n) {
    Cella& c = cella(s, sequenza - n);
    c.tipo = kSequenzaAvviso;
    c.valore1 = basso16(n + 1);
    if (d_v != 0) c.valore2 = basso16(n + 1);
  }
}

}  // namespace scenario
