#pragma once
// `scenario-tool sheet`: reads a compiled scenario's three binary files from a
// folder and draws its route sheet.

#include <ostream>
#include <string>

#include "model/exit_status.h"

namespace scenario::tools {

struct SheetRequest {
  std::string folder = ".";
  std::string route;  // UTF-8, as typed; empty: the one scenario in the folder
  std::string train;
  std::string output;
  std::string format;  // svg, pdf or png; empty: by the output's extension
  // Which of a board's speeds a, b, c the train keeps; empty: the sheet
  // draws c and the drive follows the train profile's category.
  std::string board_speed;
  std::string profile_path;  // the driven train; empty: the built-in profile
  bool wait = true;          // for another run writing into either folder; false: fail at once
};

// Answers the exit status: 0 drawn, 64 when the folder does not hold one
// scenario of the names given (or of any names, with none given), 1 when a
// file is missing, damaged or the sheet cannot be rendered or written, or
// the train profile cannot be read (or, without `wait`, another run is
// writing into either folder). The plan file is optional: without it the
// map is left out. A scenario the drive refuses is drawn without the
// drive's run, and the sheet says why.
StatoUscita run_sheet(const SheetRequest& request, std::ostream& err);

}  // namespace scenario::tools
