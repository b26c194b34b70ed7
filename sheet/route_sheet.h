#pragma once
// The route sheet: a drawing of a compiled scenario read at a glance, on
// screen and on A3 landscape paper. A page shows the track plan, the
// elevation and gradients, the permitted and timetable speeds, the
// curvature, the objects along the line with their labels, the kilometre
// axis to the route's end and a legend. A long route is an overview page
// followed by pages of a fixed length. Drawn from the grid, the service table
// and the track plan alone.

#include <string>
#include <vector>

#include "model/run_state.h"
#include "sheet/route_facts.h"

namespace scenario {

// The page's size in the sheet's units, and on paper.
inline constexpr double kSheetWidth = 1600, kSheetHeight = 1131.4;
inline constexpr double kSheetWidthMm = 420, kSheetHeightMm = 297;

// Each page of the sheet of the scenario held in `s` (celle, servizio,
// planimetria and the names) as a document of its own. The plan may be
// empty; then the map says so.
std::vector<std::string> pagine_foglio(const RunState& s, const SheetOptions& options = {});

// The whole sheet as one SVG document: its one page, or its pages one under
// the other.
std::string disegna_foglio(const RunState& s, const SheetOptions& options = {});

// The line under the sheet's title: route length, stations, signals and the
// scenario codes.
std::string riassunto_foglio(const RunState& s);

// Where the first page's kilometre axis lies, in the sheet's units: x of 0 m
// and of `lunghezza` m (the route's end), and the top and bottom of the
// profiles drawn on it. Objects on the line carry their metres as data-m.
struct AsseFoglio {
  double x0 = 0;
  double x1 = 0;
  double lunghezza = 0;
  double y0 = 0;
  double y1 = 0;
};
AsseFoglio asse_foglio(const RunState& s);

}  // namespace scenario
