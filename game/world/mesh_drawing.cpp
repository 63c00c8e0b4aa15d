/*
 * Draws the castle models, their highlights, ground planes and weapon strings, and switches the
 * lights for the sky. The Render_ functions walk a list of scene objects, set each one's transform
 * and draw the meshes that its id selects in g_MeshTables. The callbacks at the end are hung on
 * sky objects by MeshDraw_InstallCallbacks, so lights and fog change at the right moment while the
 * renderer draws the scene. Lights, ambient colour and blend mode are shared renderer state, so
 * the order of drawing matters.
 */
#include "game/world/mesh_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/ui_hooks.h"
#include "game/world/castle_nodes.h"
#include "game/world/day_cycle.h"
#include "game/world/game_frame.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "renderer/include/prismara.h"

namespace world {

MeshDrawView g_MeshDrawView;

namespace {

// Indices into g_LevelHandles.lights; the order must match the rows in MakeLights.
enum LightSlot { kSun1 = 0, kSun2 = 1, kCloud1 = 2, kCloud2 = 3, kUi1 = 4, kUi2 = 5 };

// Every draw refills it with the mesh's own texture list.
uint32_t g_TextureList[25];

void SetLightOn(int slot, bool on) {
  LightHandle l = g_LevelHandles.lights[slot];
  if (!l) return;
  l->flags = on ? (l->flags & ~PRS_LIGHT_FLAG_OFF) : (l->flags | PRS_LIGHT_FLAG_OFF);
}
void SetLightColour(int slot, uint32_t argb) {
  if (g_LevelHandles.lights[slot]) prs_SetLightColor(g_LevelHandles.lights[slot], argb);
}

void DrawMesh(TalvarMesh mesh) {
  std::memset(g_TextureList, 0, sizeof g_TextureList);
  prs_GetLocalTextureList(mesh, g_TextureList, sizeof g_TextureList);
  prs_DrawTalvarMesh(mesh, g_TextureList);
}

// The highlight mesh drawn additively in one colour, then the sun and ambient restored.
void DrawHighlight(int id, uint32_t ambient) {
  // With the first sun light black, the given ambient colour carries the highlight. The end of the
  // function puts back the daylight values, not whatever was set before the call.
  SetLightColour(kSun1, 0);
  prs_SetLightColorAmbient(ambient);
  prs_SetBlendMode(3);
  if (TalvarMesh h = g_MeshTables.highlight[id]) {
    std::memset(g_TextureList, 0, sizeof g_TextureList);
    prs_GetLocalTextureList(h, g_TextureList, sizeof g_TextureList);
    // Clears the mesh's first nine texture entries, so the textures it names there take no part.
    for (int i = 0; i < 9; ++i) g_TextureList[i] = 0;
    prs_DrawTalvarMesh(h, g_TextureList);
  }
  prs_SetBlendMode(1);
  SetLightColour(kSun1, g_Daylight.sunLight | 0xFF000000u);
  prs_SetLightColorAmbient(g_Daylight.ambient | 0xFF000000u);
}

// Scales the highlight colour with a sine that repeats each time g_AnimClock advances by 1.0,
// starting a quarter turn in. A sine value of 0 gives the factor 64, so a channel of 200 becomes
// 200 * 64 / 256 = 50. Channels must lie in 0 to 255, or they would spill into the next one.
uint32_t PulsedHighlight() {
  const int p = static_cast<int>(std::trunc(g_AnimClock * 4096.0f + 1024.0f)) & 0xFFF;
  const int s = g_SineTable[p];
  const uint32_t u = static_cast<uint8_t>((s >> 7) + 64);
  const int32_t* c = g_FrameState.highlight;
  return 0xFF000000u | (((u * static_cast<uint32_t>(c[0])) >> 8) << 16) |
         (((u * static_cast<uint32_t>(c[1])) >> 8) << 8) | ((u * static_cast<uint32_t>(c[2])) >> 8);
}

float Length(const float v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Draws one tagged object and, if it applies, its highlight on top. The low-detail mesh is used
// only if one exists and the object lies beyond its distance; exactly at the distance the full
// mesh is still drawn.
void DrawTagged(ObjectHandle o) {
  prs_3dTrans_FromObject(o);
  const int id = Node_MeshId(o);
  if (id >= kMeshIdCount) return;
  TalvarMesh full = g_MeshTables.full[id];
  if (!full || Node_Hidden(o)) return;
  TalvarMesh low = g_MeshTables.lowDetail[id];
  if (!low || Length(o->worldPosition) <= g_MeshTables.lowDetailDistance[id]) {
    std::memset(g_TextureList, 0, sizeof g_TextureList);
    prs_GetLocalTextureList(full, g_TextureList, sizeof g_TextureList);
    // These meshes show the player's flag: entry 1 is replaced by the texture BuildFlags made, id
    // 62 for player 2. It has to happen after the list is filled and before the draw.
    if (id >= 246 && id <= 256)
      g_TextureList[1] = 60u + static_cast<uint32_t>(g_MeshDrawView.currentPlayer & 3);
    prs_DrawTalvarMesh(full, g_TextureList);
  } else {
    DrawMesh(low);
  }
  const int screen = Screen_CurrentType();
  const uint32_t owner = Node_Owner(o);
  if (owner == g_MeshDrawView.selectedObject && screen != kScreenPlacement &&
      screen != kScreenAiming && screen != kScreenSpecialWeapon) {
    DrawHighlight(id, PulsedHighlight());
  }
  // The castle part being placed glows green when cursorState is 2 and red otherwise.
  if (owner == kGhostOwner && screen == kScreenPlacement) {
    DrawHighlight(id, g_MeshDrawView.cursorState == 2 ? 0xFF106010u : 0xFF701010u);
  }
}

// The depth of a castle model's tree is small; a guard keeps a damaged tree from looping.
constexpr int kMaxDepth = 64;

// Draws a node before its children and leaves the nodes marked kFlagSeparatePass to WalkFlagged.
// Only siblings and the first child link are followed.
void WalkObjects(ObjectHandle first, int depth) {
  if (depth > kMaxDepth) return;
  for (ObjectHandle o = first; o; o = o->nextSibling) {
    if (Node_IsTagged(o) && (o->flags & kFlagSeparatePass) == 0) DrawTagged(o);
    if (o->firstChild[0]) WalkObjects(o->firstChild[0], depth + 1);
  }
}

void WalkFlagged(ObjectHandle first, int depth) {
  if (depth > kMaxDepth) return;
  for (ObjectHandle o = first; o; o = o->nextSibling) {
    // Children come first here, and before the checks, so flagged nodes below an untagged or ghost
    // node are still reached.
    if (o->firstChild[0]) WalkFlagged(o->firstChild[0], depth + 1);
    if (!Node_IsTagged(o) || Node_Owner(o) == kGhostOwner || (o->flags & kFlagSeparatePass) == 0)
      continue;
    prs_3dTrans_FromObject(o);
    const int id = Node_MeshId(o);
    if (id >= kMeshIdCount || !g_MeshTables.full[id] || Node_Hidden(o)) continue;
    // Not reset afterwards: the ambient colour of the last node drawn stays set when the walk
    // ends.
    prs_SetLightColorAmbient(Node_OwnColour(o));
    DrawMesh(g_MeshTables.full[id]);
  }
}

struct StringSquare {
  float c[4][3];
};

// Corner squares of the strings: A, N at c = 0, the tension's share of N, and B.
struct StringTable {
  StringSquare a, n0, nPerTension, b;
};
const StringTable kBallistaStrings = {
    {{{-1.296f, -0.052f, -0.087f},
      {-1.284f, -0.051f, -0.058f},
      {-1.282f, -0.026f, -0.059f},
      {-1.294f, -0.026f, -0.088f}}},
    {{{-0.073f, -0.165f, -0.472f},
      {-0.061f, -0.165f, -0.444f},
      {-0.059f, -0.139f, -0.445f},
      {-0.071f, -0.139f, -0.473f}}},
    {{{0, 0, 0.382f}, {0, 0, 0.382f}, {0, 0, 0.382f}, {0, 0, 0.382f}}},
    {{{1.303f, -0.049f, -0.09f},
      {1.291f, -0.049f, -0.062f},
      {1.293f, -0.024f, -0.063f},
      {1.305f, -0.024f, -0.091f}}}};
const StringTable kHeavyStrings = {
    {{{-3.531f, -1.133f, 3.343f},
      {-3.462f, -1.135f, 3.395f},
      {-3.454f, -1.049f, 3.389f},
      {-3.523f, -1.047f, 3.337f}}},
    {{{-0.255f, -1.852f, -1.432f},
      {-0.227f, -1.845f, -1.337f},
      {-0.219f, -1.759f, -1.343f},
      {-0.247f, -1.766f, -1.439f}}},
    {{{0, -0.2f, 1.47f}, {0, -0.2f, 1.47f}, {0, -0.2f, 1.47f}, {0, -0.2f, 1.47f}}},
    {{{3.531f, -1.153f, 3.351f},
      {3.462f, -1.156f, 3.403f},
      {3.454f, -1.07f, 3.397f},
      {3.523f, -1.067f, 3.345f}}}};

// Joins two squares by four side faces and leaves the ends open. Corner j of one is tied to corner
// j of the other, so both must list their corners in the same order; & 3 leads from corner 3 back
// to 0.
void DrawTube(const StringSquare& p, const StringSquare& q, float uFar, float uFarBack) {
  for (int j = 0; j < 4; ++j) {
    const int k = (j + 1) & 3;
    const PolyVertexUV quad[4] = {{p.c[j][0], p.c[j][1], p.c[j][2], 0.0f, 0.1f},
                                  {p.c[k][0], p.c[k][1], p.c[k][2], 1.0f, 0.9f},
                                  {q.c[k][0], q.c[k][1], q.c[k][2], uFar, 0.9f},
                                  {q.c[j][0], q.c[j][1], q.c[j][2], uFarBack, 0.1f}};
    prs_3dPoly_UV(quad, 4);
  }
}

void DrawStrings(const StringTable& t, float tension) {
  StringSquare n, mirrored;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 3; ++i) n.c[j][i] = t.n0.c[j][i] + t.nPerTension.c[j][i] * tension;
    mirrored.c[j][0] = -n.c[j][0];
    mirrored.c[j][1] = n.c[j][1];
    mirrored.c[j][2] = n.c[j][2];
  }
  DrawTube(t.a, n, 20.0f, 19.0f);
  DrawTube(mirrored, t.b, 20.0f, 19.0f);
  DrawTube(n, mirrored, 5.0f, 4.0f);
}

// Works per channel with a cap at 255: sun 200 and ambient 80 give 180, while sun 200 and ambient
// 180 would give 280 and stay at 255.
uint32_t HalfSunPlusAmbient() {
  const uint32_t s = g_Daylight.sunLight, a = g_Daylight.ambient;
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) {
    const uint32_t v = std::min<uint32_t>(255u, ((s >> shift) & 0xFF) / 2 + ((a >> shift) & 0xFF));
    out |= v << shift;
  }
  return out;
}

}  // namespace

