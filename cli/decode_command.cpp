/*
 * Registers and runs the decode subcommand, which prints a binary scenario file as JSON. The file
 * kind comes from --kind, or else from the file's name. An optional --cells range is parsed, and
 * the file is read up to a size limit. write_decoded then writes the bytes to `out` as JSON. Each
 * failure prints one line on `err` and returns kUscitaFatale.
 */
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <memory>

#include "analysis/binary_readers.h"
#include "analysis/input_file.h"
#include "cli/commands.h"
#include "cli/decode_json.h"

namespace scenario::tools {
namespace {

struct DecodeOptions {
  std::string path;
  std::string cells;
  std::string kind;
};

void add_decode(CLI::App* d, DecodeOptions& o) {
  d->add_option("FILE", o.path, "a track plan (_linea.dat), service table (.sim) or cell grid (.dat)")->required();
  d->add_option("--cells", o.cells, "only the elements A to B (cells, entries or plan positions), as A:B or A");
  d->add_option("--kind", o.kind, "the kind of file, when its name does not tell")
      ->check(CLI::IsMember({"plan", "table", "grid"}));
}

StatoUscita run_decode(const DecodeOptions& o, std::ostream& out, std::ostream& err) {
  // An explicit --kind wins, and the name decides only when --kind is empty.
  std::optional<FileKind> kind = o.kind.empty() ? kind_from_name(o.path) : kind_from_word(o.kind);
  if (!kind) {
    err << "scenario-tool: cannot tell the kind of '" << o.path << "' from its name; give --kind plan|table|grid\n";
    return kUscitaFatale;
  }
  // Left at its defaults, the range runs from 0 to SIZE_MAX, so without --cells the whole file is
  // decoded.
  IndexRange range;
  if (!o.cells.empty()) {
    std::optional<IndexRange> parsed = parse_range(o.cells);
    if (!parsed) {
      err << "scenario-tool: --cells wants A:B with A no greater than B, or A; got '" << o.cells << "'\n";
      return kUscitaFatale;
    }
    range = *parsed;
  }
  std::optional<std::string> bytes;
  try {
    // The size and its wording go to read_input, and a RequestError it throws is printed as it
    // stands.
    bytes = read_input(o.path, InputLimit{kLargestScenarioFile, std::to_string(kLargestScenarioFile) +
                                                                    " bytes, the largest file the compiler writes"});
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaFatale;
  }
  if (!bytes) {
    err << "scenario-tool: cannot read '" << o.path << "': " << std::strerror(ENOENT) << "\n";
    return kUscitaFatale;
  }
  try {
    write_decoded(out, *kind, *bytes, range);
  } catch (const DecodeError& e) {
    err << "scenario-tool: " << o.path << ": " << e.what() << "\n";
    return kUscitaFatale;
  }
  return kUscitaPulita;
}

}  // namespace

CommandRun declare_decode(CLI::App& command) {
  // The options live behind a shared_ptr so that the runner returned below still owns them when it
  // is called after CLI11 has parsed into them.
  auto options = std::make_shared<DecodeOptions>();
  add_decode(&command, *options);
  return [options](const Streams& s) { return run_decode(*options, s.out, s.err); };
}

}  // namespace scenario::tools
