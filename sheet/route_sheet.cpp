/*
 * Draws the route sheet as SVG. pages_of splits the route into pages, and each page gets a fresh
 * PageDrawer that draws its bands from the shared RouteFacts. Every text is placed through
 * placer_, which records the boxes already taken; free texts and labels only go where nothing
 * stands yet, so the order of steps in draw() decides what wins the space. The results are
 * assembled either as one document per page (pagine_foglio) or as one document holding every page
 * (disegna_foglio).
 */
#include "sheet/route_sheet.h"

#include <algorithm>
#include <cmath>

#include "model/cp1252.h"
#include "model/numbers.h"
#include "sheet/page_drawer.h"

namespace scenario {

using namespace layout;

namespace {

std::string metres_text(double m) { return Svg::numero(m) + " m"; }

std::string km_text(double m) {
  char buf[32];
  // Rounded to a whole metre first, and %g drops trailing zeros: 12,500 gives "12.5 km" and 80,000
  // gives "80 km".
  std::snprintf(buf, sizeof buf, "%g km", std::round(m) / 1000);
  return buf;
}

std::string clock(int32_t seconds) {
  char buf[32];
  // Seconds are shown only when there are any: 27,000 gives "7:30" and 27,015 gives "7:30:15".
  // Hours are not wrapped at 24.
  if (seconds % 60)
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
  else
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 3600, (seconds / 60) % 60);
  return buf;
}

const char* anchor_name(Anchor a) { return a == Anchor::kStart ? "start" : a == Anchor::kMiddle ? "middle" : "end"; }

int count_cells(const RunState& s, uint8_t kind) {
  return int(std::count_if(s.celle.begin(), s.celle.end(), [&](const Cella& c) { return c.tipo == kind; }));
}

std::string summary(const RunState& s, const RouteFacts& f) {
  const Voce& generale = s.servizio[kVoceGenerale];
  // The length shown is the service table's stored route end, not the length derived in
  // RouteFacts.
  return "route " + std::to_string(s.servizio[kVocePercorso].fine) + " m \xC2\xB7 " +
         std::to_string(f.stations.size()) + " stations \xC2\xB7 " + std::to_string(count_cells(s, kSegnale)) +
         " signals \xC2\xB7 scenario codes " + std::to_string(generale.orario) + " / " +
         std::to_string(s.celle.size() > 1 ? s.celle[1].valore2 : 0);
}

std::vector<PageRange> pages_of(const RouteFacts& f, const SheetOptions& o) {
  // The first page always spans the whole route, and a short route, or a page length of 0 or less,
  // gets only that page.
  std::vector<PageRange> pages{{0, f.length, f.length, 1, 1}};
  if (f.length <= o.one_page_up_to || o.page_metres <= 0) return pages;
  // For a longer route, pages follow the overview; the last one is cut short but keeps the full
  // span, so every page has the same scale. For 120,000 m in pages of 50,000 m, this gives the
  // overview plus 0 to 50 km, 50 to 100 km and 100 to 120 km, so four pages in all.
  for (double from = 0; from < f.length; from += o.page_metres)
    pages.push_back({from, std::min(f.length, from + o.page_metres), o.page_metres, int(pages.size()) + 1, 0});
  for (PageRange& p : pages) p.count = int(pages.size());
  return pages;
}

constexpr double kCell = kMetriCella;  // m

// The elevation at each cell boundary from 0 m, from the gradients.
std::vector<double> heights_of(const RouteFacts& f) {
  // One height for each cell boundary: a route of 120 m gives boundaries at 0, 50, 100 and 150 m.
  std::vector<double> h(size_t(std::ceil(f.length / kCell)) + 1, 0.0);
  size_t k = 0;
  for (size_t i = 1; i < h.size(); ++i) {
    const double from = double(i - 1) * kCell;
    while (k < f.gradients.size() && f.gradients[k].to <= from) ++k;
    const bool in = k < f.gradients.size() && f.gradients[k].from <= from;
    // A gradient in per mille times the metres covered gives the rise: 12 per mille over a full 50
    // m cell is +0.6 m, and the last cell counts only its part inside the route.
    h[i] = h[i - 1] + (in ? f.gradients[k].value : 0) * std::min(kCell, f.length - from) / 1000;
  }
  return h;
}

}  // namespace

