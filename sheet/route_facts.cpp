/*
 * Reads, once, everything the route sheet draws from a RunState: the cell grid (celle), the
 * service table (servizio) and the track plan (planimetria). Each cell covers 50 m, and
 * object_metres decides which edge of its cell an object stands at. route_facts is the entry
 * point: it fixes the route length first, because every object and stretch is clipped to it, then
 * gathers the objects and turns per-cell values into merged stretches. The permitted speed is
 * built last from the boards and slow-downs already gathered, and the curvature is derived from
 * the plan's headings.
 */
#include "sheet/route_facts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

#include "model/cp1252.h"

namespace scenario {
namespace {

// Cell i of the grid covers i × 50 to (i + 1) × 50 metres.
constexpr double kCell = 50;

std::string metres_text(int64_t m) { return std::to_string(m) + " m"; }

// Signals, boards and slow-downs stand in the cell after their position;
// code steps in the cell of theirs.
int64_t object_metres(const Cella& c, int64_t i) {
  const bool on_run_cell = c.tipo == kCodice || c.tipo == kCodiceSenzaValore;
  // For example, a signal in cell 4 stands at 150 m, while a code step in cell 4 stands at 200 m.
  return on_run_cell ? i * 50 : (i - 1) * 50;
}

std::string where(int64_t metres, int64_t cell) {
  return " at " + metres_text(metres) + " (cell " + std::to_string(cell) + ")";
}

double route_length(const RunState& s) {
  // The service table's route end wins when positive; otherwise it is the cell count times 50, and
  // at least 50, so the length is never zero (no cells gives 50).
  const int32_t written = s.servizio[kVocePercorso].fine;
  if (written > 0) return written;
  return std::max<double>(kCell, double(s.celle.size()) * kCell);
}

// Cells merged into stretches of one value; `value` answers nothing for a
// cell without one.
std::vector<Stretch> stretches(const RunState& s, double length,
                               const std::function<std::optional<double>(const Cella&)>& value) {
  std::vector<Stretch> out;
  // Only cells starting before the length count, and the last stretch is cut off at the length.
  for (size_t i = 0; i < s.celle.size() && double(i) * kCell < length; ++i) {
    const std::optional<double> v = value(s.celle[i]);
    if (!v) continue;
    const double from = double(i) * kCell, to = std::min(length, from + kCell);
    // Adjacent cells of equal value merge, and a cell without a value breaks the run: the values
    // 3, 3, none, 3 give 0 to 100 m and 150 to 200 m.
    if (!out.empty() && out.back().to == from && out.back().value == *v)
      out.back().to = to;
    else
      out.push_back({from, to, *v});
  }
  return out;
}

BoardFact board_of(const Cella& c, int64_t i, int column) {
  BoardFact b;
  b.metres = object_metres(c, i);
  b.cell = i;
  const int16_t stored[3] = {c.valore1, c.valore2, c.valore3};
  for (int k = 0; k < 3; ++k) {
    b.stored[k] = stored[k];
    if (stored[k] < 0) continue;
    // A stored value holds two speeds in units of 5 km/h, left × 100 + right: 1612 gives left 80
    // and right 60 km/h. A negative value leaves both sides empty.
    b.left[k] = stored[k] / 100 * 5;
    b.right[k] = stored[k] % 100 * 5;
  }
  b.stripes = c.valore4;
  // Both sides are always set together, and the train keeps the lower of the two in its column.
  if (b.left[column] && b.right[column]) b.for_train = std::min(*b.left[column], *b.right[column]);
  return b;
}

std::vector<SlowDownFact> slow_downs_of(const RunState& s) {
  std::vector<SlowDownFact> out;
  // A warning board belongs only to the next slow-down that starts; it is cleared once it has been
  // attached.
  std::optional<int64_t> warning;
  bool open = false;
  for (int64_t i = 0; i < int64_t(s.celle.size()); ++i) {
    const Cella& c = s.celle[i];
    if (c.tipo == kAvvisoRallentamento) warning = object_metres(c, i);
    if (c.tipo == kInizioRallentamento) {
      // A start without a matching end keeps this 50 m stretch. An end with nothing open is
      // ignored, and a second start before an end opens another slow-down, which that end then
      // closes.
      out.push_back({object_metres(c, i), object_metres(c, i) + 50, warning, c.valore1});
      warning.reset();
      open = true;
    }
    if (c.tipo == kFineRallentamento && open) {
      // A slow-down is never shorter than one cell, even when its end cell comes first.
      out.back().end = std::max(out.back().start + 50, object_metres(c, i));
      open = false;
    }
  }
  return out;
}

ObjectFact code_step_of(const Cella& c, int64_t i) {
  const int64_t m = object_metres(c, i);
  if (c.tipo == kCodiceSenzaValore)
    return {m, i, "\xE2\x80\x93",
            "cab-signal code step" + where(m, i) + ": without a value (carried to the simulator)"};
  return {m, i, std::to_string(c.valore1),
          "cab-signal code step" + where(m, i) + ": code " + std::to_string(c.valore1) +
              " (carried to the simulator, which gives it its meaning)"};
}

ObjectFact indication_board_of(const RunState& s, const Cella& c, int64_t i) {
  const int64_t m = object_metres(c, i);
  // valore1 indexes the service table; an index outside it gives an empty text.
  std::string text = c.valore1 >= 0 && c.valore1 < kVociServizio ? cp1252_a_utf8(s.servizio[c.valore1].testo) : "";
  std::string lines;
  // Each part closed by ')' gets its own line in the hover title.
  for (char ch : text) lines += ch == ')' ? std::string(")\n") : std::string(1, ch);
  return {m, i, "", "indication board" + where(m, i) + "\n" + lines};
}

std::string signal_label(int64_t metres) {
  char buf[32];
  // Kilometres with two decimals: 12,350 m gives "12.35".
  std::snprintf(buf, sizeof buf, "%.2f", double(metres) / 1000);
  return buf;
}

// The permitted speed cell by cell: the board in force for the train,
// lowered by a slow-down over its stretch.
std::vector<Stretch> permitted_of(const RouteFacts& f) {
  std::vector<Stretch> out;
  // Boards are visited in cell order and each one applies from the first cell starting at or after
  // its position. A board without a speed for the train leaves the previous one in force.
  size_t next_board = 0;
  std::optional<int> board;
  for (double from = 0; from < f.length; from += kCell) {
    while (next_board < f.boards.size() && double(f.boards[next_board].metres) <= from) {
      if (f.boards[next_board].for_train) board = f.boards[next_board].for_train;
      ++next_board;
    }
    std::optional<int> v = board;
    for (const SlowDownFact& d : f.slow_downs)
      if (double(d.start) <= from && from < double(d.end)) v = v ? std::min(*v, d.kmh) : d.kmh;
    if (!v) continue;
    const double to = std::min(f.length, from + kCell);
    if (!out.empty() && out.back().to == from && out.back().value == *v)
      out.back().to = to;
    else
      out.push_back({from, to, double(*v)});
  }
  return out;
}

std::optional<double> heading(const Planimetria& p, size_t k) {
  // The direction from point k to point k + 1. There is none for the last point, for an empty or
  // non-finite coordinate, or when the two points coincide.
  if (k + 1 >= p.posizioni()) return std::nullopt;
  const auto& x = p.coordinata[0];
  const auto& y = p.coordinata[1];
  for (size_t j : {k, k + 1})
    if (x[j].vuoto() || y[j].vuoto() || !std::isfinite(x[j].come_doppio()) || !std::isfinite(y[j].come_doppio()))
      return std::nullopt;
  const double dx = x[k + 1].come_doppio() - x[k].come_doppio(), dy = y[k + 1].come_doppio() - y[k].come_doppio();
  if (dx == 0 && dy == 0) return std::nullopt;
  return std::atan2(dy, dx);
}

// Curves as stretches of one direction: the radius of each is its length
// over the angle it turns through.
std::vector<Stretch> curvature_of(const Planimetria& p, double length) {
  std::vector<Stretch> out;
  double turned = 0;
  // Only whole 50 m windows are looked at, with the metre positions used as point indices.
  for (double from = 0; from + kCell <= length; from += kCell) {
    const auto a = heading(p, size_t(from)), b = heading(p, size_t(from + kCell));
    double turn = 0;
    if (a && b) {
      turn = *b - *a;
      while (turn > std::numbers::pi) turn -= 2 * std::numbers::pi;
      while (turn < -std::numbers::pi) turn += 2 * std::numbers::pi;
    }
    // The threshold is 0.0025 rad per 50 m, which is a radius of 20,000 m.
    if (std::abs(turn) < kCell / 20000) continue;  // straighter than a 20 km radius
    const bool left = turn > 0;
    // A window joins the previous stretch when it touches it and turns the same way; the sign of
    // the previous radius tells that direction.
    if (!out.empty() && out.back().to == from && (out.back().value > 0) == left) {
      out.back().to = from + kCell;
      turned += turn;
    } else {
      out.push_back({from, from + kCell, 0});
      turned = turn;
    }
    // The radius is the stretch's length over the total angle: two windows turning 0.05 rad each
    // give 100 / 0.1 = 1,000 m, positive for a left turn.
    out.back().value = (out.back().to - out.back().from) / turned;
  }
  return out;
}

// Only points with both coordinates present and at least one of them non-finite are counted; empty
// points are not.
size_t not_numbers(const Planimetria& p) {
  size_t n = 0;
  for (size_t k = 0; k < p.posizioni(); ++k) {
    const auto& x = p.coordinata[0][k];
    const auto& y = p.coordinata[1][k];
    if (!x.vuoto() && !y.vuoto() && (!std::isfinite(x.come_doppio()) || !std::isfinite(y.come_doppio()))) ++n;
  }
  return n;
}

}  // namespace

std::vector<StationFact> stations_of(const RunState& s) {
  // Service texts that indication boards refer to are collected so that they are not also listed
  // as stations.
  std::set<int> board_texts;
  for (const Cella& c : s.celle)
    if (c.tipo == kCartelloIndicatore) board_texts.insert(c.valore1);
  std::vector<StationFact> out;
  // Entry 0 of the table is never taken as a station.
  for (int i = 1; i <= kVoceUltimoTesto; ++i) {
    const Voce& v = s.servizio[i];
    if (v.testo.empty() || board_texts.count(i)) continue;
    out.push_back({cp1252_a_utf8(v.testo), v.posizione, v.inizio, v.fine, v.tipo, v.orario});
  }
  // A stable sort keeps entries with the same position in table order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
  return out;
}

std::string board_title(const BoardFact& b, int column) {
  static const char* const kNames = "abc";
  auto side = [&](const std::optional<int>(&v)[3]) {
    std::string t;
    // A side without a speed shows "?".
    for (int k = 0; k < 3; ++k) t += (k ? ", " : "") + (v[k] ? std::to_string(*v[k]) : std::string("?"));
    return t + " km/h";
  };
  // Stripes are stored as left × 10 + right: 23 gives 2 on the left and 3 on the right.
  std::string t = "speed-limit board" + where(b.metres, b.cell) + ": speeds a, b, c " + side(b.left) +
                  " on the left, " + side(b.right) + " on the right; stripes " + std::to_string(b.stripes / 10) +
                  " on the left, " + std::to_string(b.stripes % 10) + " on the right";
  if (b.for_train)
    t += "; the train keeps speed " + std::string(1, kNames[column]) + ": " + std::to_string(*b.for_train) + " km/h";
  else
    t += "; stored values " + std::to_string(b.stored[0]) + ", " + std::to_string(b.stored[1]) + ", " +
         std::to_string(b.stored[2]) + " are not speeds";
  return t;
}

std::string signal_title(const Cella& c, int64_t cell, int64_t metres) {
  // The compiler stores the left and right values of a pair as left x 10 +
  // right, and the aspects as repetition x 10 + left x 3 + right.
  auto pair = [](int v) {
    // Only 0 to 99 is split into digits: 47 gives left 4, right 7.
    if (v < 0 || v > 99) return std::to_string(v);
    return std::to_string(v) + " (left " + std::to_string(v / 10) + ", right " + std::to_string(v % 10) + ")";
  };
  // For example, 15 gives repetition 1 and aspects 5, shown as left 1 and right 2 (5 / 3 and 5 %
  // 3).
  const int aspects = c.valore4 % 10, repetition = c.valore4 / 10;
  std::string t = "signal" + where(metres, cell) + ": aspects " + std::to_string(aspects);
  if (c.valore4 >= 0) t += " (left " + std::to_string(aspects / 3) + ", right " + std::to_string(aspects % 3) + ")";
  t += ", repetition " + std::to_string(repetition) + "; values " + pair(c.valore1) + ", " + pair(c.valore2) + ", " +
       pair(c.valore3) + "; time " + (c.tempo ? std::to_string(c.tempo) : std::string("none")) +
       " (kept with left aspect 2 only); approach marks 100 to 400 m before it. The aspects, values, repetition and "
       "time are carried to the simulator, which gives them their meaning.";
  return t;
}

RouteFacts route_facts(const RunState& s, const SheetOptions& options) {
  RouteFacts f;
  f.length = route_length(s);
  f.stations = stations_of(s);
  f.slow_downs = slow_downs_of(s);
  // Any option value is clamped, so one of a, b and c is always chosen.
  const int column = std::clamp(options.board_column, 0, 2);
  f.board_column = column;
  for (int64_t i = 0; i < int64_t(s.celle.size()); ++i) {
    const Cella& c = s.celle[i];
    const int64_t m = object_metres(c, i);
    // Objects past the route's end are dropped.
    if (double(m) > f.length) continue;
    if (c.tipo == kIndicatoreVMax) f.boards.push_back(board_of(c, i, column));
    if (c.tipo == kSegnale) f.signals.push_back({m, i, signal_label(m), signal_title(c, i, m)});
    if (c.tipo == kCodice || c.tipo == kCodiceSenzaValore) f.code_steps.push_back(code_step_of(c, i));
    if (c.tipo == kCartelloIndicatore) f.indication_boards.push_back(indication_board_of(s, c, i));
  }
  f.tunnels = stretches(s, f.length, [](const Cella& c) -> std::optional<double> {
    if (c.montagna == 0) return std::nullopt;
    return c.montagna;
  });
  f.gradients = stretches(s, f.length, [](const Cella& c) -> std::optional<double> {
    if (c.pendenza == 0) return std::nullopt;
    // The gradient is stored offset by 100, and 0 means none: 112 gives +12 and 95 gives -5 per
    // mille.
    return double(c.pendenza) - 100;
  });
  // Every cell has a timetable speed, stored in units of 5 km/h.
  f.timetable = stretches(s, f.length, [](const Cella& c) { return std::optional<double>(c.vel_limite * 5.0); });
  f.adhesion = stretches(s, f.length, [](const Cella& c) { return std::optional<double>(c.aderenza); });
  // This must come after the boards and slow-downs have been filled in above.
  f.permitted = permitted_of(f);
  f.curvature = curvature_of(s.planimetria, f.length);
  f.drive_profile = options.drive_profile;
  // The reason for having no profile is kept only when no profile is given.
  if (f.drive_profile.empty()) f.no_drive_profile = options.no_drive_profile;
  f.plan_not_numbers = not_numbers(s.planimetria);
  return f;
}

}  // namespace scenario
