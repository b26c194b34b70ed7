// The checks of railway sense: speeds against boards, slow-downs, signal
// spacing, gradients, stations, the clock.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "lint/check_support.h"

namespace scenario::tools::lint {
// ---- speed-above-board --------------------------------------------------------

namespace {

// A speed-limit board that sets a limit (one without stripes: a striped
// board announces the limit ahead).
struct Board {
  int64_t position;
  int64_t limit;  // the highest of its speeds
};

// Collects the boards that set a limit. Each record with the stripe fields counts only when both
// stripe counts are 0. Its limit is the largest of its speeds, starting from 0, so a board whose
// speeds are all negative gets limit 0.
std::vector<Board> limit_boards(const Analysis& a) {
  std::vector<Board> boards;
  for (const RecordLetto* r : records(a, kRightStripes)) {
    if (kLeftStripes(*r) != 0 || kRightStripes(*r) != 0) continue;
    int64_t limit = 0;
    for (const Field& speed : kBoardSpeeds) limit = std::max(limit, speed(*r));
    boards.push_back({kBoardAt(*r), limit});
  }
  // The sort is stable, so boards at one position keep their reading order, and board_at then
  // takes the last of them.
  std::stable_sort(boards.begin(), boards.end(),
                   [](const Board& x, const Board& y) { return x.position < y.position; });
  return boards;
}

// The board in force at `p`: the last one at or before it.
const Board* board_at(const std::vector<Board>& boards, int64_t p) {
  // Linear scan that relies on `boards` being sorted by position. It returns null when `p` lies
  // before the first board. For boards at 0, 500 and 1200, p = 800 gives the one at 500 and p =
  // 1200 gives the one at 1200.
  const Board* in_force = nullptr;
  for (const Board& b : boards)
    if (b.position <= p) in_force = &b;
  return in_force;
}

}  // namespace

// Each speed record holds from its own position up to the position of the next speed record in
// reading order; the last one holds to the largest int64_t.
void speed_above_board(const Analysis& a, Findings& out) {
  const std::vector<Board> boards = limit_boards(a);
  const std::vector<const RecordLetto*> speeds = records(a, kSpeed);
  for (size_t k = 0; k < speeds.size(); ++k) {
    const int64_t from = kSpeedAt(*speeds[k]), v = kSpeed(*speeds[k]);
    const int64_t to = k + 1 < speeds.size() ? kSpeedAt(*speeds[k + 1]) : std::numeric_limits<int64_t>::max();
    // The board in force where the speed starts, then every board it passes.
    std::vector<const Board*> passed;
    // When the speed starts before every board, only the boards it passes are checked.
    if (const Board* b = board_at(boards, from)) passed.push_back(b);
    // A board exactly at `to` is left out, because the next speed takes over there. A board
    // exactly at `from` is not added twice, because it was already taken as the one in force.
    for (const Board& b : boards)
      if (b.position > from && b.position < to) passed.push_back(&b);
    // Only the first board whose limit plus the margin is exceeded is reported for each speed.
    for (const Board* b : passed)
      if (v > b->limit + kSpeedMarginKmh) {
        add(out, Check::kSpeedAboveBoard, *speeds[k], kSpeed.of(*speeds[k]),
            "timetable speed " + kmh(v) + " is above the " + kmh(b->limit) + " of the speed-limit board at " +
                metres(b->position));
        break;
      }
  }
}

// ---- slow-down-overlap --------------------------------------------------------

void slow_down_overlap(const Analysis& a, Findings& out) {
  // Each slow-down is compared with the earlier records only, so every pair is tested once. The
  // finding goes on the later record, and the earlier one is named as related.
  const std::vector<const RecordLetto*> slow = records(a, kSlowDownLength);
  for (size_t k = 0; k < slow.size(); ++k)
    for (size_t j = 0; j < k; ++j) {
      const int64_t x = kSlowDownAt(*slow[k]), end = x + kSlowDownLength(*slow[k]);
      const int64_t xj = kSlowDownAt(*slow[j]), endj = xj + kSlowDownLength(*slow[j]);
      // The spans are half-open. 100–300 and 300–500 touch without overlapping; 100–300 and
      // 250–400 overlap.
      if (x < endj && xj < end) {
        add(out, Check::kSlowDownOverlap, *slow[k], kSlowDownAt.of(*slow[k]),
            "slow-down from " + metres(x) + " to " + metres(end) + " overlaps the one from " + metres(xj) + " to " +
                metres(endj));
        relate(out, *slow[j], "the slow-down from " + metres(xj) + " to " + metres(endj));
        // Only the first earlier overlap is reported for each slow-down.
        break;
      }
    }
}

// ---- signal-spacing -----------------------------------------------------------

namespace {

// Braking distance from `v` km/h with a deceleration of braked-mass
// percentage / 200 m/s² (0.6 m/s² at 120 %).
double braking_distance(int64_t v, int64_t braked_mass) {
  // Converts km/h to m/s and uses d = v²/2a. At 120 km/h and 120 %: 33.33 m/s, a = 0.6 m/s², d =
  // 1111.1 / 1.2 ≈ 925.9 m.
  const double speed = double(v) / 3.6;
  return speed * speed / (2 * (double(braked_mass) / 200));
}

}  // namespace

void signal_spacing(const Analysis& a, Findings& out) {
  const std::vector<const RecordLetto*> mass = records(a, kBrakedMass);
  // The last braked-mass record is the one used. A missing or non-positive value skips the check,
  // since the deceleration would be zero or negative.
  if (mass.empty() || kBrakedMass(*mass.back()) <= 0) return;
  const int64_t braked_mass = kBrakedMass(*mass.back());
  const std::vector<Board> boards = limit_boards(a);
  std::vector<const RecordLetto*> signals = records(a, kSignalAt);
  // Sorting by position makes neighbouring entries adjacent signals along the line.
  std::stable_sort(signals.begin(), signals.end(),
                   [](const RecordLetto* x, const RecordLetto* y) { return kSignalAt(*x) < kSignalAt(*y); });
  for (size_t k = 1; k < signals.size(); ++k) {
    const int64_t before = kSignalAt(*signals[k - 1]), here = kSignalAt(*signals[k]);
    // The limit in force at the earlier signal is taken as the speed the train must brake from.
    // Signals before any board are not checked.
    const Board* board = board_at(boards, before);
    if (!board) continue;
    const double needed = braking_distance(board->limit, braked_mass);
    // A spacing equal to the braking distance passes. The message rounds the distance to whole
    // metres.
    if (double(here - before) < needed)
      add(out, Check::kSignalSpacing, *signals[k], kSignalAt.of(*signals[k]),
          "signal " + metres(here - before) + " after the one at " + metres(before) + ": braking from " +
              kmh(board->limit) + " at " + std::to_string(braked_mass) + " % braked mass takes " +
              metres(int64_t(needed + 0.5)));
  }
}

// ---- gradient-limit -------------------------------------------------------------

void gradient_limit(const Analysis& a, Findings& out) {
  for (const RecordLetto* r : records(a, kGradient)) {
    const int64_t g = kGradient(*r);
    // Climbs and falls are judged alike; a gradient exactly at the limit passes.
    if (g > kSteepestGradientPerMille || g < -kSteepestGradientPerMille)
      add(out, Check::kGradientLimit, *r, kGradient.of(*r),
          "gradient " + std::to_string(g) + " per mille is steeper than the " +
              std::to_string(kSteepestGradientPerMille) + " per mille an adhesion line climbs");
  }
}

// ---- station-in-tunnel ----------------------------------------------------------

void station_in_tunnel(const Analysis& a, Findings& out) {
  const RunState& s = a.state;
  const std::vector<const RecordLetto*> stations = records(a, kStationAt);
  // The k-th station record read whole fills service entry k.
  for (size_t k = 0; k < stations.size() && k + 1 < size_t(kVociServizio); ++k) {
    // A station record that ends before its name field is skipped, and its service entry is left
    // unchecked.
    if (stations[k]->campi.size() <= kStationName.index) continue;
    const Voce& e = s.servizio[k + 1];
    // The tunnel count is capped at kMaxMontagne. Tunnels are numbered from 1.
    for (int t = 1; t <= std::min(s.n_montagne, kMaxMontagne); ++t) {
      const int64_t from = s.montagne_inizio[t], to = s.montagne_fine[t];
      // The areas are treated as half-open: a station ending exactly at a portal does not touch
      // the tunnel.
      if (e.fine <= from || to <= e.inizio) continue;
      const bool inside = from <= e.inizio && e.fine <= to;
      add(out, Check::kStationInTunnel, *stations[k], kStationAt.of(*stations[k]),
          "station area " + metres(e.inizio) + " to " + metres(e.fine) +
              (inside ? " lies inside" : " crosses a portal of") + " the tunnel from " + metres(from) + " to " +
              metres(to));
      // One finding per station, for the first tunnel it meets.
      break;
    }
  }
}

// ---- station-times --------------------------------------------------------------

namespace {

// Hours do not wrap at 24. For example, 90061 s is shown as "25:01:01".
std::string clock_time(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

void station_times(const Analysis& a, Findings& out) {
  std::optional<int64_t> before;
  int64_t before_at = 0;
  // kStationTime is split into its hours, minutes and seconds fields. Records are chosen by having
  // the seconds field.
  const auto [hours, minutes, seconds] = kStationTime;
  for (const RecordLetto* r : records(a, seconds)) {
    const int64_t time = (hours(*r) * 60 + minutes(*r)) * 60 + seconds(*r);
    if (time == 0) continue;  // no timetable time: the train passes
    // An equal time is reported too: a station must come strictly after the one before it.
    if (before && time <= *before)
      add(out, Check::kStationTimes, *r, hours.of(*r),
          "timetable time " + clock_time(time) + " is not after the " + clock_time(*before) + " of the station at " +
              metres(before_at));
    // The previous time moves on even after a finding, so each time is compared only with the last
    // timed station. Untimed stations never become that reference.
    before = time;
    before_at = kStationAt(*r);
  }
}

// ---- clock-range ------------------------------------------------------------------

void clock_range(const Analysis& a, Findings& out) {
  // The maximum for each of the three kClock parts, in the same order.
  static constexpr std::array<std::pair<const char*, int64_t>, 3> kParts = {
      {{"hours", 23}, {"minutes", 59}, {"seconds", 59}}};
  // Each part is checked on its own, so one record can give up to three findings.
  for (const RecordLetto* r : records(a, kClock[2]))
    for (size_t i = 0; i < 3; ++i) {
      const int64_t v = kClock[i](*r);
      if (v < 0 || v > kParts[i].second)
        add(out, Check::kClockRange, *r, kClock[i].of(*r),
            std::string("clock ") + kParts[i].first + " " + std::to_string(v) + " outside 0 to " +
                std::to_string(kParts[i].second));
    }
}

}  // namespace scenario::tools::lint
