/*
 * Maps points from a scene object's frame to the screen and draws flat sprites there.
 * CProjector::Setup takes a snapshot of the object's matrices and the projection data, then builds
 * the frustum from it; point projection and sphere tests use that snapshot, so Setup has to run
 * again when the camera or object moves. Both sprite classes fill vertex arrays shared by all
 * their instances, with texture coordinates written once by the first constructor.
 */
#include "game/world/projection_helpers.h"

#include <cmath>

#include "renderer/include/prismara.h"

namespace world {

namespace {

// Shared by every sprite; refilled by each draw, texture coordinates set once.
PolyVertexCOLUV g_QuadGrid[9];
bool g_QuadGridReady = false;
// Corners of the four quads in the 3x3 grid, numbered row by row. Every quad contains vertex 4,
// the sprite's centre.
int g_QuadIndices[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};

PolyVertexUV g_Flake[3];
bool g_FlakeReady = false;

// Scales the normal to unit length so that PlaneDistance gives real distances, comparable with a
// radius. At least one of a, b and c must be non-zero. The planes pass through the eye, hence d =
// 0.
void Normalise(float plane[4], float a, float b, float c) {
  const float length = std::sqrt(a * a + b * b + c * c);
  plane[0] = a / length;
  plane[1] = b / length;
  plane[2] = c / length;
  plane[3] = 0.0f;
}

}  // namespace

void Mat_CopyFromObject(float out[9], const SceneObject* object) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out[row * 3 + col] = object->localMatrix[row][col];
  }
}

// The inputs are copied first because the results overwrite them in place.
void Mat_MultiplyVector(float* x, float* y, float* z, const float m[9]) {
  const float a = *x, b = *y, c = *z;
  *x = m[0] * a + m[1] * b + m[2] * c;
  *y = m[3] * a + m[4] * b + m[5] * c;
  *z = m[6] * a + m[7] * b + m[8] * c;
}

// For a pure rotation the transpose is the inverse, so this undoes Mat_MultiplyVector with the
// same object's local matrix.
void Mat_RotateByTranspose(const SceneObject* object, float* x, float* y, float* z) {
  float m[9];
  Mat_CopyFromObject(m, object);
  const float a = *x, b = *y, c = *z;
  *x = m[0] * a + m[3] * b + m[6] * c;
  *y = m[1] * a + m[4] * b + m[7] * c;
  *z = m[2] * a + m[5] * b + m[8] * c;
}

// Each plane is a screen edge rewritten without the division: zx * x / z + ox >= 0 becomes zx * x
// + ox * z >= 0. With zx = 400 and ox = 320, the point x = -80, z = 100 gives -32000 + 32000 = 0,
// exactly on the left edge.
void CViewFrustum::Setup(const CProjector& projector) {
  const float zx = projector.projection.zoomX;
  const float zy = projector.projection.zoomY;
  const float ox = projector.projection.originX;
  // The vertical planes use the horizontal origin too: the bound is as wide as the sides.
  Normalise(planes[0], zx, 0.0f, ox);
  Normalise(planes[1], -zx, 0.0f, ox);
  Normalise(planes[2], 0.0f, zy, ox);
  Normalise(planes[3], 0.0f, -zy, ox);
  for (int i = 0; i < 9; ++i) matrix[i] = projector.matrix[i];
  for (int i = 0; i < 3; ++i) position[i] = projector.position[i];
}

float CViewFrustum::PlaneDistance(const float plane[4], float x, float y, float z) {
  return plane[0] * x + plane[1] * y + plane[2] * z + plane[3];
}

// Takes the centre in the same frame as ProjectPoint and moves it the same way, by subtracting and
// then rotating. A sphere is dropped only when it lies wholly outside one plane: at distance -3 a
// radius of 5 keeps it, a radius of 2 does not.
int CViewFrustum::IsSphereVisible(float x, float y, float z, float radius) const {
  float px = x - position[0], py = y - position[1], pz = z - position[2];
  Mat_MultiplyVector(&px, &py, &pz, matrix);
  if (pz + radius < 0.0f) return 0;
  for (const auto& plane : planes) {
    if (PlaneDistance(plane, px, py, pz) + radius < 0.0f) return 0;
  }
  return 1;
}

