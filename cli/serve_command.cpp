/*
 * Declares serve. Text options, name options, a port and --open fill a shared ServeOptions. When
 * run, it settles the route and train from the texts' names and checks them before handing over to
 * run_serve.
 */
#include <CLI/CLI.hpp>
#include <memory>

#include "cli/commands.h"
#include "cli/text_options.h"
#include "model/exit_status.h"
#include "serve/server.h"

namespace scenario::tools {

CommandRun declare_serve(CLI::App& command) {
  auto options = std::make_shared<ServeOptions>();
  ServeOptions& o = *options;
  CLI::App* s = &command;
  add_text_options(*s, o.texts);
  add_name_options(*s, o.texts);
  s->add_option("--port", o.port, "the port to listen on; 0: one the system picks")
      ->check(CLI::Range(0, 65535))
      ->capture_default_str();
  s->add_flag("--open", o.open, "open the page in the desktop's browser (xdg-open)");
  s->footer(
      "Only the page (/) and its update stream (/events) are served, to this machine alone.\n"
      "Ctrl-C or SIGTERM stops the server.\n"
      "Exit status: 0 stopped, 1 the texts' folders cannot be watched or the port cannot be had,\n"
      "64 the route or train name cannot be had from the texts' names or cannot name a scenario.");
  return [options](const Streams& io) {
    try {  // the names stay those of the texts' names when they start: a rename is another scenario
      const ScenarioNames names = scenario_names(options->texts);
      // A route or train name that compile would refuse exits 64 before anything is served.
      compiler_name(names.route, "route");
      compiler_name(names.train, "train");
      // The checked names are stored back into the options that run_serve receives.
      options->texts.route = names.route;
      options->texts.train = names.train;
    } catch (const RequestError& e) {
      io.err << "scenario-tool: " << e.what() << "\n";
      return kUscitaUso;
    }
    return run_serve(*options, io.out, io.err);
  };
}

}  // namespace scenario::tools