double nice_step(double least) {
  // A `least` of 37 gives a power of 10, then tries 10, 20 and 50 and answers 50. A value of 0 or
  // less is raised to 1e-9 so that log10 stays finite.
  double p = std::pow(10, std::floor(std::log10(std::max(least, 1e-9))));
  for (;; p *= 10)
    for (double m : {1.0, 2.0, 5.0})
      if (m * p >= least) return m * p;
}

void PageDrawer::text(double x, double y, std::string_view t, double size, Anchor anchor, std::string_view style) {
  // The box is recorded even when it overlaps, so later free texts and labels avoid it.
  placer_.take(text_box(x, y, t, size, anchor));
  svg_.testo(x, y, t,
             "font-size=\"" + Svg::numero(size) + "\" text-anchor=\"" + anchor_name(anchor) + "\"" +
                 (style.empty() ? "" : " ") + std::string(style));
}

bool PageDrawer::free_text(double x, double y, std::string_view t, double size, Anchor anchor, std::string_view style) {
  // When the box is free, text() draws the text and takes its box.
  if (!placer_.is_free(text_box(x, y, t, size, anchor))) return false;
  text(x, y, t, size, anchor, style);
  return true;
}

LabelRow PageDrawer::row_above(double baseline, int lanes) const {
  // The fourth value, false, means lanes are not stacked downwards from the baseline.
  return {baseline, 16, lanes, false, 4, kSheetWidth - 4};
}

bool PageDrawer::label(const LabelRow& row, double x, double mark_y, std::string_view t, std::string_view style) {
  // When the placer finds no free lane, the label is dropped and only the object's hover title
  // keeps it.
  const std::optional<Placed> p = placer_.place(row, x, t, kLabel);
  if (!p) return false;
  if (p->moved) {
    // The leader runs from the mark to the label: it ends at the label's top for downward rows and
    // just below the baseline for upward ones.
    const double end_y = row.downwards ? p->y - kLabel : p->y + 3;
    svg_.linea(x, mark_y, p->x, end_y, "stroke=\"#999\" stroke-width=\"0.6\" class=\"leader\"");
  }
  svg_.testo(p->x, p->y, t,
             "font-size=\"" + Svg::numero(kLabel) + "\" text-anchor=\"middle\"" + (style.empty() ? "" : " ") +
                 std::string(style));
  return true;
}

template <typename YOf>
std::string PageDrawer::steps(const std::vector<Stretch>& stretches, YOf y_of) const {
  std::string points;
  for (const Stretch& st : stretches) {
    // Each stretch is clipped to the page and gives two points at one height, so the polyline
    // draws a flat step for each one.
    const double a = std::max(st.from, r_.from), b = std::min(st.to, r_.to);
    if (a >= b) continue;
    const double y = y_of(st.value);
    points += Svg::numero(x_of(a)) + "," + Svg::numero(y) + " " + Svg::numero(x_of(b)) + "," + Svg::numero(y) + " ";
  }
  return points;
}

std::string PageDrawer::draw() {
  // Title and axis come first, so their texts are placed before the bands; stations come before
  // signals, boards and code steps, so station labels get the first pick of the lanes.
  title();
  axis();
  map();
  elevation();
  speeds();
  curvature();
  stations();
  signals();
  boards();
  code_steps();
  track_rows();
  legend();
  return svg_.chiudi();
}

