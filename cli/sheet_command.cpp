/*
 * Implements sheet, which draws a compiled scenario's route sheet. The route and train come from
 * the request, or from the one scenario whose file names are in the folder. The grid, table and
 * optional plan files are read into a RunState, and the train is driven for the speed band. The
 * sheet is then written as SVG, PDF or PNG. Reading happens under a lock on the input folder and
 * writing under one on the output folder, never both at once. Each failure prints on `err` and
 * returns an exit status.
 */
#include "cli/sheet_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "cli/commands.h"
#include "cli/train_profile_option.h"
#include "io/disk_folder.h"
#include "io/file_names.h"
#include "analysis/text_sources.h"
#include "model/cp1252.h"
#include "analysis/binary_readers.h"
#include "sheet/drive_profile.h"
#include "sheet/render.h"
#include "sheet/route_sheet.h"

namespace scenario::tools {
namespace {

void add_sheet(CLI::App* s, SheetRequest& o) {
  s->add_option("DIR", o.folder, "folder that holds the scenario's binary files")->required();
  s->add_option("--route", o.route,
                "route name, as in the file names (default: the one scenario in DIR, by its texts' or files' names)");
  s->add_option("--train", o.train, "train name, as in the file names (default: as --route)");
  s->add_option("-o,--output", o.output, "the file to write: .svg, .pdf or .png")
      ->required()
      ->check([](const std::string& path) { return path.empty() ? std::string("an empty file name") : std::string(); });
  s->add_option("--format", o.format, "svg, pdf or png (default: by the output file's extension)")
      ->check(CLI::IsMember({"svg", "pdf", "png"}, CLI::ignore_case));
  s->add_option("--board-speed", o.board_speed,
                "which of a speed-limit board's speeds the train keeps, drawn and driven (default: the sheet draws "
                "c, the drive keeps the train profile's)")
      ->check(CLI::IsMember({"a", "b", "c"}));
  add_train_profile_option(*s, o.profile_path);
  s->footer(
      "The speed band shows the drive-through speed of the train (scenario-tool drive, docs/drive.md) under\n"
      "the permitted speed; a scenario the drive refuses is drawn without it, and the sheet says why.");
  s->add_flag(
      "--no-wait", [&o](int64_t) { o.wait = false; },
      "fail at once when another run is writing into the folder read or the folder written");
}

// Reads one file of the scenario into the model; a damaged file names the
// offset where it stopped making sense.
template <typename Reader>
bool read_part(DiskFolder& folder, const std::string& name, Reader reader, std::ostream& err) {
  try {
    reader(folder.read(name));
    // Only FolderError and DecodeError are caught here; a DecodeError is printed with the file's
    // name in front.
    return true;
  } catch (const FolderError& e) {
    err << "scenario-tool: " << e.what() << "\n";
  } catch (const DecodeError& e) {
    err << "scenario-tool: " << name << ": " << e.what() << "\n";
  }
  return false;
}

// Reads the three files of the scenario from `folder` into `s`.
bool read_scenario(const std::string& folder, const ScenarioNames& names, RunState& s, std::ostream& err) {
  DiskFolder in(folder);
  const std::string grid = nome_griglia(names.route, names.train);
  const std::string table = nome_tabella(names.route, names.train);
  const std::string plan = nome_piano(names.route);
  if (!read_part(
          in, grid, [&](const std::string& b) { s.celle = read_grid_file(b); }, err))
    return false;
  if (!read_part(
          in, table, [&](const std::string& b) { s.servizio = read_table_file(b); }, err))
    return false;
  // The plan file is optional: when it is missing, planimetria keeps its default, but a plan that
  // is present and damaged still fails.
  if (in.exists(plan) && !read_part(
                             in, plan, [&](const std::string& b) { s.planimetria = read_plan_file(b); }, err))
    return false;
  // n_celle is the last cell index, so a grid of 10 cells gives 9 and an empty grid gives -1.
  s.n_celle = static_cast<int32_t>(s.celle.size()) - 1;
  return true;
}

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // An unreadable folder ends the listing quietly, with the names read so far.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  // Sorting the names gives the routes and the scenarios found a stable order.
  std::sort(names.begin(), names.end());
  return names;
}

// The scenarios of a folder: each route of a line text or plan file in it
// (or given), with each train whose table is there.
std::vector<ScenarioNames> scenarios_in(const SheetRequest& request) {
  const std::vector<std::string> names = names_in(request.folder);
  std::vector<std::string> routes;
  if (!request.route.empty()) routes.push_back(request.route);
  for (const std::string& name : names)
    for (std::string_view ending : {kFineTestoLinea, kFinePiano})
      if (std::optional<std::string> route = name_part(name, "", ending); route && request.route.empty())
        routes.push_back(*route);
  // Without a line text or plan, a table whose name holds one '_' can only be <route>_<train>.sim.
  const bool named_by_texts = !routes.empty();
  for (const std::string& name : names)
    if (!named_by_texts && name.ends_with(kFineTabella) && std::count(name.begin(), name.end(), '_') == 1)
      routes.push_back(name.substr(0, name.find('_')));
  std::sort(routes.begin(), routes.end());
  // A route named by both a line text and a plan file would otherwise be listed twice.
  routes.erase(std::unique(routes.begin(), routes.end()), routes.end());
  std::vector<ScenarioNames> found;
  for (const std::string& route : routes)
    for (const std::string& name : names) {
      // For route "R", a table "R_T.sim" gives the train "T"; with --train, only that train is
      // kept.
      const std::optional<std::string> train = name_part(name, route + "_", kFineTabella);
      if (train && (request.train.empty() || *train == request.train)) found.push_back({route, *train});
    }
  return found;
}

// The route and train the request names, else those of the one scenario in
// its folder; none, with the reason on `err`, when there is not one.
std::optional<ScenarioNames> sheet_names(const SheetRequest& request, std::ostream& err) {
  // With both names given, the folder is not listed at all.
  if (!request.route.empty() && !request.train.empty()) return ScenarioNames{request.route, request.train};
  const std::vector<ScenarioNames> found = scenarios_in(request);
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    err << "scenario-tool: no compiled scenario in '" << request.folder << "' has its route and train in its "
        << "files' names (<route>_linea.txt or <route>_linea.dat, and <route>_<train>.sim); pass --route "
        << "and --train\n";
    return std::nullopt;
  }
  err << "scenario-tool: '" << request.folder << "' holds several compiled scenarios:";
  for (const ScenarioNames& n : found) err << " '" << n.route << "' with '" << n.train << "',";
  err << " pick one with --route and --train\n";
  return std::nullopt;
}

