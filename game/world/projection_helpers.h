// Screen-space helpers for placing 2D sprites over the 3D scene: a projector from a renderer
// object's frame onto the screen, a view frustum for sphere culling, two sprite shapes drawn
// through the renderer's 2D polygon calls, and 3x3 matrix routines over scene objects.
// Matrices are nine floats in rows (m0 m1 m2 / m3 m4 m5 / m6 m7 m8).
#pragma once

#include "renderer/include/prs_scene_types.h"
#include "renderer/include/prs_types.h"

namespace world {

void Mat_CopyFromObject(float out[9], const SceneObject* object);
void Mat_MultiplyVector(float* x, float* y, float* z, const float m[9]);
// The same with the transpose of the object's matrix.
void Mat_RotateByTranspose(const SceneObject* object, float* x, float* y, float* z);

class CProjector;

class CViewFrustum {
 public:
  virtual ~CViewFrustum() = default;
  // Planes from the current projection record, matrix and position from the projector.
  void Setup(const CProjector& projector);
  static float PlaneDistance(const float plane[4], float x, float y, float z);
  int IsSphereVisible(float x, float y, float z, float radius) const;

  float planes[4][4] = {};  // left, right, upper, lower; d is always 0
  float position[3] = {};
  float matrix[9] = {};
};

class CProjector {
 public:
  virtual ~CProjector() = default;
  void Setup(SceneObject* object);
  static void ResetTransform();
  void RotatePoint(float* x, float* y, float* z) const;
  // 1 with screen x, y and the depth in z; 0 (rotated point left in place) when z < 1.
  int ProjectPoint(float* x, float* y, float* z);

  CViewFrustum frustum;
  SceneObject* object = nullptr;
  float matrix[9] = {};    // the object's frame into camera space
  float position[6] = {};  // the eye in the object's frame, then the three floats after its
                           // world position
  ProjectionData projection = {};
  float inverseDepth = 0.0f;
};

// A symmetric sprite from one quarter texture (centre at the texture's (1, 1) corner),
// mirrored into four quads.
class CSpriteQuad {
 public:
  CSpriteQuad();
  virtual ~CSpriteQuad() = default;
  void Draw() const;

  float x = 0, y = 0, z = 0;
  float halfWidth = 0, halfHeight = 0;
  float size = 0;
  uint32_t colour = 0xFFFFFFFFu;
};

class CFlakeTriangle {
 public:
  CFlakeTriangle();
  virtual ~CFlakeTriangle() = default;
  void Draw() const;

  float x = 0, y = 0, z = 0;
  float halfSize = 0;
};

}  // namespace world
