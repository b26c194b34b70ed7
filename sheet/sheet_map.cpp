// The map of a page: the track plan of the page's stretch, turned so that
// its start is on the left and its end on the right, scaled to fill its box
// in true proportions, with a north arrow, a scale bar, tunnels, stations and
// kilometre marks.

#include <algorithm>
#include <cmath>

#include "sheet/page_drawer.h"
#include "sheet/route_sheet.h"

namespace scenario {

using namespace layout;

namespace {

// The map box is inset 20 units from each side edge, so it is 1560 units wide on the 1600-unit
// page.
constexpr double kMapLeft = 20, kMapRight = kSheetWidth - 20;

struct PlanPoint {
  double x = 0, y = 0;
};

// A point is drawn when both its values are numbers: an empty element, or a
// NaN or infinity a damaged file may hold, is left out.
std::optional<PlanPoint> plan_point(const Planimetria& p, size_t k) {
  // An index past the plan's end yields no point. Callers can therefore pass last or a metre value
  // beyond the plan without checking first.
  if (k >= p.posizioni()) return std::nullopt;
  const auto& x = p.coordinata[0][k];
  const auto& y = p.coordinata[1][k];
  if (x.vuoto() || y.vuoto() || !std::isfinite(x.come_doppio()) || !std::isfinite(y.come_doppio())) return std::nullopt;
  return PlanPoint{x.come_doppio(), y.come_doppio()};
}

}  // namespace

// The map draws the box, then finds the first and last usable points of the page's stretch. The
// chord between them sets the rotation, and a sampled bounding box of the turned points sets the
// scale and centre. Those values go to map_labels so that labels land on the same projection.
void PageDrawer::map() {
  const Planimetria& plan = s_.planimetria;
  svg_.rettangolo(kMapLeft, kMapTop, kMapRight - kMapLeft, kMapBottom - kMapTop, "fill=\"#f7f7f2\" stroke=\"#bbb\"");
  if (const size_t odd = f_.plan_not_numbers; odd > 0)
    text(kMapLeft + 10, kMapBottom - 10, std::to_string(odd) + " plan points that are not numbers left out", kLabel,
         Anchor::kStart, "fill=\"#b00\"");
  // Plan indices are used as metres, and map_labels looks points up by size_t(metres). The stretch
  // r_.from..r_.to is inclusive, last is one past its end, and both are clamped to the plan's
  // length.
  const size_t first = size_t(r_.from), last = std::min(plan.posizioni(), size_t(r_.to) + 1);
  // Every 5th point at most is sampled, coarser on long stretches: 40 000 points give a step of
  // 10, 8 000 give 5. std::min(last, first) keeps the subtraction from wrapping when first lies
  // past the plan's end.
  const size_t step = std::max<size_t>(5, (last - std::min(last, first)) / 4000);
  std::optional<PlanPoint> a, b;
  // Both ends are scanned inward for a usable point. The backward loop tests k - 1 so it stops at
  // first without unsigned wrap-around.
  for (size_t k = first; k < last && !a; ++k) a = plan_point(plan, k);
  for (size_t k = last; k > first && !b; --k) b = plan_point(plan, k - 1);
  // An empty plan, a stretch beyond it, or a stretch with only unusable points draws just this
  // note.
  if (!a || !b) {
    text(kMapLeft + 10, kMapTop + 20, "no track plan", kLabel, Anchor::kStart, "fill=\"#777\"");
    return;
  }
  // Turned by the angle of the line from start to end.
  const double angle = (a->x == b->x && a->y == b->y) ? 0 : std::atan2(b->y - a->y, b->x - a->x);
  const double cos_a = std::cos(angle), sin_a = std::sin(angle);
  // turned rotates by -angle so the start-to-end chord runs along +x. With angle 90° (end due
  // north of start), the point (0,100) becomes (100,0).
  auto turned = [&](const PlanPoint& p) { return PlanPoint{p.x * cos_a + p.y * sin_a, -p.x * sin_a + p.y * cos_a}; };
  // The sentinels are replaced by the first finite sample. The box covers only the sampled points,
  // not every point.
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
  for (size_t k = first; k < last; k += step)
    if (auto p = plan_point(plan, k)) {
      const PlanPoint t = turned(*p);
      x0 = std::min(x0, t.x), x1 = std::max(x1, t.x), y0 = std::min(y0, t.y), y1 = std::max(y1, t.y);
    }
  // A 30-unit margin is kept inside the box on each side.
  const double width = kMapRight - kMapLeft - 60, height = kMapBottom - kMapTop - 60;
  // One scale for both axes keeps true proportions, and the tighter axis wins. Spans under 1 m
  // count as 1 to avoid dividing by zero. For example, a 15 000 m span in the 1500-unit width
  // gives 0.1 units per metre if the height allows.
  const double scale = std::min(width / std::max(1.0, x1 - x0), height / std::max(1.0, y1 - y0));
  // These offsets centre the turned box in the map box. y is flipped because SVG y grows downward
  // while plan y grows north, hence the plus here and cy - t.y * scale below.
  const double cx = (kMapLeft + kMapRight) / 2 - (x0 + x1) / 2 * scale;
  const double cy = (kMapTop + kMapBottom) / 2 + (y0 + y1) / 2 * scale;
  auto screen = [&](size_t k) -> std::optional<PlanPoint> {
    auto p = plan_point(plan, k);
    if (!p) return std::nullopt;
    const PlanPoint t = turned(*p);
    return PlanPoint{cx + t.x * scale, cy - t.y * scale};
  };
  auto line = [&](size_t from, size_t to, std::string_view style) {
    std::string points;
    // The walk goes from..to in strides of step and always ends exactly on to, then jumps to to +
    // 1 to stop. From 0 to 12 with step 5 it visits 0, 5, 10, 12. Unusable points are skipped, so
    // their neighbours are joined directly.
    for (size_t k = from; k <= to; k = k == to ? to + 1 : std::min(to, k + step))
      if (auto p = screen(k)) points += Svg::numero(p->x) + "," + Svg::numero(p->y) + " ";
    svg_.polilinea(points, style);
  };
  // The whole stretch is drawn first, so the wide translucent tunnel strokes drawn next lie on top
  // of it.
  line(first, last - 1, "class=\"plan\" stroke=\"#222\" stroke-width=\"1.5\"");
  for (const Stretch& t : f_.tunnels) {
    // Each tunnel is clipped to the page's stretch. A tunnel outside it gives from >= to and is
    // skipped.
    const size_t from = std::max(first, size_t(t.from)), to = std::min(last - 1, size_t(t.to));
    if (from < to) line(from, to, "class=\"plan-tunnel\" stroke=\"#8a6d3b\" stroke-width=\"5\" stroke-opacity=\"0.6\"");
  }
  // The north arrow and the scale bar, in the box's corners.
  const double nx = kMapRight - 40, ny = kMapTop + 40;
  // Plan north is +y. Turned by -angle it becomes (sin a, cos a), and the screen's flipped y gives
  // (sin a, -cos a).
  const double ux = sin_a, uy = -cos_a;  // north, turned, on the screen
  svg_.gruppo("north-arrow", "north");
  svg_.linea(nx - ux * 16, ny - uy * 16, nx + ux * 16, ny + uy * 16, "stroke=\"#333\" stroke-width=\"1.5\"");
  svg_.cerchio(nx + ux * 16, ny + uy * 16, 3, "fill=\"#333\"");
  text(nx + ux * 28, ny + uy * 28 + 4, "N", kLabel, Anchor::kMiddle, "font-weight=\"bold\"");
  svg_.fine_gruppo();
  // nice_step is given the metres that 120 units cover, so the bar comes out near 120 units long.
  const double bar_m = nice_step(120 / scale);
  const double bar = bar_m * scale, bx = kMapLeft + 16, by = kMapBottom - 14;
  svg_.gruppo("scale-bar", "scale bar");
  svg_.rettangolo(bx, by - 4, bar, 4, "fill=\"#333\"");
  // From 1000 m up the label switches to kilometres, so 2000 m reads "2 km".
  text(bx + bar + 6, by, bar_m >= 1000 ? Svg::numero(bar_m / 1000) + " km" : Svg::numero(bar_m) + " m", kLabel,
       Anchor::kStart);
  svg_.fine_gruppo();
  // The labels need the exact centre, scale and angle used for the track, so these are passed
  // rather than recomputed.
  map_labels(cx, cy, scale, cos_a, sin_a);
}

// Stations and kilometre marks on the map, each label beside its point
// where there is room.
void PageDrawer::map_labels(double cx, double cy, double scale, double cos_a, double sin_a) {
  const Planimetria& plan = s_.planimetria;
  // Labels are kept 4 units inside the map box.
  const Box bounds{kMapLeft + 4, kMapTop + 4, kMapRight - 4, kMapBottom - 4};
  // This uses the same projection as screen() in map(). Metres are truncated to a plan index, and
  // negatives are refused before the size_t cast, which would otherwise wrap.
  auto at = [&](double metres) -> std::optional<PlanPoint> {
    if (metres < 0) return std::nullopt;
    auto p = plan_point(plan, size_t(metres));
    if (!p) return std::nullopt;
    const double tx = p->x * cos_a + p->y * sin_a, ty = -p->x * sin_a + p->y * cos_a;
    return PlanPoint{cx + tx * scale, cy - ty * scale};
  };
  for (const StationFact& st : f_.stations) {
    // Stations outside this page's stretch are not marked.
    if (!shows(st.position)) continue;
    auto p = at(st.position);
    if (!p) continue;
    svg_.gruppo("map-station", st.name + " at " + Svg::numero(st.position) + " m", st.position);
    svg_.cerchio(p->x, p->y, 3.5, "fill=\"#c0392b\"");
    // The dot's 8×8 square is reserved in placer_ before the name is placed, so later label
    // placements can take it into account.
    placer_.take({p->x - 4, p->y - 4, p->x + 4, p->y + 4});
    // When there is no room for the name it is left out and the dot alone remains.
    if (auto l = placer_.place_beside(p->x, p->y, 7, st.name, kLabel, bounds))
      svg_.testo(l->x, l->y, st.name,
                 std::string("font-size=\"10\" text-anchor=\"") +
                     (l->anchor == Anchor::kStart ? "start"
                      : l->anchor == Anchor::kEnd ? "end"
                                                  : "middle") +
                     "\"");
    svg_.fine_gruppo();
  }
  // Mark spacing comes from the metres that 70 units cover.
  const double step = nice_step(70 / scale);
  // Marks start at the first multiple of step at or after the stretch's start, and stop at the
  // page's end or the route's length, whichever is smaller. From 1 230 m with step 500 the marks
  // are 1 500, 2 000 and so on.
  for (double m = std::ceil(r_.from / step) * step; m <= std::min(r_.to, f_.length); m += step) {
    auto p = at(m);
    if (!p) continue;
    svg_.cerchio(p->x, p->y, 1.8, "fill=\"#666\"");
    // Kilometre marks are labelled in km, so 2 500 m reads "2.5".
    const std::string t = Svg::numero(m / 1000);
    if (auto l = placer_.place_beside(p->x, p->y, 5, t, kLabel, bounds))
      svg_.testo(l->x, l->y, t,
                 std::string("font-size=\"10\" fill=\"#666\" text-anchor=\"") +
                     (l->anchor == Anchor::kStart ? "start"
                      : l->anchor == Anchor::kEnd ? "end"
                                                  : "middle") +
                     "\"");
  }
}

}  // namespace scenario
