#pragma once
// One page of the route sheet while it is drawn: the stretch of line it
// shows, its elements, and the placement pass every one of its texts goes
// through. Used by route_sheet.cpp and sheet_map.cpp only.

#include <optional>
#include <string>
#include <string_view>

#include "model/run_state.h"
#include "sheet/label_placement.h"
#include "sheet/route_facts.h"
#include "sheet/svg_writer.h"

namespace scenario {

// What one page shows: metres `from` to `to` of the line, drawn over the
// width `span` metres take (the last page of a long route is shorter).
struct PageRange {
  double from = 0;
  double to = 0;
  double span = 0;
  int number = 1;  // from 1
  int count = 1;
};

// The page's layout, in the sheet's units (1,600 by 1,131.4; a text of 10
// units is 10 px tall on a sheet shown 1,600 px wide).
namespace layout {
inline constexpr double kLeft = 150, kRight = 1560;  // the kilometre axis
inline constexpr double kLabel = 10;                 // labels, ticks and the legend
inline constexpr double kMapTop = 68, kMapBottom = 290;
inline constexpr double kElevationTop = 314, kElevationBottom = 402;
inline constexpr double kGradientRow = 418;
inline constexpr double kSpeedTop = 458, kSpeedBottom = 636;
inline constexpr double kCurveTop = 660, kCurveBottom = 690;
inline constexpr double kCurveRow = 704;
inline constexpr double kSignalRow = 752, kStationRow = 800, kBoardRow = 840, kCodeRow = 875;
inline constexpr double kIndicationRow = 895, kTunnelRow = 915, kAdhesionRow = 937;
inline constexpr double kAxisTicks = 952, kAxisLabels = 968, kEndLabel = 984;
inline constexpr double kLegendTop = 1004;
}  // namespace layout

class PageDrawer {
public:
  PageDrawer(const RunState& s, const RouteFacts& f, const PageRange& r) : s_(s), f_(f), r_(r) {}
  std::string draw();

private:
  double x_of(double metres) const {
    return layout::kLeft + (metres - r_.from) / r_.span * (layout::kRight - layout::kLeft);
  }
  bool shows(double metres) const { return metres >= r_.from && metres <= r_.to; }

  // A text that must stand: its box is taken whatever it overlaps.
  void text(double x, double y, std::string_view t, double size, Anchor anchor, std::string_view style = {});
  // A text placed only where it is free; answers whether it was drawn.
  bool free_text(double x, double y, std::string_view t, double size, Anchor anchor, std::string_view style = {});
  // A label of an object at `x` whose mark's top is `mark_y`, in `row`: drawn
  // in the first free lane with a leader line when moved; thinned when no
  // lane is free (the object's hover title keeps it).
  bool label(const LabelRow& row, double x, double mark_y, std::string_view t, std::string_view style = {});
  LabelRow row_above(double baseline, int lanes) const;
  // A step line through stretches, in a profile whose y is `y_of`.
  template <typename YOf>
  std::string steps(const std::vector<Stretch>& stretches, YOf y_of) const;

  void title();
  void map();
  void map_labels(double cx, double cy, double scale, double cos_a, double sin_a);
  void axis();
  void elevation();
  void gradients();
  void speeds();
  void curvature();
  void signals();
  void stations();
  void boards();
  void code_steps();
  void track_rows();
  void legend();
  void row_name(double y, std::string_view name);

  const RunState& s_;
  const RouteFacts& f_;
  PageRange r_;
  Svg svg_;
  Placer placer_;
};

// Nice steps for an axis: 1, 2 or 5 times a power of ten, at least `least`.
double nice_step(double least);

}  // namespace scenario
