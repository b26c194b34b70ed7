#pragma once
// `scenario-tool lint LINE SERVICE`: the compile of two texts, then the named
// checks of lint/checks.h; nothing is written.

#include <ostream>
#include <string>
#include <vector>

#include "analysis/text_sources.h"
#include "cli/warning_options.h"
#include "model/exit_status.h"

namespace scenario::tools {

struct LintOptions {
  TextPaths texts;
  std::string format = "text";  // text, json or sarif
  WarningSwitches warnings;
};

// Exit status: 0 nothing at error level, 2 something at error level (a
// compile error, or a finding made an error), 1 fatal, 64 a check name the
// tool does not know.
StatoUscita run_lint(const LintOptions& options, std::ostream& out, std::ostream& err);

}  // namespace scenario::tools
