#pragma once
// `scenario-tool serve LINE SERVICE`: the live route sheet. The two texts are
// compiled in memory (nothing is written) and shown as a page on 127.0.0.1;
// every save of either text is compiled again and pushed to the open pages.
// Ctrl-C or SIGTERM stops it.

#include <ostream>
#include <string>

#include "analysis/text_sources.h"

namespace scenario::tools {

struct ServeOptions {
  TextPaths texts;
  int port = 0;  // 0: the system picks one
  bool open = false;
};

// The page is served at a secret path, printed in its address: only the
// user who started the server, and whom they give the address, can see it.
// Exit status: 0 stopped by a signal, 1 the texts' folders cannot be
// watched (at the start, or once one is gone) or the port cannot be had.
int run_serve(const ServeOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario::tools
