/*
 * Declares --train-profile and turns the path it names into a drive::TrainProfile. Read and parse
 * failures are reported on err and answered as nothing, never thrown on.
 */
#include "cli/train_profile_option.h"

#include <CLI/CLI.hpp>

#include "analysis/input_file.h"

namespace scenario::tools {
namespace {

// A train profile is a few dozen values; anything larger is not one.
const InputLimit kProfileLimit{64 << 10, "64 KiB"};

}  // namespace

void add_train_profile_option(CLI::App& command, std::string& path) {
  command
      .add_option("--train-profile", path,
                  "the train as a JSON file (docs/drive.md); by default the built-in profile, a locomotive with "
                  "passenger coaches")
      ->type_name("FILE");
}

std::optional<drive::TrainProfile> read_train_profile(const std::string& path, std::ostream& err) {
  // An empty path, the option's unset value, selects the default-constructed profile and reads no
  // file.
  if (path.empty()) return drive::TrainProfile{};
  try {
    const std::optional<std::string> bytes = read_input(path, kProfileLimit);
    // Nothing from read_input means the file does not exist. Other read failures arrive as the
    // RequestError below, printed without the path.
    if (!bytes) {
      err << "scenario-tool: cannot read '" << path << "': it does not exist\n";
      return std::nullopt;
    }
    return drive::parse_train_profile(*bytes);
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
  } catch (const drive::ProfileError& e) {
    // Profile errors get the path prefixed, since their message comes from the parsed bytes alone.
    err << "scenario-tool: " << path << ": " << e.what() << "\n";
  }
  return std::nullopt;
}

}  // namespace scenario::tools
