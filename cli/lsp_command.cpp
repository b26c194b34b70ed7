/*
 * Declares lsp, which serves the language server on standard input and answers on the command's
 * output.
 */
#include <iostream>

#include "cli/commands.h"
#include "lsp/server.h"

namespace scenario::tools {

CommandRun declare_lsp(CLI::App&) {
  return [](const Streams& s) {
    std::ios::sync_with_stdio(false);
    return lsp::run_lsp(std::cin, s.out);
  };
}

}  // namespace scenario::tools
