#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"
#include "sheet/label_placement.h"
#include "sheet/render.h"
#include "sheet/route_sheet.h"
#include "support/tool_harness.h"

namespace scenario::test {
namespace {

int count(const std::string& svg, const std::string& what) {
  int n = 0;
  for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
  return n;
}

int shell(const std::string& command) {
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have(const std::string& program) { return shell("command -v " + program + " >/dev/null 2>&1") == 0; }

class RouteSheet : public InTempFolder {
protected:
  std::string compile_and_draw(const std::string& line, const std::string& service) {
    dir_.write("line.txt", line);
    dir_.write("service.txt", service);
    ToolRun compiled = run_tool(
        {"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "-o", "."});
    EXPECT_NE(compiled.status, 1) << compiled.err;
    ToolRun drawn = run_tool({"sheet", ".", "-o", "sheet.svg"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.err, "");
    return dir_.read("sheet.svg");
  }
};

TEST_F(RouteSheet, DrawsEveryObjectOfTheBuiltInScenarioOnce) {
  std::string svg = compile_and_draw(built_in_line_text(), built_in_service_text());
  EXPECT_EQ(count(svg, "class=\"station\""), 10);
  EXPECT_EQ(count(svg, "class=\"map-station\""), 10);
  EXPECT_EQ(count(svg, "class=\"signal\""), 25);
  EXPECT_EQ(count(svg, "class=\"speed-board\""), 21);
  EXPECT_EQ(count(svg, "class=\"indication-board\""), 8);
  EXPECT_EQ(count(svg, "class=\"tunnel\""), 3);
  EXPECT_EQ(count(svg, "class=\"code-step\""), 7);
  EXPECT_EQ(count(svg, "class=\"slow-down\""), 0);
  EXPECT_NE(svg.find(">Valmora - Dorvane \xE2\x80\x94 ICN 853</text>"), std::string::npos);
  EXPECT_NE(svg.find("route 73500 m \xC2\xB7 10 stations \xC2\xB7 25 signals \xC2\xB7 scenario codes 30208 / 2229"),
            std::string::npos);
  // Hover titles say the values in words; the board's text is converted to UTF-8.
  EXPECT_NE(svg.find("<title>signal at 3100 m (cell 63): aspects 8 (left 2, right 2), repetition 0; values 44 (left "
                     "4, right 4), 0 (left 0, right 0), 0 (left 0, right 0); time none (kept with left aspect 2 "
                     "only); approach marks 100 to 400 m before it. The aspects, values, repetition and time are "
                     "carried to the simulator, which gives them their meaning.</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("<title>speed-limit board at 1000 m (cell 21): speeds a, b, c 110, 115, 120 km/h on the left, "
                     "110, 115, 120 km/h on the right; stripes 0 on the left, 0 on the right; the train keeps speed "
                     "c: 120 km/h</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("(velocit\xC3\xA0        )"), std::string::npos);
  EXPECT_NE(svg.find("<title>Valmora: position 0 m, area -700 to 700 m, type 8, timetable time 2:39</title>"),
            std::string::npos);
  EXPECT_NE(svg.find(">Valmora 2:39</text>"), std::string::npos);
  // One permitted speed line beside the timetable's; axes with units; the
  // km axis ends at the route's end, marked; a legend.
  EXPECT_EQ(count(svg, "class=\"permitted-speed\""), 1);
  EXPECT_EQ(count(svg, "class=\"timetable-speed\""), 1);
  EXPECT_EQ(count(svg, "class=\"drive-profile\""), 1);
  for (const char* text : {">speed (km/h)</text>", ">gradient (\xE2\x80\xB0)</text>", ">70 km</text>",
                           ">end 73.5 km</text>", ">legend</text>", ">route sheet</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find(">75 km</text>"), std::string::npos);
  EXPECT_EQ(count(svg, "class=\"route-end\""), 1);
  EXPECT_EQ(count(svg, "class=\"page\""), 0);
  // One self-contained file.
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(svg.find("@font-face"), std::string::npos);
}

TEST_F(RouteSheet, ShowsSlowDownsAndThePlacedCodesAndEscapesNames) {
  std::string service = edited(built_in_service_text(), "[rallentamenti]\r\n",
                               "[rallentamenti]\r\nrallentamento, 34000, 60, 1000, 0, 1, 0\r\n");
  service = edited(service, "Brisa", "Brisa & <Sotto>");
  std::string svg = compile_and_draw(built_in_line_text(), service);
  EXPECT_EQ(count(svg, "class=\"slow-down\""), 1);
  // Three code points before the start and two inside the slow-down join the seven steps.
  EXPECT_EQ(count(svg, "class=\"code-step\""), 12);
  EXPECT_NE(svg.find("<title>slow-down from 34000 m to 35000 m: 60 km/h; warning board at 32800 m</title>"),
            std::string::npos);
  // The permitted speed dips to 60 km/h over the slow-down (the axis runs to 180 km/h over 178 units).
  const size_t line = svg.find("class=\"permitted-speed\"");
  ASSERT_NE(line, std::string::npos);
  const std::string points = svg.substr(svg.rfind("points=\"", line), line - svg.rfind("points=\"", line));
  EXPECT_NE(points.find(",576.7 "), std::string::npos) << points;
  EXPECT_NE(svg.find(">Brisa &amp; &lt;Sotto&gt;</text>"), std::string::npos);
}

TEST_F(RouteSheet, DrawsWithoutAPlanButNotWithoutTheGrid) {
  dir_.write("line.txt", built_in_line_text());
  dir_.write("service.txt", built_in_service_text());
  ASSERT_EQ(run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853",
                      "--no-plan"})
                .status,
            0);
  ToolRun drawn = run_tool({"sheet", ".", "-o", "sheet.svg"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(dir_.read("sheet.svg").find(">no track plan</text>"), std::string::npos);

  std::filesystem::remove(dir_.path() / "Valmora - Dorvane_ICN 853.dat");
  ToolRun missing = run_tool({"sheet", ".", "-o", "other.svg"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "scenario-tool: cannot read 'Valmora - Dorvane_ICN 853.dat': No such file or directory\n");
  EXPECT_FALSE(dir_.exists("other.svg"));
}

// The sheet finds the one scenario of its folder by the files' names, and
// asks for the names when the folder holds several.
TEST_F(RouteSheet, TakesTheNamesFromTheFolderOrAsksForThem) {
  dir_.write("Lago_linea.txt", built_in_line_text());
  dir_.write("Lago_R 2-.txt", built_in_service_text());
  ASSERT_EQ(run_tool({"compile", "Lago_linea.txt", "Lago_R 2-.txt"}).status, 0);
  ToolRun drawn = run_tool({"sheet", ".", "-o", "sheet.svg"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(dir_.read("sheet.svg").find(">Lago \xE2\x80\x94 R 2<"), std::string::npos);

  dir_.write("Lago_IC 9-.txt", built_in_service_text());
  ASSERT_EQ(run_tool({"compile", "Lago_linea.txt", "Lago_IC 9-.txt"}).status, 0);
  ToolRun several = run_tool({"sheet", ".", "-o", "other.svg"});
  EXPECT_EQ(several.status, 64);
  EXPECT_EQ(several.err,
            "scenario-tool: '.' holds several compiled scenarios: 'Lago' with 'IC 9', 'Lago' with 'R 2', pick one "
            "with --route and --train\n");
  EXPECT_FALSE(dir_.exists("other.svg"));
  ASSERT_EQ(run_tool({"sheet", ".", "--train", "IC 9", "-o", "other.svg"}).status, 0);
  EXPECT_NE(dir_.read("other.svg").find(">Lago \xE2\x80\x94 IC 9<"), std::string::npos);

  std::filesystem::create_directory(dir_.path() / "empty");
  ToolRun none = run_tool({"sheet", "empty", "-o", "none.svg"});
  EXPECT_EQ(none.status, 64);
  EXPECT_NE(none.err.find("pass --route and --train"), std::string::npos) << none.err;
}

TEST_F(RouteSheet, RefusesADamagedTableWithItsOffset) {
  dir_.write("line.txt", built_in_line_text());
  dir_.write("service.txt", built_in_service_text());
  ASSERT_EQ(
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853"}).status, 0);
  std::string table = dir_.read("Valmora - Dorvane_ICN 853.sim");
  dir_.write("Valmora - Dorvane_ICN 853.sim", table.substr(0, 20));
  ToolRun drawn = run_tool({"sheet", ".", "-o", "sheet.svg"});
  EXPECT_EQ(drawn.status, 1);
  EXPECT_NE(drawn.err.find("scenario-tool: Valmora - Dorvane_ICN 853.sim: at offset "), std::string::npos) << drawn.err;
}

// A small scenario with one object of each kind (a tunnel from 0 m, a curve
// running to the plan's last point, a board, two stations, a signal, two
// timetable speeds, two adhesion values), drawn and compared byte for byte
// with the sheet kept in tests/data/route-sheet. After a deliberate change to
// the drawing, scripts/regenerate-route-sheet.sh writes the new reference.
std::string reference_path(const std::string& name) { return std::string(SCENARIO_TEST_DATA) + "/route-sheet/" + name; }

std::string read_reference(const std::string& name) {
  std::ifstream in(reference_path(name), std::ios::binary);
  if (!in) throw std::runtime_error("missing reference file " + reference_path(name));
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(RouteSheet, MatchesTheReferenceSheetByteForByte) {
  std::string svg = compile_and_draw(read_reference("line.txt"), read_reference("service.txt"));
  if (std::getenv("SCENARIO_REGENERATE_SHEET")) {
    std::ofstream(reference_path("sheet.svg"), std::ios::binary) << svg;
    GTEST_SKIP() << "wrote " << reference_path("sheet.svg");
  }
  EXPECT_TRUE(svg == read_reference("sheet.svg"))
      << "the sheet differs from tests/data/route-sheet/sheet.svg; after a deliberate change to the drawing, run "
         "scripts/regenerate-route-sheet.sh and review the new picture";
}

// A route without a gradient: its elevation line lies flat along the foot of
// its band, each point a number, as on a route that climbs from the start.
TEST_F(RouteSheet, DrawsTheElevationOfAFlatRouteAlongTheFootOfItsBand) {
  const std::string svg =
      compile_and_draw(edited(read_reference("line.txt"), "pendenza,   2000,    6", ""), read_reference("service.txt"));
  const std::string reference = read_reference("sheet.svg");
  // The points of the elevation line; it starts at 0 on every route.
  const auto points = [](const std::string& drawing) {
    const size_t line = drawing.rfind("<polyline", drawing.find("class=\"elevation\""));
    const size_t start = drawing.find('"', drawing.find("points=", line)) + 1;
    return drawing.substr(start, drawing.find('"', start) - start);
  };
  // Level all along, from the route's start to its end, every number a number.
  const auto xy = [](const std::string& list) {
    std::vector<std::pair<double, double>> out;
    std::istringstream each(list);
    std::string point;
    while (each >> point) out.emplace_back(std::stod(point), std::stod(point.substr(point.find(',') + 1)));
    return out;
  };
  const auto flat = xy(points(svg));
  const auto hilly = xy(points(reference));
  ASSERT_GE(flat.size(), 2u);
  for (const auto& [x, y] : flat) {
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << "," << y;
    EXPECT_EQ(y, flat.front().second) << "at x " << x;
  }
  EXPECT_EQ(flat.front().first, hilly.front().first);
  EXPECT_EQ(flat.back().first, hilly.back().first);
}

// A grid file can hold any table index in a board cell: the board is drawn
// with no text and nothing outside the table is read.
TEST(RouteSheetBounds, DrawsABoardWhoseTableIndexIsOutsideTheTable) {
  for (int16_t index : {int16_t(-1), int16_t(87), int16_t(30000)}) {
    RunState s;
    s.celle.resize(100);
    s.celle[40].tipo = kCartelloIndicatore;
    s.celle[40].valore1 = index;
    s.servizio[84].fine = 5000;
    std::string svg = disegna_foglio(s);
    EXPECT_NE(svg.find("<title>indication board at 1950 m (cell 40)\n</title>"), std::string::npos)
        << "index " << index;
  }
}

// A plan holding a NaN or an infinity (a damaged or hand-made file) is drawn
// without that point, the page says so, and the SVG has no non-numbers.
TEST_F(RouteSheet, LeavesNonFinitePlanPointsOut) {
  compile_and_draw(built_in_line_text(), built_in_service_text());
  const std::string name = "Valmora - Dorvane_linea.dat";
  std::string plan = dir_.read(name);
  const double y = 2500.0, nan = std::nan("");
  const size_t at = plan.find(std::string(reinterpret_cast<const char*>(&y), sizeof y));
  ASSERT_NE(at, std::string::npos);
  plan.replace(at, sizeof nan, reinterpret_cast<const char*>(&nan), sizeof nan);
  dir_.write(name, plan);
  ASSERT_EQ(run_tool({"sheet", ".", "-o", "odd.svg"}).status, 0);
  const std::string svg = dir_.read("odd.svg");
  EXPECT_NE(svg.find(">1 plan points that are not numbers left out</text>"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

// The sheet is well-formed XML and a real SVG renderer draws it without a
// word of complaint into a page that is not blank. The renderer comes with
// the project's setup; outside CI a machine without it skips this test.
TEST_F(RouteSheet, RendersCleanlyInARealRenderer) {
  if (!have("rsvg-convert") || !have("xmllint")) {
    if (std::getenv("CI")) FAIL() << "rsvg-convert and xmllint are installed by scripts/setup.sh in CI";
    GTEST_SKIP() << "rsvg-convert or xmllint not installed";
  }
  compile_and_draw(built_in_line_text(), built_in_service_text());
  EXPECT_EQ(shell("xmllint --noout sheet.svg 2>xml.txt"), 0);
  EXPECT_EQ(dir_.read("xml.txt"), "");
  EXPECT_EQ(shell("rsvg-convert -w 2400 sheet.svg -o sheet.png 2>render.txt"), 0);
  EXPECT_EQ(dir_.read("render.txt"), "");
  std::string png = dir_.read("sheet.png");
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(be32(16), 2400u);  // A3 landscape: 420 by 297
  EXPECT_EQ(be32(20), 1698u);
  // A blank page of this size compresses to a few kilobytes.
  EXPECT_GT(png.size(), 50000u);
}

// The format comes from --format, else from the output's extension; a name
// that says neither is refused before anything is read or written.
TEST_F(RouteSheet, TakesTheFormatFromTheOptionOrTheExtension) {
  EXPECT_EQ(sheet_format_of("a/b.PDF"), SheetFormat::kPdf);
  EXPECT_EQ(sheet_format_of("b.png"), SheetFormat::kPng);
  EXPECT_EQ(sheet_format_of("sheet.svg"), SheetFormat::kSvg);
  EXPECT_EQ(sheet_format_of("dir.pdf/sheet"), std::nullopt);
  EXPECT_EQ(sheet_format_of("sheet"), std::nullopt);
  ToolRun unknown = run_tool({"sheet", ".", "-o", "sheet.out"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err,
            "scenario-tool: cannot tell the format of 'sheet.out': name it .svg, .pdf or .png, or give --format\n");
  EXPECT_FALSE(dir_.exists("sheet.out"));
  compile_and_draw(built_in_line_text(), built_in_service_text());
  ASSERT_EQ(run_tool({"sheet", ".", "--format", "svg", "-o", "sheet.out"}).status, 0);
  EXPECT_EQ(dir_.read("sheet.out").substr(0, 5), "<?xml");
}

// A route longer than a page is an overview followed by pages of the given
// length; the last page's axis ends at the route's end.
TEST_F(RouteSheet, SpreadsALongRouteOverPagesAfterAnOverview) {
  compile_and_draw(built_in_line_text(), built_in_service_text());
  RunState s;
  s.celle.resize(1500);
  s.servizio[kVocePercorso].fine = 73500;
  SheetOptions options;
  options.one_page_up_to = 20000;
  options.page_metres = 20000;
  const std::vector<std::string> pages = pagine_foglio(s, options);
  ASSERT_EQ(pages.size(), 5u);
  EXPECT_NE(pages[0].find(">page 1 of 5: overview</text>"), std::string::npos);
  EXPECT_NE(pages[4].find(">page 5 of 5: 60 km to 73.5 km</text>"), std::string::npos);
  EXPECT_NE(pages[4].find(">end 73.5 km</text>"), std::string::npos);
  EXPECT_EQ(pages[3].find(">end 73.5 km</text>"), std::string::npos);
  EXPECT_EQ(count(disegna_foglio(s, options), "<svg class=\"page\""), 5);
}

// A drive's speed profile is drawn under the permitted speed when given.
TEST(RouteSheetDrive, DrawsADriveProfileUnderThePermittedSpeed) {
  RunState s;
  s.celle.resize(100);
  s.servizio[kVocePercorso].fine = 4000;
  s.celle[10].tipo = kIndicatoreVMax;
  s.celle[10].valore1 = s.celle[10].valore2 = s.celle[10].valore3 = 2222;
  SheetOptions options;
  options.drive_profile = {{0, 0}, {2000, 100}, {4000, 0}};
  const std::string svg = disegna_foglio(s, options);
  const size_t drive = svg.find("class=\"drive-profile\""), permitted = svg.find("class=\"permitted-speed\"");
  ASSERT_NE(drive, std::string::npos);
  EXPECT_LT(drive, permitted);
  EXPECT_NE(svg.find(">drive-through speed</text>"), std::string::npos);
}

struct Point {
  double x = 0, y = 0;
};

// The points of the polyline of class `name`; none without one.
std::vector<Point> polyline(const std::string& svg, const std::string& name) {
  const size_t at = svg.find("class=\"" + name + "\"");
  if (at == std::string::npos) return {};
  const size_t open = svg.rfind("points=\"", at) + 8;
  std::istringstream in(svg.substr(open, svg.find('"', open) - open));
  std::vector<Point> out;
  Point p;
  char comma = 0;
  while (in >> p.x >> comma >> p.y) out.push_back(p);
  return out;
}

// The highest the step line `line` stands at `x` (the least y); none where it
// does not reach.
std::optional<double> top_at(const std::vector<Point>& line, double x) {
  std::optional<double> y;
  for (size_t k = 0; k + 1 < line.size(); ++k)
    if (std::min(line[k].x, line[k + 1].x) <= x + 0.01 && x - 0.01 <= std::max(line[k].x, line[k + 1].x))
      y = std::min(y.value_or(1e9), std::min(line[k].y, line[k + 1].y));
  return y;
}

// The sheet command drives the built-in train over the scenario it draws:
// the run never rises above the permitted speed drawn, and stands at every
// timed station. With the boards' speed a, the train keeps that speed too.
TEST_F(RouteSheet, DrawsTheDriveOfTheBuiltInScenarioUnderThePermittedSpeed) {
  dir_.write("line.txt", built_in_line_text());
  dir_.write("service.txt", built_in_service_text());
  const nlohmann::json driven = run_tool({"drive", "line.txt", "service.txt", "--json"}).json();
  ASSERT_EQ(
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "-o", "."})
          .status,
      0);
  for (const std::vector<std::string>& board_speed : {std::vector<std::string>{}, {"--board-speed", "a"}}) {
    std::vector<std::string> args = {"sheet", ".", "-o", "sheet.svg"};
    args.insert(args.end(), board_speed.begin(), board_speed.end());
    const ToolRun drawn = run_tool_args(args);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(drawn.err, "");
    const std::string svg = dir_.read("sheet.svg");
    EXPECT_EQ(count(svg, ">drive-through speed</text>"), 1);
    const std::vector<Point> run = polyline(svg, "drive-profile"), permitted = polyline(svg, "permitted-speed");
    if (board_speed.empty()) {
      EXPECT_EQ(run.size(), driven["samples"].size());
    }
    ASSERT_GT(run.size(), 1000u);
    // x: the kilometre axis from 150 (0 m) to 1560 (73,500 m); y: the speed band's foot at 636 is 0 km/h.
    auto x_of = [](double metres) { return 150 + metres / 73500 * 1410; };
    size_t compared = 0;
    for (const Point& p : run) {
      EXPECT_LE(p.y, 636.001);
      if (const std::optional<double> top = top_at(permitted, p.x)) {
        EXPECT_GE(p.y, *top - 0.05) << "at x " << p.x;
        ++compared;
      }
    }
    EXPECT_GT(compared, run.size() * 9 / 10);
    size_t timed = 0;
    for (const nlohmann::json& station : driven["stations"]) {
      if (station["scheduled"].is_null()) continue;
      ++timed;
      const double x = x_of(station["position"].get<double>());
      EXPECT_TRUE(
          std::any_of(run.begin(), run.end(), [&](const Point& p) { return std::abs(p.x - x) < 0.05 && p.y > 635.99; }))
          << "the train stands at the station at " << station["position"];
    }
    EXPECT_GE(timed, 2u);
  }
}

// Where the drive cannot run, the sheet is drawn without it and says why in
// one line; a train profile the drive cannot take is refused by name.
TEST_F(RouteSheet, SaysWhyItDrawsNoDriveAndRefusesABadTrainProfile) {
  // A braked mass beyond the braking model's range: the compiler keeps it, the drive refuses it.
  dir_.write("line.txt", built_in_line_text());
  dir_.write("service.txt",
             edited(built_in_service_text(), "percentuale massa frenata,    120", "percentuale massa frenata,    400"));
  ASSERT_EQ(
      run_tool({"compile", "line.txt", "service.txt", "--route", "Valmora - Dorvane", "--train", "ICN 853", "-o", "."})
          .status,
      0);
  const ToolRun drawn = run_tool({"sheet", ".", "-o", "sheet.svg"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const std::string svg = dir_.read("sheet.svg");
  EXPECT_EQ(count(svg, "class=\"drive-profile\""), 0);
  EXPECT_EQ(count(svg, ">drive-through speed</text>"), 0);
  EXPECT_EQ(count(svg, "class=\"no-drive-profile\""), 1);
  EXPECT_NE(svg.find(">no drive-through speed: the scenario cannot be driven: "), std::string::npos);

  dir_.write("train.json", R"({"power_kW": 50})");
  std::filesystem::remove(dir_.path() / "sheet.svg");
  const ToolRun refused = run_tool({"sheet", ".", "-o", "sheet.svg", "--train-profile", "train.json"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "scenario-tool: train.json: train profile: power_kW 50 is outside its range 100 to 20000\n");
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "sheet.svg"));
}

// A name too long for the page's width is drawn smaller and cut short; the
// hover keeps all of it.
TEST(RouteSheetTitle, CutsANameTooLongForThePage) {
  RunState s;
  s.celle.resize(100);
  s.percorso_nome = std::string(200, 'W') + "\xE0";  // Windows-1252 a with grave
  s.treno_nome = "T";
  const std::string svg = disegna_foglio(s);
  const std::string whole = std::string(200, 'W') + "\xC3\xA0 \xE2\x80\x94 T";
  EXPECT_NE(svg.find("<g class=\"title\"><title>" + whole + "</title>"), std::string::npos);
  EXPECT_NE(svg.find("font-size=\"12\" text-anchor=\"start\" font-weight=\"bold\">WWW"), std::string::npos);
  EXPECT_NE(svg.find("W\xE2\x80\xA6</text>"), std::string::npos);
}

// The placement pass: a label goes to the first free lane, nudged if need
// be, and is thinned when every lane is taken; no two placed labels touch.
TEST(LabelPlacement, FillsLanesThenThins) {
  Placer placer;
  const LabelRow row{100, 16, 2, false, 0, 400};
  struct Case {
    double x;
    std::optional<int> lane;
  } cases[] = {{200, 0}, {200, 1}, {200, std::nullopt}, {260, 0}, {5, 0}};
  std::vector<Box> placed;
  for (const Case& c : cases) {
    const std::optional<Placed> p = placer.place(row, c.x, "Label", 10);
    ASSERT_EQ(p.has_value(), c.lane.has_value()) << c.x;
    if (!p) continue;
    EXPECT_EQ(p->lane, *c.lane) << c.x;
    const Box box = text_box(p->x, p->y, "Label", 10, Anchor::kMiddle);
    EXPECT_GE(box.x0, 0);
    for (const Box& other : placed) EXPECT_FALSE(box.intersects(other)) << c.x;
    placed.push_back(box);
  }
}

}  // namespace
}  // namespace scenario::test
