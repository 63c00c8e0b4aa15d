/*
 * Builds and tears down the textures, meshes, worlds and nodes that stay for the whole run, and
 * leaves them in globals that other code reads directly. SharedAssets_Load works in a fixed order:
 * worlds, then textures, effect objects and mesh tables, and last the nodes that hang in those
 * worlds. When a world or node cannot be made, it shows a message and hands the partial result to
 * SharedAssets_Free, which tests the handles for null before releasing them. The sky dome and star
 * field are computed in place instead of being read from files.
 */
#include "game/world/shared_assets.h"

#include <cmath>
#include <cstring>

#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/settings_file.h"
#include "game/core/world_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/sim_state.h"
#include "game/world/world_files.h"
#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"
#include "video/include/zelluva.h"

namespace world {

StarRecord g_StarField[kStarCount];
uint8_t g_StarFlags[kStarCount];
float g_SkyDome[9][32][3];
uint8_t g_PlateauLightMap[144];
uint32_t g_UiColourRamps[2][256];
float g_AimCameraOffsets[kinds::kTurretKindCount][3];
MeshTables g_MeshTables;
SceneRoots g_SceneRoots;
TextureHandle g_EffectTextures[kEffectTextureCount];
int32_t g_EffectTextureList[kEffectTextureCount + 1];
int32_t g_FireTextureList[11];
ObjectHandle g_EffectMeshes[9];
RendererStateInfo g_RendererState;
int g_DoubleBlendAvailable = 0;

namespace {

// Grows with every noted name and keeps duplicates, so a file requested twice is listed twice,
// until Assets_ClearNotedNames empties it.
std::vector<std::string> g_NotedNames;
TextureHandle g_SkyTextures[5];  // moon and four stars, ids 51-55
TextureHandle g_CompassTexture;
// Texture ids ended by -1. The land sprite node points straight at this array, so it needs static
// storage.
int32_t g_LandSpriteTextureList[10] = {40, 41, 42, 43, 44, 45, 46, 47, 48, -1};
int32_t g_CompassTextureList[2] = {90, -1};
uint32_t g_FrameFogColour = 0xFF000000u;

struct EffectTextureRow {
  const char* name;
  uint32_t flags;
};

// Row i goes into texture id 100 + i; an empty name leaves the slot null.
const EffectTextureRow kEffectTextureRows[kEffectTextureCount] = {
    {"images/Special/rauch3.tga", 0x1B},
    {"images/Special/rauch4.tga", 0x1B},
    {"images/Special/Eiszapfen.bmp", 0x1B},
    {"images/Special/PestWolke.tga", 0x1B},
    {"images/Special/Regenwolke.tga", 0x1B},
    {"images/Special/Blitz_tex.tga", 0x3000018},
    {"images/Special/TurmZauber.tga", 0x13},
    {"images/Special/SchildTreffer2.tga", 0x1B},
    {"images/Special/SchildTreffer1.tga", 0x1B},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"images/Special/Rauch4.tga", 0x1B},
    {"", 0},
    {"", 0},
    {"", 0},
    {"images/PartikelTextures/ErdBrocken.tga", 0x1B},
    {"images/PartikelTextures/ExploStreak.tga", 0x19B},
    {"", 0},
    {"images/PartikelTextures/StreakExplo.tga", 0x19B},
    {"images/PartikelTextures/Woelkchen.tga", 0x1B},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"", 0},
    {"images/PartikelTextures/EXP.0000.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0001.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0002.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0003.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0004.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0005.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0006.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0007.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0008.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0009.bmp", 0x3000018},
    {"images/PartikelTextures/EXP.0010.bmp", 0x3000018},
    {"images/PartikelTextures/WasserGischt.tga", 0x1B},
    {"images/PartikelTextures/WasserStamm.tga", 0x1B},
    {"images/PartikelTextures/Stein.0000.tga", 0x1B},
    {"images/PartikelTextures/Stein.0001.tga", 0x1B},
    {"images/PartikelTextures/Stein.0002.tga", 0x1B},
    {"images/PartikelTextures/Stein.0003.tga", 0x1B},
    {"images/Special/Fire_000.bmp", 0x3000198},
    {"images/Special/Fire_001.bmp", 0x3000198},
    {"images/Special/Fire_002.bmp", 0x3000198},
    {"images/Special/Fire_003.bmp", 0x3000198},
    {"images/Special/Fire_004.bmp", 0x3000198},
    {"images/Special/Fire_005.bmp", 0x3000198},
    {"images/Special/Fire_006.bmp", 0x3000198},
    {"images/Special/Fire_007.bmp", 0x3000198},
    {"images/Special/Fire_008.bmp", 0x3000198},
    {"images/Special/Fire_009.bmp", 0x3000198},
};

