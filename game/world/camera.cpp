/*
 * Eases one camera from a start pose to a target pose and writes the result into the world it is
 * given. Camera_StartMove freezes the current pose as the start, Camera_SetTarget supplies the
 * goal, and Camera_Update advances the move by the frame time. Only the world's copy is shaken by
 * the shock grid and lifted off the terrain, so neither effect builds up in g_Camera.
 * Shock_PropagateOnce spreads the shocks between two buffers.
 */
#include "game/world/camera.h"

#include <cmath>
#include <cstring>

#include "game/core/presentation_units.h"
#include "game/sim/int_math.h"
#include "game/sim/screen_types.h"
#include "game/world/fx_random.h"

namespace world {

CameraMotion g_Camera;
CameraFrameInputs g_CameraInputs;
ShockGrid g_ShockGrid;

namespace {

struct HeldView {
  bool held = false;
  float position[3] = {};
  float angles[3] = {};
};
HeldView g_HeldView;

// One correction into 0..2pi; values further out stay out, as the moves expect.
float WrapOnce(float a) {
  if (a < 0.0f) return a + kTwoPi;
  if (a > kTwoPi) return a - kTwoPi;
  return a;
}

}  // namespace

int32_t Camera_ToWorld16(float renderUnits) {
  const float w = renderUnits * kWorldPerRender;
  // The negated test also catches NaN, for which a plain w <= -32768 would be false.
  if (!(w > -32768.0f)) return w != w ? 0 : -32768;  // NaN lands on 0
  if (w > 32767.0f) return 32767;
  return static_cast<int32_t>(w);
}

void Camera_SetTarget(float x, float y, float z, float ax, float ay, float az) {
  CameraMotion& c = g_Camera;
  if (g_CameraInputs.tick == 0) {
    c.startPosition[0] = x;
    c.startPosition[1] = y;
    c.startPosition[2] = z;
    c.startAngles[0] = ax;
    c.startAngles[1] = ay;
    c.startAngles[2] = az;
  }
  // A finished move is closed here, not in Camera_Update, and only when weaponViewTime is zero or
  // below.
  if (c.progress >= 1.0f && g_CameraInputs.weaponViewTime <= 0.0f) c.moving = 0;
  c.targetPosition[0] = x;
  c.targetPosition[1] = y;
  c.targetPosition[2] = z;
  c.targetAngles[0] = ax;
  c.targetAngles[1] = ay;
  c.targetAngles[2] = az;
  for (int i = 0; i < 3; ++i) {
    c.startAngles[i] = WrapOnce(c.startAngles[i]);
    c.targetAngles[i] = WrapOnce(c.targetAngles[i]);
  }
}

// Starting from the eased pose lets a move be interrupted halfway without a jump; the next
// Camera_SetTarget wraps the copied angles.
void Camera_StartMove() {
  CameraMotion& c = g_Camera;
  std::memcpy(c.startPosition, c.position, sizeof c.position);
  std::memcpy(c.startAngles, c.angles, sizeof c.angles);
  c.moving = 1;
  c.progress = 0.0f;
}

void Camera_Update(WorldHandle world) {
  CameraMotion& c = g_Camera;
  const CameraFrameInputs& in = g_CameraInputs;
  if (c.moving == 1) {
    c.progress += in.frameSeconds;
    if (c.progress > 1.0f) c.progress = 1.0f;
    const float rest = 1.0f - c.progress;
    const float r2 = rest * rest;
    // Ease-out 1 - (1 - t)^6 over one second: halfway through, e is already 1 - 1/64, about 0.98.
    const float e = 1.0f - r2 * r2 * r2;
    for (int i = 0; i < 3; ++i) {
      // Takes the shorter way round: from 6.0 to 0.2 the raw -5.8 becomes about +0.48. One
      // correction suffices only while both angles lie in 0..2pi.
      float d = c.targetAngles[i] - c.startAngles[i];
      if (d > kPi) {
        d -= kTwoPi;
      } else if (d < -kPi) {
        d += kTwoPi;
      }
      c.position[i] = c.startPosition[i] + e * (c.targetPosition[i] - c.startPosition[i]);
      c.angles[i] = c.startAngles[i] + e * d;
    }
  } else {
    std::memcpy(c.position, c.targetPosition, sizeof c.position);
    std::memcpy(c.angles, c.targetAngles, sizeof c.angles);
  }
  if (!world) return;

  float* p = world->translation;
  if (g_HeldView.held) {
    for (int i = 0; i < 3; ++i) {
      p[i] = world->pivot[i] = g_HeldView.position[i];
      world->rotations[i].angle = g_HeldView.angles[i];
    }
    return;
  }
  for (int i = 0; i < 3; ++i) {
    p[i] = c.position[i];
    world->rotations[i].angle = c.angles[i];
  }

  if (in.screenType != kScreenPlacement) {
    const int v = Shock_ValueAt(Shock_CellIndex(Camera_ToWorld16(p[0]), Camera_ToWorld16(p[2])));
    // The test also keeps the modulo below from dividing by zero. With v = 20 a non-negative draw
    // gives offsets of -2.0 to 1.9, a sixth of that while aiming.
    if (v > 0) {
      const float q = in.screenType == kScreenAiming ? 1.0f / 60.0f : 1.0f / 10.0f;
      for (int i = 0; i < 3; ++i)
        p[i] += static_cast<float>(FxRng_NextPerFrame() % (2 * v) - v) * q;
    }
  }

  if (in.heightMap) {
    const int32_t clearance = in.screenType == kScreenDebug ? 150 : 50;
    const int32_t x = Camera_ToWorld16(p[0]);
    const int32_t y = Camera_ToWorld16(p[1]);
    const int32_t z = Camera_ToWorld16(p[2]);
    const int32_t h = Terrain_HeightAt(x, z, in.heightMap);
    // y grows downward, so a sum above h means too low. This must follow the shake, which could
    // push the view underground.
    if (y + clearance > h) p[1] = static_cast<float>(h - clearance) * kRenderPerWorld;
  }

  world->rotations[1].angle = WrapOnce(world->rotations[1].angle);
  for (int i = 0; i < 3; ++i) world->pivot[i] = p[i];
}

int Shock_CellIndex(int worldX, int worldZ) {
  // The shift gives -32..31, the offset makes it 0..63: x = 1500, z = -1 gives 33 and 31, index
  // 2143.
  const int cx = ((static_cast<int16_t>(worldX) >> 10) + 32) & 63;
  const int cz = ((static_cast<int16_t>(worldZ) >> 10) + 32) & 63;
  return cx * kShockSide + cz;
}

uint8_t Shock_ValueAt(int index) { return g_ShockGrid.cells[2 * index + g_ShockGrid.toggle]; }

void Shock_AddAt(int worldX, int worldZ, int amount) {
  uint8_t& cell = g_ShockGrid.cells[2 * Shock_CellIndex(worldX, worldZ) + g_ShockGrid.toggle];
  // Only the low byte of amount counts, and the sum saturates: 200 + 100 stores 255, not 44.
  const int sum = cell + (amount & 0xFF);
  cell = static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

void Shock_ClearAll() { std::memset(g_ShockGrid.cells, 0, sizeof g_ShockGrid.cells); }

void Shock_PropagateOnce() {
  ShockGrid& g = g_ShockGrid;
  const int cur = g.toggle & 1;
  const int nxt = 1 - cur;
  auto at = [&g](int buffer, int r, int c) -> uint8_t& {
    return g.cells[2 * (((r & 63) * kShockSide) + (c & 63)) + buffer];
  };
  int s3[kShockSide];
  for (int r = 0; r < kShockSide; ++r) {
    for (int c = 0; c < kShockSide; ++c)
      s3[c] = at(cur, r - 1, c) + at(cur, r, c) + at(cur, r + 1, c);
    for (int c = 0; c < kShockSide; ++c) {
      const int s = s3[(c - 1) & 63] + s3[c] + s3[(c + 1) & 63] - at(cur, r, c);
      uint8_t& out = at(nxt, r, c);
      if (s == 0) {
        out = 0;
        continue;
      }
      // A damped wave step: a quarter of the eight neighbours' sum minus this cell's value from
      // two steps ago, which out still holds. Away from the border, a lone 200 in an otherwise
      // empty grid gives each neighbour 50.
      int v = (s >> 2) - out;
      v -= v >> 7;
      out = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
  // Neighbours wrap round the grid, so the border is halved to weaken waves crossing it. The
  // second loop skips the corners, already halved here.
  for (int r = 0; r < kShockSide; ++r) {
    at(nxt, r, 0) >>= 1;
    at(nxt, r, 63) >>= 1;
  }
  for (int c = 1; c < 63; ++c) {
    at(nxt, 0, c) >>= 1;
    at(nxt, 63, c) >>= 1;
  }
  g.toggle = static_cast<uint8_t>(nxt);
}

void Camera_HoldAt(const float position[3], float pitch, float yaw) {
  g_HeldView.held = true;
  for (int i = 0; i < 3; ++i) g_HeldView.position[i] = position[i];
  g_HeldView.angles[0] = pitch;
  g_HeldView.angles[1] = yaw;
  g_HeldView.angles[2] = 0.0f;
}

void Camera_Release() { g_HeldView.held = false; }
}  // namespace world
