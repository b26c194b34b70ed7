#pragma once
// The two description texts a scenario is written in. The trace of what the
// parsers read, the error catalogue, the analysis and the editor features
// all say which text they mean with this one enum.

#include <cstdint>

namespace scenario {

enum class TestoDescrizione : uint8_t { kLinea, kServizio };

}  // namespace scenario