// Entries 2 and 5 name the same file. Each slot still gets its own load call and its own free, so
// the indices stay independent.
const char* const kEffectMeshNames[9] = {
    "objects/Misc/ExploStreak.6qm",   "objects/Misc/StreakExplo.6qm",
    "objects/Misc/Eiszapfen1.6qm",    "objects/Misc/Eiszapfen2.6qm",
    "objects/Misc/Eiszapfen3.6qm",    "objects/Misc/Eiszapfen1.6qm",
    "objects/Misc/Blitz.6qm",         "objects/Misc/SchildTreffer1.6qm",
    "objects/Misc/SchildTreffer2.6qm"};

// The aiming camera's offset from each weapon's pivot.
struct AimOffsetRow {
  kinds::WeaponKind kind;
  float offset[3];
};
// SharedAssets_Load copies these rows by position and never looks at the kind field, so row i must
// belong to kind index i. The all-zero rows hold their places for that reason; dropping one would
// shift the offsets of the weapons after it.
constexpr AimOffsetRow kAimOffsets[] = {
    {kinds::kCatapult, {1.4f, -1.35f, 6.24f}},
    {kinds::kFireCatapult, {1.4f, -1.35f, 6.24f}},
    {kinds::kLangerFritz, {1.62f, -1.9f, 6.9f}},
    {kinds::kHeisseGina, {1.53f, -1.89f, 6.98f}},
    {kinds::kTrebuchet, {1.68f, -2.05f, 8.82f}},
    {kinds::kNoModel39, {0, 0, 0}},
    {kinds::kNoModel40, {0, 0, 0}},
    {kinds::kNoModel41, {0, 0, 0}},
    {kinds::kNoModel42, {0, 0, 0}},
    {kinds::kBallista, {0, 1.53f, 0}},
    {kinds::kFireBallista, {0, 1.53f, 0}},
    {kinds::kAtlanticBallista, {1.09f, -1.95f, 8.5f}},
    {kinds::kCannon, {0.44f, -1.23f, 3.6f}},
    {kinds::kDoubleCannon, {0.73f, -1.26f, 3.69f}},
    {kinds::kRocketLauncherMk2, {0.58f, -1.32f, 3.57f}},
    {kinds::kDickeLuise, {1.34f, -2.68f, 8.47f}},
    {kinds::kHoellenorgel, {1.801f, -2.87f, 5.25f}},
    {kinds::kRocketLauncher, {0.77f, -1.67f, 3.9f}},
};
static_assert(kinds::OneRowPerKind(kAimOffsets, kinds::kTurretKindCount));

// The name is noted before the load, so a file that fails to load still appears in the list. The
// renderer's result is passed on unchecked.
TextureHandle LoadTexture(const char* name, TextureId id, uint32_t flags) {
  Assets_NoteName(name);
  return prs_LoadTexture(name, id, flags);
}

ObjectHandle LoadObject(const std::string& name, int value) {
  Assets_NoteName(name);
  return prs_LoadObject(name.c_str(), value, 10000.0);
}

// An empty name gives null and is not noted, so the optional columns of the mesh rows can be
// passed without a test. LoadObject has no such test, which is why LoadMeshTables checks the
// shadow name itself.
TalvarMesh LoadMesh(const std::string& name) {
  if (name.empty()) return nullptr;
  Assets_NoteName(name);
  return prs_LoadTalvarMesh(name.c_str());
}

