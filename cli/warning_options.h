#pragma once
// The switches that set the named checks' severities, the same for `lint`
// and `compile`: -W NAME / -WNAME turns a check on, -Wno-NAME off, --werror
// makes every warning an error; `compile` also takes -w, no warnings at all.

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace scenario::tools {

struct WarningSwitches {
  std::vector<std::string> switches;  // -W NAME and -Wno-NAME, in the order given, without the "-W"
  bool werror = false;
  bool none = false;  // -w
};

// Declares -W and --werror on `command`, and -w when `with_silence`.
void add_warning_options(CLI::App& command, WarningSwitches& switches, bool with_silence);

}  // namespace scenario::tools
