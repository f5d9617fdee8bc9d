#pragma once

#include "foundation/CGGeometry.h"

#include <optional>
#include <utility>
#include <vector>

namespace platform {

// A rectangle by its edges, so that the edges of pieces cut from it are
// exactly those given.
struct AreaBox {
  CGFloat minX, minY, maxX, maxY;

  static AreaBox of(CGRect rect);
  bool hasArea() const { return minX < maxX && minY < maxY; }
  AreaBox within(const AreaBox &other) const;
};

// A union of rectangles, kept as horizontal bands each covered by sorted,
// separate spans, so that whether it covers a rectangle takes a look at the
// bands across the rectangle's height, however many rectangles made it.
// Coverage is of area: edges and lines of no width do not count.
class CoveredArea {
public:
  // Whether every part of box with an area lies within the union.
  bool covers(const AreaBox &box) const;
  void add(const AreaBox &box);
  void clear();

private:
  using Span = std::pair<CGFloat, CGFloat>;
  // Its spans are spans_[first] up to spans_[last].
  struct Band {
    CGFloat minY, maxY;
    std::size_t first, last;
  };
  // Puts a band of the given spans, with one more merged into them when
  // given, into the next bands.
  void putNext(CGFloat minY, CGFloat maxY, const Band *spansOf, std::optional<Span> more);

  std::vector<Band> bands_;
  std::vector<Span> spans_;
  // The bands being made by add, their storage kept from one add to the next.
  std::vector<Band> nextBands_;
  std::vector<Span> nextSpans_;
};

} // namespace platform