// What a run waiting for the lock of `dir` says on `err`.
std::function<void()> waiting_note(const std::filesystem::path& dir, std::ostream& err) {
  return [dir, &err] { err << "scenario-tool: waiting for another run writing into '" << dir.string() << "'\n"; };
}

// The sheet's bytes in the asked format.
std::string sheet_bytes(const RunState& s, SheetFormat format, const SheetOptions& options) {
  if (format == SheetFormat::kPdf) return render_pdf(pagine_foglio(s, options));
  const std::string svg = disegna_foglio(s, options);
  return format == SheetFormat::kPng ? render_png(svg) : svg;
}

}  // namespace

StatoUscita run_sheet(const SheetRequest& request, std::ostream& err) {
  const std::optional<SheetFormat> format =
      request.format.empty() ? sheet_format_of(request.output) : sheet_format_named(request.format);
  if (!format) {
    err << "scenario-tool: cannot tell the format of '" << request.output
        << "': name it .svg, .pdf or .png, or give --format\n";
    return kUscitaFatale;
  }
  std::optional<drive::TrainProfile> profile = read_train_profile(request.profile_path, err);
  if (!profile) return kUscitaFatale;
  SheetOptions options;
  // Board speeds 'a', 'b' and 'c' map to columns 0, 1 and 2; column 2, the c speed, is the
  // default.
  options.board_column = request.board_speed.empty() ? 2 : request.board_speed[0] - 'a';
  // A chosen board speed also sets the profile's category to the same column, so the drawing and
  // the drive agree.
  if (!request.board_speed.empty()) profile->category = drive::Category(options.board_column);
  RunState s;
  const std::filesystem::path out(request.output);
  // A bare file name is written into the current folder.
  const std::filesystem::path out_dir = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  // equivalent sets ec and returns false when either path does not exist, so the output folder
  // then takes its own lock.
  const bool one_folder = std::filesystem::equivalent(request.folder, out_dir, ec);
  try {
    // The files are read while no compile writes into their folder, so they
    // are one set; the sheet is written while no other run writes into its
    // folder. One lock at a time, so two sheets crossing folders cannot
    // wait for each other.
    std::optional<FolderLock> lock;
    // The input folder is locked before the scenario is named, so the listing and the reads see
    // one set of files.
    lock.emplace(request.folder, request.wait, waiting_note(request.folder, err));
    const std::optional<ScenarioNames> names = sheet_names(request, err);
    if (!names) return kUscitaUso;
    try {
      // RunState holds the names in cp1252, and a name utf8_a_cp1252 cannot convert throws
      // invalid_argument.
      s.percorso_nome = utf8_a_cp1252(names->route);
      s.treno_nome = utf8_a_cp1252(names->train);
    } catch (const std::invalid_argument& e) {
      err << "scenario-tool: route or train name: " << e.what() << "\n";
      return kUscitaFatale;
    }
    if (!read_scenario(request.folder, *names, s, err)) return kUscitaFatale;
    drive_for_sheet(options, s, *profile);
    if (!one_folder) {
      // The input lock is released before the output lock is taken, so this run never holds two
      // locks at once.
      lock.reset();
      lock.emplace(out_dir, request.wait, waiting_note(out_dir, err));
    }
    DiskFolder out_folder(out_dir);
    // Rendering happens while the output lock is held, and a RenderError is reported the same way
    // as a folder error.
    replace_file(out_folder, out.filename().string(), sheet_bytes(s, *format, options));
  } catch (const FolderError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaFatale;
  } catch (const RenderError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return kUscitaFatale;
  }
  return kUscitaPulita;
}

CommandRun declare_sheet(CLI::App& command) {
  // The aggregate's order matters here: the folder ".", six empty strings, then wait set to true.
  auto request = std::make_shared<SheetRequest>(SheetRequest{".", "", "", "", "", "", "", true});
  add_sheet(&command, *request);
  // Only `err` is passed on, because sheet prints nothing on the output stream.
  return [request](const Streams& s) { return run_sheet(*request, s.err); };
}

}  // namespace scenario::tools
