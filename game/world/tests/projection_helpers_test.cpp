/*
 * Pins the projector, frustum, matrix and sprite helpers to results worked out by hand. The tests
 * that project or cull follow one path: fill in the TestRenderer's projection, build an unturned
 * camera object, then call Setup, which copies that projection into the projector and derives the
 * frustum from it and the camera. The projection must therefore be set before Setup. The sprite
 * tests call Draw and read back the vertices that the renderer recorded.
 */
#include "game/world/projection_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/world/tests/test_renderer.h"

using namespace world;

namespace {

// Zeroing the whole object puts it at the origin and clears the unused fourth float of each matrix
// row, so a test has to set only what it varies.
SceneObject IdentityObject() {
  SceneObject o;
  std::memset(&o, 0, sizeof o);
  o.localMatrix[0][0] = o.localMatrix[1][1] = o.localMatrix[2][2] = 1.0f;
  o.worldMatrix[0][0] = o.worldMatrix[1][1] = o.worldMatrix[2][2] = 1.0f;
  return o;
}

TEST(Projector, SetupTakesProjectionAndResetsTransform) {
  TestRenderer r;
  r.projection.zoomX = 640.0f;
  r.projection.zoomY = 480.0f;
  r.projection.originX = 320.0f;
  SceneObject camera = IdentityObject();
  camera.worldPosition[2] = -5.0f;  // the frame's origin 5 ahead of the eye: the eye at z 5
  CProjector p;
  p.Setup(&camera);
  EXPECT_EQ(p.object, &camera);
  EXPECT_FLOAT_EQ(p.projection.zoomX, 640.0f);
  // Setup makes exactly these three renderer calls in this order: identity first, then a zero
  // translation and a zero pivot, so that no earlier transform leaks into the projection.
  ASSERT_EQ(r.calls.size(), 3u);
  EXPECT_EQ(r.calls[0], "prs_3dTrans_LoadIdentityMatrix");
  EXPECT_EQ(r.calls[1], "prs_3dTrans_SetTranslation 0 0 0");
  EXPECT_EQ(r.calls[2], "prs_3dTrans_SetPivotPoint 0 0 0");
  EXPECT_FLOAT_EQ(p.frustum.position[2], 5.0f);
}

TEST(Projector, DepthOneProjectsAndJustBelowFails) {
  TestRenderer r;
  r.projection.zoomX = 100.0f;
  r.projection.zoomY = 50.0f;
  r.projection.originX = 10.0f;
  r.projection.originY = 20.0f;
  SceneObject camera = IdentityObject();
  CProjector p;
  p.Setup(&camera);
  float x = 2.0f, y = 3.0f, z = 1.0f;
  ASSERT_EQ(p.ProjectPoint(&x, &y, &z), 1);
  // Screen x is 2 * 100 / 1 + 10 = 210 and screen y is 3 * 50 / 1 + 20 = 170.
  EXPECT_FLOAT_EQ(x, 210.0f);
  EXPECT_FLOAT_EQ(y, 170.0f);
  EXPECT_FLOAT_EQ(z, 1.0f);
  EXPECT_FLOAT_EQ(p.inverseDepth, 1.0f);

  x = 2.0f, y = 3.0f, z = 0.999f;
  EXPECT_EQ(p.ProjectPoint(&x, &y, &z), 0);
  EXPECT_FLOAT_EQ(x, 2.0f);  // the rotated point stays
  EXPECT_FLOAT_EQ(y, 3.0f);
  EXPECT_FLOAT_EQ(z, 0.999f);
}

TEST(Frustum, PlanesAreNormalisedAndTheVerticalOnesUseTheHorizontalOrigin) {
  TestRenderer r;
  r.projection.zoomX = 3.0f;
  r.projection.zoomY = 8.0f;
  r.projection.originX = 4.0f;
  r.projection.originY = 99.0f;
  SceneObject camera = IdentityObject();
  CProjector p;
  p.Setup(&camera);
  const auto& f = p.frustum;
  // The side plane's normal is built from zoomX 3 and originX 4. Its length is 5, which gives 0.6
  // and 0.8; the opposite plane only flips the sign of x.
  EXPECT_FLOAT_EQ(f.planes[0][0], 0.6f);
  EXPECT_FLOAT_EQ(f.planes[0][2], 0.8f);
  EXPECT_FLOAT_EQ(f.planes[1][0], -0.6f);
  // The length comes from zoomY 8 and originX 4. An originY of 99 is set so that using it here
  // would give clearly different values.
  const float n = std::sqrt(64.0f + 16.0f);
  EXPECT_FLOAT_EQ(f.planes[2][1], 8.0f / n);
  EXPECT_FLOAT_EQ(f.planes[2][2], 4.0f / n);
  EXPECT_FLOAT_EQ(f.planes[3][1], -8.0f / n);
  for (const auto& plane : f.planes) EXPECT_EQ(plane[3], 0.0f);
}

TEST(Frustum, SphereTests) {
  TestRenderer r;
  // Zoom and origin of 1 turn the side planes by 45 degrees. The sphere at z -0.5 is about 0.35
  // behind them, less than its radius of 1, so it counts as visible; at z -2 it is about 1.41
  // behind and is culled.
  r.projection.zoomX = r.projection.zoomY = 1.0f;
  r.projection.originX = 1.0f;
  SceneObject camera = IdentityObject();
  CProjector p;
  p.Setup(&camera);
  struct Case {
    float x, y, z, radius;
    int visible;
  } cases[] = {
      {0, 0, 10, 1, 1},     // straight ahead
      {0, 0, -0.5f, 1, 1},  // centre behind the eye, radius reaching in front
      {0, 0, -2, 1, 0},     // wholly behind
      {100, 0, 10, 1, 0},   // far off to the side
      {0, -100, 10, 1, 0},  // far above
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.frustum.IsSphereVisible(c.x, c.y, c.z, c.radius), c.visible)
        << c.x << " " << c.y << " " << c.z;
  }
}