void Render_DrawObjectMeshes(ObjectHandle first) { WalkObjects(first, 0); }

void Render_DrawFlaggedMeshes(ObjectHandle first) { WalkFlagged(first, 0); }

// Looks only at the given list and does not go down to children.
void Render_DrawGroundPlanes(ObjectHandle first) {
  for (ObjectHandle o = first; o; o = o->nextSibling) {
    if (!Node_IsTagged(o) || Node_Owner(o) == kGhostOwner) continue;
    prs_3dTrans_FromObject(o);
    const int id = Node_MeshId(o);
    if (id < kMeshIdCount && g_MeshTables.groundPlane[id]) DrawMesh(g_MeshTables.groundPlane[id]);
  }
}

void Render_DrawWeaponStrings(int player) {
  if (player < 0 || player >= kPlayers) return;
  prs_SetZWrite(1);
  prs_SetZBufferMode(0);
  prs_SetConstantColor(HalfSunPlusAmbient());
  prs_SetBlendMode(1);
  prs_SetRenderDest(reinterpret_cast<TextureHandle>(-1));
  TextureHandle texture = prs_GetTexture(503);
  if (!texture) return;
  prs_SetRenderSource(texture);
  const PlayerRecord& r = g_Players[player];
  const PlayerSceneNodes& nodes = g_PlayerSceneNodes[player];
  int guard = 0;
  // The weapons form a list linked by slot index, ended by an index outside the slots. The guard
  // stops after kWeaponSlots steps, so links that form a ring cannot hang the frame.
  for (uint8_t i = r.weaponHead; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    ObjectHandle m = nodes.weaponModel[i];
    if (!m) continue;
    const int kind = PlacementKind(r.weapons[i].placement);
    // The string coordinates belong to a certain node: weapons aimed by elevation use the model's
    // first child, so the string follows that part, and the heavy one uses the model itself.
    if (kinds::AimsByElevation(kind)) {
      if (!m->firstChild[0]) continue;
      prs_3dTrans_FromObject(m->firstChild[0]);
      DrawStrings(kBallistaStrings, nodes.weaponTension[i]);
    } else if (kind == kinds::kAtlanticBallista) {
      prs_3dTrans_FromObject(m);
      DrawStrings(kHeavyStrings, nodes.weaponTension[i]);
    }
  }
}

