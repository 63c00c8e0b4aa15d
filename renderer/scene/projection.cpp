/*
 * Derives from the current projection the scales, zooms, depth terms and frustum planes that
 * drawing reads, and keeps the object transform beside them. Setters store their inputs and
 * recompute only while their projection is current; making another one current recomputes
 * everything from its stored inputs. The exports change the projection of the current back buffer,
 * or a static fallback when there is none. Those that alter the lens or move points flush the
 * batch before they touch shared state.
 */
#include "renderer/scene/projection.h"

#include <cmath>

#include "renderer/core/back_buffer.h"
#include "renderer/core/render_state.h"
#include "renderer/core/screen.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/fog.h"

namespace prs {
namespace {
ProjectionState g_state;
ObjectTransform g_transform;
CProjection* g_current = nullptr;

// The projection of the null screen (and of a back buffer without one of its own).
CProjection& NullProjection() {
  static CProjection projection;
  return projection;
}

// The projection the exports act on: the current screen's back buffer's.
CProjection& ExportProjection() {
  if (CVideoOffscreenTexture* back = BackBuffer_Current()) return back->projection;
  return NullProjection();
}

// These planes pass through the eye, so the distance term is 0. A zero vector stays zero instead
// of dividing by zero, and such a plane rejects no sphere.
void Normalise(float* plane, float a, float b, float c) {
  const float len = std::sqrt(a * a + b * b + c * c);
  const float f = len > 0.0f ? 1.0f / len : 0.0f;
  plane[0] = a * f;
  plane[1] = b * f;
  plane[2] = c * f;
  plane[3] = 0.0f;
}
}  // namespace

ProjectionState& Projection_State() { return g_state; }
CProjection* Projection_Current() { return g_current ? g_current : &NullProjection(); }

CProjection::~CProjection() {
  // Clears the pointer so that Projection_Current falls back to the null projection; the derived
  // values stay as they were.
  if (g_current == this) g_current = nullptr;
}

bool CProjection::IsCurrent() const { return Projection_Current() == this; }

void CProjection::MakeCurrent() {
  g_current = this;
  // The call is virtual, so a Direct3D projection also sets its viewport here.
  Recompute();
}

void CProjection::Recompute() {
  ProjectionState& s = g_state;
  const int w = right - left;
  const int h = bottom - top;
  const int sw = screenWidth;
  const int sh = screenHeight;
  if (w < 1 || h < 1) {
    s.sx16 = s.sy16 = 0x10000;
  } else {
    // A 16.16 ratio, widened to 64 bits because a size of 32768 shifted by 16 overflows 32. Size
    // 1280 over a logical 640 gives 0x20000, a scale of 2.0.
    s.sx16 = static_cast<int32_t>((static_cast<int64_t>(sw) << 16) / w);
    s.sy16 = static_cast<int32_t>((static_cast<int64_t>(sh) << 16) / h);
  }
  s.sx = static_cast<float>(s.sx16) / 65536.0f;
  s.sy = static_cast<float>(s.sy16) / 65536.0f;
  // The OR keeps the value 0x10000 when both scales are exactly 1.0; 0x10000 with 0x20000 gives
  // 0x30000 and counts as scaled.
  s.scaled = (s.sx16 | s.sy16) != 0x10000 ? 1 : 0;
  s.yAxis = yAxis;
  const float fw = w != 0 ? static_cast<float>(w) : 1.0f;
  const float fh = h != 0 ? static_cast<float>(h) : 1.0f;
  s.zx = static_cast<float>(sw) / fw * zoomX;
  // The sign of yAxis is folded in here: with -1 a growing camera y moves up the screen.
  s.zy = static_cast<float>(sh) / fh * zoomY * yAxis;
  s.invZx = std::fabs(s.zx) > 0.001f ? 1.0f / s.zx : 0.0f;
  s.invZy = std::fabs(s.zy) > 0.001f ? 1.0f / s.zy : 0.0f;
  s.nearZ = nearZ;
  s.screenWidth = sw;
  s.screenHeight = sh;
  s.ox = static_cast<float>(originX) * s.sx;
  s.oy = static_cast<float>(originY) * s.sy;
  // The floor keeps invFar finite for a far depth of zero or less.
  const float farClamped = farZ < 0.1f ? 0.1f : farZ;
  s.farZ = farClamped;
  s.invFar = 1.0f / farClamped;
  // Maps nearZ to device depth 0 and the far depth to 1. With near 1 and far 101, q is 1.01 and
  // qNear -1.01, so z = 101 gives (102.01 - 1.01) / 101 = 1.
  s.q = farClamped / (farClamped - nearZ);
  s.qNear = -s.q * nearZ;
  // The larger zoom sets the level-of-detail scale. A zoom of 1280 gives m = 2 and lodScale 0.25,
  // so squared distances shrink to a quarter and objects count as half as far away.
  float m = (s.zx > s.zy ? s.zx : s.zy) * 0.0015625f;
  if (std::fabs(m) < 0.001f) m = 1.0f;
  s.lodScale = (1.0f / m) * (1.0f / m);
  s.invNear = 1.0f / (nearZ < 0.00001f ? 1.0f : nearZ);
  s.screenWidthF = static_cast<float>(sw);
  s.screenHeightF = static_cast<float>(sh);
  s.logicalLeft = static_cast<float>(left - sw / 2);
  s.logicalTop = static_cast<float>(top - sh / 2);
  float(*p)[4] = s.planes;
  p[0][0] = 0;
  p[0][1] = 0;
  p[0][2] = 1;
  p[0][3] = -nearZ;
  p[1][0] = 0;
  p[1][1] = 0;
  p[1][2] = -1;
  p[1][3] = farClamped;
  // A point is right of the left edge when ox + zx x / z >= 0, which times z is zx x + ox z >= 0.
  // The other three sides follow the same way, with the inside positive. Unit length lets callers
  // compare the result with a radius.
  Normalise(p[2], s.zx, 0.0f, s.ox);
  Normalise(p[3], -s.zx, 0.0f, static_cast<float>(sw) - s.ox);
  Normalise(p[4], 0.0f, s.zy, s.oy);
  Normalise(p[5], 0.0f, -s.zy, static_cast<float>(sh) - s.oy);
  // This also overwrites an offset that Transform_FromObject wrote directly.
  Transform_UpdateOffset();
}

void CProjection::SetSize(int width, int height) {
  screenWidth = width;
  screenHeight = height;
  if (IsCurrent()) Recompute();
}

void CProjection::SetYAxis(int mode) {
  if (mode == 0) yAxis = -1.0f;
  else if (mode == 1) yAxis = 1.0f;
  else return;
  if (IsCurrent()) Recompute();
}

void CProjection::SetZoomFactor(float x, float y) {
  zoomX = x;
  zoomY = y;
  factor = 1.0f;
  if (IsCurrent()) Recompute();
}

// Sets the logical rectangle and centres the origin in it; the pixel size stays with SetSize.
void CProjection::SetScreenDimensions(int width, int height, float zNear, float zFar) {
  left = 0;
  top = 0;
  right = width;
  bottom = height;
  nearZ = zNear;
  farZ = zFar;
  originX = width / 2;
  originY = height / 2;
  if (IsCurrent()) Recompute();
}

void CProjection::Set3DOrigin(int x, int y) {
  originX = x;
  originY = y;
  if (IsCurrent()) Recompute();
}

void CD3DProjection::Recompute() {
  CProjection::Recompute();
  BackBuffer_SetViewport(screenWidth, screenHeight);
}

ObjectTransform& Transform_Current() { return g_transform; }

void Transform_UpdateOffset() {
  ObjectTransform& t = g_transform;
  // Makes the pivot land on the translation: with no rotation, pivot 5 and translation 20 give
  // offset 15, and 5 + 15 = 20. Must be run after any change to the matrix, pivot or translation.
  for (int i = 0; i < 3; ++i) {
    t.offset[i] = t.translation[i] - (t.r[i * 3] * t.pivot[0] + t.r[i * 3 + 1] * t.pivot[1] +
                                      t.r[i * 3 + 2] * t.pivot[2]);
  }
}

void Transform_Point(float* x, float* y, float* z) {
  const ObjectTransform& t = g_transform;
  // Copied first, since each result needs all three inputs and overwrites one.
  const float vx = *x, vy = *y, vz = *z;
  *x = t.r[0] * vx + t.r[1] * vy + t.r[2] * vz + t.offset[0];
  *y = t.r[3] * vx + t.r[4] * vy + t.r[5] * vz + t.offset[1];
  *z = t.r[6] * vx + t.r[7] * vy + t.r[8] * vz + t.offset[2];
}

}  // namespace prs

