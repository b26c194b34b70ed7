// Small routes, each made to trip one check, and one clean route. The base:
// 20 km of level line, a timetable speed of 160 km/h, ten coaches braked at
// 120 %, a timed start at 10:00:00 and a second timed station at 15 km.
//
// Braking figures worked by hand for the default train: the service brake at
// 120 % gives 0.976 m/s² up to 130.76 km/h, 0.7441784 to 150 km/h and 0.7068
// above, and the brake acts 5 s after it is called.

#include <gtest/gtest.h>

#include "drive/drive_fixtures.h"
#include "drive/source_ref.h"
#include "support/texts.h"

namespace scenario::drive {
namespace {

struct RouteCase {
  const char* name;
  std::vector<std::string> line{};     // gradients and boards
  std::vector<std::string> service{};  // slow-downs and signals, under their headers
  std::string second_time = "10,12,0";
  std::string speed = "160";
  std::string second_name = "Beta";
  std::optional<Check> check{};
  double needed = 0, given = 0, tolerance = 0;
};

struct Driven {
  RunState state;
  DriveReport report;
};

Driven drive_case(const RouteCase& c, const DriveOptions& options = {}) {
  std::vector<std::string> line = {"[generale]", "lunghezza percorso, 20000"};
  line.insert(line.end(), c.line.begin(), c.line.end());
  line.push_back("[fine]");
  std::vector<std::string> service = {
      "[generale]",
      "numero vetture, 10",
      "percentuale massa frenata, 120",
      "orologio, 9 58 0",
      "[vel_limite]",
      "velocita, 0, " + c.speed,
      "[stazioni]",
      "stazione, 0, 12, 400, 0,0,0, 1,1,0, 4,1,1, 0, 10,0,0, Alfa",
      "stazione, 15000, 12, 400, 0,0,0, 1,1,0, 4,1,1, 0, " + c.second_time + ", " + c.second_name,
  };
  service.insert(service.end(), c.service.begin(), c.service.end());
  service.push_back("[fine]");
  Driven d{test::compiled(test::testo_di(line), test::testo_di(service)), {}};
  d.report = drive_scenario(d.state, TrainProfile{}, options);
  return d;
}

// Braking at 120 % from `from` to `to` km/h on level track, with 5 s of build-up.
double by_hand(double from, double to) {
  const double edges[] = {to, 130.764, 150, from};
  const double decel[] = {0.976, 0.7441784, 0.7068};
  double metres = 5 * from / 3.6;
  for (int k = 0; k < 3; ++k) {
    const double lo = std::max(to, edges[k]) / 3.6, hi = std::min(from, edges[k + 1]) / 3.6;
    if (hi > lo) metres += (hi * hi - lo * lo) / (2 * decel[k]);
  }
  return metres;
}

std::vector<RouteCase> route_cases() {
  return {
      {.name = "clean: a slow-down to 100 km/h, signals 3 km apart",
       .service = {"[rallentamenti]", "rallentamento, 8000, 100, 500, 1, 0, 0", "[segnali]",
                   "segnale, 3000, 2, 4,0,0, 0, 2, 4,0,0, 0", "segnale, 6000, 2, 4,0,0, 0, 2, 4,0,0, 0",
                   "segnale, 9000, 2, 4,0,0, 0, 2, 4,0,0, 0"}},
      {.name = "a slow-down to 30 km/h behind a warning board 1,200 m before it",
       .service = {"[rallentamenti]", "rallentamento, 8000, 30, 500, 1, 0, 0"},
       .check = Check::kWarningBoardTooClose,
       .needed = by_hand(160, 30),
       .given = 1200,
       .tolerance = 1},
      {.name = "a board's reduction from 100 to 30 km/h announced 300 m before",
       .line = {"[cartelli]", "indicatori_vmax, 1000, 100,100,100,0, 100,100,100,0",
                "indicatori_vmax, 9700, 30,30,30,1, 30,30,30,1", "indicatori_vmax, 10000, 30,30,30,0, 30,30,30,0",
                "indicatori_vmax, 10500, 100,100,100,0, 100,100,100,0"},
       .second_time = "10,20,0",
       .check = Check::kReductionUnreachable,
       .needed = by_hand(100, 30),
       .given = 300,
       .tolerance = 1},
      {.name = "two signals 1,000 m apart at 160 km/h",
       .service = {"[segnali]", "segnale, 5000, 2, 4,0,0, 0, 2, 4,0,0, 0", "segnale, 6000, 2, 4,0,0, 0, 2, 4,0,0, 0"},
       .check = Check::kSignalsTooClose,
       .needed = by_hand(160, 0),
       .given = 1000,
       .tolerance = 1},
      {.name = "15 km in five minutes",
       .second_time = "10,5,0",
       .check = Check::kTimedStationUnreachable,
       .needed = 36000 + 8 * 60,  // the run takes 8 to 9 minutes
       .given = 36300,
       .tolerance = 60},
      {.name = "15 km at 100 km/h in 10 min 7 s: 1.6 % above the fastest 597.6 s",
       .second_time = "10,10,7",
       .speed = "100",
       .check = Check::kRunningMarginLow,
       .needed = 597.6,
       .given = 607,
       .tolerance = 0.5},
      {.name = "the same in 10 min 20 s: 3.7 % above, clear of the 3 % threshold",
       .second_time = "10,10,20",
       .speed = "100"},
      {.name = "a climb of 45 per mille",
       .line = {"[pendenze]", "pendenza, 0, 0", "pendenza, 3000, 45"},
       .second_time = "0,0,0",
       .check = Check::kTrainStalls},
  };
}

TEST(DriveRoutes, EachRouteTripsItsCheckAndTheCleanOneNone) {
  for (const RouteCase& c : route_cases()) {
    SCOPED_TRACE(c.name);
    const Driven d = drive_case(c);
    const DriveReport& r = d.report;
    if (!c.check) {
      EXPECT_TRUE(r.findings.empty()) << r.findings.front().message;
      continue;
    }
    ASSERT_EQ(r.findings.size(), 1u) << (r.findings.empty() ? "" : r.findings.back().message);
    const Finding& f = r.findings.front();
    EXPECT_EQ(f.check, *c.check) << f.message;
    EXPECT_NEAR(f.needed, c.needed, c.tolerance) << f.message;
    EXPECT_NEAR(f.given, c.given, c.tolerance) << f.message;
    // The record it names is found among those the traced compile read.
    if (f.source) {
      const RecordLetto* record = traced_record(d.state, *f.source);
      ASSERT_NE(record, nullptr) << f.message;
      EXPECT_EQ(record->campi[0].numero, f.source->position) << f.message;
    }
  }
}

// Halving the step moves no finding's distance by more than 1 m and no time
// by more than 0.5 s.
TEST(DriveRoutes, HalvingTheStepMovesNoFigure) {
  for (const RouteCase& c : route_cases()) {
    if (!c.check || *c.check == Check::kTrainStalls) continue;
    SCOPED_TRACE(c.name);
    const DriveReport coarse = drive_case(c).report, fine = drive_case(c, {.step_m = 0.5}).report;
    ASSERT_EQ(coarse.findings.size(), 1u);
    ASSERT_EQ(fine.findings.size(), 1u);
    const bool times = *c.check == Check::kTimedStationUnreachable || *c.check == Check::kRunningMarginLow;
    EXPECT_NEAR(coarse.findings[0].needed, fine.findings[0].needed, times ? 0.5 : 1);
    EXPECT_NEAR(coarse.findings[0].given, fine.findings[0].given, times ? 0.5 : 1);
  }
}

// The JSON report: names from the service table's Windows-1252 bytes come out
// as UTF-8, and a finding the front end cannot place has null file and line.
TEST(DriveRoutes, TheJsonReportConvertsNamesAndLeavesUnplacedFindingsNull) {
  const Driven d = drive_case({.name = "", .second_time = "10,5,0", .second_name = "Citt\xE0"});
  ASSERT_EQ(d.report.findings.size(), 1u);
  const std::string json = drive_json(d.report);
  EXPECT_NE(json.find("{\"name\":\"Citt\u00e0\",\"position\":15000.0,\"scheduled\":36300,\"earliest\":"),
            std::string::npos)
      << json.substr(0, 400);
  EXPECT_NE(
      json.find(
          "{\"check\":\"timed-station-unreachable\",\"file\":null,\"line\":null,\"message\":\"station Citt\u00e0 "),
      std::string::npos);
  const std::string placed = drive_json(d.report, [](const Finding&) { return FindingPlace{"service.txt", 9}; });
  EXPECT_NE(placed.find("\"file\":\"service.txt\",\"line\":9,"), std::string::npos);
}

TEST(DriveRoutes, TheStationsTableGivesEarliestTimesAndTheMarginOfEachTimedLeg) {
  const Driven d = drive_case({.name = "", .second_time = "10,10,7", .speed = "100"});
  const std::vector<StationTime>& st = d.report.stations;
  ASSERT_EQ(st.size(), 2u);
  EXPECT_EQ(st[0].earliest, 36000);  // leaves at its time, after the clock's 9:58:00
  EXPECT_FALSE(st[0].margin);
  EXPECT_NEAR(st[1].earliest, 36000 + 597.6, 0.5);
  ASSERT_TRUE(st[1].margin);
  EXPECT_NEAR(*st[1].margin, 607 / 597.6 - 1, 0.001);
}

TEST(DriveRoutes, SettingsOutsideTheirRangeAreRefused) {
  const RunState s = test::compiled_built_in();
  EXPECT_THROW(drive_scenario(s, TrainProfile{}, {.step_m = 0}), DriveError);
  EXPECT_THROW(drive_scenario(s, TrainProfile{}, {.margin_threshold = -0.1}), DriveError);
  EXPECT_THROW(drive_scenario(s, TrainProfile{}, {.dwell_s = -1}), DriveError);
}

// Files read back from a folder may hold any length or station position: one
// beyond the route limit is refused, not walked metre by metre into memory.
TEST(DriveRoutes, ARouteBeyondTheRouteLimitIsRefused) {
  for (auto [length, station] : {std::pair{2'000'000'000, 1000}, {73500, 2'000'000'000}}) {
    RunState s = test::compiled_built_in();
    s.servizio[kVocePercorso].fine = length;
    s.servizio[1].posizione = station;
    try {
      drive_scenario(s, TrainProfile{});
      ADD_FAILURE() << length << " " << station;
    } catch (const DriveError& e) {
      EXPECT_NE(std::string(e.what()).find("beyond the 1000000 m a route may take"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace scenario::drive
