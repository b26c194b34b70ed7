#include "analysis/memory_policy.h"

#include <malloc.h>

namespace scenario::tools {

void give_back_large_blocks() {
  // Setting the threshold also fixes it: it no longer follows the blocks freed.
  constexpr int kLargeBlock = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

}  // namespace scenario::tools
