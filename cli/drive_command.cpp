// `scenario-tool drive LINE SERVICE`: the texts analysed in memory as lint
// analyses them, the compiled scenario driven over its route (drive/drive.h),
// and its timetable and findings printed; nothing is written.

#include <CLI/CLI.hpp>
#include <cmath>
#include <array>
#include <cstdio>
#include <memory>

#include "analysis/diagnostics.h"
#include "analysis/input_file.h"
#include "cli/commands.h"
#include "cli/text_options.h"
#include "cli/train_profile_option.h"
#include "drive/drive.h"
#include "lint/drive_checks.h"
#include "lint/report.h"
#include "model/cp1252.h"
#include "sources/built_in_names.h"

namespace scenario::tools {
namespace {

// Exit statuses of drive: 1 for unreadable input, a bad profile or an undrivable scenario; 2 for
// compile errors or error-level findings; 64 for a command line the tool cannot take.
constexpr int kFailure = 1;
constexpr int kErrorsFound = 2;
constexpr int kUsage = 64;

struct DriveCommandOptions {
  TextPaths texts;
  std::string profile_path;
  // In percent, checked to lie from 0 to 100. run_drive divides it by 100, so the default 3
  // reaches DriveOptions as 0.03.
  double margin_percent = 3;
  bool json = false;
  std::string route = kPercorsoNome;  // UTF-8, as typed
  std::string train = kTrenoNome;
};

void add_drive(CLI::App* c, DriveCommandOptions& o) {
  add_text_options(*c, o.texts);
  add_train_profile_option(*c, o.profile_path);
  c->add_option("--margin", o.margin_percent,
                "report a running time between timed stations less than PERCENT above the fastest")
      ->check(CLI::Range(0.0, 100.0))
      ->type_name("PERCENT")
      ->capture_default_str();
  c->add_flag("--json", o.json, "print the report as JSON: stations, findings, and the timetabled run's samples");
  c->add_option("--route", o.route, "route name, as compile takes it")->capture_default_str();
  c->add_option("--train", o.train, "train name, as compile takes it")->capture_default_str();
  c->footer(
      "The checks are lint's drive checks (scenario-tool lint --help lists them); docs/drive.md describes the\n"
      "train, the braking model and how to read the findings.\n"
      "Exit status: 0 nothing at error level, 2 the compile recorded errors (the scenario is not driven),\n"
      "1 an input that cannot be read, a train profile with a value it cannot take, or a scenario that\n"
      "cannot be driven, 64 a command line the tool cannot take.");
}

std::string margin_text(const std::optional<double>& margin) {
  if (!margin) return "";
  char text[32];
  // The margin is a fraction, so 0.034 prints as "3.4 %".
  std::snprintf(text, sizeof text, "%.1f %%", 100 * *margin);
  return text;
}

// Characters, not bytes: the names are UTF-8.
size_t width(const std::string& utf8) {
  size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so the two-byte "è" counts
  // as one.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string padded(const std::string& text, size_t to, bool right) {
  // Text already at or past the width gets no fill, rather than an unsigned subtraction that
  // wraps.
  const std::string fill(to > width(text) ? to - width(text) : 0, ' ');
  return right ? fill + text : text + fill;
}

void print_timetable(std::ostream& out, const std::vector<drive::StationTime>& stations) {
  // The header row goes through the same width pass as the data, so each column fits both its
  // title and its values.
  std::vector<std::array<std::string, 5>> rows = {{"station", "position", "scheduled", "earliest", "margin"}};
  for (const drive::StationTime& s : stations)
    rows.push_back({cp1252_a_utf8(s.name), std::to_string(std::lround(s.position)) + " m",
                    s.scheduled ? drive::clock_text(*s.scheduled) : "-", drive::clock_text(s.earliest),
                    margin_text(s.margin)});
  std::array<size_t, 5> widths{};
  for (const auto& row : rows)
    for (size_t k = 0; k < row.size(); ++k) widths[k] = std::max(widths[k], width(row[k]));
  for (const auto& row : rows) {
    std::string line = padded(row[0], widths[0], false);
    // The first column is left-aligned and the rest are right-aligned, two spaces apart.
    for (size_t k = 1; k < row.size(); ++k) line += "  " + padded(row[k], widths[k], true);
    // Trailing fill is trimmed, which matters when the last column, the margin, is empty.
    out << line.substr(0, line.find_last_not_of(' ') + 1) << "\n";
  }
}

// The analysis refused: the compile's diagnostics, and why nothing is driven.
int refuse(const Analysis& a, std::ostream& err) {
  // Diagnostics print before the reason. A fatal message gives 1; otherwise the compile errors
  // alone give 2.
  for (const Diagnostic& d : diagnose(a)) print_diagnostic(err, d);
  const std::string fatal = fatal_message(a);
  if (!fatal.empty()) {
    err << "scenario-tool: drive: " << fatal << "; nothing to drive\n";
    return kFailure;
  }
  err << "scenario-tool: drive: the compile recorded errors; the scenario is driven only once it compiles cleanly\n";
  return kErrorsFound;
}

// Each finding of the drive as lint reports it, at its record; none where no record was found.
struct Placed {
  std::vector<Finding> findings;  // the lint findings, kept here for the reports that point to them
  std::vector<std::optional<ReportedFinding>> reported;  // one for each of the drive's findings, in order
  bool error_level = false;
};

Placed placed(const Analysis& a, const drive::DriveReport& r) {
  Placed p;
  // index[k] is the position in p.findings of the lint finding for the k-th drive finding, or
  // empty when placed_finding placed none.
  std::vector<std::optional<size_t>> index;
  for (const drive::Finding& f : r.findings) {
    std::optional<Finding> lint = placed_finding(a, f);
    index.push_back(lint ? std::optional(p.findings.size()) : std::nullopt);
    if (lint) p.findings.push_back(std::move(*lint));
  }
  // The reports are built in a second pass, after p.findings has stopped growing, because they
  // point into it.
  for (size_t k = 0; k < r.findings.size(); ++k) {
    const LintCheck* check = find_check(drive::check_name(r.findings[k].check));
    // A check name lint does not know counts as a warning. Any error-level check, placed or not,
    // makes the exit status 2.
    const Severity severity = check ? check->severity : Severity::kWarning;
    p.error_level = p.error_level || severity == Severity::kError;
    p.reported.push_back(index[k] ? std::optional(report_finding(a, p.findings[*index[k]], severity)) : std::nullopt);
  }
  return p;
}

int report(const Analysis& a, const drive::DriveReport& r, bool json, std::ostream& out) {
  const Placed p = placed(a, r);
  if (json) {
    out << drive::drive_json(r, [&](const drive::Finding& f) {
      // The index is taken from f's address, so drive_json must hand over the elements of
      // r.findings themselves, not copies.
      const std::optional<ReportedFinding>& at = p.reported[size_t(&f - r.findings.data())];
      return at ? drive::FindingPlace{at->where.file, *at->where.line} : drive::FindingPlace{};
    });
    return p.error_level ? kErrorsFound : 0;
  }
  print_timetable(out, r.stations);
  if (!r.findings.empty()) out << "\n";
  std::vector<ReportedFinding> reported;
  // An unplaced finding prints at once as a plain warning with its -W name. Placed findings are
  // printed together by print_text.
  for (size_t k = 0; k < r.findings.size(); ++k)
    if (p.reported[k])
      reported.push_back(*p.reported[k]);
    else
      out << "scenario-tool: warning: " << r.findings[k].message << " [-W" << drive::check_name(r.findings[k].check)
          << "]\n";
  print_text(out, LintReport{&a, {}, reported, {}});
  return p.error_level ? kErrorsFound : 0;
}

int run_drive(const DriveCommandOptions& o, std::ostream& out, std::ostream& err) {
  AnalysisRequest request;
  try {
    // Name checks and text reads share one handler: a usage-kind RequestError exits 64, and any
    // other exits 1.
    request.route = compiler_name(o.route, "route");
    request.train = compiler_name(o.train, "train");
    request.line = read_source_text(o.texts.line_path, o.texts.encoding);
    request.service = read_source_text(o.texts.service_path, o.texts.encoding);
    refuse_empty(request.line);
    refuse_empty(request.service);
  } catch (const RequestError& e) {
    err << "scenario-tool: " << e.what() << "\n";
    return e.kind() == RequestError::Kind::kUsage ? kUsage : kFailure;
  }
  const std::optional<drive::TrainProfile> profile = read_train_profile(o.profile_path, err);
  if (!profile) return kFailure;
  request.trace = true;
  const Analysis a = analyse(std::move(request));
  // Only an analysis that drivable accepts is driven; any other goes to refuse, which returns 1 or
  // 2.
  if (!drivable(a)) return refuse(a, err);

  drive::DriveOptions options;
  options.margin_threshold = o.margin_percent / 100;
  drive::DriveReport r;
  try {
    r = drive::drive_scenario(a.state, *profile, options);
  } catch (const drive::DriveError& e) {
    err << "scenario-tool: drive: the scenario cannot be driven: " << e.what() << "\n";
    return kFailure;
  }
  return report(a, r, o.json, out);
}

}  // namespace

CommandRun declare_drive(CLI::App& command) {
  auto options = std::make_shared<DriveCommandOptions>();
  add_drive(&command, *options);
  return [options](const Streams& s) { return run_drive(*options, s.out, s.err); };
}

}  // namespace scenario::tools