void PageDrawer::title() {
  // A single page is "route sheet"; page 1 of several is the overview, and the others name their
  // kilometre range.
  std::string page = r_.count == 1    ? std::string("route sheet")
                     : r_.number == 1 ? "page 1 of " + std::to_string(r_.count) + ": overview"
                                      : "page " + std::to_string(r_.number) + " of " + std::to_string(r_.count) + ": " +
                                            km_text(r_.from) + " to " + km_text(r_.to);
  text(kSheetWidth - 20, 32, page, 12, Anchor::kEnd, "fill=\"#333\"");
  // A long name is drawn smaller, down to 12 units, and cut short beyond
  // that (the whole of it in the title's hover).
  const std::string line = cp1252_a_utf8(s_.percorso_nome) + " \xE2\x80\x94 " + cp1252_a_utf8(s_.treno_nome);
  // The room left of the page text, keeping 20 units of margin at the left and a 20-unit gap
  // before the page text.
  const double room = kSheetWidth - 60 - text_width(page, 12) - 20;
  const double size = std::clamp(22 * room / text_width(line, 22, true), 12.0, 22.0);
  std::string shown = line;
  // Each pass removes one whole UTF-8 character: first the continuation bytes (10xxxxxx), then the
  // lead byte (0xC0 and above), so a cut never splits a character.
  while (text_width(shown, size, true) > room && shown.size() > 1) {
    shown.pop_back();
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) >= 0xC0) shown.pop_back();
  }
  if (shown != line) {
    // An ellipsis marks the cut, and the full line becomes the group's hover title.
    shown += "\xE2\x80\xA6";
    svg_.gruppo("title", line);
  }
  // The box is taken measured in bold, which is how it is drawn; the plain box that text() takes
  // does not cover it.
  placer_.take(text_box(20, 32, shown, size, Anchor::kStart, true));
  text(20, 32, shown, size, Anchor::kStart, "font-weight=\"bold\"");
  if (shown != line) svg_.fine_gruppo();
  text(20, 54, summary(s_, f_), 12, Anchor::kStart, "fill=\"#333\"");
}

void PageDrawer::row_name(double y, std::string_view name) {
  text(20, y + 4, name, kLabel, Anchor::kStart, "fill=\"#333\"");
}

// The kilometre axis: ticks and grid lines at a readable step, and the end
// of the route marked.
void PageDrawer::axis() {
  // Ticks are at least 80 units apart: a span of 50,000 m gives 0.0282 units per metre, a least
  // step of about 2,837 m, and so a step of 5,000 m.
  const double per_metre = (kRight - kLeft) / r_.span;
  const double step = nice_step(80 / per_metre);
  const double end_x = x_of(f_.length);
  // Only a page that reaches the route's end marks it, which includes the overview.
  const bool ends_here = f_.length <= r_.to;
  if (ends_here) {
    svg_.gruppo("route-end", "end of the route at " + metres_text(f_.length));
    svg_.linea(end_x, kElevationTop, end_x, kAxisTicks + 6, "stroke=\"#000\" stroke-width=\"2\"");
    svg_.rettangolo(end_x - 4, kAxisTicks - 4, 8, 8, "fill=\"#000\"");
    const std::string t = "end " + km_text(f_.length);
    // The end label's x is held at most 30 units beyond the axis.
    text(std::min(end_x, kRight + 30), kEndLabel, t, kLabel, Anchor::kMiddle, "font-weight=\"bold\"");
    svg_.fine_gruppo();
  }
  svg_.linea(kLeft, kAxisTicks, x_of(r_.to), kAxisTicks, "stroke=\"#555\" stroke-width=\"1\"");
  row_name(kAxisLabels - 4, "km");
  // The first tick is the first multiple of the step at or after the page's start; the extra 0.5 m
  // keeps a tick at the page's end despite rounding. Tick labels that would overlap are dropped.
  for (double m = std::ceil(r_.from / step) * step; m <= r_.to + 0.5; m += step) {
    const double x = x_of(m);
    svg_.linea(x, kElevationTop, x, kAxisTicks, "stroke=\"#e4e4e4\" stroke-width=\"0.6\"");
    svg_.linea(x, kAxisTicks, x, kAxisTicks + 5, "stroke=\"#555\"");
    free_text(x, kAxisLabels, km_text(m), kLabel, Anchor::kMiddle, "fill=\"#333\"");
  }
}

