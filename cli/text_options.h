#pragma once
// The arguments of every command that reads the two description texts.

#include "analysis/text_sources.h"

namespace CLI {
class App;
}

namespace scenario::tools {

// LINE, SERVICE (both required) and --encoding (auto, cp1252 or utf-8).
void add_text_options(CLI::App& command, TextPaths& texts);

// --route and --train, for the commands that take them from the texts' names.
void add_name_options(CLI::App& command, TextPaths& texts);

}  // namespace scenario::tools
