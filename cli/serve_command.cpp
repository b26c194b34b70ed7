#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands.h"
#include "cli/text_options.h"
#include "serve/server.h"

namespace scenario::tools {

CommandRun declare_serve(CLI::App& command) {
  auto options = std::make_shared<ServeOptions>();
  ServeOptions& o = *options;
  CLI::App* s = &command;
  add_text_options(*s, o.texts);
  s->add_option("--port", o.port, "the port to listen on; 0: one the system picks")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  s->add_flag("--open", o.open, "open the page in the desktop's browser (xdg-open)");
  s->footer(
      "Only the page (/) and its update stream (/events) are served, to this machine alone.\n"
      "Ctrl-C or SIGTERM stops the server.\n"
      "Exit status: 0 stopped, 1 the texts' folders cannot be watched or the port cannot be had.");
  return [options](const Streams& io) { return run_serve(*options, io.out, io.err); };
}

}  // namespace scenario::tools
