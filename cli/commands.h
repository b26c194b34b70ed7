#pragma once
// The subcommands of scenario-tool as one table: each row names a command,
// says what it does, and declares its options, answering the run that reads
// them once the command line is parsed. One file per command defines its row's
// `declare_*`.

#include <functional>
#include <ostream>
#include <span>

namespace CLI {
class App;
}

#include "model/exit_status.h"

namespace scenario::tools {

// Results go to `out`, diagnostics and failures to `err`.
struct Streams {
  std::ostream& out;
  std::ostream& err;
};

// A command's run: answers the exit status.
using CommandRun = std::function<int(const Streams&)>;

struct Command {
  const char* name;
  const char* summary;
  CommandRun (*declare)(CLI::App& command);
};

// In the order `--help` lists them.
std::span<const Command> commands();

CommandRun declare_init(CLI::App& command);
CommandRun declare_compile(CLI::App& command);
CommandRun declare_lint(CLI::App& command);
CommandRun declare_decode(CLI::App& command);
CommandRun declare_sheet(CLI::App& command);
CommandRun declare_serve(CLI::App& command);
CommandRun declare_lsp(CLI::App& command);

}  // namespace scenario::tools
