/*
 * Turns a screen point into a world ray and finds what it hits, and keeps the placement ghost at
 * the cursor cell. A pick takes the camera view, builds a segment, clips it to the world box and
 * traces it piece by piece through the collision code, leaving its last trace in a shared record.
 * The ghost calls share one state: Placement_Begin fills it, Placement_MoveGhost and
 * Placement_TurnByPointer work on it, and Placement_End must run before the next begin so a
 * borrowed host gets its owner word back.
 */
#include "game/ui/ray_pick.h"

#include "game/core/display_modes.h"
#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/ui_state.h"
#include "game/widgets/placement_scene.h"

namespace ui {

PlacementGhost g_PlacementGhost;
SelectedObject g_SelectedObject;

namespace {

constexpr float kRayLength = 20000.0f;
constexpr int kSegments = 20;
constexpr float kBoxMin = -32768.0f;
constexpr float kBoxMax = 31743.0f;
constexpr float kYMin = -32768.0f;
constexpr float kYMax = 32767.0f;

// Overwritten for each traced piece. A pick that ends before tracing leaves the previous pick's
// record here.
ProjectileRecord g_PickRecord;

// Moves the end of the segment that lies beyond [lo, hi] on axis a onto the bound; false when
// both ends lie beyond the same bound.
bool ClipEnd(float* moved, const float* other, int a, float lo, float hi) {
  // These two rejections also protect the division below: once past them, an end beyond a bound
  // differs from the other end on this axis.
  if (moved[a] < lo && other[a] < lo) return false;
  if (moved[a] > hi && other[a] > hi) return false;
  const float bound = moved[a] < lo ? lo : (moved[a] > hi ? hi : moved[a]);
  if (bound != moved[a]) {
    // Example: moved at -40000, other at 0 and lo at -32768 give t = 0.8192, so the other two axes
    // keep 81.92% of their distance.
    const float t = (bound - other[a]) / (moved[a] - other[a]);
    for (int k = 0; k < 3; ++k) {
      if (k != a) moved[k] = other[k] + (moved[k] - other[k]) * t;
    }
    moved[a] = bound;
  }
  return true;
}

int16_t To16(float v) { return static_cast<int16_t>(static_cast<int32_t>(v)); }

uint8_t PieceGridAt(int player, int x, int z) {
  const int i = Castle_GridIndex(x, z);
  return i < 0 ? kNone : g_Players[player & 3].pieceGrid[i];
}

// Clearing hostPiece makes a second call harmless. It relies on g.player still being the player
// whose piece was borrowed.
void ReleaseHost() {
  PlacementGhost& g = g_PlacementGhost;
  if (Cursor_IsPiece(g.hostPiece)) Piece_SwapOwnerWord(g.player, g.hostPiece, g.hostOwnerWord);
  g.hostPiece = kNone;
}

// Positions the ghost at the cursor; a one-cell weapon takes the wall or tower under it as host.
void PlaceGhost() {
  PlacementGhost& g = g_PlacementGhost;
  const int kind = g_Ui.placementKind;
  float x, y, z, angle;
  Placement_GhostPosition(g.player, g_Ui.cellX, g_Ui.cellZ, kind, g_BuildCursor.rotation, &x, &y,
                          &z, &angle);
  if (Cursor_IsWallWeapon(kind)) {
    const uint8_t p = PieceGridAt(g.player, g_Ui.cellX, g_Ui.cellZ);
    if (Cursor_IsPiece(p)) {
      const int hostKind = PlacementKind(g_Players[g.player & 3].pieces[p].placement);
      if (hostKind < kinds::kCastleGate) {
        y -= static_cast<float>(kinds::TopHeight(hostKind)) * kRenderPerWorld;
        // The swap returns the host's own word, which ReleaseHost later writes back.
        g.hostOwnerWord = Piece_SwapOwnerWord(g.player, p, kGhostOwnerWord);
        g.hostPiece = p;
      }
    }
  }
  g.position[0] = x;
  g.position[1] = y;
  g.position[2] = z;
  Ghost_Place(x, y, z, angle);
}

}  // namespace

const ProjectileRecord& Pick_Record() { return g_PickRecord; }

// The result does not depend on resolution: the right edge gives 320 * 20000 / 640 = 10000 at a
// width of 640 or 1280, and the centre gives 0.
void Pick_ScreenOffsets(int x, int y, int width, int height, float* dx, float* dy) {
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  *dx = (static_cast<float>(x) - w * 0.5f) * 640.0f / w * kRayLength / kViewZoom;
  *dy = (static_cast<float>(y) - h * 0.5f) * 480.0f / h * kRayLength / kViewZoom;
}

// Works in place, so a false result can leave the ends already moved on an earlier axis.
bool Pick_ClipSegment(float* p0, float* p1) {
  // x, then z, then y: y is clipped too so the 16-bit positions never wrap.
  if (!ClipEnd(p0, p1, 0, kBoxMin, kBoxMax)) return false;
  if (!ClipEnd(p1, p0, 0, kBoxMin, kBoxMax)) return false;
  if (!ClipEnd(p0, p1, 2, kBoxMin, kBoxMax)) return false;
  if (!ClipEnd(p1, p0, 2, kBoxMin, kBoxMax)) return false;
  if (!ClipEnd(p0, p1, 1, kYMin, kYMax)) return false;
  if (!ClipEnd(p1, p0, 1, kYMin, kYMax)) return false;
  return true;
}

int32_t Pick_ScreenRay(int x, int y, int mode) {
  float position[3];
  float axes[9];
  // Returns before Collision_BeginPick, so begin and end stay paired.
  if (Camera_GetView(position, axes) == 0) return 0;
  // The pick must leave the shot being processed as it found it.
  Collision_BeginPick();
  float dx, dy;
  Pick_ScreenOffsets(x, y, g_Display.width, g_Display.height, &dx, &dy);
  float p0[3], p1[3];
  for (int k = 0; k < 3; ++k) {
    p0[k] = position[k] * kWorldPerRender;
    const float sum = dx * axes[k] + dy * axes[3 + k] + kRayLength * axes[6 + k];
    p1[k] = p0[k] + static_cast<float>(static_cast<int32_t>(sum));
  }
  int32_t result = 0;
  if (Pick_ClipSegment(p0, p1)) {
    const float d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    // Goes outward from the camera and stops at the first nonzero result, so the nearest piece
    // with a hit wins. Each piece covers 5% of the clipped segment: i = 3 runs from 0.15 to 0.20,
    // where the next one starts.
    for (int i = 0; i < kSegments && result == 0; ++i) {
      ProjectileRecord& r = g_PickRecord;
      r = ProjectileRecord{};
      r.kind = 0;
      const float a = 0.05f * static_cast<float>(i);
      const float b = 0.05f * static_cast<float>(i + 1);
      r.prevX = To16(p0[0] + d[0] * a);
      r.prevY = To16(p0[1] + d[1] * a);
      r.prevZ = To16(p0[2] + d[2] * a);
      r.x = To16(p0[0] + d[0] * b);
      r.y = To16(p0[1] + d[1] * b);
      r.z = To16(p0[2] + d[2] * b);
      result = Collision_TraceShot(&r, mode);
    }
  }
  Collision_EndPick();
  return result;
}

void Placement_GhostPosition(int player, int cx, int cz, int kind, int rotation, float* x, float* y,
                             float* z, float* angleY) {
  const PlayerRecord& r = g_Players[player & 3];
  // A cell is 5 units wide, so half a footprint is 2.5 per cell. Footprint 2 at cell 10 has its
  // centre at 50 + 5 = 55.
  const float half = static_cast<float>(kinds::Footprint(kind)) * 2.5f;
  const float fx = 5.0f * static_cast<float>(cx);
  const float fz = 5.0f * static_cast<float>(cz);
  Castle_RenderFrame(player).ToWorld(fx + half, fz + half, x, z);
  *y = static_cast<float>(r.baseHeight) * kRenderPerWorld;
  *angleY = static_cast<float>((r.rotation + rotation) & 3) * kQuarter;
}

int Placement_QuarterOf(int dx, int dy) {
  const int32_t a = Math_IntAtan2(dx, dy);
  // A quarter spans 1024 angle steps, and the extra 512 in 1536 centres it on its direction. Angle
  // 1024 gives 0, 0 gives 1, -1024 gives 2, and 2048 gives -1, which the mask turns into 3.
  return ((1536 - a) >> 10) & 3;
}

void Placement_Begin() {
  PlacementGhost& g = g_PlacementGhost;
  g.turning = 0;
  g.lastQuarter = 0;
  g.player = g_Sim.localPlayer & 3;
  g.hostPiece = kNone;
  g.ghost = Ghost_Create(g_Ui.placementKind, g.player) != 0 ? 1 : 0;
  if (g.ghost) PlaceGhost();
}

void Placement_MoveGhost() {
  if (!g_PlacementGhost.ghost) return;
  // The old host must be released first: on the same piece, PlaceGhost would otherwise save the
  // ghost word as the host's own.
  ReleaseHost();
  PlaceGhost();
}

void Placement_End() {
  PlacementGhost& g = g_PlacementGhost;
  g_SelectedObject.code = -1;
  g.turning = 0;
  if (g.ghost) {
    Ghost_Remove();
    g.ghost = 0;
  }
  ReleaseHost();
}

void Placement_TurnByPointer() {
  PlacementGhost& g = g_PlacementGhost;
  if (g.turning != 1) return;
  const int q = Placement_QuarterOf(g_UiMouse.x - g.anchorX, g_UiMouse.y - g.anchorY);
  // Rotates only when the pointer enters another quarter, not on each call.
  if (q != g.lastQuarter) {
    g.lastQuarter = q;
    Cursor_RotatePlacement(q);
  }
}

}  // namespace ui
