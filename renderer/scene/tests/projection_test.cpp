/*
 * Checks the values derived from a projection's lens, screen size and depth range, and the object
 * transform that runs ahead of projection. The fixture makes a fresh projection current, and its
 * setters then update one shared state that the tests read by reference. The object transform is
 * global as well, so the test that changes it restores it.
 */
#include <gtest/gtest.h>

#include "renderer/include/prismara.h"
#include "renderer/scene/projection.h"

namespace {

using prs::CProjection;
using prs::Projection_State;

class ProjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { projection_.MakeCurrent(); }
  CProjection projection_;
};

// The point lands at 320 + 256 / 2 = 448 and 240 - 256 / 2 = 112. The depth factor q is far / (far
// - near), here 100 / 99.9.
TEST_F(ProjectionTest, DefaultLensProjectsThePointAsWorked) {
  const prs::ProjectionState& s = Projection_State();
  // (1, 1, 2) in camera space on a 640 x 480 back buffer.
  EXPECT_FLOAT_EQ(s.ox + s.zx * 1.0f / 2.0f, 448.0f);
  EXPECT_FLOAT_EQ(s.oy + s.zy * 1.0f / 2.0f, 112.0f);
  EXPECT_EQ(s.scaled, 0);
  EXPECT_FLOAT_EQ(s.nearZ, 0.1f);
  EXPECT_FLOAT_EQ(s.farZ, 100.0f);
  EXPECT_FLOAT_EQ(s.q, 100.0f / 99.9f);
}

TEST_F(ProjectionTest, LogicalScreenOnALargerBackBuffer) {
  projection_.SetSize(1280, 960);
  const prs::ProjectionState& s = Projection_State();
  EXPECT_EQ(s.sx16, 0x20000);
  EXPECT_FLOAT_EQ(s.sx, 2.0f);
  EXPECT_FLOAT_EQ(s.sy, 2.0f);
  EXPECT_EQ(s.scaled, 1);
  EXPECT_FLOAT_EQ(s.zx, 512.0f);
  EXPECT_FLOAT_EQ(s.zy, -512.0f);
  EXPECT_FLOAT_EQ(s.ox, 640.0f);
  EXPECT_FLOAT_EQ(s.oy, 480.0f);
  ProjectionData data;
  EXPECT_EQ(prs_GetProjectionData(&data), &data);
  EXPECT_FLOAT_EQ(data.zoomX, 256.0f);
  EXPECT_FLOAT_EQ(data.pixelZoomX, 512.0f);
  EXPECT_FLOAT_EQ(data.pixelOriginX, 640.0f);
  EXPECT_FLOAT_EQ(data.originX, 320.0f);
  EXPECT_EQ(prs_GetProjectionData(nullptr), nullptr);
}

// Out-of-range input is replaced, not refused: a far plane of 0.05 becomes 0.1, a near plane of 0
// gives a reciprocal of 1, and a zoom of 0.0005 gives a reciprocal of 0 instead of 2000.
TEST_F(ProjectionTest, SettersAndTheirGuards) {
  projection_.SetYAxis(2);
  EXPECT_FLOAT_EQ(Projection_State().yAxis, -1.0f);
  projection_.SetYAxis(1);
  EXPECT_FLOAT_EQ(Projection_State().zy, 256.0f);
  projection_.SetScreenDimensions(800, 600, 1.0f, 500.0f);
  EXPECT_EQ(projection_.originX, 400);
  EXPECT_EQ(projection_.originY, 300);
  projection_.SetZoomFactor(0.0005f, 256.0f);
  EXPECT_FLOAT_EQ(Projection_State().invZx, 0.0f);
  projection_.SetScreenDimensions(640, 480, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(Projection_State().farZ, 0.1f);
  EXPECT_FLOAT_EQ(Projection_State().invNear, 1.0f);
  // A projection that is not current changes nothing of the derived values.
  CProjection other;
  other.SetZoomFactor(1000.0f, 1000.0f);
  EXPECT_FLOAT_EQ(Projection_State().zx, 0.0005f);
}

// The fourth value is the plane's offset: z - 0.1 is positive beyond the near plane, 100 - z
// before the far one.
TEST_F(ProjectionTest, FrustumPlanesAreNormalised) {
  const prs::ProjectionState& s = Projection_State();
  EXPECT_FLOAT_EQ(s.planes[0][3], -0.1f);
  EXPECT_FLOAT_EQ(s.planes[1][3], 100.0f);
  for (int i = 2; i < 6; ++i) {
    const float* p = s.planes[i];
    EXPECT_NEAR(p[0] * p[0] + p[1] * p[1] + p[2] * p[2], 1.0f, 1e-5f);
  }
  // A point on the centre line is inside the four side planes.
  for (int i = 2; i < 6; ++i) EXPECT_GT(s.planes[i][2] * 10.0f, 0.0f);
}

// The pivot is subtracted first and not added back: (2, 0, 0) becomes (1, 0, 0), turns to (0, 1,
// 0) and moves to (0, 1, 5).
TEST_F(ProjectionTest, ObjectTransformMapsThroughPivotAndTranslation) {
  const float turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // 90 degrees about z
  prs_3dTrans_LoadMatrix(turn);
  prs_3dTrans_SetPivotPoint(1, 0, 0);
  prs_3dTrans_SetTranslation(0, 0, 5);
  float x = 2, y = 0, z = 0;
  prs::Transform_Point(&x, &y, &z);
  EXPECT_FLOAT_EQ(x, 0.0f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  EXPECT_FLOAT_EQ(z, 5.0f);
  prs_3dTrans_LoadIdentityMatrix();
  x = 2, y = 0, z = 0;
  prs::Transform_Point(&x, &y, &z);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(z, 5.0f);
  prs_3dTrans_SetPivotPoint(0, 0, 0);
  prs_3dTrans_SetTranslation(0, 0, 0);
}

}  // namespace
