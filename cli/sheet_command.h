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
  std::string format;             // svg, pdf or png; empty: by the output's extension
  std::string board_speed = "c";  // which of a board's speeds a, b, c the train keeps
  bool wait = true;               // for another run writing into either folder; false: fail at once
};

// Answers the exit status: 0 drawn, 64 when the folder does not hold one
// scenario of the names given (or of any names, with none given), 1 when a file is missing, damaged or the
// sheet cannot be rendered or written (or, without `wait`, another run is writing into
// either folder). The plan file is optional: without it the map is
// left out.
StatoUscita run_sheet(const SheetRequest& request, std::ostream& err);

}  // namespace scenario::tools