void SetCulling(ObjectHandle o, float first, float second) {
  o->groupRadius = first;
  o->ownRadius = second;
}

// The light clones are drawn without fog colour, then the frame's fog comes back.
void LightNodeBefore(SceneObject*) { prs_SetFogColor(0xFF000000u); }
void LightNodeAfter(SceneObject*) { prs_SetFogColor(g_FrameFogColour); }

// Takes the handle by reference and nulls it, so a repeated release does nothing.
void FreeObject(ObjectHandle& o) {
  if (o) prs_FreeObject(o);
  o = nullptr;
}

void FreeMesh(TalvarMesh& m) {
  if (m) prs_FreeTalvarMesh(m);
  m = nullptr;
}

// Goes over the rows three times, which fixes the load order: all shadows, then the mesh forms row
// by row, then the lights, then all ground planes. The noted names follow the same order. Ids and
// kinds index the arrays directly and must be in range. The arrays not cleared here rely on the
// MeshTables_Clear call made earlier in SharedAssets_Load.
void LoadMeshTables() {
  MeshTables& t = g_MeshTables;
  std::memset(t.shadow, 0, sizeof t.shadow);
  std::memset(t.highlight, 0, sizeof t.highlight);
  std::memset(t.full, 0, sizeof t.full);
  const auto& rows = MeshNames_Rows();
  for (const MeshFiles& r : rows) {
    if (!r.shadow.empty()) t.shadow[r.id] = LoadObject(r.shadow, r.shadowValue);
  }
  for (const MeshFiles& r : rows) {
    t.full[r.id] = LoadMesh(r.full);
    t.lowDetail[r.id] = LoadMesh(r.lowDetail);
    // Meshes without a low-detail name keep the distance 0.
    if (!r.lowDetail.empty()) t.lowDetailDistance[r.id] = 500.0f;
    t.highlight[r.id] = LoadMesh(r.highlight);
  }
  for (const LightObjectFiles& l : MeshNames_LightObjects()) {
    t.light[l.kind] = LoadObject(l.normal, 1000 + l.kind);
    t.alienLight[l.kind] = LoadObject(l.alien, 1000 + l.kind);
  }
  for (const MeshFiles& r : rows) t.groundPlane[r.id] = LoadMesh(r.groundPlane);
}