void PageDrawer::elevation() {
  const std::vector<double> h = heights_of(f_);
  // The indices of the boundaries on this page, capped at the last height.
  const size_t a = size_t(r_.from / kCell), b = std::min(h.size() - 1, size_t(std::ceil(r_.to / kCell)));
  const auto [lo_it, hi_it] = std::minmax_element(h.begin() + long(a), h.begin() + long(b) + 1);
  // A step of at least 2 m for about four lines, with the range rounded out to steps and at least
  // one step tall, so y_of never divides by zero. Heights from 3 to 27 m give 24 / 4 = 6, so a
  // step of 10 m and a range of 0 to 30.
  const double step = nice_step(std::max(2.0, (*hi_it - *lo_it) / 4));
  const double lo = std::floor(*lo_it / step) * step, hi = std::max(lo + step, std::ceil(*hi_it / step) * step);
  auto y_of = [&](double q) { return kElevationBottom - (q - lo) / (hi - lo) * (kElevationBottom - kElevationTop); };
  text(kLeft, kElevationTop - 6, "elevation (m, from 0 at the start)", kLabel, Anchor::kStart, "font-weight=\"bold\"");
  for (double q = lo; q <= hi + step / 2; q += step) {
    svg_.linea(kLeft, y_of(q), x_of(r_.to), y_of(q), "stroke=\"#eee\" stroke-width=\"0.6\"");
    free_text(kLeft - 6, y_of(q) + 3.5, Svg::numero(q), kLabel, Anchor::kEnd);
  }
  std::string points;
  for (size_t i = a; i <= b; ++i)
    points += Svg::numero(x_of(std::min(double(i) * kCell, f_.length))) + "," + Svg::numero(y_of(h[i])) + " ";
  svg_.polilinea(points, "class=\"elevation\" stroke=\"#6d4c41\" stroke-width=\"1.4\"");
  // The gradient row sits just under the elevation band and shares its colour.
  gradients();
}

void PageDrawer::gradients() {
  row_name(kGradientRow, "gradient (\xE2\x80\xB0)");
  const LabelRow row{kGradientRow + 4, 16, 2, true, kLeft - 10, kSheetWidth - 4};
  for (const Stretch& g : f_.gradients) {
    // A gradient is labelled only on the page where it starts.
    if (!shows(g.from) || g.from >= f_.length) continue;
    const std::string t = (g.value > 0 ? "+" : "") + Svg::numero(g.value);
    svg_.gruppo("gradient", "gradient " + t + "\xE2\x80\xB0 from " + metres_text(g.from) + " to " + metres_text(g.to),
                int64_t(g.from));
    svg_.linea(x_of(g.from), kElevationBottom, x_of(g.from), kElevationBottom + 4, "stroke=\"#6d4c41\"");
    label(row, x_of(g.from), kElevationBottom + 4, t, "fill=\"#6d4c41\"");
    svg_.fine_gruppo();
  }
}

