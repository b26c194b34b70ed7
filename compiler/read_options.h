#pragma once
// How a compile reads its texts. The defaults are the program's own run.

#include <cstddef>
#include <cstdint>

#include "model/run_state.h"

namespace scenario {

struct OpzioniLettura {
  // Keep every keyword field read, with the record it was taken for and its
  // fields, in RunState::letti (the author tools' checks read them).
  bool traccia = false;
  // The most memory the trace of one text may take, per byte of that text
  // (0: no bound). Past it the trace ends with a record tagged
  // kTracciaInterrotta at the keyword where it stopped.
  size_t traccia_per_byte = 0;
  // Routes above this length stop the line half with error 1. Only the fuzz
  // targets lower it, so that one run there stays cheap.
  int32_t lunghezza_massima = kLunghezzaMassima;
};

}  // namespace scenario
