// The store procedures of the line half: kilometre-post ordering, tunnels
// and speed-limit boards.

#include <array>

#include "compiler/line_parser.h"
#include "model/access.h"

namespace scenario {
namespace {

// Copies one series so the entries can be rewritten from the originals.
struct Serie {
  int32_t inizio = 0, fine = 0, posizione = 0;
};

Serie serie_di(const Voce& v) { return {v.inizio, v.fine, v.posizione}; }

}  // namespace

// The three series land in the entries by descending start: starts 0, 5000 and 2000 for tre, due
// and uno give due, uno, tre. A tied largest start matches no rule and zeroes all three. When the
// starts sum to 0, the series tested last with a positive end (uno, then due, then tre) leads.
void progressive_ordina(RunState& s) {
  const Serie T = serie_di(voce(s, kVoceProgressivaTre)), D = serie_di(voce(s, kVoceProgressivaTre + 1)),
              U = serie_di(voce(s, kVoceProgressivaTre + 2));
  const int64_t t = T.inizio, d = D.inizio, u = U.inizio;
  std::array<Serie, 3> esito{};  // all zero unless a rule below applies
  if (t + d + u != 0) {
    if (t > d && t > u)
      esito = d > u ? std::array{T, D, U} : std::array{T, U, D};
    else if (d > t && d > u)
      esito = t > u ? std::array{D, T, U} : std::array{D, U, T};
    else if (u > t && u > d)
      esito = t > d ? std::array{U, T, D} : std::array{U, D, T};
  } else {
    if (T.fine > 0) esito = {T, D, U};
    if (D.fine > 0) esito = {D, T, U};
    if (U.fine > 0) esito = {U, D, T};
  }
  for (int i = 0; i < 3; ++i) {
    Voce& v = voce(s, kVoceProgressivaTre + i);
    v.inizio = esito[i].inizio;
    v.fine = esito[i].fine;
    v.posizione = esito[i].posizione;
    // A series at position 1 has its end moved 100 on, narrowed back to 32 bits.
    if (v.posizione == 1) v.fine = stretto32(int64_t(v.fine) + 100, "kilometre-post end");
  }
}

void memo_montagna(RunState& s, int32_t inizio, int32_t fine, int32_t& tipo) {
  bool marcatori = false;
  // A type above 10 asks for markers; the reduced type goes back to the caller.
  if (tipo > 10) {
    tipo -= 10;
    marcatori = true;
  }
  if (s.n_montagne >= kMaxMontagne) throw GuastoEsecuzione("more than " + std::to_string(kMaxMontagne) + " tunnels");
  ++s.n_montagne;
  s.montagne_inizio[s.n_montagne] = inizio;
  s.montagne_fine[s.n_montagne] = fine;
  // A tunnel starting within 150 of the previous tunnel's end gets type 3; the arrays are filled
  // from index 1.
  if (s.n_montagne > 1 && int64_t(inizio) - s.montagne_fine[s.n_montagne - 1] <= 150) tipo = 3;

  const int64_t prima = nearest(double(inizio) / kMetriCella), ultima = nearest(double(fine) / kMetriCella - 1);
  int64_t n = 1;
  for (int64_t c = prima; c <= ultima; ++c, ++n) {
    Cella& x = cella(s, c);
    x.montagna = basso8(tipo);
    // Every fourth cell, counted from the first, gets a marker, and only over plain track.
    if (marcatori && n % 4 == 0 && x.tipo == kBinario) x.tipo = kMarcaMontagna;
  }
}

void memo_indicatori_v_max(RunState& s, const IndicatoriVMax& t) {
  const auto& [posizione, vas, vbs, vcs, strisces, vad, vbd, vcd, strisced] = t;
  Cella& c = cella(s, cella_oggetto(posizione));
  if (!cella_libera(c.tipo)) {
    s.errori.registra(Errore::TabellaSuCellaOccupata);
    return;
  }
  // Example: 100 on the right and 1 on the left give 100/5 + 20 = 40; stripes 2 and 3 give 23.
  auto velocita = [](int32_t dritta, int32_t sinistra) {
    return a_integer(double(dritta) / 5 + double(int64_t(sinistra) * 20));
  };
  c.tipo = kIndicatoreVMax;
  c.valore1 = velocita(vad, vas);
  c.valore2 = velocita(vbd, vbs);
  c.valore3 = velocita(vcd, vcs);
  c.valore4 = basso16(int64_t(strisces) * 10 + strisced);
}

}  // namespace scenario
