/*
 * Declares, on a CLI11 subcommand, the arguments of the commands that read the line and service
 * texts. Each argument is bound straight into a TextPaths that the caller must keep alive until
 * parsing ends.
 */
#include "cli/text_options.h"

#include <CLI/CLI.hpp>

namespace scenario::tools {

void add_text_options(CLI::App& command, TextPaths& texts) {
  command.add_option("LINE", texts.line_path, "line description text")->required();
  command.add_option("SERVICE", texts.service_path, "service description text")->required();
  // Any value other than the three listed fails parsing. The default shown in help is whatever
  // texts.encoding holds when this is called.
  command
      .add_option("--encoding", texts.encoding,
                  "how the texts are encoded; auto takes a text that is valid UTF-8 as UTF-8")
      ->check(CLI::IsMember({"auto", "cp1252", "utf-8"}))
      ->capture_default_str();
}

void add_name_options(CLI::App& command, TextPaths& texts) {
  command.add_option("--route", texts.route,
                     "route name; names the files and enters the scenario codes (default: <route> of the line "
                     "text's name <route>_linea.txt)");
  command.add_option("--train", texts.train,
                     "train name; names the files and enters the scenario codes (default: <train> of the service "
                     "text's name <route>_<train>-.txt)");
}

}  // namespace scenario::tools
