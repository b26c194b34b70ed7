/*
 * Builds one subcommand per entry of commands(), and each entry declares its options and hands
 * back the function that runs it. It then parses argv and runs the chosen subcommand.
 */
#include "cli/tool_cli.h"

#include <CLI/CLI.hpp>
#include <vector>

#include "cli/commands.h"
#include "model/exit_status.h"
#include "scenario_commit.h"

namespace scenario::tools {
int run_tool(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app("Author tools for scenario description texts and binary scenario files", "scenario-tool");
  app.set_version_flag("--version",
                       std::string("scenario-tool ") + SCENARIO_VERSION + " (commit " + SCENARIO_COMMIT + ")");
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App*, CommandRun>> runs;
  for (const Command& command : commands()) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    runs.emplace_back(sub, command.declare(*sub));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and --version also arrive as ParseError. CLI11's exit answers 0 for them, so they end
    // clean, while real parse errors become the usage status.
    return app.exit(e, out, err) == 0 ? kUscitaPulita : kUscitaUso;
  }
  // Only the first parsed subcommand runs.
  for (const auto& [sub, run] : runs)
    if (sub->parsed()) return run(Streams{out, err});
  return kUscitaUso;
}

}  // namespace scenario::tools
