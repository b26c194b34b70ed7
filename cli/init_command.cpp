/*
 * Implements init. It checks the route and train names, makes the target folder when it is
 * missing, and stops when either text's file already exists there. Otherwise it writes the
 * built-in line and service texts in the chosen encoding and prints the compile command to run
 * next. A name or folder it cannot take gives kUscitaUso; an existing file, an unmakeable folder
 * or a failed write gives kUscitaFatale. declare_init fills a shared InitRequest that its returned
 * runner reads after parsing.
 */
#include "cli/init_command.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "analysis/text_sources.h"
#include "cli/commands.h"
#include "io/disk_folder.h"
#include "io/text_writer.h"
#include "sources/dati_linea.h"
#include "sources/dati_treno.h"

namespace scenario::tools {
namespace {

void add_init(CLI::App* i, InitRequest& o) {
  i->add_option("DIR", o.folder, "the folder to write them into (made when missing)")->capture_default_str();
  i->add_option("--route", o.route, "route name: names the texts")->capture_default_str();
  i->add_option("--train", o.train, "train name: names the service text")->capture_default_str();
  i->add_option("--encoding", o.encoding, "write the texts in Windows-1252, as the program does, or in UTF-8")
      ->check(CLI::IsMember({"cp1252", "utf-8"}))
      ->capture_default_str();
  i->footer(
      "An existing file is never replaced: init then writes nothing.\n"
      "Exit status: 0 written, 1 a file already there or a folder that cannot take them,\n"
      "64 a name or folder init cannot take.");
}

std::string composed(const std::vector<std::string_view>& lines, const std::string& encoding) {
  // Any encoding other than "utf-8" gets the cp1252 composition; the option's check admits only
  // these two.
  return encoding == "utf-8" ? componi_testo_utf8(lines) : componi_testo(lines);
}

// `word` as one word of a POSIX shell command: as it is when it holds only
// characters no shell reads specially, else in single quotes.
std::string shell_word(const std::string& word) {
  // An empty word is never plain, so it comes out as ''.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789_-./:=+,@") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
  // 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A path as a word of a command: one that begins with '-' would be read as
// an option, so it is written from the current folder.
std::string path_word(const std::string& path) { return shell_word(path.starts_with('-') ? "./" + path : path); }

// How a file of the folder is named to the author: as given, under the folder as typed.
std::string shown_path(const std::string& folder, const std::string& name) {
  // With the default folder "." the bare name is shown; with folder "out", "x.txt" shows as
  // "out/x.txt".
  return folder == "." ? name : (std::filesystem::path(folder) / name).string();
}

}  // namespace

std::string init_line_text(const std::string& encoding) { return composed(righe_linea(), encoding); }
std::string init_service_text(const std::string& encoding) { return composed(righe_treno(), encoding); }

StatoUscita run_init(const InitRequest& request, std::ostream& out, std::ostream& err) {
  const std::string line_name = nome_testo_linea(request.route);
  const std::string service_name = nome_testo_servizio(request.route, request.train);
  try {
    // Called only for its check: a name it refuses throws RequestError, and init exits 64.
    compiler_name(request.route, "route");
    compiler_name(request.train, "train");
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaUso;
  }
  // Only the service name is checked, since it is built from both the route and the train names.
  if (service_name.size() > 255) {
    err << "scenario-tool: the route and train names make the file name '" << service_name
        << "' longer than 255 bytes\n";
    return kUscitaUso;
  }

  const std::filesystem::path folder(request.folder);
  switch (folder_state(folder)) {
    case FolderState::kNotAFolder:
      err << "scenario-tool: '" << request.folder << "' is not a folder\n";
      return kUscitaUso;
    case FolderState::kMissing: {
      std::error_code ec;
      // create_directory returns false without an error when the folder already exists, so only a
      // set ec counts as a failure.
      if (!std::filesystem::create_directory(folder, ec) && ec) {
        err << "scenario-tool: cannot make the folder '" << request.folder << "': " << ec.message() << "\n";
        return kUscitaFatale;
      }
      break;
    }
    default: break;  // a folder that cannot be written fails at its first file, with the system's reason
  }

  DiskFolder disk(folder);
  bool taken = false;
  // Both names are checked before returning, so every existing file is reported in one run.
  for (const std::string& name : {line_name, service_name}) {
    if (!disk.exists(name)) continue;
    err << "scenario-tool: '" << shown_path(request.folder, name) << "' already exists; init never replaces a file\n";
    taken = true;
  }
  if (taken) {
    err << "scenario-tool: nothing written: move those files away, or give init another folder\n";
    return kUscitaFatale;
  }

  // Both texts are composed before any file is created.
  const std::string line = init_line_text(request.encoding);
  const std::string service = init_service_text(request.encoding);
  try {
    create_files(disk, {{line_name, [&](const ByteSink& sink) { sink(line); }},
                        {service_name, [&](const ByteSink& sink) { sink(service); }}});
  } catch (const FolderError& e) {
    err << "scenario-tool: " << e.what() << " (nothing written)\n";
    return kUscitaFatale;
  }

  const std::string line_path = shown_path(request.folder, line_name);
  const std::string service_path = shown_path(request.folder, service_name);
  out << "Wrote the built-in scenario's texts (" << (request.encoding == "utf-8" ? "UTF-8" : "Windows-1252")
      << ") to start from:\n"
      << "  line text:    " << line_path << "\n"
      << "  service text: " << service_path << "\n"
      << "Edit them (format.md describes every record), then compile them:\n"
      << "  scenario-tool compile " << path_word(line_path) << " " << path_word(service_path);
  // The texts' names give compile the route and train.
  if (request.folder != ".") out << " -o " << path_word(request.folder);
  out << "\n";
  return kUscitaPulita;
}

CommandRun declare_init(CLI::App& command) {
  auto request = std::make_shared<InitRequest>();
  add_init(&command, *request);
  return [request](const Streams& s) { return run_init(*request, s.out, s.err); };
}

}  // namespace scenario::tools
