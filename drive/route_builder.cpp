// The route from the compiled grid and service table. Object cells (boards,
// slow-downs, signals) stand at 50 (cell - 1) m; run cells (timetable speeds,
// gradients, adhesion) cover [50 cell, 50 cell + 50) m.

#include <algorithm>
#include <set>

#include "drive/route.h"
#include "model/numbers.h"

namespace scenario::drive {
namespace {

constexpr double kCell = kMetriCella;
// A slow-down's warning cell stands this many cells before its start cell.
constexpr int32_t kWarningCells = 1200 / kMetriCella;

double object_position(size_t cell) { return kCell * (double(cell) - 1); }

SourceRef at_cell(RecordKind kind, size_t cell, double position) {
  return {.kind = kind, .cell = int32_t(cell), .position = int32_t(position)};
}

// A board keeps each speed pair as left steps x 100 + right steps (5 km/h);
// the train obeys the lower of the two sides.
double board_speed(int16_t packed) {
  if (packed <= 0) return 0;
  return 5.0 * std::min(packed / 100, packed % 100);
}

struct Board {
  double position;
  double speed;  // 0: no speed for the category
  bool advance;  // striped: it announces the limit ahead
  size_t cell;
};

std::vector<Board> boards(const RunState& s, Category category) {
  std::vector<Board> out;
  for (size_t i = 0; i < s.celle.size(); ++i) {
    const Cella& c = s.celle[i];
    if (c.tipo != kIndicatoreVMax) continue;
    const int16_t speeds[3] = {c.valore1, c.valore2, c.valore3};
    out.push_back({object_position(i), board_speed(speeds[int(category)]), c.valore4 != 0, i});
  }
  return out;
}

void add_board_limits(DriveRoute& r, const std::vector<Board>& all) {
  double in_force = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    const Board& b = all[k];
    if (b.advance || b.speed <= 0) continue;
    size_t first = k;
    while (first > 0 && all[first - 1].advance) --first;
    const SourceRef source = at_cell(RecordKind::kSpeedBoard, b.cell, b.position);
    if (in_force > 0 && b.speed < in_force)
      r.board_reductions.push_back({b.position, all[first].position, b.speed, source});
    if (!r.board_limits.empty()) r.board_limits.back().to = b.position;
    r.board_limits.push_back({b.position, r.length + kOltreLaFine, b.speed, source});
    in_force = b.speed;
  }
}

void add_timetable_speeds(DriveRoute& r, const RunState& s) {
  const size_t cells = std::min(s.celle.size(), size_t(std::max(s.n_celle, 0)));
  for (size_t i = 0; i < cells;) {
    size_t j = i;
    while (j < cells && s.celle[j].vel_limite == s.celle[i].vel_limite) ++j;
    const double speed = 5.0 * s.celle[i].vel_limite;
    if (speed > 0)
      r.timetable_speeds.push_back(
          {kCell * double(i), kCell * double(j), speed, at_cell(RecordKind::kTimetableSpeed, i, kCell * double(i))});
    i = j;
  }
  if (!r.timetable_speeds.empty()) r.timetable_speeds.back().to = std::max(r.timetable_speeds.back().to, r.length);
}

void add_slow_downs(DriveRoute& r, const RunState& s) {
  for (size_t i = 0; i < s.celle.size(); ++i) {
    const Cella& c = s.celle[i];
    if (c.tipo != kInizioRallentamento || c.valore1 <= 0) continue;
    size_t end = i + 1;
    while (end < s.celle.size() && s.celle[end].tipo != kFineRallentamento) ++end;
    SlowDown d{.start = object_position(i),
               .end = object_position(std::min(end, s.celle.size() - 1)),
               .warning = std::nullopt,
               .speed_kmh = double(c.valore1),
               .source = at_cell(RecordKind::kSlowDown, i, object_position(i))};
    if (i > size_t(kWarningCells) && s.celle[i - kWarningCells].tipo == kAvvisoRallentamento)
      d.warning = object_position(i - kWarningCells);
    r.slow_downs.push_back(d);
  }
}

void add_signals(DriveRoute& r, const RunState& s) {
  for (size_t i = 0; i < s.celle.size(); ++i)
    if (s.celle[i].tipo == kSegnale)
      r.signals.push_back({object_position(i), at_cell(RecordKind::kSignal, i, object_position(i))});
}

// Stations fill the table from entry 1 up; indication boards' texts fill it
// from kVoceUltimoTesto down, each named by its board's cell.
void add_stations(DriveRoute& r, const RunState& s) {
  std::set<int> board_texts;
  for (const Cella& c : s.celle)
    if (c.tipo == kCartelloIndicatore) board_texts.insert(c.valore1);
  for (int e = 1; e <= kVoceUltimoTesto; ++e) {
    const Voce& v = s.servizio[size_t(e)];
    if (board_texts.count(e) || v == Voce{}) break;
    Station st{.name = v.testo,
               .position = double(v.posizione),
               .scheduled = std::nullopt,
               .source = {.kind = RecordKind::kStation, .entry = e, .position = v.posizione}};
    if (v.orario != 0) st.scheduled = v.orario;
    r.stations.push_back(st);
  }
  std::stable_sort(r.stations.begin(), r.stations.end(),
                   [](const Station& a, const Station& b) { return a.position < b.position; });
}

template <typename Value>
std::vector<Step> cell_steps(const RunState& s, Value value) {
  std::vector<Step> out;
  for (size_t i = 0; i < s.celle.size(); ++i) {
    const double v = value(s.celle[i]);
    if (out.empty() || out.back().value != v) out.push_back({kCell * double(i), v});
  }
  return out;
}

}  // namespace

DriveRoute route_from(const RunState& s, Category category) {
  DriveRoute r;
  const Voce& route = s.servizio[kVocePercorso];
  const Voce& train = s.servizio[kVoceTreno];
  r.length = route.fine;
  r.braked_mass = route.inizio;
  r.coaches = route.posizione;
  r.start_time = (int32_t(train.campo10) * 60 + train.campo11) * 60 + train.campo12;
  add_board_limits(r, boards(s, category));
  add_timetable_speeds(r, s);
  add_slow_downs(r, s);
  add_signals(r, s);
  add_stations(r, s);
  r.gradient = cell_steps(s, [](const Cella& c) { return double(int(c.pendenza) - 100); });
  // An adhesion of 0 is a stretch no record gave: full adhesion.
  r.adhesion = cell_steps(s, [](const Cella& c) { return c.aderenza == 0 ? 1.0 : c.aderenza / 100.0; });
  return r;
}

}  // namespace scenario::drive
