#include "cli/compile_texts.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "io/disk_folder.h"
#include "model/cp1252.h"
#include "analysis/input_file.h"

namespace scenario::tools {
namespace {

struct OutputName {
  std::string in_memory;  // formed from the Windows-1252 names, as the compiler does
  std::string on_disk;    // formed from the names as typed
};

// `route` and `train` are the names as the compiler holds them.
std::vector<OutputName> output_names(const std::string& route, const std::string& train, const ScenarioNames& typed) {
  const auto in_memory = nomi_binari(route, train), on_disk = nomi_binari(typed.route, typed.train);
  std::vector<OutputName> names;
  for (size_t i = 0; i < in_memory.size(); ++i) names.push_back({in_memory[i], on_disk[i]});
  return names;
}

// Writes the binary files of the analysis into the output folder, in the
// order the program writes them, replacing the older set together.
void write_outputs(CompileOutcome& outcome, const CompileRequest& request) {
  DiskFolder disk(request.output_dir);
  std::vector<FileToReplace> set;
  std::vector<std::string> names;
  const RunState& s = outcome.analysis.state;
  for (const OutputName& name : output_names(s.percorso_nome, s.treno_nome, outcome.names)) {
    for (const BinaryFile& file : outcome.analysis.files) {
      if (file.name != name.in_memory) continue;
      const std::string* bytes = &file.bytes;
      set.push_back({name.on_disk, [bytes](const ByteSink& sink) { sink(*bytes); }});
      names.push_back(name.on_disk);
    }
  }
  try {
    replace_files(disk, set);
    outcome.written = names;
  } catch (const FolderError& e) {
    outcome.fatal = Fatal::kWriteFailed;
    outcome.write_error = e.what();
  }
}

// The file names a compile would write fit in a folder, and none of them is
// one of the inputs (by another path, or by a link): that input would be lost.
void check_outputs(const AnalysisRequest& analysis, const CompileRequest& request, const ScenarioNames& names) {
  const std::string folder = "the output folder '" + request.output_dir + "'";
  switch (folder_state(request.output_dir)) {
    case FolderState::kMissing: throw RequestError(RequestError::Kind::kUsage, folder + " does not exist");
    case FolderState::kNotAFolder: throw RequestError(RequestError::Kind::kUsage, folder + " is not a folder");
    default: break;  // one that cannot be written fails at its first file, with the system's reason
  }
  struct stat line {
  }, service{};
  const bool have_line = ::stat(request.texts.line_path.c_str(), &line) == 0;
  const bool have_service = ::stat(request.texts.service_path.c_str(), &service) == 0;
  for (const OutputName& name : output_names(analysis.route, analysis.train, names)) {
    if (name.on_disk.size() > 255)
      throw RequestError(RequestError::Kind::kUsage, "the route and train names make the file name '" +
                                                         shown(name.on_disk) + "' longer than 255 bytes");
    struct stat out {};
    if (::stat((std::filesystem::path(request.output_dir) / name.on_disk).c_str(), &out) != 0) continue;
    for (auto [have, in, path] : {std::tuple{have_line, &line, &request.texts.line_path},
                                  std::tuple{have_service, &service, &request.texts.service_path}})
      if (have && in->st_dev == out.st_dev && in->st_ino == out.st_ino)
        throw RequestError(RequestError::Kind::kUsage,
                           "will not write '" + name.on_disk + "': it is the input '" + *path + "'");
  }
}

}  // namespace

CompileOutcome compile_texts(const CompileRequest& request) {
  AnalysisRequest analysis{{request.texts.line_path, std::nullopt}, {request.texts.service_path, std::nullopt}};
  CompileOutcome outcome;
  outcome.names = scenario_names(request.texts);
  analysis.route = compiler_name(outcome.names.route, "route");
  analysis.train = compiler_name(outcome.names.train, "train");
  analysis.plan = request.plan;
  analysis.binaries = true;
  analysis.trace = true;  // for the warnings' checks; the files are the same
  check_outputs(analysis, request, outcome.names);

  analysis.line.bytes = read_input(request.texts.line_path);
  analysis.service.bytes = read_input(request.texts.service_path);
  for (auto [text, read_as] :
       {std::pair{&analysis.line, &outcome.line_encoding}, std::pair{&analysis.service, &outcome.service_encoding}}) {
    if (!text->bytes) continue;
    DecodedText decoded = decoded_text(std::move(*text->bytes), request.texts.encoding, text->name);
    text->bytes = std::move(decoded.bytes);
    *read_as = decoded.encoding;
    refuse_empty(*text);
  }

  outcome.analysis = analyse(std::move(analysis));
  const EsitoCompilazione& esito = outcome.analysis.outcome;
  if (esito.fine == EsitoCompilazione::kSenzaGriglia) {
    outcome.fatal = Fatal::kNoGrid;
  } else if (esito.fine == EsitoCompilazione::kSlotOccupato) {
    outcome.fatal = Fatal::kSlotTaken;
    outcome.slot_number = esito.numero_riquadro;
  } else {
    write_outputs(outcome, request);
  }
  return outcome;
}

StatoUscita exit_status(const CompileOutcome& outcome) {
  if (outcome.fatal != Fatal::kNone) return kUscitaFatale;
  return outcome.analysis.errors.empty() ? kUscitaPulita : kUscitaErrori;
}

}  // namespace scenario::tools
