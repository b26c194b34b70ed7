/*
 * Binds the severity switches into one WarningSwitches, which the caller reads after parsing.
 */
#include "cli/warning_options.h"

#include <CLI/CLI.hpp>

namespace scenario::tools {

void add_warning_options(CLI::App& command, WarningSwitches& o, bool with_silence) {
  // Disallowing extra args makes each -W take exactly one name.
  command.add_option("-W", o.switches, "turn a check on: -W NAME or -WNAME; off: -Wno-NAME")
      ->allow_extra_args(false)
      ->type_name("NAME");
  command.add_flag("--werror", o.werror, "report every warning as an error (exit status 2)");
  if (with_silence) command.add_flag("-w", o.none, "report no warnings");
}

}  // namespace scenario::tools
