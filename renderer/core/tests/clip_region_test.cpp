/*
 * Pins down how a clip region cuts rectangles into disjoint pieces, first on the region class
 * directly and then through the exported clip calls. The class tests add and subtract rectangles,
 * then read the pieces back through one sorted walk or probe them with visibility queries. The
 * export tests go through renderer state shared between calls: a clipping mode, one clip rectangle
 * and an active clipper. Mode 1 tests against the rectangle, mode 2 against the active clipper,
 * and mode 0 lets even a far-off rectangle pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "renderer/core/clip_region.h"
#include "renderer/core/tests/renderer_fixture.h"

namespace {

using Rects = std::vector<std::tuple<int, int, int, int>>;

// Takes the region by non-const reference because the walk needs its bounds and selection state.
// Sorting by left, top, right and bottom frees the expected lists from the order in which the
// region yields its pieces.
Rects RectsOf(prs::CClipRegion& region) {
  Rects out;
  // Null bounds let the walk reach the whole region, so this comes before the list is fetched.
  region.SetBoundsRect(nullptr);
  prs::RegionNode* it = region.GetRectList();
  // NextRect moves the cursor itself and ends the walk with null, so an empty region gives an
  // empty list.
  while (const ClipRect* r = region.NextRect(&it))
    out.emplace_back(r->left, r->top, r->right, r->bottom);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ClipRegionTest, SubtractingTheMiddleLeavesFourPieces) {
  prs::CClipRegion region;
  region.AddRect({0, 0, 100, 100});
  region.SubtractRect({25, 25, 75, 75});
  // The left and right pieces keep the full height of 100, while the top and bottom ones fill only
  // x 25 to 75. Their areas 2500 + 1250 + 1250 + 2500 make 7500, which is 10000 less the hole of
  // 2500.
  EXPECT_EQ(RectsOf(region),
            (Rects{{0, 0, 25, 100}, {25, 0, 75, 25}, {25, 75, 75, 100}, {75, 0, 100, 100}}));
  EXPECT_EQ(region.IsRectVisible({40, 40, 60, 60}), 0);
  EXPECT_EQ(region.IsRectVisible({10, 10, 20, 20}), 1);
  ClipperInfo info{};
  region.GetInfo(&info);
  EXPECT_EQ(info.addCount, 1);
  EXPECT_EQ(info.subtractCount, 1);
  // The counters differ in kind: adds and subtracts count calls, nodes count the pieces left after
  // cutting.
  EXPECT_EQ(info.nodeCount, 4);
}

TEST(ClipRegionTest, TouchingRectanglesStaySeparateAndDuplicatesCollapse) {
  prs::CClipRegion region;
  region.AddRect({0, 0, 10, 10});
  region.AddRect({10, 0, 20, 10});
  EXPECT_EQ(RectsOf(region), (Rects{{0, 0, 10, 10}, {10, 0, 20, 10}}));

  prs::CClipRegion twice;
  twice.AddRect({0, 0, 10, 10});
  // The result is 2 although one rectangle remains, so it must not be read as the number of
  // pieces.
  EXPECT_EQ(twice.AddRect({0, 0, 10, 10}), 2);
  EXPECT_EQ(RectsOf(twice), (Rects{{0, 0, 10, 10}}));
}

TEST(ClipRegionTest, OverlappingAddsCoverTheUnionWithoutOverlap) {
  prs::CClipRegion region;
  region.AddRect({0, 0, 50, 50});
  region.AddRect({25, 25, 75, 75});
  const Rects rects = RectsOf(region);
  long area = 0;
  for (auto [l, t, r, b] : rects) area += static_cast<long>(r - l) * (b - t);
  // Two squares of 2500 share a 25 by 25 corner, so the union is 5000 - 625 = 4375. Area alone
  // could hide an overlap balanced by a gap, hence the pairwise check below.
  EXPECT_EQ(area, 50 * 50 * 2 - 25 * 25);
  for (size_t i = 0; i < rects.size(); ++i) {
    for (size_t j = i + 1; j < rects.size(); ++j) {
      auto [l1, t1, r1, b1] = rects[i];
      auto [l2, t2, r2, b2] = rects[j];
      EXPECT_FALSE(prs::Rect_Overlaps({l1, t1, r1, b1}, {l2, t2, r2, b2}));
    }
  }
}

TEST(ClipRegionTest, ManyRectanglesSplitTheTreeAndStayFindable) {
  prs::CClipRegion region;
  region.AddRect({0, 0, 400, 40});
  // Cuts 40 slots, each 2 wide and 20 high, one per 10 pixels: x 2 to 4 for the first and 392 to
  // 394 for the last. None touch, so each subtraction splits what is left further.
  for (int i = 0; i < 40; ++i) region.SubtractRect({i * 10 + 2, 10, i * 10 + 4, 30});
  int visible = 0;
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(region.IsRectVisible({i * 10 + 2, 10, i * 10 + 4, 30}), 0) << i;
    // Probes the strip between two slots, for i = 0 x 5 to 6 between the slots at 2 and 12.
    // Summing the results works only because a visible rectangle gives exactly 1.
    visible += region.IsRectVisible({i * 10 + 5, 12, i * 10 + 6, 14});
  }
  EXPECT_EQ(visible, 40);
  region.Reset();
  EXPECT_EQ(region.RectangleCount(), 0);
}

TEST(ClipRegionTest, CopyFromDuplicatesTheRegion) {
  prs::CClipRegion a, b;
  a.AddRect({0, 0, 100, 100});
  a.SubtractRect({25, 25, 75, 75});
  b.CopyFrom(a);
  EXPECT_EQ(RectsOf(b), RectsOf(a));
  EXPECT_EQ(b.GetSelectionCount(), 4);  // after the walk above
}

class ClipExportsTest : public prs_test::RendererTest {};

TEST_F(ClipExportsTest, ClipRectangleTestsStrictOverlap) {
  prs_SetClipRect_4i(0, 0, 100, 100);
  EXPECT_EQ(prs_Set2dClippingMode(1), 0);
  // Right and bottom edges are exclusive: a rectangle starting at x = 100 only touches the clip
  // edge, while one starting at 99 shares a single column.
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(100, 0, 110, 10), 0);
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(99, 0, 110, 10), 1);
  EXPECT_EQ(prs_Get2dClippingMode(), 1);
  int l, t, r, b;
  prs_GetClipRect_4i(&l, &t, &r, &b);
  EXPECT_EQ(std::make_tuple(l, t, r, b), std::make_tuple(0, 0, 100, 100));
  prs_Set2dClippingMode(0);
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(500, 500, 510, 510), 1);
}

TEST_F(ClipExportsTest, DefaultClipperShowsNothing) {
  prs_Set2dClippingMode(2);
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(0, 0, 10, 10), 0);
  prs_AddClipRect_4i(0, 0, 10, 10);  // no effect on the default clipper
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(0, 0, 10, 10), 0);
  // Starts from ones so that the zero sum must come from the call and not from the initial values.
  ClipperInfo info{1, 1, 1, 1, 1};
  prs_GetActiveClipperInfo(&info);
  EXPECT_EQ(info.addCount + info.subtractCount + info.nodeCount + info.selectedCount, 0);
}

TEST_F(ClipExportsTest, RegionClippingAndClipperLifetime) {
  ClipperHandle region = prs_CreateClipper();
  // The exchange hands back the clipper that was active, here the default one, which is kept for
  // the attempt to free it below.
  ClipperHandle previous = prs_SetActiveClipper(region);
  EXPECT_NE(previous, nullptr);
  EXPECT_EQ(prs_AddClipRect_4i(0, 0, 100, 100), 1);
  EXPECT_EQ(prs_AddClipRect_4i(5, 5, 5, 50), 1);  // empty: changes nothing, not counted
  EXPECT_EQ(prs_SubClipRect_4i(25, 25, 75, 75), 0);
  prs_Set2dClippingMode(2);
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(40, 40, 60, 60), 0);
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(10, 10, 20, 20), 1);
  ClipperInfo info{};
  prs_GetActiveClipperInfo(&info);
  EXPECT_EQ(info.addCount, 1);
  EXPECT_EQ(info.subtractCount, 1);
  // Freeing the active clipper makes the default active; freeing the default does nothing.
  prs_FreeClipper(region);
  // Mode 2 is still set, so the rectangle that was visible a moment ago is now tested against the
  // empty default clipper.
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(10, 10, 20, 20), 0);
  prs_FreeClipper(previous);
  prs_FreeClipper(region);  // already freed: refused
  EXPECT_EQ(prs_IsRectInClippingRegion_4i(10, 10, 20, 20), 0);
}

}  // namespace