// Every node the game keeps must exist: a renderer that cannot make one ends the start-up.
bool MakeNodes() {
  SceneRoots& s = g_SceneRoots;
  s.effectsRoot = prs_AddNullObject(s.mainWorld, 0, 0, 0, 0, 10000.0f);
  if (!s.effectsRoot) return false;
  // The root is created under the main world and detached at once, so it is not among that world's
  // children. Freeing the world is therefore not relied on to release it; SharedAssets_Free does
  // that explicitly.
  prs_RemoveChildObject(s.effectsRoot);
  s.skyRoot = prs_AddNullObject(s.mainWorld, 0, 0, 0, 0, 10000.0f);
  if (!s.skyRoot) return false;
  prs_RemoveChildObject(s.skyRoot);
  s.spareNode = prs_AddNullObject(s.mainWorld, 0, 0, 0, 0, 10000.0f);
  s.moverNode = prs_AddNullObject(s.effectsRoot, 0, 0, 0, 0, 10000.0f);
  s.lightNode = prs_AddNullObject(s.effectsRoot, 0, 0, 0, 0, 10000.0f);
  if (!s.spareNode || !s.moverNode || !s.lightNode) return false;
  s.lightNode->preDraw = LightNodeBefore;
  s.lightNode->postDraw = LightNodeAfter;
  s.lightNode->groupRadius = 10000.0f;
  s.effectParticles = prs_AddNullObject(s.effectsRoot, 0, 0, 0, 0, 10000.0f);
  s.fireParticles = prs_AddNullObject(s.effectsRoot, 0, 0, 0, 0, 10000.0f);
  if (!s.effectParticles || !s.fireParticles) return false;
  for (ObjectHandle p : {s.effectParticles, s.fireParticles}) {
    p->flags |= PRS_OBJ_Z_WRITE_OFF | PRS_OBJ_FOG | PRS_OBJ_SORTED;
  }
  s.landSpriteObject = prs_AddNullObject(s.effectsRoot, 0, 0, 0, 0, 10000.0f);
  if (!s.landSpriteObject) return false;
  ObjectHandle l = s.landSpriteObject;
  // The null object is retyped so that it can carry a texture list and a list of entries. The
  // entry list starts out null. SharedAssets_Free turns the type back before it frees the node.
  l->type = PRS_OBJECT_6QM_E;
  SetCulling(l, 1000000.0f, 1000000.0f);
  l->flags |= 4u | PRS_OBJ_SORTED | PRS_OBJ_FOG;
  l->textureList = g_LandSpriteTextureList;
  // This is a squared distance: 10,000 units, the same figure the null objects are created with,
  // times itself.
  l->chain.maxDistanceSquared = 100000000.0f;
  l->nodes = nullptr;
  s.projectileNode = prs_AddNullObject(s.skyRoot, 0, 0, 0, 0, 10000.0f);
  if (!s.projectileNode) return false;
  // Stops at the first world that fails. The remaining handles are still null from the clearing in
  // SharedAssets_Load, so the release skips them.
  for (WorldHandle& w : s.shadowWorld) {
    w = prs_CreateWorld();
    if (!w) return false;
    w->flags = 2;
  }
  s.spareNode->ownRadius = 10000.0f;
  s.skyRoot->ownRadius = 10000.0f;
  s.effectsRoot->ownRadius = 10000.0f;

  // The shadow blob and the compass are optional: if either fails to load, its handle stays null
  // and the start-up goes on, unlike with the nodes above.
  s.shadowBlob = LoadObject("objects/Misc/Schatten.6qm", 6000);
  if (s.shadowBlob) {
    s.shadowBlob->flags |= 0x10040u;
    s.shadowBlob->shadowColor = 0;
    s.shadowBlob->ownRadius = 10000.0f;
    s.shadowBlob->groupRadius = 10000.0f;
  }
  s.compassObject = LoadObject("objects/Misc/Kompass.6qm", 6000);
  if (s.compassObject) {
    ObjectHandle c = s.compassObject;
    c->rotations[0].angle = 0.0f;
    c->rotations[1].angle = 3.14159265f;
    // Replaces the object's own texture list with id 90, which SharedAssets_Load has loaded before
    // it calls MakeNodes.
    c->textureList = g_CompassTextureList;
    // The depth-compare bits are cleared first; a plain OR would mix the loaded object's mode with
    // the new one.
    c->flags = (c->flags & ~PRS_OBJ_Z_COMPARE_MASK) | 0x40u;
    c->flags |= 0x202u;
    prs_AddChildObject(c, s.interfaceWorld, 50.0f, -31.6f, 135.0f, 0, 500.0f);
  }
  return true;
}

}  // namespace

void Assets_NoteName(const std::string& name) { g_NotedNames.push_back(name); }
const std::vector<std::string>& Assets_NotedNames() { return g_NotedNames; }
void Assets_ClearNotedNames() { g_NotedNames.clear(); }

// Zeroes the handles without freeing them. On loaded tables this would lose every mesh, so
// SharedAssets_Free has to come first.
void MeshTables_Clear() { std::memset(&g_MeshTables, 0, sizeof g_MeshTables); }