TEST(Matrix, MultiplyAndTranspose) {
  SceneObject o = IdentityObject();
  const float m[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) o.localMatrix[i][j] = m[i][j];
  }
  o.localMatrix[0][3] = 1000.0f;  // the fourth float of a row is not part of the matrix
  float copy[9];
  Mat_CopyFromObject(copy, &o);
  // The copy packs three floats to a row, so element 3 is the start of the second row and not the
  // 1000 stored as padding.
  EXPECT_EQ(copy[3], 4.0f);
  float x = 1, y = 0, z = 0;
  Mat_MultiplyVector(&x, &y, &z, copy);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(z, 7.0f);
  // The vector is set again because both functions overwrite their arguments. A unit x picks out
  // the first column (1, 4, 7) in the plain product and the first row (1, 2, 3) in the transposed
  // one.
  x = 1, y = 0, z = 0;
  Mat_RotateByTranspose(&o, &x, &y, &z);
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.0f);
  EXPECT_EQ(z, 3.0f);
}

TEST(Sprites, QuadMirrorsOneQuarterIntoFour) {
  TestRenderer r;
  CSpriteQuad q;
  q.x = 100;
  q.y = 50;
  q.z = 7;
  q.halfWidth = 10;
  q.halfHeight = 5;
  q.colour = 0x80FF0000u;
  q.Draw();
  ASSERT_EQ(r.spriteQuads.size(), 4u);
  const auto& first = r.spriteQuads[0];  // grid 0, 1, 4, 3
  // The outer corner lies at 100 - 10 and 50 + 5. Texture coordinates run from 0 there to 1 at the
  // centre, so one quarter picture serves all four quads.
  EXPECT_EQ(first[0].x, 90.0f);
  EXPECT_EQ(first[0].y, 55.0f);
  EXPECT_EQ(first[0].u, 0.0f);
  EXPECT_EQ(first[2].x, 100.0f);
  EXPECT_EQ(first[2].y, 50.0f);
  EXPECT_EQ(first[2].u, 1.0f);
  EXPECT_EQ(first[2].v, 1.0f);
  EXPECT_EQ(first[2].color, 0x80FF0000u);
  const auto& last = r.spriteQuads[3];  // grid 4, 5, 8, 7
  EXPECT_EQ(last[2].x, 110.0f);
  EXPECT_EQ(last[2].y, 45.0f);
  EXPECT_EQ(last[2].z, 7.0f);
}

TEST(Sprites, ZeroWidthQuadIsDrawnWithoutError) {
  TestRenderer r;
  CSpriteQuad q;
  q.Draw();
  EXPECT_EQ(r.spriteQuads.size(), 4u);
}

TEST(Sprites, FlakeTriangle) {
  TestRenderer r;
  CFlakeTriangle f;
  f.x = 10;
  f.y = 20;
  f.z = 3;
  f.halfSize = 2;
  f.Draw();
  ASSERT_EQ(r.flakes.size(), 1u);
  const auto& v = r.flakes[0];
  // Two corners sit at 10 - 2 and 10 + 2 on y 20 + 2; the third is at y 20 - 2 and takes the
  // middle of the texture's v = 0 edge.
  EXPECT_EQ(v[0].x, 8.0f);
  EXPECT_EQ(v[0].y, 22.0f);
  EXPECT_EQ(v[1].x, 12.0f);
  EXPECT_EQ(v[2].y, 18.0f);
  EXPECT_EQ(v[2].u, 0.5f);
  EXPECT_EQ(v[2].v, 0.0f);
}

}  // namespace
