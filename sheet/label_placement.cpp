/*
 * Estimates text widths from a table of character widths in ems, and places label boxes so that
 * none overlap. Each taken box is filed under every 64-unit column it spans, so is_free compares
 * only boxes in the same columns. place tries the lanes in order, each with five sideways shifts
 * clamped inside the row. place_beside tries four spots around a point. The first free candidate
 * is taken, so the order of calls decides which label gets a contested spot.
 */
#include "sheet/label_placement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scenario {
namespace {

// Advance widths in ems, rounded up from the widest common sans-serif font
// (the one browsers and librsvg pick on a Debian desktop).
double em_of(unsigned char c) {
  // These lists are checked before the letter ranges, so 'I' counts 0.44 and 'M' counts 1.02
  // rather than the capitals' 0.8.
  if (std::strchr("il.,:;'|!", c)) return 0.32;
  if (std::strchr("fjrtI ()[]-", c)) return 0.44;
  if (std::strchr("mwMW%", c)) return 1.02;
  if (c >= 'A' && c <= 'Z') return 0.8;
  if (c >= '0' && c <= '9') return 0.66;
  return 0.66;
}

constexpr double kAscent = 0.95, kDescent = 0.27;  // of the font size, with room to spare
constexpr double kMargin = 1.5;

}  // namespace

double text_width(std::string_view utf8, double size, bool bold) {
  double ems = 0;
  for (unsigned char c : utf8) {
    if (c >= 0x80 && c < 0xC0) continue;  // a continuation byte
    // Continuation bytes are skipped, so the lead byte stands for the whole character. "é" (C3 A9)
    // counts 1.05 em, which is 10.5 units at size 10.
    ems += c >= 0x80 ? 1.05 : em_of(c);
  }
  return ems * size * (bold ? 1.1 : 1.0);
}

Box text_box(double x, double y, std::string_view utf8, double size, Anchor anchor, bool bold) {
  const double w = text_width(utf8, size, bold);
  const double left = anchor == Anchor::kStart ? x : anchor == Anchor::kMiddle ? x - w / 2 : x - w;
  // At size 10 with baseline y, the top is y - 9.5 - 1.5 and the bottom is y + 2.7 + 1.5.
  return {left - kMargin, y - kAscent * size - kMargin, left + w + kMargin, y + kDescent * size + kMargin};
}

// Coordinates beyond 2048 fall into the last column and negative ones into the first. Take and
// is_free use the same mapping, so no overlap is missed.
int Placer::column_of(double x) { return std::clamp(int(std::floor(x / kColumn)), 0, kColumns - 1); }

void Placer::take(const Box& box) {
  for (int k = column_of(box.x0); k <= column_of(box.x1); ++k) taken_[k].push_back(box);
}

bool Placer::is_free(const Box& box) const {
  for (int k = column_of(box.x0); k <= column_of(box.x1); ++k)
    for (const Box& t : taken_[k])
      if (t.intersects(box)) return false;
  return true;
}

std::optional<Placed> Placer::place(const LabelRow& row, double x, std::string_view utf8, double size) {
  const double w = text_width(utf8, size);
  // These are the bounds for the label's centre. For a row from 0 to 100 and w 40, the centre
  // ranges from 21.5 to 78.5, and a label wider than its row gets nothing.
  const double lo = row.left + w / 2 + kMargin, hi = row.right - w / 2 - kMargin;
  if (lo > hi) return std::nullopt;
  const double shifts[] = {0, w / 4, -w / 4, w / 2, -w / 2};
  for (int lane = 0; lane < row.lanes; ++lane) {
    const double y = row.baseline + (row.downwards ? 1 : -1) * lane * row.lane_height;
    for (double shift : shifts) {
      const double cx = std::clamp(x + shift, lo, hi);
      const Box box = text_box(cx, y, utf8, size, Anchor::kMiddle);
      if (!is_free(box)) continue;
      take(box);
      // Clamping can push the centre further than the shift. With x 5 and lo 21.5 the move is
      // 16.5, under w/2 of 20, so the label counts as not moved.
      return Placed{cx, y, Anchor::kMiddle, lane, lane > 0 || std::abs(cx - x) > w / 2};
    }
  }
  return std::nullopt;
}

std::optional<Placed> Placer::place_beside(double x, double y, double gap, std::string_view utf8, double size,
                                           const Box& bounds) {
  // Lowering the baseline by 0.35 of the size puts the text's middle level with the point.
  const double mid = y + size * 0.35;
  const Placed tries[] = {{x + gap, mid, Anchor::kStart},
                          {x - gap, mid, Anchor::kEnd},
                          {x, y - gap, Anchor::kMiddle},
                          {x, y + gap + size * 0.9, Anchor::kMiddle}};
  for (const Placed& p : tries) {
    const Box box = text_box(p.x, p.y, utf8, size, p.anchor);
    if (box.x0 < bounds.x0 || box.x1 > bounds.x1 || box.y0 < bounds.y0 || box.y1 > bounds.y1) continue;
    if (!is_free(box)) continue;
    take(box);
    return p;
  }
  return std::nullopt;
}

}  // namespace scenario
