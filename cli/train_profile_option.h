#pragma once
// --train-profile, as every command that drives the train takes it (drive,
// sheet): the option, and reading the file it names.

#include <optional>
#include <ostream>
#include <string>

#include "drive/train_profile.h"

namespace CLI {
class App;
}

namespace scenario::tools {

void add_train_profile_option(CLI::App& command, std::string& path);

// The profile in the file at `path`, or the built-in one for an empty path;
// nothing, with the reason said on `err`, for a file that cannot be read or
// that holds a value the profile cannot take.
std::optional<drive::TrainProfile> read_train_profile(const std::string& path, std::ostream& err);

}  // namespace scenario::tools
