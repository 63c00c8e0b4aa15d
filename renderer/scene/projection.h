// The camera lens of a 3D back buffer and the current object transform. One projection is
// current; every change to it recomputes the derived values that the drawing code reads.
#pragma once

#include <cstdint>

namespace prs {

// The values derived from the current projection.
struct ProjectionState {
  int32_t sx16 = 0x10000, sy16 = 0x10000;
  float sx = 1.0f, sy = 1.0f;
  int scaled = 0;
  float zx = 256.0f, zy = -256.0f;
  float invZx = 1.0f / 256.0f, invZy = -1.0f / 256.0f;
  float ox = 320.0f, oy = 240.0f;
  float nearZ = 0.1f, farZ = 100.0f;
  float invFar = 0.01f;
  float q = 1.0f, qNear = -0.1f;  // depth terms: device z = (qNear + q z) / z
  float invNear = 10.0f;
  float lodScale = 1.0f;
  float logicalLeft = 0.0f, logicalTop = 0.0f;
  int screenWidth = 640, screenHeight = 480;
  float screenWidthF = 640.0f, screenHeightF = 480.0f;
  float yAxis = -1.0f;
  float planes[6][4] = {};
};
ProjectionState& Projection_State();

class CProjection {
 public:
  CProjection() = default;
  virtual ~CProjection();
  virtual void Recompute();

  void MakeCurrent();
  bool IsCurrent() const;
  void SetSize(int width, int height);
  void SetYAxis(int mode);
  void SetZoomFactor(float zoomX, float zoomY);
  void SetScreenDimensions(int width, int height, float zNear, float zFar);
  void Set3DOrigin(int x, int y);

  float zoomX = 256.0f, zoomY = 256.0f, factor = 1.0f;
  int left = 0, top = 0, right = 640, bottom = 480;
  float nearZ = 0.1f, farZ = 100.0f;
  int originX = 320, originY = 240;
  int screenWidth = 640, screenHeight = 480;
  float yAxis = -1.0f;
};

// Also sets the Direct3D viewport of the back buffer's device when it exists.
class CD3DProjection : public CProjection {
 public:
  void Recompute() override;
};

CProjection* Projection_Current();

// The current object transform: a model point v maps to R v + c with c = t - R p.
struct ObjectTransform {
  float r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  float pivot[3] = {0, 0, 0};
  float translation[3] = {0, 0, 0};
  float offset[3] = {0, 0, 0};
  float light[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
ObjectTransform& Transform_Current();
void Transform_UpdateOffset();
void Transform_Point(float* x, float* y, float* z);

}  // namespace prs
