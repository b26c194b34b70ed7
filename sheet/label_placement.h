#pragma once
// The label placement pass of the route sheet. Every text of a page goes
// through one Placer, which knows the boxes already taken: a label is tried
// in the lanes of its row (lane 0 next to its object, the others further
// away, joined to the object by a leader line) and, nudged sideways, within
// half its width; a label that fits nowhere is thinned, and the object's
// hover title keeps what it said. The boxes are the ones a browser gives a
// text in the sheet's sans-serif font, measured generously, so that no two
// drawn texts touch.

#include <optional>
#include <string_view>
#include <vector>

namespace scenario {

struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool intersects(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

enum class Anchor { kStart, kMiddle, kEnd };

// The width of a UTF-8 text at `size` units, a little above what the
// sans-serif fonts of the renderers give.
double text_width(std::string_view utf8, double size, bool bold = false);

// The box of a text drawn at (x, y) (y the baseline), with a margin.
Box text_box(double x, double y, std::string_view utf8, double size, Anchor anchor, bool bold = false);

// Where a placed label stands: its anchor point, baseline and lane.
struct Placed {
  double x = 0;
  double y = 0;
  Anchor anchor = Anchor::kMiddle;
  int lane = 0;
  bool moved = false;  // away from its object: drawn with a leader line
};

// A row of lanes for the labels of one kind of object: lane k has its
// baseline at `baseline` - k * `lane_height` (or + for a row that grows
// downwards), all between `left` and `right`.
struct LabelRow {
  double baseline = 0;
  double lane_height = 16;
  int lanes = 1;
  bool downwards = false;
  double left = 0;
  double right = 0;
};

class Placer {
public:
  // Takes a box whatever it overlaps: fixed texts and drawn marks the
  // labels must keep clear of.
  void take(const Box& box);
  bool is_free(const Box& box) const;

  // The first free place for a label at `x` in `row`: lane by lane, first
  // centred on x, then nudged; nothing when every lane is full (the label
  // is thinned). A place found is taken.
  std::optional<Placed> place(const LabelRow& row, double x, std::string_view utf8, double size);

  // A free place for a text beside a point (a map's station): right, left,
  // above, below; nothing when all four are taken or outside `bounds`.
  std::optional<Placed> place_beside(double x, double y, double gap, std::string_view utf8, double size,
                                     const Box& bounds);

private:
  // The boxes taken, kept by the columns of the page they reach into, so
  // that a page with thousands of labels is placed quickly.
  static constexpr double kColumn = 64;
  static constexpr int kColumns = 32;
  static int column_of(double x);
  std::vector<Box> taken_[kColumns];
};

}  // namespace scenario
