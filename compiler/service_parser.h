#pragma once
// The second half of the parse: the service description text becomes the
// run data, signals, slow-downs, code steps and stations of the grid and the
// service table.

#include <cstdint>

#include "compiler/read_options.h"
#include "io/folder.h"
#include "model/run_state.h"

namespace scenario {

// Reads, compiles and deletes the service text. `prossima_voce_cartello` is
// the first service entry below the board texts. Run-time faults are thrown.
void leggi_servizio(RunState& s, Folder& folder, int32_t prossima_voce_cartello, const OpzioniLettura& opzioni = {});

// A signal record's values, as read: the left and right aspects (sx, dx),
// their three codes each, the repetition and the time.
struct Segnale {
  int32_t posizione = 0;
  int32_t sx = 0, s1 = 0, s2 = 0, s3 = 0;
  int32_t rapp = 0;
  int32_t dx = 0, d1 = 0, d2 = 0, d3 = 0;
  int32_t tempo = 0;
};
void memo_segnale(RunState& s, const Segnale& g);

// The four approach marks of a signal stand 2 to 8 cells before its own, so
// the first cell a signal can stand on is the eighth; a signal before it is a
// fault that ends the reading.
inline constexpr int64_t kPrimaCellaSegnale = 8;
// The smallest position of a signal on that cell.
int32_t prima_posizione_segnale();

// A slow-down record's values, as read.
struct Rallentamento {
  int32_t x = 0;  // where it starts
  int32_t v = 0;  // its speed
  int32_t l = 0;  // its length
  int32_t f_tt = 0;
  int32_t f_ta = 0;  // with a warning sequence
  int32_t d_v = 0;
};
void memo_rallentamento(RunState& s, const Rallentamento& r);

// The cells a slow-down writes: its warning 1200 m ahead of its start (when
// it starts beyond 1500 m), its start and end, and with a warning sequence
// the four cells from `sequenza` back.
struct CelleRallentamento {
  bool con_avviso = false;
  bool con_sequenza = false;
  int64_t avviso = 0;
  int64_t inizio = 0;
  int64_t fine = 0;
  int64_t sequenza = 0;
};
CelleRallentamento celle_rallentamento(const Rallentamento& r);

// The cell a station's mark stands on, from the station's end; a station of
// type 25 and above has none.
int64_t cella_segno_stazione(int32_t fine);

}  // namespace scenario
