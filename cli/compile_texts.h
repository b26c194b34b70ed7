#pragma once
// Compiles two description texts given by path, with the program's own
// compiler, into the three binary files of a chosen folder: the texts are
// read and decoded here, analysed in memory (analysis/analysis.h), and the
// files the analysis produced are written here, as one set. The author's
// files are only read.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/exit_status.h"
#include "io/file_names.h"
#include "analysis/text_sources.h"
#include "analysis/analysis.h"

namespace scenario::tools {

struct CompileRequest {
  TextPaths texts;
  std::string output_dir = ".";
  bool plan = true;  // false: compile without the track plan and its file
};

enum class Fatal { kNone, kSlotTaken, kNoGrid, kWriteFailed };

struct CompileOutcome {
  // The texts (named by their paths; none for a path that does not exist),
  // the compiled state and the errors.
  Analysis analysis;
  std::optional<std::string> line_encoding;  // "cp1252" or "utf-8": what each text was read as
  std::optional<std::string> service_encoding;
  Fatal fatal = Fatal::kNone;
  int32_t slot_number = 0;           // 1250 or 1251 with kSlotTaken
  std::string write_error;           // with kWriteFailed
  std::vector<std::string> written;  // file names written into the output folder, in order
  ScenarioNames names;               // the route and train, as given or from the texts' names
};

// Throws RequestError before anything is compiled; never throws afterwards.
CompileOutcome compile_texts(const CompileRequest& request);

// Exit status of a compile: 0 clean, 2 errors recorded with the files
// written, 1 fatal.
StatoUscita exit_status(const CompileOutcome& outcome);

}  // namespace scenario::tools