// The permitted speed (boards and slow-downs) as one line, the timetable
// speeds beside it and, when given, a drive's speed under it.
void PageDrawer::speeds() {
  // The scale reaches at least 40 km/h and covers every timetable, permitted and drive speed; the
  // step is 50 above 200 km/h and 20 otherwise, and the top is rounded up to a step: a highest
  // speed of 130 gives 140.
  double top = 40;
  for (const auto* v : {&f_.timetable, &f_.permitted})
    for (const Stretch& st : *v) top = std::max(top, st.value);
  for (const SpeedSample& p : f_.drive_profile) top = std::max(top, p.kmh);
  const double step = top > 200 ? 50 : 20;
  top = std::ceil(top / step) * step;
  auto y_of = [&](double v) { return kSpeedBottom - v / top * (kSpeedBottom - kSpeedTop); };
  text(kLeft, kSpeedTop - 6, "speed (km/h)", kLabel, Anchor::kStart, "font-weight=\"bold\"");
  for (double v = 0; v <= top; v += step) {
    svg_.linea(kLeft, y_of(v), x_of(r_.to), y_of(v), "stroke=\"#eee\" stroke-width=\"0.6\"");
    free_text(kLeft - 6, y_of(v) + 3.5, Svg::numero(v), kLabel, Anchor::kEnd);
  }
  for (const SlowDownFact& d : f_.slow_downs) {
    // A slow-down that overlaps the page is shaded over its clipped stretch, at least 1 unit wide.
    if (double(d.end) < r_.from || double(d.start) > r_.to) continue;
    std::string t = "slow-down from " + metres_text(double(d.start)) + " to " + metres_text(double(d.end)) + ": " +
                    std::to_string(d.kmh) + " km/h";
    if (d.warning) t += "; warning board at " + metres_text(double(*d.warning));
    svg_.gruppo("slow-down", t, d.start);
    const double a = x_of(std::max<double>(double(d.start), r_.from)), b = x_of(std::min<double>(double(d.end), r_.to));
    svg_.rettangolo(a, kSpeedTop, std::max(1.0, b - a), kSpeedBottom - kSpeedTop,
                    "fill=\"#e67e22\" fill-opacity=\"0.15\"");
    // The warning is drawn as a dashed line from the slow-down's speed down to the bottom, and
    // only when it falls on this page.
    if (d.warning && shows(double(*d.warning)))
      svg_.linea(x_of(double(*d.warning)), y_of(d.kmh), x_of(double(*d.warning)), kSpeedBottom,
                 "stroke=\"#e67e22\" stroke-dasharray=\"3,2\"");
    svg_.fine_gruppo();
  }
  svg_.polilinea(steps(f_.timetable, y_of),
                 "class=\"timetable-speed\" stroke=\"#2e7d32\" stroke-width=\"1.4\" stroke-dasharray=\"6,3\"");
  if (!f_.drive_profile.empty()) {
    std::string points;
    for (const SpeedSample& p : f_.drive_profile)
      if (shows(p.metres)) points += Svg::numero(x_of(p.metres)) + "," + Svg::numero(y_of(p.kmh)) + " ";
    svg_.polilinea(points, "class=\"drive-profile\" stroke=\"#8e24aa\" stroke-width=\"1.2\"");
  } else if (!f_.no_drive_profile.empty()) {
    text(kRight, kSpeedTop - 6, "no drive-through speed: " + f_.no_drive_profile, kLabel, Anchor::kEnd,
         "class=\"no-drive-profile\" fill=\"#8e24aa\"");
  }
  // The permitted speed is drawn last so that it lies over the timetable and drive lines.
  svg_.polilinea(steps(f_.permitted, y_of), "class=\"permitted-speed\" stroke=\"#1565c0\" stroke-width=\"2\"");
}

// Curvature: a bar per curve, up for a left turn and down for a right one,
// as tall as the curve is sharp, with its radius where there is room.
void PageDrawer::curvature() {
  text(kLeft, kCurveTop - 6, "curvature (radius in m; left turns up, right turns down)", kLabel, Anchor::kStart,
       "font-weight=\"bold\"");
  const double mid = (kCurveTop + kCurveBottom) / 2, half = (kCurveBottom - kCurveTop) / 2;
  svg_.linea(kLeft, mid, x_of(std::min(r_.to, f_.length)), mid, "stroke=\"#999\" stroke-width=\"0.6\"");
  const LabelRow row{kCurveRow, 16, 1, true, kLeft - 10, kSheetWidth - 4};
  for (const Stretch& c : f_.curvature) {
    if (c.to < r_.from || c.from > r_.to) continue;
    // Sharper curves stand taller: from a 20 km radius (flat) to 100 m (the band's half).
    const double radius = std::abs(c.value);
    // The bar's height grows with the log of 20,000 / radius: 20,000 m would be flat but is kept
    // at 0.1 of the band's half, 100 m is the full half, and 2,000 m gives about 0.43.
    const double h = std::clamp(std::log(20000 / radius) / std::log(200.0), 0.1, 1.0) * half;
    const double a = x_of(std::max(c.from, r_.from)), b = x_of(std::min(c.to, r_.to));
    // The radius is rounded to 10 m below 1 km and to 100 m above: 437 gives 440 and 1,460 gives
    // 1,500.
    const double unit = radius < 1000 ? 10 : 100;
    const std::string r = Svg::numero(std::round(radius / unit) * unit);
    svg_.gruppo("curve",
                std::string(c.value > 0 ? "left" : "right") + " curve from " + metres_text(c.from) + " to " +
                    metres_text(c.to) + ", radius about " + r + " m",
                int64_t(c.from));
    // Left turns rise above the middle line and right turns hang below it.
    svg_.rettangolo(a, c.value > 0 ? mid - h : mid, std::max(1.0, b - a), h, "fill=\"#00838f\"");
    // The leader starts at the bar's lower edge: the middle line for a left turn and the bar's
    // bottom for a right one.
    label(row, (a + b) / 2, c.value > 0 ? mid : mid + h, r, "fill=\"#00838f\"");
    svg_.fine_gruppo();
  }
}

