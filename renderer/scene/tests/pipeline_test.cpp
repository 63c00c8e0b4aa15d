/*
 * Tests the path a polygon takes from object-space corners to batched vertices, together with the
 * sort table and the vertex buffer. Corners go into one shared polygon buffer; a test then runs
 * the whole transform, or writes the screen fields itself and submits directly, which reaches
 * clipping without projection. Results are read back through the batch view as vertex counts,
 * positions, indices and command stream entries. Buffer, batch, sort switch and sort table live
 * outside the fixtures, so tests flush before counting and undo what they switch on. Sorting needs
 * the table initialised and its buffers prepared before anything is filed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/sort_table.h"
#include "renderer/scene/tests/scene_fixture.h"
#include "renderer/scene/vertex_buffer.h"

namespace prs_test {
namespace {

using prs::PolygonVertex;

// Near is 1 and far is 100 on a 640 x 480 screen. With the default zoom of 256 and the origin in
// the middle, camera point (1, 1, 5) lands at x = 320 + 256 / 5 = 371.2 and y = 240 - 256 / 5 =
// 188.8. The corner values in the tests are chosen against these numbers.
class PipelineTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_NE(Open(640, 480, 32, 1), nullptr);
    prs_SetRenderDest(PRS_TEXTURE_BACK_BUFFER_3D);
    prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 100.0f);
    prs_3dTrans_LoadIdentityMatrix();
    prs_3dTrans_SetPivotPoint(0, 0, 0);
    prs_3dTrans_SetTranslation(0, 0, 0);
    prs_EnableBackfaceCulling(0);
    // Leaves the batch empty, so that a test's vertex counts hold nothing from the setup.
    prs::Batch_Flush();
  }
  void TearDown() override {
    // Draw mode and sort switch outlive the fixture object, and a failed ASSERT leaves a test body
    // before its own prs_DisableSortFlags. Resetting both here keeps them from changing the next
    // test's counts.
    prs_SetPolygonDrawMode(0);
    prs::Pipeline_SortSwitch() = 0;
    SceneTest::TearDown();
  }
  // Fills the buffer with camera-space corners (identity transform) and runs the pipeline.
  void Transform(const std::vector<std::array<float, 3>>& corners) {
    // The shared buffer is filled without a bounds check, so the corner count must fit its array.
    // Nothing is flushed here: a caller that compares counts over several calls has to flush
    // between them.
    prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
    for (size_t i = 0; i < corners.size(); ++i) {
      PolygonVertex& v = pb.v[i];
      // Removes what an earlier polygon left in the vertex. Only the object position and the
      // diffuse colour are inputs; the screen fields are left to the transform.
      std::memset(&v, 0, sizeof v);
      v.obj[0] = corners[i][0];
      v.obj[1] = corners[i][1];
      v.obj[2] = corners[i][2];
      v.b.diffuse = 0xFFFFFFFFu;
    }
    pb.n = static_cast<int>(corners.size());
    prs::Pipeline_TransformPolygon();
  }
  // Sums the triangle counts in the command stream by stepping over it one command at a time. A
  // triangle command takes two entries (code, count), a texture command three, a depth mode
  // command two and other codes one. A wrong length would make the walk read an operand as a code.
  static int Triangles() {
    const prs::BatchView v = prs::Batch_View();
    int n = 0;
    // Stops one entry before the end because a triangle command reads the entry after its code; a
    // last one-entry command adds nothing to the sum anyway.
    for (int i = 0; i + 1 < v.streamLength;) {
      if (v.stream[i] == prs::kOpTriangles) {
        n += v.stream[i + 1];
        i += 2;
      } else if (v.stream[i] == prs::kOpTexture) {
        i += 3;
      } else {
        i += v.stream[i] == prs::kOpZMode ? 2 : 1;
      }
    }
    return n;
  }
};

// The fixture passes 0 to prs_EnableBackfaceCulling, yet the second case still expects no
// vertices, so this facing test does not depend on that switch. The second case is the first with
// two corners swapped, which turns the sign of the product. The edge-on corners lie on the view
// axis and project to the same point, (320, 240), but their three vertices are still emitted.
TEST_F(PipelineTest, FacingProductZeroIsDrawnNegativeIsNot) {
  struct Case {
    const char* what;
    std::vector<std::array<float, 3>> corners;
    int vertices;
  } cases[] = {
      {"facing", {{-1, -1, 5}, {1, -1, 5}, {-1, 1, 5}}, 3},
      {"facing away", {{-1, -1, 5}, {-1, 1, 5}, {1, -1, 5}}, 0},
      // Corners on one line through the eye: the product is exactly 0.
      {"edge on", {{0, 0, 2}, {0, 0, 4}, {0, 0, 6}}, 3},
  };
  for (const Case& c : cases) {
    prs::Batch_Flush();
    Transform(c.corners);
    EXPECT_EQ(prs::Batch_View().vertexCount, c.vertices) << c.what;
  }
}

TEST_F(PipelineTest, ScreenEdgesAndNegativeZero) {
  PolygonVertex v{};
  v.b.z = 5.0f;
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{0.0f, 10.0f, true},     {640.0f, 10.0f, true}, {-0.0f, 10.0f, false},
               {640.01f, 10.0f, false}, {10.0f, 480.0f, true}, {10.0f, -0.0f, false}};
  for (const Case& c : cases) {
    v.b.x = c.x;
    v.b.y = c.y;
    EXPECT_EQ(prs::Pipeline_CornerInside(v), c.inside) << c.x << " " << c.y;
  }
  // With x and y well inside, the result now depends on depth alone. The near plane itself belongs
  // to the inside.
  v.b.x = v.b.y = 10.0f;
  v.b.z = 1.0f;  // exactly near
  EXPECT_TRUE(prs::Pipeline_CornerInside(v));
  v.b.z = 0.99f;
  EXPECT_FALSE(prs::Pipeline_CornerInside(v));
}

TEST_F(PipelineTest, SixCornerStripWithFourInside) {
  // Corners 0-3 on the screen, 4 and 5 off its right edge.
  prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
  const float xs[6] = {100, 100, 200, 200, 700, 700};
  const float ys[6] = {100, 200, 100, 200, 100, 200};
  for (int i = 0; i < 6; ++i) {
    PolygonVertex& v = pb.v[i];
    std::memset(&v, 0, sizeof v);
    v.b.x = xs[i];
    v.b.y = ys[i];
    v.b.z = 5.0f;
    // Reciprocal of the depth 5, kept consistent by hand because the transform that would derive
    // it is not run.
    v.b.rhw = 0.2f;
  }
  prs::Pipeline_SubmitPolygon(6);
  // The strip of four (two triangles), then (2,3,4) cut to a quadrilateral and (3,4,5), with
  // two corners beyond the edge, to a triangle.
  EXPECT_EQ(Triangles(), 2 + 2 + 1);
  // The uncut strip stores its shared corners once, 4 vertices for two triangles, while each cut
  // triangle brings its own corners: 4 + 4 + 3 = 11.
  EXPECT_EQ(prs::Batch_View().vertexCount, 4 + 4 + 3);
  for (int i = 0; i < prs::Batch_View().vertexCount; ++i) {
    EXPECT_LE(prs::Batch_View().vertices[i].x, 640.0f);
  }
}

// One corner cut off leaves a quadrilateral, two leave a triangle. In the second case the edge
// from (-0.2, -0.2, 0.5) to (1, -1, 5) meets z = 1 after (1 - 0.5) / 4.5 = 1/9 of its length, at
// about (-0.067, -0.289), or (303, 314) on the screen. The cuts stay away from the screen edges,
// so the vertex counts show the near plane alone.
TEST_F(PipelineTest, NearPlaneCutsGiveQuadsAndTriangles) {
  struct Case {
    const char* what;
    std::vector<std::array<float, 3>> corners;
    int vertices;
  } cases[] = {
      {"wholly nearer", {{-1, -1, 0.5f}, {1, -1, 0.5f}, {-1, 1, 0.5f}}, 0},
      {"one corner nearer", {{-0.2f, -0.2f, 0.5f}, {1, -1, 5}, {-1, 1, 5}}, 4},
      {"two corners nearer", {{-0.1f, -0.1f, 0.5f}, {0.1f, -0.1f, 0.5f}, {0, 1, 5}}, 3},
  };
  for (const Case& c : cases) {
    prs::Batch_Flush();
    Transform(c.corners);
    const prs::BatchView v = prs::Batch_View();
    ASSERT_EQ(v.vertexCount, c.vertices) << c.what;
    for (int i = 0; i < v.vertexCount; ++i) EXPECT_GE(v.vertices[i].x, 0.0f) << c.what;
  }
  // The two new corners lie on the near plane (near 1.0): their reciprocal depth is 1.
  prs::Batch_Flush();
  Transform({{-0.2f, -0.2f, 0.5f}, {1, -1, 5}, {-1, 1, 5}});
  const prs::BatchView v = prs::Batch_View();
  int onNear = 0;
  // The exact comparison is possible because near is 1, whose reciprocal is exact. The two uncut
  // corners have depth 5 and a reciprocal near 0.2, so they are not counted.
  for (int i = 0; i < v.vertexCount; ++i) onNear += v.vertices[i].rhw == 1.0f ? 1 : 0;
  EXPECT_EQ(onNear, 2);
}

// The corners project to about (-4800, 5360), (5440, 5360) and (320, -4880), a triangle that
// covers the whole screen. What remains is the screen rectangle, hence at least 4 corners. Cutting
// a convex polygon by one edge adds at most one corner, so four edges give at most 3 + 4 = 7.
TEST_F(PipelineTest, ATriangleLargerThanTheScreenIsCutToIt) {
  Transform({{-100, -100, 5}, {100, -100, 5}, {0, 100, 5}});
  const prs::BatchView v = prs::Batch_View();
  EXPECT_GE(v.vertexCount, 4);
  EXPECT_LE(v.vertexCount, 7);
  for (int i = 0; i < v.vertexCount; ++i) {
    EXPECT_GE(v.vertices[i].x, 0.0f);
    EXPECT_LE(v.vertices[i].x, 640.0f);
    EXPECT_GE(v.vertices[i].y, 0.0f);
    EXPECT_LE(v.vertices[i].y, 480.0f);
  }
}

// Strip corners are shared by up to three triangles, so writing a cut corner back into the buffer
// would spoil the triangles that follow.
TEST_F(PipelineTest, ClippedCornersNeverOverwriteTheStrip) {
  // Ten corners, every triangle crossing the left edge: the buffer's corners stay as filled.
  prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
  for (int i = 0; i < 10; ++i) {
    PolygonVertex& v = pb.v[i];
    std::memset(&v, 0, sizeof v);
    // Even corners are off the left edge and odd ones on the screen. A triangle starting at an
    // even corner therefore has two corners off, one starting at an odd corner has one off.
    v.b.x = (i % 2) ? 50.0f : -50.0f;
    v.b.y = 20.0f + 40.0f * i;
    v.b.z = 5.0f;
    v.b.rhw = 0.2f;
    // The corner number in the colour makes each corner distinct, so the memory comparison would
    // also notice two corners exchanged.
    v.b.diffuse = 0xFF000000u | static_cast<uint32_t>(i);
  }
  PolygonVertex saved[10];
  std::memcpy(saved, pb.v, sizeof saved);
  prs::Pipeline_SubmitPolygon(10);
  EXPECT_EQ(std::memcmp(saved, pb.v, sizeof saved), 0);
  // Eight triangles: four with one corner off (quadrilaterals), four with two (triangles).
  EXPECT_EQ(Triangles(), 4 * 2 + 4 * 1);
}

// Each row breaks one boundary with all three corners and keeps within the others, so an empty
// batch can be put down to that boundary. The corners are submitted directly because the rows are
// given in screen coordinates.
TEST_F(PipelineTest, ATriangleWhollyBeyondOneBoundaryGivesNothing) {
  // Screen corners, one table row a boundary: every corner beyond it.
  struct Case {
    const char* what;
    float x[3], y[3], z;
  } cases[] = {
      {"nearer", {100, 200, 100}, {100, 100, 200}, 0.5f},
      {"farther", {100, 200, 100}, {100, 100, 200}, 150.0f},
      {"left", {-300, -10, -300}, {100, 100, 200}, 5.0f},
      {"right", {650, 900, 650}, {100, 100, 200}, 5.0f},
      {"above", {100, 200, 100}, {-300, -300, -10}, 5.0f},
      {"below", {100, 200, 100}, {490, 490, 700}, 5.0f},
  };
  prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
  for (const Case& c : cases) {
    prs::Batch_Flush();
    for (int i = 0; i < 3; ++i) {
      PolygonVertex& v = pb.v[i];
      std::memset(&v, 0, sizeof v);
      v.b.x = c.x[i];
      v.b.y = c.y[i];
      v.b.z = c.z;
      v.b.rhw = 1.0f / c.z;
    }
    prs::Pipeline_SubmitPolygon(3);
    EXPECT_EQ(prs::Batch_View().vertexCount, 0) << c.what;
  }
}

// The other corners project to x = 320 - 256 * 10 / 5 = -192. Both edges from corner 0 meet the
// near plane at x = 0.5 - 10.5 / 9 = -0.667, which is screen x = 149. A left-edge check done first
// would see three negative x values and drop a triangle that is partly visible.
TEST_F(PipelineTest, ACornerNearerThanTheNearPlaneIsCutBeforeAnyScreenEdge) {
  // Corner 0 is nearer than the near plane: its screen fields are what they were before (far
  // left here), not a projection. The other two project left of the screen. Cut at the near
  // plane first, the triangle still reaches onto the screen.
  prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
  const float obj[3][3] = {{0.5f, 0.0f, 0.5f}, {-10.0f, 1.0f, 5.0f}, {-10.0f, -1.0f, 5.0f}};
  for (int i = 0; i < 3; ++i) {
    PolygonVertex& v = pb.v[i];
    std::memset(&v, 0, sizeof v);
    for (int j = 0; j < 3; ++j) v.obj[j] = obj[i][j];
    v.b.x = -1000.0f;
    v.b.diffuse = 0xFFFFFFFFu;
  }
  pb.n = 3;
  prs::Pipeline_TransformPolygon();
  // These three checks establish the premise: the transform left corner 0's screen x alone, and
  // all three x values are negative. Without that the test would pass without proving the order of
  // the cuts.
  ASSERT_EQ(pb.v[0].b.x, -1000.0f);
  ASSERT_LT(pb.v[1].b.x, 0.0f);
  ASSERT_LT(pb.v[2].b.x, 0.0f);
  const prs::BatchView v = prs::Batch_View();
  ASSERT_GE(v.vertexCount, 3);
  for (int i = 0; i < v.vertexCount; ++i) {
    EXPECT_GE(v.vertices[i].x, 0.0f);
    EXPECT_LE(v.vertices[i].x, 640.0f);
    EXPECT_GE(v.vertices[i].y, 0.0f);
    EXPECT_LE(v.vertices[i].y, 480.0f);
  }
}

// Each channel moves from x towards y by w / 256 of the difference, with the fraction dropped: 255
// * 128 / 256 gives 127, or 0x7F. Weight 0 returns x, but 255 stops one short of y: a channel
// going from 255 to 0 loses 254 and ends at 1, one going up ends at 254. Equal colours come back
// unchanged at weight 77, so rounding does not darken them.
TEST_F(PipelineTest, BlendWeights) {
  struct Case {
    uint32_t x, y;
    int w;
    uint32_t out;
  } cases[] = {{0x00000000u, 0xFFFFFFFFu, 128, 0x7F7F7F7Fu},
               {0xFF00FF00u, 0x00FF00FFu, 0, 0xFF00FF00u},
               {0xFF00FF00u, 0x00FF00FFu, 255, 0x01FE01FEu},
               {0x10203040u, 0x10203040u, 77, 0x10203040u}};
  for (const Case& c : cases) EXPECT_EQ(prs::Pipeline_BlendColor(c.x, c.y, c.w), c.out);
}

// Draw mode 1 suppresses the batch output but not the sort table. The same triangle is sent twice:
// without the sort flag no vertex appears, with it one entry is filed.
TEST_F(PipelineTest, DrawModeOneEmitsNothingButStillFiles) {
  prs_InitSorttable(4, 65536);
  prs::Sort_PrepareBuffers();
  prs_SetPolygonDrawMode(1);
  Transform({{-1, -1, 5}, {1, -1, 5}, {-1, 1, 5}});
  EXPECT_EQ(prs::Batch_View().vertexCount, 0);
  prs_EnableSortFlags(1);
  Transform({{-1, -1, 5}, {1, -1, 5}, {-1, 1, 5}});
  EXPECT_EQ(prs::Sort_EntryCount(), 1);
  prs_DisableSortFlags(1);
  EXPECT_EQ(prs::Pipeline_SortSwitch(), 0u);
  prs_CleanupSorttable();
}

// The bucket is mean depth times scale, held between 0 and 2^15 - 1 for a table made with 15. So
// 100 * 25 gives 2500, 5000 * 25 = 125000 is held at 32767, and a negative depth or scale ends in
// bucket 0. Sizes 17 and -1 are refused with 0.
TEST_F(PipelineTest, SortBucketsAndEntries) {
  EXPECT_EQ(prs_InitSorttable(17, 100), 0);
  EXPECT_EQ(prs_InitSorttable(-1, 100), 0);
  ASSERT_EQ(prs_InitSorttable(15, 1 << 20), 1);
  prs_SetSortScaleValue(25.0f);
  prs::Sort_PrepareBuffers();
  struct Case {
    float mean;
    int bucket;
  } cases[] = {{100.0f, 2500}, {1310.68f, 32767}, {5000.0f, 32767}, {0.0f, 0}, {-3.0f, 0}};
  for (const Case& c : cases) EXPECT_EQ(prs::Sort_BucketOf(c.mean), c.bucket) << c.mean;
  prs_SetSortScaleValue(-1.0f);
  EXPECT_EQ(prs::Sort_BucketOf(100.0f), 0);
  prs_SetSortScaleValue(25.0f);
  // Filing: 16 + 84 n bytes an entry; equal keys come out in reverse filing order.
  prs_EnableSortFlags(1);
  prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
  for (uint32_t color : {0xFF0000FFu, 0xFF00FF00u}) {
    for (int i = 0; i < 3; ++i) {
      PolygonVertex& v = pb.v[i];
      std::memset(&v, 0, sizeof v);
      // The comparison yields 0 or 1, which places the corners at (10, 10), (60, 10) and (10, 60),
      // clear of the screen edges, so that no cut changes the entry size.
      v.b.x = 10.0f + 50.0f * (i == 1);
      v.b.y = 10.0f + 50.0f * (i == 2);
      v.b.z = 10.0f;
      v.b.rhw = 0.1f;
      v.b.diffuse = color;
    }
    prs::Pipeline_SubmitPolygon(3);
  }
  // Two triangles of three corners: 2 * (16 + 252) = 536 bytes.
  EXPECT_EQ(prs::Sort_PoolUsed(), 2 * (16 + 84 * 3));
  prs_DisableSortFlags(1);
  // Empties the batch before the buckets are drawn, so the six vertices expected next come from
  // the sort table.
  prs::Batch_Flush();
  prs::Sort_DrawBuckets();
  const prs::BatchView v = prs::Batch_View();
  ASSERT_EQ(v.vertexCount, 6);
  EXPECT_EQ(v.vertices[0].diffuse, 0xFF00FF00u);
  EXPECT_EQ(v.vertices[3].diffuse, 0xFF0000FFu);
  prs_CleanupSorttable();
}

TEST_F(PipelineTest, SortedPolygonsComeFarthestFirstAndAClearForgetsThem) {
  ASSERT_EQ(prs_InitSorttable(15, 1 << 20), 1);
  prs_SetSortScaleValue(25.0f);
  prs::Sort_PrepareBuffers();
  prs::Sort_ClearBuckets();
  prs_EnableSortFlags(1);
  prs::PolygonBuffer& pb = prs::Pipeline_Buffer();
  // All three corners share one depth, so the mean that selects the bucket is exactly the depth
  // passed in.
  auto file = [&pb](float depth, uint32_t color) {
    for (int i = 0; i < 3; ++i) {
      PolygonVertex& v = pb.v[i];
      std::memset(&v, 0, sizeof v);
      v.b.x = 10.0f + 50.0f * (i == 1);
      v.b.y = 10.0f + 50.0f * (i == 2);
      v.b.z = depth;
      v.b.rhw = 1.0f / depth;
      v.b.diffuse = color;
    }
    prs::Pipeline_SubmitPolygon(3);
  };
  // Flushes first, then draws the buckets, and reads one colour per triangle. The step of three
  // relies on each filed polygon being an uncut triangle with vertices of its own.
  auto drawn = []() {
    prs::Batch_Flush();
    prs::Sort_DrawBuckets();
    const prs::BatchView v = prs::Batch_View();
    std::vector<uint32_t> colors;
    for (int i = 0; i < v.vertexCount; i += 3) colors.push_back(v.vertices[i].diffuse);
    return colors;
  };
  // Buckets far apart, filed in no order: the farthest comes first.
  file(40.0f, 0xFF000001u);
  file(2.0f, 0xFF000002u);
  file(90.0f, 0xFF000003u);
  file(20.0f, 0xFF000004u);
  EXPECT_EQ(drawn(), (std::vector<uint32_t>{0xFF000003u, 0xFF000001u, 0xFF000004u, 0xFF000002u}));
  // The next scene begins with a clear: only what it files is drawn, nearest buckets too.
  prs::Sort_ClearBuckets();
  prs::Sort_PrepareBuffers();
  file(1.5f, 0xFF000005u);
  EXPECT_EQ(drawn(), (std::vector<uint32_t>{0xFF000005u}));
  prs::Sort_ClearBuckets();
  EXPECT_TRUE(drawn().empty());
  prs_DisableSortFlags(1);
  prs_CleanupSorttable();
}

// The grid runs in rows of 16 at depth 5 with a spacing of 0.1, so 256 vertices make a 16 x 16
// square. The box is a corner and a size: it spans depth 4.9 to 5.1 and so encloses the grid.
class VertexBufferTest : public PipelineTest {
 protected:
  std::vector<PolyVertexCOLUV> Grid(int n) {
    std::vector<PolyVertexCOLUV> v;
    for (int i = 0; i < n; ++i) {
      v.push_back({static_cast<float>(i % 16) * 0.1f, static_cast<float>(i / 16) * 0.1f, 5.0f,
                   0xFFFFFFFFu, 0.0f, 0.0f});
    }
    return v;
  }
  BoundingBox box{0, 0, 4.9f, 1.6f, 1.6f, 0.2f};
};

// A buffer holds at most 256 vertices, as many as an 8-bit index can number. A refused set (-3)
// also drops the buffer, so later draws give -5 until a set succeeds. A box out of view gives -4
// instead, and a draw after it returns 0, not -5: callers can go on drawing without treating it as
// an error.
TEST_F(VertexBufferTest, BadSetClearsTheBufferAndDrawsGiveMinusFive) {
  std::vector<PolyVertexCOLUV> v = Grid(257);
  EXPECT_EQ(prs_SetVertexBuffer_COLUV(v.data(), 257, &box), -3);
  const uint8_t tri[3] = {0, 1, 2};
  EXPECT_EQ(prs_DrawIndexedTriangleListVB(tri, 1), -5);
  EXPECT_EQ(prs_DrawTriangleListVB(1), -5);
  EXPECT_EQ(prs_SetVertexBuffer_COLUV(nullptr, 3, &box), -3);
  EXPECT_EQ(prs_DrawTriangleListVB(1), -5);
  EXPECT_EQ(prs_SetVertexBuffer_COLUV(v.data(), 3, &box), 0);
  EXPECT_EQ(prs_DrawIndexedTriangleListVB(tri, 2049), -3);
  EXPECT_EQ(prs_DrawTriangleListVB(2), -3);  // six vertices of a buffer of three
  BoundingBox behind{0, 0, -10, 1, 1, 1};
  EXPECT_EQ(prs_SetVertexBuffer_COLUV(v.data(), 3, &behind), -4);
  EXPECT_EQ(prs_DrawTriangleListVB(1), 0);
}

// A second draw continues the open triangle command until its count reaches 255. Of its 200
// triangles, 55 complete the first command and 145 start the next, 400 in total.
TEST_F(VertexBufferTest, CommandsMergeUpTo255) {
  std::vector<PolyVertexCOLUV> v = Grid(256);
  ASSERT_EQ(prs_SetVertexBuffer_COLUV(v.data(), 256, &box), 0);
  std::vector<uint8_t> tris;
  for (int i = 0; i < 200; ++i) {
    tris.push_back(0);
    // The largest index used is 17 + 199 = 216, within the 256 vertices, so no triangle is left
    // out for its indices.
    tris.push_back(static_cast<uint8_t>(1 + i % 200));
    tris.push_back(static_cast<uint8_t>(17 + i % 200));
  }
  const int start = prs::Batch_View().streamLength;
  EXPECT_EQ(prs_DrawIndexedTriangleListVB(tris.data(), 200), 0);
  EXPECT_EQ(prs_DrawIndexedTriangleListVB(tris.data(), 200), 0);
  const prs::BatchView b = prs::Batch_View();
  ASSERT_EQ(b.streamLength, start + 3 + 2 + 2);  // texture, {3, 255}, {3, 145}
  EXPECT_EQ(b.stream[start + 4], 255);
  EXPECT_EQ(b.stream[start + 6], 145);
  // A vertex number past the buffer draws nothing.
  const uint8_t bad[3] = {0, 1, 255};
  std::vector<PolyVertexCOLUV> few = Grid(4);
  ASSERT_EQ(prs_SetVertexBuffer_COLUV(few.data(), 4, &box), 0);
  const int indices = prs::Batch_View().indexCount;
  // The call still returns 0; the unchanged index count is what shows that the triangle was
  // skipped.
  EXPECT_EQ(prs_DrawIndexedTriangleListVB(bad, 1), 0);
  EXPECT_EQ(prs::Batch_View().indexCount, indices);
}

// At depth 5 the corners of (0, 1, 2) lie 51.2 pixels apart along each axis, so C is about -2621
// with factor -1 and +2621 with +1. Triangle (3, 4, 5) has the opposite order and sign. Each case
// therefore offers one triangle of each sign, and a count of 1 alone does not tell which was kept;
// the first index does.
TEST_F(VertexBufferTest, CullingRulesOfBothDraws) {
  // Screen area C of (0, 1, 2): negative for this corner order with the Y axis down.
  std::vector<PolyVertexCOLUV> v = {{0, 0, 5, 0xFFFFFFFFu, 0, 0}, {1, 0, 5, 0xFFFFFFFFu, 0, 0},
                                    {0, 1, 5, 0xFFFFFFFFu, 0, 0}, {0, 0, 5, 0xFFFFFFFFu, 0, 0},
                                    {0, 1, 5, 0xFFFFFFFFu, 0, 0}, {1, 0, 5, 0xFFFFFFFFu, 0, 0}};
  BoundingBox b{0, 0, 4.9f, 1, 1, 0.2f};
  prs_EnableBackfaceCulling(1);
  struct Case {
    int yAxis;
    int indexedKept;  // of the two triangles, C < 0 first
    int plainKept;
  } cases[] = {{0, 1, 1}, {1, 1, 1}};
  for (const Case& c : cases) {
    prs_SetYAxis(c.yAxis);
    prs::Batch_Flush();
    // Set again after the flush and the axis change, so that the vertices and their base belong to
    // this case.
    ASSERT_EQ(prs_SetVertexBuffer_COLUV(v.data(), 6, &b), 0);
    const uint8_t tris[6] = {0, 1, 2, 3, 4, 5};
    const int before = prs::Batch_View().indexCount;
    prs_DrawIndexedTriangleListVB(tris, 2);
    const int indexed = (prs::Batch_View().indexCount - before) / 3;
    EXPECT_EQ(indexed, c.indexedKept) << c.yAxis;
    // The factor turns the projection too: (0, 1, 2) has C < 0 with -1 and C > 0 with +1,
    // and the indexed draw keeps it both times.
    const uint16_t first = prs::Batch_View().indices[before];
    EXPECT_EQ(first - prs::VertexBuffer_Base(), 0) << c.yAxis;
    const int mid = prs::Batch_View().indexCount;
    prs_DrawTriangleListVB(2);
    EXPECT_EQ((prs::Batch_View().indexCount - mid) / 3, c.plainKept) << c.yAxis;
    // The plain-order draw keeps C < 0 whatever the factor: (3, 4, 5) once the axis flips.
    EXPECT_EQ(prs::Batch_View().indices[mid] - prs::VertexBuffer_Base(), c.yAxis == 0 ? 0 : 3);
  }
  // The fixture's own setup does not set the axis, so it is put back here.
  prs_SetYAxis(0);
}

// Indices in the batch are the caller's numbers plus the base where the buffer's vertices begin. A
// flush makes that base invalid (-1), and the next draw places the vertices again without a new
// set call. The rectangle takes vertices 0 to 3, so the base becomes 4 and index 0 is written as
// 4.
TEST_F(VertexBufferTest, AFlushMovesTheBufferToANewBase) {
  std::vector<PolyVertexCOLUV> v = Grid(8);
  const uint8_t tri[3] = {0, 1, 2};
  ASSERT_EQ(prs_SetVertexBuffer_COLUV(v.data(), 8, &box), 0);
  EXPECT_EQ(prs::VertexBuffer_Base(), 0);
  prs_DrawIndexedTriangleListVB(tri, 1);
  prs::Batch_Flush();
  EXPECT_EQ(prs::VertexBuffer_Base(), -1);
  prs_SetConstantColor(0xFF00FF00u);
  prs_FillSolidRect(0, 0, 4, 4);  // a quad first: the buffer lands after it
  EXPECT_EQ(prs_DrawIndexedTriangleListVB(tri, 1), 0);
  EXPECT_EQ(prs::VertexBuffer_Base(), 4);
  const prs::BatchView b = prs::Batch_View();
  EXPECT_EQ(b.indices[b.indexCount - 3], 4);
}

}  // namespace
}  // namespace prs_test
