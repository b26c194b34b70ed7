#pragma once
// The pass over the grid that places cab-signal code cells around slow-downs.

#include <array>
#include <cstdint>

#include "model/run_state.h"

namespace scenario {

void piazza_codici(RunState& s);

// Before a slow-down's start cell i the pass places three code points, each
// in the first free cell of i - g, i - g - 1 and i - g - 2, for g in turn.
inline constexpr std::array<int, 3> kGruppiPrimaDellInizio = {5, 11, 18};

}  // namespace scenario