using namespace prs;

extern "C" {

int prs_SetYAxis(int mode) {
  Batch_Flush();
  ExportProjection().SetYAxis(mode);
  return 0;
}

int prs_SetZoomFactor(float x, float y) {
  Batch_Flush();
  ExportProjection().SetZoomFactor(x, y);
  return 1;
}

// The first three arguments are ignored.
void prs_SetScreenDimensions(int, int, int width, int height, float zNear, float zFar) {
  Batch_Flush();
  ExportProjection().SetScreenDimensions(width, height, zNear, zFar);
  prs_SetConstantZVal(zNear);
  Fog_BuildTable();
}

void prs_Set3DOrigin(int x, int y) {
  Batch_Flush();
  ExportProjection().Set3DOrigin(x, y);
}

ProjectionData* prs_GetProjectionData(ProjectionData* out) {
  if (!out) return nullptr;
  const ProjectionState& s = g_state;
  // Dividing by the scale returns to logical units: a pixel zoom of 512 at scale 2 is reported as
  // 256.
  out->zoomX = s.zx / s.sx;
  out->zoomY = s.zy / s.sy;
  out->invZoomX = out->zoomX != 0.0f ? 1.0f / out->zoomX : 0.0f;
  out->invZoomY = out->zoomY != 0.0f ? 1.0f / out->zoomY : 0.0f;
  out->originX = s.ox / s.sx;
  out->originY = s.oy / s.sy;
  out->pixelZoomX = s.zx;
  out->pixelZoomY = s.zy;
  out->pixelInvZoomX = s.invZx;
  out->pixelInvZoomY = s.invZy;
  out->pixelOriginX = s.ox;
  out->pixelOriginY = s.oy;
  return out;
}

void prs_3dTrans_LoadIdentityMatrix(void) {
  Batch_Flush();
  static const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) g_transform.r[i] = kIdentity[i];
  Transform_UpdateOffset();
}

void prs_3dTrans_SetTranslation(float x, float y, float z) {
  Batch_Flush();
  g_transform.translation[0] = x;
  g_transform.translation[1] = y;
  g_transform.translation[2] = z;
  Transform_UpdateOffset();
}

void prs_3dTrans_SetPivotPoint(float x, float y, float z) {
  Batch_Flush();
  g_transform.pivot[0] = x;
  g_transform.pivot[1] = y;
  g_transform.pivot[2] = z;
  Transform_UpdateOffset();
}

void prs_3dTrans_LoadMatrix(const float* m) {
  Batch_Flush();
  // A null matrix still flushes the batch but leaves the transform unchanged.
  if (!m) return;
  for (int i = 0; i < 9; ++i) g_transform.r[i] = m[i];
  Transform_UpdateOffset();
}

// The light matrix has no part in the offset, so nothing is recomputed.
void prs_3dTrans_SetLightMatrix(const float* m) {
  if (!m) return;
  for (int i = 0; i < 9; ++i) g_transform.light[i] = m[i];
}

}  // extern "C"
