#include "appkit/CoveredArea.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using platform::AreaBox;
using platform::CoveredArea;

namespace {

CoveredArea unionOf(const std::vector<AreaBox> &boxes) {
  CoveredArea area;
  for (auto &box : boxes)
    area.add(box);
  return area;
}

struct CoverCase {
  const char *name;
  std::vector<AreaBox> added;
  AreaBox asked;
  bool covered;
};

const CoverCase kCases[] = {
    {"Nothing", {}, {0, 0, 10, 10}, false},
    {"ABoxOfNoAreaAlways", {}, {5, 0, 5, 10}, true},
    {"Itself", {{0, 0, 10, 10}}, {0, 0, 10, 10}, true},
    {"APartOfIt", {{0, 0, 10, 10}}, {2, 3, 4, 5}, true},
    {"ReachingOut", {{0, 0, 10, 10}}, {2, 3, 11, 5}, false},
    {"SideBySide", {{0, 0, 5, 10}, {5, 0, 10, 10}}, {0, 0, 10, 10}, true},
    {"OneAboveTheOther", {{0, 0, 10, 4}, {0, 4, 10, 10}}, {0, 0, 10, 10}, true},
    {"WithAGapBetween", {{0, 0, 5, 10}, {5.5, 0, 10, 10}}, {0, 0, 10, 10}, false},
    {"WithAGapOfHeightBetween", {{0, 0, 10, 4}, {0, 4.25, 10, 10}}, {0, 0, 10, 10}, false},
    {"OverlappingInACross", {{0, 4, 20, 6}, {9, 0, 11, 20}}, {0, 4, 20, 6}, true},
    {"AnLWithoutItsCorner", {{0, 0, 10, 5}, {0, 5, 5, 10}}, {0, 0, 10, 10}, false},
    {"AnLFilledLater", {{0, 0, 10, 5}, {0, 5, 5, 10}, {4, 4, 10, 10}}, {0, 0, 10, 10}, true},
    {"ACornerTouching", {{0, 0, 5, 5}, {5, 5, 10, 10}}, {4, 4, 6, 6}, false},
    {"ManyStrips",
     {{0, 0, 1, 10}, {2, 0, 3, 10}, {1, 0, 2, 10}, {3, 0, 10, 10}},
     {0, 0, 10, 10},
     true},
};

class Coverage : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Coverage, IsOfArea) {
  EXPECT_EQ(unionOf(GetParam().added).covers(GetParam().asked), GetParam().covered);
}

INSTANTIATE_TEST_SUITE_P(CoveredArea, Coverage, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Whether any part with an area is left of a box once others are cut out of
// it, one cut at a time.
bool leftOver(AreaBox asked, const std::vector<AreaBox> &cuts) {
  std::vector<AreaBox> left;
  if (asked.hasArea())
    left.push_back(asked);
  for (auto &cut : cuts) {
    std::vector<AreaBox> next;
    for (auto &r : left) {
      AreaBox hole = r.within(cut);
      if (!hole.hasArea()) {
        next.push_back(r);
        continue;
      }
      for (AreaBox piece :
           {AreaBox{r.minX, r.minY, r.maxX, hole.minY}, AreaBox{r.minX, hole.maxY, r.maxX, r.maxY},
            AreaBox{r.minX, hole.minY, hole.minX, hole.maxY},
            AreaBox{hole.maxX, hole.minY, r.maxX, hole.maxY}})
        if (piece.hasArea())
          next.push_back(piece);
    }
    left = std::move(next);
  }
  return !left.empty();
}

// Boxes on a coarse grid, so that their edges often meet, against cutting
// them out one by one.
TEST(CoveredArea, AgreesWithCuttingOutEveryBoxInTurn) {
  std::mt19937 random(7);
  auto coordinate = [&] { return static_cast<CGFloat>(random() % 9); };
  auto box = [&] {
    CGFloat x0 = coordinate(), x1 = coordinate(), y0 = coordinate(), y1 = coordinate();
    return AreaBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
  };
  int covered = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    std::vector<AreaBox> added(1 + random() % 8);
    for (auto &b : added)
      b = box();
    CoveredArea area = unionOf(added);
    AreaBox asked = box();
    bool expected = !leftOver(asked, added);
    ASSERT_EQ(area.covers(asked), expected) << "trial " << trial;
    covered += expected;
  }
  EXPECT_GT(covered, 200) << "the trials cover both answers";
}

} // namespace