void PageDrawer::stations() {
  row_name(kStationRow, "stations");
  const LabelRow row = row_above(kStationRow - 10, 3);
  for (const StationFact& st : f_.stations) {
    if (!shows(st.position)) continue;
    // The timetable time is shown only when it is not 0.
    std::string t = st.name + (st.time ? " " + clock(st.time) : std::string());
    svg_.gruppo("station",
                st.name + ": position " + metres_text(st.position) + ", area " + std::to_string(st.start) + " to " +
                    metres_text(st.end) + ", type " + std::to_string(st.type) +
                    (st.time ? ", timetable time " + clock(st.time) : std::string(", no timetable time")),
                st.position);
    // The station's area is clipped to the page and drawn at least 2 units wide.
    const double a = x_of(std::max<double>(r_.from, st.start)), b = x_of(std::min<double>(r_.to, st.end));
    svg_.rettangolo(a, kStationRow - 5, std::max(2.0, b - a), 10, "fill=\"#c0392b\" fill-opacity=\"0.75\"");
    svg_.linea(x_of(st.position), kSpeedTop, x_of(st.position), kStationRow - 5,
               "stroke=\"#c0392b\" stroke-width=\"0.5\" stroke-dasharray=\"2,3\"");
    label(row, x_of(st.position), kStationRow - 6, t);
    svg_.fine_gruppo();
  }
}

void PageDrawer::signals() {
  row_name(kSignalRow, "signals (km)");
  const LabelRow row = row_above(kSignalRow - 10, 2);
  for (const ObjectFact& o : f_.signals) {
    if (!shows(double(o.metres))) continue;
    svg_.gruppo("signal", o.title, o.metres);
    svg_.linea(x_of(double(o.metres)), kSignalRow - 7, x_of(double(o.metres)), kSignalRow + 7,
               "stroke=\"#c62828\" stroke-width=\"1.5\"");
    label(row, x_of(double(o.metres)), kSignalRow - 7, o.label, "fill=\"#c62828\"");
    svg_.fine_gruppo();
  }
}

// Speed-limit boards with the train's speed, and the slow-downs' speeds.
void PageDrawer::boards() {
  row_name(kBoardRow, "speed boards");
  const LabelRow row = row_above(kBoardRow - 9, 2);
  for (const BoardFact& b : f_.boards) {
    if (!shows(double(b.metres))) continue;
    const double x = x_of(double(b.metres));
    svg_.gruppo("speed-board", board_title(b, f_.board_column), b.metres);
    svg_.rettangolo(x - 3, kBoardRow - 4, 6, 8, "fill=\"#1565c0\"");
    // A board without a speed for the train gets its mark but no label.
    if (b.for_train) label(row, x, kBoardRow - 4, std::to_string(*b.for_train), "fill=\"#1565c0\"");
    svg_.fine_gruppo();
  }
  for (const SlowDownFact& d : f_.slow_downs) {
    // A slow-down's board stands at its start and shares the row's lanes with the speed-limit
    // boards.
    if (!shows(double(d.start))) continue;
    const double x = x_of(double(d.start));
    svg_.gruppo("slow-down-board",
                "slow-down of " + std::to_string(d.kmh) + " km/h from " + metres_text(double(d.start)) + " to " +
                    metres_text(double(d.end)),
                d.start);
    svg_.rettangolo(x - 3, kBoardRow - 4, 6, 8, "fill=\"#e67e22\"");
    label(row, x, kBoardRow - 4, std::to_string(d.kmh), "fill=\"#e67e22\"");
    svg_.fine_gruppo();
  }
}