// Runs before each cloud layer and leaves its lights on. Sky_UseSunLights, called before the stage
// object, switches back.
void Sky_UseCloudLights(SceneObject*) {
  SetLightColour(kCloud1, g_Daylight.cloudLight1);
  SetLightColour(kCloud2, g_Daylight.cloudLight2);
  prs_SetLightColorAmbient(g_Daylight.cloudAmbient);
  SetLightOn(kCloud1, true);
  SetLightOn(kCloud2, true);
  for (int l : {kSun1, kSun2, kUi1, kUi2}) SetLightOn(l, false);
}

// Leaves the interface lights as they are; Sky_UseCloudLights has turned them off if it ran
// before.
void Sky_UseSunLights(SceneObject*) {
  SetLightColour(kSun1, g_Daylight.sunLight | 0xFF000000u);
  prs_SetLightColorAmbient(g_Daylight.ambient | 0xFF000000u);
  SetLightOn(kCloud1, false);
  SetLightOn(kCloud2, false);
  SetLightOn(kSun1, true);
  SetLightOn(kSun2, true);
}

// Replaces only the top byte: a shadowAlpha of 128 gives 0x80 there and keeps the colour below.
void MeshDraw_ApplyShadowAlpha(SceneObject* object) {
  if (!object) return;
  object->shadowColor =
      (object->shadowColor & 0x00FFFFFFu) | (static_cast<uint32_t>(g_FrameState.shadowAlpha) << 24);
}

void Fog_SetBlack(SceneObject*) { prs_SetFogColor(0xFF000000u); }
void Fog_Restore(SceneObject*) { prs_SetFogColor(g_FrameState.fogColour); }

// Has to run after the level's sky objects are loaded, since the callbacks sit on the objects
// themselves; missing objects are skipped. The light node gets a pair, so the black fog lasts only
// while it is drawn.
void MeshDraw_InstallCallbacks() {
  SceneRoots& s = g_SceneRoots;
  for (ObjectHandle c : s.cloudLayer) {
    if (c) c->preDraw = Sky_UseCloudLights;
  }
  if (s.stageObject) s.stageObject->preDraw = Sky_UseSunLights;
  if (s.lightNode) {
    s.lightNode->preDraw = Fog_SetBlack;
    s.lightNode->postDraw = Fog_Restore;
  }
}

}  // namespace world
