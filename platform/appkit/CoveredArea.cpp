#include "appkit/CoveredArea.h"

#include <algorithm>

namespace platform {
namespace {

using Span = std::pair<CGFloat, CGFloat>;

bool spansCover(const Span *first, const Span *last, CGFloat minX, CGFloat maxX) {
  // The last span beginning at or before minX is the only one that can.
  auto after = std::upper_bound(first, last, minX,
                                [](CGFloat x, const Span &span) { return x < span.first; });
  return after != first && std::prev(after)->second >= maxX;
}

} // namespace

AreaBox AreaBox::of(CGRect rect) {
  return {CGRectGetMinX(rect), CGRectGetMinY(rect), CGRectGetMaxX(rect), CGRectGetMaxY(rect)};
}

AreaBox AreaBox::within(const AreaBox &other) const {
  return {std::max(minX, other.minX), std::max(minY, other.minY), std::min(maxX, other.maxX),
          std::min(maxY, other.maxY)};
}

void CoveredArea::clear() {
  bands_.clear();
  spans_.clear();
}

bool CoveredArea::covers(const AreaBox &box) const {
  if (!box.hasArea())
    return true;
  auto band = std::partition_point(bands_.begin(), bands_.end(),
                                   [&](const Band &b) { return b.maxY <= box.minY; });
  for (CGFloat y = box.minY; y < box.maxY; y = (band++)->maxY)
    if (band == bands_.end() || band->minY > y ||
        !spansCover(spans_.data() + band->first, spans_.data() + band->last, box.minX, box.maxX))
      return false;
  return true;
}

void CoveredArea::putNext(CGFloat minY, CGFloat maxY, const Band *spansOf,
                          std::optional<Span> more) {
  std::size_t first = nextSpans_.size();
  for (std::size_t i = spansOf ? spansOf->first : 0; spansOf && i < spansOf->last; ++i) {
    const Span &span = spans_[i];
    if (!more || span.second < more->first) {
      nextSpans_.push_back(span);
    } else if (span.first > more->second) {
      nextSpans_.push_back(*more);
      nextSpans_.push_back(span);
      more.reset();
    } else {
      // Overlapping or touching: one span.
      more = Span{std::min(more->first, span.first), std::max(more->second, span.second)};
    }
  }
  if (more)
    nextSpans_.push_back(*more);
  // A band with the spans of the one below it, which it touches, only
  // lengthens that one: the bands stay as few as the outline's steps.
  if (!nextBands_.empty()) {
    Band &below = nextBands_.back();
    if (below.maxY == minY && below.last - below.first == nextSpans_.size() - first &&
        std::equal(nextSpans_.begin() + static_cast<std::ptrdiff_t>(below.first),
                   nextSpans_.begin() + static_cast<std::ptrdiff_t>(below.last),
                   nextSpans_.begin() + static_cast<std::ptrdiff_t>(first))) {
      below.maxY = maxY;
      nextSpans_.resize(first);
      return;
    }
  }
  nextBands_.push_back({minY, maxY, first, nextSpans_.size()});
}

void CoveredArea::add(const AreaBox &box) {
  if (!box.hasArea())
    return;
  nextBands_.clear();
  nextSpans_.clear();
  const Span spanOfBox{box.minX, box.maxX};
  auto keep = [&](CGFloat minY, CGFloat maxY, const Band &band) {
    putNext(minY, maxY, &band, std::nullopt);
  };
  auto alone = [&](CGFloat minY, CGFloat maxY) { putNext(minY, maxY, nullptr, spanOfBox); };
  // How far up the box's height is placed.
  CGFloat y = box.minY;
  for (auto &band : bands_) {
    if (band.maxY <= box.minY || band.minY >= box.maxY) {
      if (band.minY >= box.maxY && y < box.maxY) {
        alone(y, box.maxY);
        y = box.maxY;
      }
      keep(band.minY, band.maxY, band);
      continue;
    }
    if (band.minY < box.minY)
      keep(band.minY, box.minY, band);
    CGFloat low = std::max(band.minY, box.minY), high = std::min(band.maxY, box.maxY);
    if (y < low)
      alone(y, low);
    putNext(low, high, &band, spanOfBox);
    y = high;
    if (band.maxY > box.maxY)
      keep(box.maxY, band.maxY, band);
  }
  if (y < box.maxY)
    alone(y, box.maxY);
  bands_.swap(nextBands_);
  spans_.swap(nextSpans_);
}

} // namespace platform