void PageDrawer::code_steps() {
  row_name(kCodeRow, "code steps");
  const LabelRow row = row_above(kCodeRow - 8, 1);
  for (const ObjectFact& o : f_.code_steps) {
    if (!shows(double(o.metres))) continue;
    const double x = x_of(double(o.metres));
    svg_.gruppo("code-step", o.title, o.metres);
    // A diamond, 4 units from the centre to each corner.
    svg_.poligono(Svg::numero(x) + "," + Svg::numero(kCodeRow - 4) + " " + Svg::numero(x + 4) + "," +
                      Svg::numero(kCodeRow) + " " + Svg::numero(x) + "," + Svg::numero(kCodeRow + 4) + " " +
                      Svg::numero(x - 4) + "," + Svg::numero(kCodeRow),
                  "fill=\"#8e24aa\"");
    label(row, x, kCodeRow - 4, o.label, "fill=\"#8e24aa\"");
    svg_.fine_gruppo();
  }
}

// Indication boards, tunnels and adhesion: marks with hover titles.
void PageDrawer::track_rows() {
  row_name(kIndicationRow, "indication boards");
  for (const ObjectFact& o : f_.indication_boards) {
    if (!shows(double(o.metres))) continue;
    svg_.gruppo("indication-board", o.title, o.metres);
    svg_.rettangolo(x_of(double(o.metres)) - 3, kIndicationRow - 4, 6, 8, "fill=\"#00897b\"");
    svg_.fine_gruppo();
  }
  row_name(kTunnelRow, "tunnels");
  for (const Stretch& t : f_.tunnels) {
    // Tunnels overlapping the page are drawn clipped, at least 1.5 units wide.
    if (t.to < r_.from || t.from > r_.to) continue;
    const double a = x_of(std::max(t.from, r_.from)), b = x_of(std::min(t.to, r_.to));
    svg_.gruppo("tunnel",
                "tunnel type " + Svg::numero(t.value) + " from " + Svg::numero(t.from) + " to " + metres_text(t.to),
                int64_t(t.from));
    svg_.rettangolo(a, kTunnelRow - 5, std::max(1.5, b - a), 10, "fill=\"#8a6d3b\"");
    svg_.fine_gruppo();
  }
  row_name(kAdhesionRow, "adhesion");
  // Adhesion from 0 to 255 fills a band 16 units tall: 0 sits 8 below the row and 255 sits 8 above
  // it.
  svg_.polilinea(steps(f_.adhesion, [](double v) { return kAdhesionRow + 8 - std::clamp(v, 0.0, 255.0) * 16 / 255; }),
                 "class=\"adhesion\" stroke=\"#6d4c41\" stroke-width=\"1\"");
}

