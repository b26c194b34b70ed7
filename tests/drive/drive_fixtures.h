#pragma once
// Compiled scenarios for the drive's tests: texts compiled in memory, traced,
// without the track plan (the drive does not use it).

#include <string>

#include "drive/drive.h"
#include "model/run_state.h"

namespace scenario::test {

// The compile of a line and a service text; fails the test on any error.
RunState compiled(const std::string& line, const std::string& service);

// The built-in scenario, compiled.
RunState compiled_built_in();

}  // namespace scenario::test