void CProjector::Setup(SceneObject* target) {
  // The scene pass leaves each object's frame-to-camera rotation in its world matrix and its
  // origin in camera space in its world position. Projecting subtracts a position and then
  // rotates, so the position kept is the eye seen from the object's frame: a point of that
  // frame then lands where the renderer draws it.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) matrix[row * 3 + col] = target->worldMatrix[row][col];
  }
  // Computes minus the transposed matrix times the world position, which relies on the matrix
  // being a pure rotation. Unrotated with the object 10 ahead, the eye is at z = -10, and the
  // object's origin projects with depth 0 - (-10) = 10.
  for (int col = 0; col < 3; ++col) {
    position[col] =
        -(matrix[col] * target->worldPosition[0] + matrix[3 + col] * target->worldPosition[1] +
          matrix[6 + col] * target->worldPosition[2]);
  }
  position[3] = static_cast<float>(target->reserved1);
  position[4] = target->translation[0];
  position[5] = target->translation[1];
  object = target;
  prs_GetProjectionData(&projection);
  ResetTransform();
  // Comes last because the frustum copies the matrix, position and projection filled in above.
  frustum.Setup(*this);
}

void CProjector::ResetTransform() {
  prs_3dTrans_LoadIdentityMatrix();
  prs_3dTrans_SetTranslation(0.0f, 0.0f, 0.0f);
  prs_3dTrans_SetPivotPoint(0.0f, 0.0f, 0.0f);
}

void CProjector::RotatePoint(float* x, float* y, float* z) const {
  Mat_MultiplyVector(x, y, z, matrix);
}

// Overwrites its arguments even on failure, so callers that need the original point must keep a
// copy. With zoomX 400, originX 320 and a rotated point at x = 50, z = 200, the screen x is 400 *
// 50 / 200 + 320 = 420.
int CProjector::ProjectPoint(float* x, float* y, float* z) {
  *x -= position[0];
  *y -= position[1];
  *z -= position[2];
  RotatePoint(x, y, z);
  // Stops points behind or very close to the eye before the division; inverseDepth then keeps its
  // value from the last point that succeeded.
  if (*z < 1.0f) return 0;
  inverseDepth = 1.0f / *z;
  *x = projection.zoomX * *x / *z + projection.originX;
  *y = projection.zoomY * *y / *z + projection.originY;
  return 1;
}

CSpriteQuad::CSpriteQuad() {
  if (g_QuadGridReady) return;
  // Both coordinates run 0, 1, 0 across the grid, which mirrors the quarter texture about the
  // centre.
  static const float kUV[9][2] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}, {1, 1},
                                  {0, 1}, {0, 0}, {1, 0}, {0, 0}};
  for (int i = 0; i < 9; ++i) {
    g_QuadGrid[i].u = kUV[i][0];
    g_QuadGrid[i].v = kUV[i][1];
  }
  g_QuadGridReady = true;
}

void CSpriteQuad::Draw() const {
  const float xs[3] = {x - halfWidth, x, x + halfWidth};
  const float ys[3] = {y + halfHeight, y, y - halfHeight};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      PolyVertexCOLUV& v = g_QuadGrid[row * 3 + col];
      v.x = xs[col];
      v.y = ys[row];
      v.z = z;
      v.color = colour;
    }
  }
  for (auto& quad : g_QuadIndices) prs_2dPoly_COLUV_indexed_dw(g_QuadGrid, quad, 4);
}

CFlakeTriangle::CFlakeTriangle() {
  if (g_FlakeReady) return;
  g_Flake[0].u = 0.0f;
  g_Flake[0].v = 1.0f;
  g_Flake[1].u = 1.0f;
  g_Flake[1].v = 1.0f;
  g_Flake[2].u = 0.5f;
  g_Flake[2].v = 0.0f;
  g_FlakeReady = true;
}

// The wide side lies at y + s, where the texture's v is 1, and the tip at y - s in the middle of
// the texture's width.
void CFlakeTriangle::Draw() const {
  const float s = halfSize;
  g_Flake[0].x = x - s;
  g_Flake[0].y = y + s;
  g_Flake[1].x = x + s;
  g_Flake[1].y = y + s;
  g_Flake[2].x = x;
  g_Flake[2].y = y - s;
  for (auto& v : g_Flake) v.z = z;
  prs_2dPoly_UV(g_Flake, 3);
}

}  // namespace world
