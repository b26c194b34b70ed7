#include <gtest/gtest.h>

#include <iostream>

#include "drive/drive_fixtures.h"

namespace scenario::drive {
namespace {

TEST(ScenarioDrive, Prints) {
  const RunState s = test::compiled_built_in();
  const DriveReport r = drive_scenario(s, TrainProfile{});
  for (const StationTime& st : r.stations)
    std::cout << st.name << " " << st.position << " " << (st.scheduled ? clock_text(*st.scheduled) : "-") << " "
              << clock_text(st.earliest) << "\n";
  for (const Finding& f : r.findings) std::cout << check_name(f.check) << ": " << f.message << "\n";
  std::cout << r.samples.size() << " samples\n";
}

}  // namespace
}  // namespace scenario::drive