// Each ring is a slice of a sphere of radius 6000 at the height fraction v, with y falling as v
// rises. For v = 0.8 the ring radius is 6000 * 0.6 = 3600 and y is 650 - 4800 = -4150. The first
// and last rings are forced to radius 0, so the mesh closes in a point at both ends; the sphere
// itself would give ring 0 a radius of 5760.
void SkyDome_Compute() {
  static const float kHeights[9] = {-0.28f, 0.0f, 0.08f, 0.2f, 0.36f, 0.56f, 0.8f, 0.92f, 1.0f};
  for (int j = 0; j < 9; ++j) {
    const float v = kHeights[j];
    const float r = (j == 0 || j == 8) ? 0.0f : 6000.0f * std::sqrt(1.0f - v * v);
    const float y = 650.0f - 6000.0f * v;
    float a = 0.0f;
    for (int k = 0; k < 32; ++k) {
      g_SkyDome[j][k][0] = std::sin(a) * r;
      g_SkyDome[j][k][1] = y;
      g_SkyDome[j][k][2] = std::cos(a) * r;
      // The step is pi / 16, so 32 points make a full turn. Point 0 is not repeated at the end,
      // and a reader must wrap from point 31 back to 0.
      a += 0.19634955f;
    }
  }
}

void StarField_Build() {
  static const float kCorners[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // The same sequence as the game generator seeded with 0, drawn from a generator of the
  // picture's own so that the rules' sequence never depends on the presentation.
  uint32_t seed = 0;
  // A linear congruential generator that relies on unsigned wrap-around and returns 15 bits. From
  // seed 0 it yields 38, 7719, 21238, 2437 and so on.
  auto next = [&seed] {
    seed = seed * 214013u + 2531011u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  };
  for (int i = 0; i < kStarCount; ++i) {
    StarRecord& s = g_StarField[i];
    std::memset(&s, 0, sizeof s);
    s.head.kind = PRS_NODE_SPRITE;
    s.color = 0xFFFFFFFFu;
    std::memcpy(s.uv, kCorners, sizeof s.uv);
    // The records form a linked list inside the array, ended by null, so they must not be moved or
    // copied elsewhere without relinking.
    s.head.next = i + 1 < kStarCount ? &g_StarField[i + 1].head : nullptr;
    // Entry 0 is the moon. It draws no random numbers, so star 1 gets the first four. Its flag
    // 0xFF cannot clash with a star's, which lies in 0-7, and StarField_SetLevel uses it to tell
    // the moon apart.
    if (i == 0) {
      s.centre[0] = 1500.0f;
      s.centre[1] = 0.0f;
      s.centre[2] = -1000.0f;
      s.halfWidth = s.halfHeight = 100.0f;
      s.textureIndex = 1;
      g_StarFlags[i] = 0xFF;
      continue;
    }
    // Each initialiser completes before the next begins, so the draw order is fixed; as arguments
    // of one call the order would be unspecified. Star 1 gets texture index 21238 % 4 + 2 = 4 and
    // flag 2437 & 7 = 5.
    const int r1 = next(), r2 = next(), r3 = next(), r4 = next();
    const float a = static_cast<float>(r1) * 0.001f;
    const float b = static_cast<float>(r2) * 0.001f;
    // The three terms put the star on a sphere of radius 3000 around the origin, with a as the
    // angle from the x axis and b as the turn about it. Both angles reach 32.767 radians, several
    // full turns.
    s.centre[0] = 3000.0f * std::cos(a);
    s.centre[1] = 3000.0f * std::sin(b) * std::sin(a);
    s.centre[2] = 3000.0f * std::cos(b) * std::sin(a);
    s.halfWidth = s.halfHeight = 20.0f;
    s.textureIndex = r3 % 4 + 2;
    g_StarFlags[i] = static_cast<uint8_t>(r4 & 7);
  }
}

void StarField_SetLevel(bool shown, uint32_t colour) {
  ObjectHandle field = g_SceneRoots.starField;
  if (field) {
    if (shown) {
      field->flags &= ~PRS_OBJ_HIDDEN;
    } else {
      field->flags |= PRS_OBJ_HIDDEN;
    }
  }
  // Runs even when the node is missing or hidden, so the records hold the current colour once the
  // field is shown.
  for (int i = 0; i < kStarCount; ++i) {
    if (g_StarFlags[i] != 0xFF) g_StarField[i].color = colour;
  }
}

// Frees the given node, its children and every sibling after it, children first. Pass the first
// child of a parent to empty it; a node from the middle of a chain takes its later siblings along.
void Scene_ReleaseObjectTree(ObjectHandle first) {
  ObjectHandle o = first;
  while (o) {
    if (o->firstChild[0]) Scene_ReleaseObjectTree(o->firstChild[0]);
    // Must be read before the node is freed, because the link lies inside it.
    ObjectHandle next = o->nextSibling;
    prs_RemoveChildObject(o);
    prs_FreeObject(o);
    o = next;
  }
}

// Only a missing world or node makes this fail. A texture, mesh or object that does not load
// leaves a null handle, and loading continues.
int SharedAssets_Load() {
  Sim_ResetTickCounter();
  Assets_EmptyHook();
  if (void* module = Renderer_ModuleHandle()) ZLV_Init(module);
  MeshTables_Clear();
  for (int i = 0; i < kinds::kTurretKindCount; ++i) {
    std::memcpy(g_AimCameraOffsets[i], kAimOffsets[i].offset, sizeof g_AimCameraOffsets[i]);
  }

  // Two ramps of 256 colours with three bytes each, the second starting at byte 768. Bytes go in
  // as red, green, blue under a full alpha: entry 2 of the first ramp comes from bytes 6, 7 and 8,
  // entry 2 of the second from 774, 775 and 776.
  uint8_t ramps[1536] = {};
  World_ReadArchiveFile("Images/Special/Gradients.raw", ramps, sizeof ramps);
  for (int i = 0; i < 256; ++i) {
    g_UiColourRamps[0][i] =
        0xFF000000u | ramps[3 * i] << 16 | ramps[3 * i + 1] << 8 | ramps[3 * i + 2];
    g_UiColourRamps[1][i] = 0xFF000000u | ramps[768 + 3 * i] << 16 | ramps[768 + 3 * i + 1] << 8 |
                            ramps[768 + 3 * i + 2];
  }
  World_ReadArchiveFile("Images/Special/Plateauerhellung.raw", g_PlateauLightMap,
                        sizeof g_PlateauLightMap);

  SceneRoots& s = g_SceneRoots;
  // Drops whatever handles were here without freeing them, so a second load needs a
  // SharedAssets_Free in between.
  std::memset(&s, 0, sizeof s);
  s.mainWorld = prs_CreateWorld();
  s.interfaceWorld = prs_CreateWorld();
  s.previewWorld = prs_CreateWorld();
  if (!s.mainWorld || !s.interfaceWorld || !s.previewWorld) {
    win_MessageBox(nullptr, "The renderer could not create the game's scene.", "Talvar");
    SharedAssets_Free();
    return 0;
  }
  for (WorldHandle w : {s.mainWorld, s.interfaceWorld, s.previewWorld}) w->flags = 2;

  std::memset(&g_RendererState, 0, sizeof g_RendererState);
  g_RendererState.size = sizeof g_RendererState;
  prs_GetState(&g_RendererState);
  g_DoubleBlendAvailable = g_RendererState.modulateTwiceSupported == 1 ? 1 : 0;
  prs_SetYAxis(1);
  SkyDome_Compute();

  g_SkyTextures[0] = LoadTexture("images/Special/Mond.tga", 51, 0x1B);
  for (int i = 1; i <= 4; ++i) {
    const std::string name = "images/Special/Stern" + std::to_string(i) + ".bmp";
    g_SkyTextures[i] = LoadTexture(name.c_str(), 50 + i, 0x3000018);
  }
  for (int row = 0; row < kEffectTextureCount; ++row) {
    const EffectTextureRow& r = kEffectTextureRows[row];
    uint32_t flags = r.flags;
    // No row in the table has bit 0x10000 set, so the addition acts as setting it. A row that
    // already had the bit would carry into the next one.
    if (g_Settings.screenDepth == 32) flags += 0x10000;
    g_EffectTextures[row] = r.name[0] ? LoadTexture(r.name, 100 + row, flags) : nullptr;
    // The list holds all 60 ids, including those of empty slots, so that position i stays id 100 +
    // i for sprites that pick a texture by index.
    g_EffectTextureList[row] = 100 + row;
  }
  g_EffectTextureList[kEffectTextureCount] = -1;
  for (int i = 0; i < 9; ++i) g_EffectMeshes[i] = LoadObject(kEffectMeshNames[i], 0);
  // Ids 150-159 are rows 50-59 of the effect table, the ten fire frames; moving those rows means
  // changing this base too.
  for (int i = 0; i < 10; ++i) g_FireTextureList[i] = 150 + i;
  g_FireTextureList[10] = -1;
  g_CompassTexture = LoadTexture("images/MenuItems/KompassE.bmp", 90, 0x1000018);

  LoadMeshTables();
  StarField_Build();
  if (!MakeNodes()) {
    win_MessageBox(nullptr, "The renderer could not create the game's scene.", "Talvar");
    SharedAssets_Free();
    return 0;
  }
  return 1;
}

// Also serves as the clean-up for a load that stopped halfway. Children are freed before the nodes
// they hang from, and the worlds come after the nodes.
int SharedAssets_Free() {
  ZLV_ShutDown();
  for (ObjectHandle& m : g_EffectMeshes) FreeObject(m);
  for (TextureHandle& t : g_SkyTextures) {
    if (t) prs_FreeMemoryTexture(t);
    t = nullptr;
  }
  for (TextureHandle& t : g_EffectTextures) {
    if (t) prs_FreeMemoryTexture(t);
    t = nullptr;
  }
  if (g_CompassTexture) prs_FreeMemoryTexture(g_CompassTexture);
  g_CompassTexture = nullptr;

  MeshTables& t = g_MeshTables;
  for (int id = 0; id < kMeshIdCount; ++id) {
    FreeMesh(t.full[id]);
    FreeMesh(t.highlight[id]);
    FreeMesh(t.lowDetail[id]);
    FreeObject(t.shadow[id]);
    t.lowDetailDistance[id] = 0.0f;
  }
  for (int k = 0; k < kLitKindCount; ++k) {
    FreeObject(t.light[k]);
    FreeObject(t.alienLight[k]);
  }
  for (TalvarMesh& m : t.groundPlane) FreeMesh(m);

  SceneRoots& s = g_SceneRoots;
  FreeObject(s.spareNode);
  FreeObject(s.moverNode);
  FreeObject(s.lightNode);
  // The shot nodes hung below this one are held by the shot slots, so the links to them are cut
  // before the parent is freed.
  if (s.projectileNode) {
    s.projectileNode->firstChild[0] = s.projectileNode->firstChild[1] = nullptr;
  }
  FreeObject(s.projectileNode);
  FreeObject(s.skyRoot);
  for (WorldHandle& w : s.shadowWorld) {
    if (!w) continue;
    w->firstChild[0] = w->firstChild[1] = nullptr;
    prs_FreeWorld(w);
    w = nullptr;
  }
  // The texture list is a static array in this file and not the renderer's to release, so the node
  // is turned back into a plain null object without lists first.
  if (s.landSpriteObject) {
    s.landSpriteObject->type = PRS_OBJECT_NULL;
    s.landSpriteObject->textureList = nullptr;
    s.landSpriteObject->nodes = nullptr;
  }
  FreeObject(s.landSpriteObject);
  for (ObjectHandle* p : {&s.effectParticles, &s.fireParticles}) {
    if (*p) (*p)->nodes = nullptr;
    FreeObject(*p);
  }
  // Comes after the mover, light, particle and land sprite nodes, which were all created as its
  // children.
  FreeObject(s.effectsRoot);
  FreeObject(s.shadowBlob);
  FreeObject(s.compassObject);
  if (s.mainWorld) prs_FreeWorld(s.mainWorld);
  if (s.interfaceWorld) prs_FreeWorld(s.interfaceWorld);
  if (s.previewWorld) {
    // Objects still hanging in the preview world are released one by one before the world itself
    // goes.
    if (s.previewWorld->firstChild[0]) Scene_ReleaseObjectTree(s.previewWorld->firstChild[0]);
    prs_FreeWorld(s.previewWorld);
  }
  s.mainWorld = s.interfaceWorld = s.previewWorld = nullptr;
  prs_CleanUp();
  return 0;
}

}  // namespace world
