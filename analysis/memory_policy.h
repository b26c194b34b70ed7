#pragma once
// How a long-running author tool (the language server, the live page) holds
// its memory.

namespace scenario::tools {

// Large blocks (a text, a message carrying one, the compile's buffers) are
// given back to the system when freed. The C library would otherwise raise
// its threshold for them after the first such block is freed and keep the
// later ones in its heap, so that a server working on a text of tens of MiB
// would hold the high-water of every passing copy for as long as it runs.
void give_back_large_blocks();

}  // namespace scenario::tools