// The legend: each mark and line of the page with what it stands for.
void PageDrawer::legend() {
  struct Item {
    std::string mark;  // the elements of the sample, drawn at (0, 0) to (24, 0)
    std::string name;
  };
  std::vector<Item> items = {
      {"<line x1=\"0\" y1=\"0\" x2=\"24\" y2=\"0\" stroke=\"#1565c0\" stroke-width=\"2\"/>",
       "permitted speed (boards for the train, slow-downs)"},
      {"<line x1=\"0\" y1=\"0\" x2=\"24\" y2=\"0\" stroke=\"#2e7d32\" stroke-width=\"1.4\" stroke-dasharray=\"6,3\"/>",
       "timetable speed"},
      {"<rect x=\"0\" y=\"-5\" width=\"24\" height=\"10\" fill=\"#e67e22\" fill-opacity=\"0.3\"/>", "slow-down"},
      {"<line x1=\"0\" y1=\"0\" x2=\"24\" y2=\"0\" stroke=\"#6d4c41\" stroke-width=\"1.4\"/>", "elevation"},
      {"<line x1=\"12\" y1=\"-7\" x2=\"12\" y2=\"7\" stroke=\"#c62828\" stroke-width=\"1.5\"/>", "signal"},
      {"<rect x=\"2\" y=\"-5\" width=\"20\" height=\"10\" fill=\"#c0392b\" fill-opacity=\"0.75\"/>",
       "station area, name and timetable time"},
      {"<rect x=\"9\" y=\"-4\" width=\"6\" height=\"8\" fill=\"#1565c0\"/>", "speed-limit board (km/h)"},
      {"<rect x=\"9\" y=\"-4\" width=\"6\" height=\"8\" fill=\"#00897b\"/>", "indication board"},
      {"<polygon points=\"12,-4 16,0 12,4 8,0\" fill=\"#8e24aa\"/>", "cab-signal code step"},
      {"<rect x=\"0\" y=\"-5\" width=\"24\" height=\"10\" fill=\"#8a6d3b\"/>", "tunnel"},
      {"<rect x=\"0\" y=\"-6\" width=\"24\" height=\"6\" fill=\"#00838f\"/>", "curve (radius in m)"},
      {"<rect x=\"8\" y=\"-4\" width=\"8\" height=\"8\" fill=\"#000\"/>", "end of the route"},
  };
  // The drive line goes in third, after the timetable speed, and only on sheets that have a drive
  // profile.
  if (!f_.drive_profile.empty())
    items.insert(items.begin() + 2,
                 {"<line x1=\"0\" y1=\"0\" x2=\"24\" y2=\"0\" stroke=\"#8e24aa\" stroke-width=\"1.2\"/>",
                  "drive-through speed"});
  svg_.gruppo("legend");
  text(20, kLegendTop + 10, "legend", kLabel, Anchor::kStart, "font-weight=\"bold\"");
  double x = kLeft, y = kLegendTop + 10;
  for (const Item& item : items) {
    const double w = 32 + text_width(item.name, kLabel) + 24;
    if (x + w > kSheetWidth - 20) x = kLeft, y += 22;
    // The sample's y of 0 is placed at the text's middle, 3.5 units above its baseline.
    svg_.raw("<g transform=\"translate(" + Svg::numero(x) + "," + Svg::numero(y - 3.5) + ")\">" + item.mark + "</g>\n");
    text(x + 32, y, item.name, kLabel, Anchor::kStart);
    x += w;
  }
  text(kLeft, y + 24,
       "Hover over an object for every value the compiled files hold; labels that find no room are left to the "
       "hover.",
       kLabel, Anchor::kStart, "fill=\"#555\"");
  svg_.fine_gruppo();
}

std::vector<std::string> pagine_foglio(const RunState& s, const SheetOptions& options) {
  // The facts are read once, and every page's drawer shares them.
  const RouteFacts f = route_facts(s, options);
  std::vector<std::string> out;
  for (const PageRange& r : pages_of(f, options))
    out.push_back(
        Svg::documento({PageDrawer(s, f, r).draw()}, kSheetWidth, kSheetHeight, kSheetWidthMm, kSheetHeightMm));
  return out;
}

std::string disegna_foglio(const RunState& s, const SheetOptions& options) {
  const RouteFacts f = route_facts(s, options);
  std::vector<std::string> bodies;
  for (const PageRange& r : pages_of(f, options)) bodies.push_back(PageDrawer(s, f, r).draw());
  // Every page's body goes into a single document.
  return Svg::documento(bodies, kSheetWidth, kSheetHeight, kSheetWidthMm, kSheetHeightMm);
}

// Uses the default options.
std::string riassunto_foglio(const RunState& s) { return summary(s, route_facts(s, {})); }

AsseFoglio asse_foglio(const RunState& s) {
  const RouteFacts f = route_facts(s, {});
  // The first page spans the whole route, so these are its axis ends, the route length and the
  // band from the elevation's top to the axis ticks.
  return {kLeft, kRight, f.length, kElevationTop, kAxisTicks};
}

}  // namespace scenario
