// The castle piece, ruin and weapon models, their per-tick states and per-frame poses, and the
// firing animation, built on the real renderer library's scene graph (no screen needed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/core/game_clock.h"
#include "game/core/renderer_binding.h"
#include "game/core/sound_services.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/world/billboard_pools.h"
#include "game/world/castle_animation.h"
#include "game/world/castle_effect_pools.h"
#include "game/world/castle_effects.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/mesh_names.h"
#include "game/world/piece_models.h"
#include "game/world/shared_assets.h"
#include "game/world/weapon_firing.h"
#include "game/world/weapon_models.h"
#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"
#include "tools/datakit/sine_list.h"

using namespace world;

namespace {

// Turns the simulation's integer lengths into world units. It is 5/256, so 256 units make 5.0 and
// a base height of -512 gives -10.0.
constexpr float kRender = 0.01953125f;
char g_MeshBytes[4];
// Gives a non-null mesh handle that points at four plain bytes. It is enough to mark a table entry
// as present, but there is no geometry behind it, so nothing may read or draw it as a mesh.
TalvarMesh FakeMesh() { return static_cast<TalvarMesh>(g_MeshBytes); }

// Counts what the models ask of the effect pools; a pool of a set size.
class CountingEffects : public CastleEffects {
 public:
  int free = 0;
  std::vector<CastleBillboard> spawned;
  bool HasFree() override { return free > 0; }
  void Spawn(const CastleBillboard& b) override {
    // The room is not checked here. Callers are expected to ask HasFree first, and a spawn without
    // that check would take the count below zero.
    --free;
    spawned.push_back(b);
  }
  uint32_t EffectColour(int index) override { return static_cast<uint32_t>(index); }
};

// Counts direct children only, by following the sibling chain of the first child list. A null
// object counts as having none.
int CountChildren(ObjectHandle o) {
  int n = 0;
  for (ObjectHandle c = o ? o->firstChild[0] : nullptr; c; c = c->nextSibling) ++n;
  return n;
}

// Gives each test a fresh scene graph, cleared mesh tables and empty player records. The globals
// are shared by the whole process, so the mesh tables and scene roots are saved at the start and
// put back at the end. Tests fill in just the mesh entries they need, add pieces or weapons
// through the helpers, and then call the model functions on the returned slot.
class CastleModels : public ::testing::Test {
 protected:
  void SetUp() override {
    // Message boxes are recorded instead of shown, so a failing renderer load can't stop the run
    // to wait for a click.
    win_RecordMessageBoxes(true);
    module_ = Renderer_Load((std::string(ZW_BINARY_DIR) + "/bin/" + kRendererLibraryName).c_str());
    ASSERT_NE(module_, nullptr);
    const datakit::Bytes sine = datakit::MakeSineList();
    // The integer sine table is global state that has to be filled before models are placed or
    // turned by it.
    SineTable_LoadBytes(sine.data(), static_cast<int32_t>(sine.size()));
    savedTables_ = g_MeshTables;
    savedRoots_ = g_SceneRoots;
    MeshTables_Clear();
    // Clears the roots only after they were saved above, since TearDown restores from that copy.
    std::memset(&g_SceneRoots, 0, sizeof g_SceneRoots);
    std::memset(g_PlayerSceneNodes, 0, sizeof g_PlayerSceneNodes);
    std::memset(g_Players, 0, sizeof g_Players);
    g_Sim = SimState{};
    g_Sim.tick = 100;
    Level_Current() = LevelRecord{};
    SceneRoots& s = g_SceneRoots;
    s.mainWorld = prs_CreateWorld();
    // The far limit of 10000 is the same for all the fixture's roots. The castle and ground nodes
    // below hang under skyRoot, while the lights get their own node directly under the world.
    s.skyRoot = prs_AddNullObject(s.mainWorld, 0, 0, 0, 0, 10000.0f);
    s.lightNode = prs_AddNullObject(s.mainWorld, 0, 0, 0, 0, 10000.0f);
    spare_ = prs_AddNullObject(s.mainWorld, 0, 0, 0, 0, 10000.0f);
    for (int p = 0; p < 4; ++p) {
      s.castleNode[p] = prs_AddNullObject(s.skyRoot, 0, 0, 0, 0, 10000.0f);
      s.groundNode[p] = prs_AddNullObject(s.skyRoot, 0, 0, 0, 0, 10000.0f);
      s.shadowWorld[p] = prs_CreateWorld();
      // Zero is a valid slot number, so zeroed records would claim that piece 0 covers the whole
      // grid. The grid, both list heads and the windmill slot must therefore hold kNone to mean
      // empty.
      std::memset(g_Players[p].pieceGrid, kNone, sizeof g_Players[p].pieceGrid);
      g_Players[p].pieceHead = g_Players[p].weaponHead = kNone;
      g_Players[p].windmillState = kNone;
    }
    CastleEffects_Install(&effects);
    // A fixed seed makes the picture generator's spread numbers the same on each run.
    FxRng_Seed(7);
  }
  void TearDown() override {
    // The order matters. Models are released while the effects, the scene roots and the renderer
    // are still in place. Then the globals are restored, the remaining objects freed, and the
    // renderer library unloaded last, because the prs_ calls need it.
    CastleNodes_ReleaseAll();
    CastleEffects_Install(nullptr);
    g_MeshTables = savedTables_;
    g_SceneRoots = savedRoots_;
    std::memset(g_Players, 0, sizeof g_Players);
    prs_FreeAllObjects();
    Renderer_Unload();
    win_RecordMessageBoxes(false);
  }
  // A registered object to stand for a shadow or light object of the mesh tables.
  ObjectHandle Source() { return prs_AddNullObject(spare_, 0, 0, 0, 0, 10.0f); }
  // Takes the next piece slot and puts it at the front of the player's list. The counter is shared
  // by all players, so slots aren't reused within a test. No model is made here; the caller does
  // that with PieceModel_Rebuild.
  int AddPiece(int player, int kind, int x, int z, uint16_t state, uint8_t hp) {
    PlayerRecord& r = g_Players[player];
    const int i = pieces_++;
    r.pieces[i].placement = MakePlacement(kind, x, z);
    r.pieces[i].state = state;
    r.pieces[i].hitPoints = hp;
    // The old head must be stored before the head is overwritten, or the rest of the list would be
    // lost.
    r.pieces[i].next = r.pieceHead;
    r.pieceHead = static_cast<uint8_t>(i);
    // Writes the slot into the grid cells the piece covers, which is how a weapon on the same cell
    // can find the wall below it.
    Castle_FillFootprint(r.pieceGrid, kind, x, z, static_cast<uint8_t>(i));
    return i;
  }
  // The weapon counterpart of AddPiece, with its own slot counter and list. It leaves the piece
  // grid alone, so a weapon may share its cell with a wall.
  int AddWeapon(int player, int kind, int x, int z, uint16_t state, uint16_t orientation) {
    PlayerRecord& r = g_Players[player];
    const int i = weapons_++;
    r.weapons[i].placement = MakePlacement(kind, x, z);
    r.weapons[i].state = state;
    r.weapons[i].w.orientation = orientation;
    r.weapons[i].next = r.weaponHead;
    r.weaponHead = static_cast<uint8_t>(i);
    return i;
  }
  void* module_ = nullptr;
  ObjectHandle spare_ = nullptr;
  // Copies of the global tables as they were before the test, written back in TearDown.
  MeshTables savedTables_;
  SceneRoots savedRoots_;
  CountingEffects effects;
  int pieces_ = 0;
  int weapons_ = 0;
};

// Builds the gate twice, first with 0x4000 set, which marks it as under construction, and then
// without it. The first model is only the bare mesh and its flag, and the second one gets the
// shadow, ground plane and light.
TEST_F(CastleModels, AGateRisesFromItsDepthAndIsFinishedWithFlagShadowGroundAndLight) {
  g_MeshTables.full[15] = FakeMesh();
  g_MeshTables.shadow[15] = Source();
  g_MeshTables.groundPlane[15] = FakeMesh();
  g_MeshTables.light[15] = Source();
  PlayerRecord& r = g_Players[1];
  r.originX = 10, r.originZ = 20, r.baseHeight = -512, r.rotation = 0;
  const int i = AddPiece(1, kinds::kCastleGate, 4, 6, 0x4000 | 0x1000, 96);
  PieceModel_Rebuild(1, i);
  PlayerSceneNodes& n = g_PlayerSceneNodes[1];
  ASSERT_NE(n.pieceModel[i], nullptr);
  // x = 200 + 5 x 4 + 2.5 x 2, z = -400 - (5 x 6 + 5), y = -10 + the gate's height 20.
  EXPECT_FLOAT_EQ(n.pieceModel[i]->translation[0], 225.0f);
  EXPECT_FLOAT_EQ(n.pieceModel[i]->translation[2], -435.0f);
  EXPECT_FLOAT_EQ(n.pieceModel[i]->translation[1], 10.0f);
  EXPECT_EQ(n.pieceShadow[i], nullptr);
  // The owner tag packs three things. 0x100000 marks a piece, the player sits in bits 16 and up (1
  // gives 0x10000), and the slot is in the low bits.
  EXPECT_EQ(Node_Owner(n.pieceModel[i]), 0x110000u | static_cast<uint32_t>(i));
  EXPECT_EQ(Node_MeshId(n.pieceModel[i]->firstChild[0]), 246);
  // Clearing 0x4000 finishes the gate. The 0x1000 that stays is a quarter turn, so with castle
  // rotation 0 the model's angle must be 1.5707964, half of pi.
  r.pieces[i].state = 0x1000;
  PieceModel_Rebuild(1, i);
  ObjectHandle m = n.pieceModel[i];
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->translation[1], -10.0f);
  EXPECT_FLOAT_EQ(m->rotations[1].angle, 1.5707964f);
  EXPECT_NE(m->flags & 0x20000u, 0u);
  ASSERT_EQ(CountChildren(m), 1);
  // A negative offset is upwards, so the flag sits 26 above the gate's own origin.
  EXPECT_FLOAT_EQ(m->firstChild[0]->translation[1], -26.0f);
  ASSERT_NE(n.pieceShadow[i], nullptr);
  EXPECT_EQ(n.pieceShadow[i]->shadowColor, 120u << 24);
  EXPECT_EQ(n.pieceShadow[i]->flags & 0x30080u, 0x30080u);
  ASSERT_NE(n.pieceGroundPlane[i], nullptr);
  EXPECT_EQ(Node_MeshId(n.pieceGroundPlane[i]), 15);
  ASSERT_NE(n.pieceLight[i], nullptr);
  EXPECT_EQ(n.pieceLight[i]->flags, 0x20200u);
  EXPECT_EQ(g_SceneRoots.lightNode->firstChild[1], n.pieceLight[i]);
  // A count of one shows that the second rebuild released the construction model instead of
  // leaving it beside the new one.
  EXPECT_EQ(CountChildren(g_SceneRoots.castleNode[1]), 1);
  // Removal has to clear all four handles as well as free the objects, otherwise a later rebuild
  // or tick would use a freed node.
  PieceModel_Remove(1, i);
  EXPECT_EQ(n.pieceModel[i], nullptr);
  EXPECT_EQ(n.pieceShadow[i], nullptr);
  EXPECT_EQ(n.pieceGroundPlane[i], nullptr);
  EXPECT_EQ(n.pieceLight[i], nullptr);
  EXPECT_EQ(CountChildren(g_SceneRoots.castleNode[1]), 0);
  EXPECT_EQ(CountChildren(g_SceneRoots.groundNode[1]), 0);
}

// Checks one cell under all four castle rotations. Each quarter turn takes the offset (a, -b) to
// (-b, -a), then (-a, b), then (b, a). For rotation 1 this gives x = 20 - 17.5 = 2.5 and z = -20 -
// 12.5 = -32.5.
TEST_F(CastleModels, PositionsFollowTheCastleRotation) {
  PlayerRecord& r = g_Players[0];
  r.originX = 1, r.originZ = 1;
  struct Case {
    int rotation;
    float x, z;
  };
  // a = 5 x 2 + 2.5 = 12.5, b = 5 x 3 + 2.5 = 17.5 around (20, -20).
  for (const Case c : {Case{0, 32.5f, -37.5f}, Case{1, 2.5f, -32.5f}, Case{2, 7.5f, -2.5f},
                       Case{3, 37.5f, -7.5f}}) {
    r.rotation = static_cast<uint8_t>(c.rotation);
    float at[3];
    // The 1 is the size in cells. It adds half a cell, 2.5, to each offset, where the gate of size
    // 2 adds 5.
    Castle_ModelPosition(0, 2, 3, 1, at);
    EXPECT_FLOAT_EQ(at[0], c.x) << c.rotation;
    EXPECT_FLOAT_EQ(at[2], c.z) << c.rotation;
  }
}

// This kind has no standing model in either state. The construction rebuild makes none, and the
// finished rebuild makes a ground plane only, so callers must accept a null pieceModel for a live
// piece.
TEST_F(CastleModels, GroundPlaneOnlyKindsMakeOneGroundPlane) {
  g_MeshTables.groundPlane[31] = FakeMesh();
  const int i = AddPiece(0, kinds::kThrowerPlatform, 2, 2, 0x4000, 60);
  PieceModel_Rebuild(0, i);
  EXPECT_EQ(g_PlayerSceneNodes[0].pieceModel[i], nullptr);
  g_Players[0].pieces[i].state = 0;
  PieceModel_Rebuild(0, i);
  EXPECT_EQ(g_PlayerSceneNodes[0].pieceModel[i], nullptr);
  EXPECT_NE(g_PlayerSceneNodes[0].pieceGroundPlane[i], nullptr);
  EXPECT_EQ(CountChildren(g_SceneRoots.groundNode[0]), 1);
}

// The finished windmill is a chain: the body holds the top, and the top holds the wheel. The
// wheel's shadow hangs under the body's shadow instead, so turning or hiding the wheel means
// handling two separate trees.
TEST_F(CastleModels, TheWindmillGetsTopWheelAndWheelShadow) {
  g_MeshTables.full[25] = FakeMesh();
  g_MeshTables.shadow[25] = Source();
  g_MeshTables.shadow[240] = Source();
  const int i = AddPiece(0, kinds::kWindmill, 8, 8, 0x4000, 24);
  PieceModel_Rebuild(0, i);
  g_Players[0].pieces[i].state = 0;
  PieceModel_Rebuild(0, i);
  ObjectHandle m = g_PlayerSceneNodes[0].pieceModel[i];
  ASSERT_NE(m, nullptr);
  ObjectHandle top = m->firstChild[0];
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Node_MeshId(top), 258);
  ASSERT_NE(top->firstChild[0], nullptr);
  EXPECT_EQ(Node_MeshId(top->firstChild[0]), 240);
  EXPECT_FLOAT_EQ(top->firstChild[0]->translation[1], -12.291f);
  ObjectHandle shadow = g_PlayerSceneNodes[0].pieceShadow[i];
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(shadow->firstChild[0], nullptr);
  EXPECT_FLOAT_EQ(shadow->firstChild[0]->translation[2], -4.327f);
  // Per frame: at 12 of 24 hit points it turns, at 11 its top, wheel and wheel shadow go.
  g_Players[0].windmillState = static_cast<uint8_t>(i);
  g_Clock.frameSeconds = 0.5f;
  g_Players[0].pieces[i].hitPoints = 12;
  CastleAnim_Frame();
  EXPECT_FALSE(Node_Hidden(top));
  // Half a second gives -0.25, so the wheel turns by half a radian a second in the negative
  // direction.
  EXPECT_FLOAT_EQ(top->firstChild[0]->rotations[2].angle, -0.25f);
  g_Players[0].pieces[i].hitPoints = 11;
  CastleAnim_Frame();
  EXPECT_TRUE(Node_Hidden(top));
  EXPECT_TRUE(Node_Hidden(top->firstChild[0]));
  EXPECT_TRUE(Node_Hidden(shadow->firstChild[0]));
  // The clock is global and SetUp doesn't reset it, so later tests would otherwise start with half
  // a second on it.
  g_Clock.frameSeconds = 0.0f;
}

// Ruins must not touch the game's random generator, since its sequence belongs to the simulation
// and the picture must not shift it. The test compares the seed before and after both ruins are
// made.
TEST_F(CastleModels, RuinsOfWallsTurnByThePictureGeneratorAndBuildingsKeepTheirTurn) {
  g_Players[0].rotation = 1;
  Rng_Seed(1234);
  const uint32_t gameSeed = Rng_GetSeed();
  Ruin& wall = g_Players[0].ruins[0];
  wall.placement = MakePlacement(kinds::kSmallWallCorner, 1, 1);
  Ruin& farm = g_Players[0].ruins[1];
  farm.placement = MakePlacement(kinds::kFarmhouse, 5, 5);
  // 0x2000 is two quarter turns. Added to the castle's rotation of 1 it makes three, hence the 3 x
  // 1.5707964 expected below.
  farm.state = 0x2000;
  RuinModel_Create(0, 0);
  RuinModel_Create(0, 1);
  EXPECT_EQ(Rng_GetSeed(), gameSeed);
  ObjectHandle w = g_PlayerSceneNodes[0].ruinModel[0];
  ObjectHandle f = g_PlayerSceneNodes[0].ruinModel[1];
  ASSERT_NE(w, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Node_MeshId(w), 241);
  EXPECT_EQ(Node_MeshId(f), 276);
  // Ruins carry 0x200000 where pieces carry 0x100000. Player 0 adds nothing and the slot is 1.
  EXPECT_EQ(Node_Owner(f), 0x200001u);
  EXPECT_FLOAT_EQ(f->rotations[1].angle, 3 * 1.5707964f);
  // Kinds 23 and the rest without a ruin entry make nothing when it is -1; 14 has a tower ruin.
  g_Players[0].ruins[2].placement = MakePlacement(kinds::kThirdTower, 9, 9);
  RuinModel_Create(0, 2);
  EXPECT_EQ(Node_MeshId(g_PlayerSceneNodes[0].ruinModel[2]), 242);
  RuinModel_Remove(0, 0);
  EXPECT_EQ(g_PlayerSceneNodes[0].ruinModel[0], nullptr);
}

// Health is compared as h = hit points x 256 / full hit points, rounded down. For the wall, 9 of
// 40 gives 57 and mesh 166, while 10 gives exactly 64 and mesh 165. For the palace, 39 of 200
// gives 49 and mesh 239, while 40 gives 51 and mesh 238.
TEST_F(CastleModels, DamageVariantsFollowTheHealthBands) {
  struct Case {
    int kind, hp, mesh;
  };
  // A small wall of kind 2 (40 hit points): variants 164-166, intact from h = 192 (30 hp).
  // The palace (200): 236-239, switching at h 51, 102, 153 and 204.
  const Case cases[] = {{2, 9, 166},    {2, 10, 165},  {2, 19, 165},  {2, 20, 164},
                        {2, 29, 164},   {2, 30, 2},    {2, 40, 2},    {29, 39, 239},
                        {29, 40, 238},  {29, 79, 238}, {29, 80, 237}, {29, 120, 236},
                        {29, 159, 236}, {29, 160, 29}, {16, 1, 16},   {17, 10, 17}};
  for (const Case& c : cases) {
    EXPECT_EQ(Model_DamageMesh(c.kind, c.hp).mesh, c.mesh) << c.kind << " " << c.hp;
  }
  // Under construction the variant of the finished health is shown, with a half-step bias:
  // nothing built yet (remaining 256ths 256) of a wall with 0 hp ends at full health.
  EXPECT_EQ(Model_ConstructionMesh(2, 0, 256).mesh, 2);
  EXPECT_EQ(Model_ConstructionMesh(2, 0, 0).mesh, 166);
  // The bias shows here: 20 of 40 is exactly h = 128, which gives a finished wall mesh 164, but
  // the construction function answers with the lower variant 165.
  EXPECT_EQ(Model_ConstructionMesh(2, 20, 0).mesh, 165);
  // Bad hit points never reach another kind's meshes.
  EXPECT_EQ(Model_ConstructionMesh(2, 255, 0).mesh, 2);
}

// Walks one palace through a mesh swap, smoke and the flag. Health is changed directly in the
// record, because the tick compares it with the model that is shown and updates the model itself.
TEST_F(CastleModels, TicksSwapTheMeshAndShadowSmokeAndWaveTheFlag) {
  g_MeshTables.full[29] = FakeMesh();
  g_MeshTables.shadow[29] = Source();
  g_MeshTables.shadow[238] = Source();
  const int i = AddPiece(0, kinds::kKeep, 10, 10, 0x4000, 200);
  PieceModel_Rebuild(0, i);
  g_Players[0].pieces[i].state = 0;
  PieceModel_Rebuild(0, i);
  PlayerSceneNodes& n = g_PlayerSceneNodes[0];
  ObjectHandle before = n.pieceShadow[i];
  ASSERT_NE(before, nullptr);
  g_Players[0].pieces[i].hitPoints = 60;  // h = 76: variant 238, smoke every 9 ticks
  g_Sim.tick = 99;
  effects.free = 100;
  CastleAnim_Tick();
  EXPECT_EQ(Node_MeshId(n.pieceModel[i]), 238);
  ASSERT_NE(n.pieceShadow[i], nullptr);
  // A damaged mesh has its own shadow source, so the shadow object must be replaced along with the
  // mesh.
  EXPECT_NE(n.pieceShadow[i], before);
  EXPECT_EQ(effects.spawned.size(), 1u);  // 99 mod 9 = 0
  // The flag of a palace below h 128 is hidden.
  EXPECT_TRUE(Node_Hidden(n.pieceModel[i]->firstChild[0]));
  g_Sim.tick = 100;
  CastleAnim_Tick();
  EXPECT_EQ(effects.spawned.size(), 1u);
  // At exactly h = 128 the flag shows and waves one frame a tick.
  g_Players[0].pieces[i].hitPoints = 100;
  CastleAnim_Tick();
  ObjectHandle flag = n.pieceModel[i]->firstChild[0];
  EXPECT_FALSE(Node_Hidden(flag));
  EXPECT_EQ(Node_MeshId(flag), 247);
  // The frames run from 246 to 256. Ten more ticks take 247 to 257, which is past the end and
  // wraps to 246. The simulation tick stays at 100 throughout, so the flag advances by calls and
  // not by the tick number.
  for (int k = 0; k < 10; ++k) CastleAnim_Tick();
  EXPECT_EQ(Node_MeshId(flag), 246);
}

TEST_F(CastleModels, SmokePeriodsAndAnExhaustedPoolDrawNothing) {
  g_MeshTables.full[2] = FakeMesh();
  const int i = AddPiece(0, kinds::kSmallWallStraight, 3, 3, 0, 1);  // h = 6: every second tick
  g_Players[0].pieces[i].state = 0x4000;
  PieceModel_Rebuild(0, i);
  g_Players[0].pieces[i].state = 0;
  PieceModel_Rebuild(0, i);
  effects.free = 100;
  for (uint32_t t = 0; t < 10; ++t) {
    g_Sim.tick = t;
    CastleAnim_Tick();
  }
  // Of the ticks 0 to 9, the even ones give smoke, which makes five.
  EXPECT_EQ(effects.spawned.size(), 5u);
  // With no billboard free no spread numbers are drawn.
  effects.free = 0;
  FxRng_Seed(99);
  g_Sim.tick = 0;
  CastleAnim_Tick();
  const int32_t after = FxRng_Next();
  FxRng_Seed(99);
  // Both generators start from seed 99, so equal numbers prove that the tick drew nothing. The
  // check for a free billboard must therefore come before the first draw.
  EXPECT_EQ(after, FxRng_Next());
}

// Two conditions decide about the light: the time of day and the piece's health. Each is broken in
// turn while the other is met, so neither can hide a failure of the other.
TEST_F(CastleModels, LightsShowAtNightOnlyOnIntactPieces) {
  g_MeshTables.full[18] = FakeMesh();
  g_MeshTables.light[18] = Source();
  const int i = AddPiece(0, kinds::kFarmhouse, 3, 3, 0x4000, 12);
  PieceModel_Rebuild(0, i);
  g_Players[0].pieces[i].state = 0;
  PieceModel_Rebuild(0, i);
  ObjectHandle light = g_PlayerSceneNodes[0].pieceLight[i];
  ASSERT_NE(light, nullptr);
  Level_Current().timeOfDay = 3;
  CastleAnim_Tick();
  EXPECT_FALSE(Node_Hidden(light));
  g_Players[0].pieces[i].hitPoints = 5;
  CastleAnim_Tick();
  EXPECT_TRUE(Node_Hidden(light));
  Level_Current().timeOfDay = 2;
  // Health is restored first, so that only the time of day is left to hide the light.
  g_Players[0].pieces[i].hitPoints = 12;
  CastleAnim_Tick();
  EXPECT_TRUE(Node_Hidden(light));
}

// Creates the same weapon first in production and then finished. The second create has to replace
// the first model, which the empty castle node at the end confirms.
TEST_F(CastleModels, WeaponsStandOnWallsAndTurnToTheirHeading) {
  g_MeshTables.shadow[34] = Source();
  PlayerRecord& r = g_Players[0];
  r.rotation = 1;
  r.baseHeight = 0;
  // The wall goes in first because the weapon's height is taken from what stands on its cell. That
  // height is 1023 units, or about 19.98 upwards with a negative y.
  AddPiece(0, kinds::kLargeWallStraight, 4, 4, 0, 60);
  const int w = AddWeapon(0, 34, 4, 4, 0x4000, 180);
  WeaponModel_Create(0, w);
  ObjectHandle m = g_PlayerSceneNodes[0].weaponModel[w];
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->translation[1], -1023 * kRender);
  EXPECT_NE(m->flags & 0x20000u, 0u);
  // Production start: parts only, no part shadows.
  EXPECT_EQ(CountChildren(m), 3);
  ASSERT_NE(g_PlayerSceneNodes[0].weaponShadow[w], nullptr);
  EXPECT_EQ(CountChildren(g_PlayerSceneNodes[0].weaponShadow[w]), 0);
  r.weapons[w].state = 0;
  WeaponModel_Create(0, w);
  m = g_PlayerSceneNodes[0].weaponModel[w];
  ASSERT_NE(m, nullptr);
  // Angles count 4096 to a full turn, so the castle's quarter turn is 1024. The remaining
  // difference of one step is about 0.0015 radians.
  EXPECT_FLOAT_EQ(m->rotations[1].angle, (1024 - 1023) * 6.2831855f / 4096.0f);
  // The arm (created last) comes first, the winch second; the stone hangs on the arm.
  EXPECT_EQ(Node_MeshId(Node_Child(m, 0)), 124);
  EXPECT_EQ(Node_MeshId(Node_Child(m, 1)), 125);
  EXPECT_EQ(Node_MeshId(Node_Child(m, 0)->firstChild[0]), 64);
  EXPECT_EQ(CountChildren(g_PlayerSceneNodes[0].weaponShadow[w]), 0);  // part shadows missing
  EXPECT_EQ(WeaponModel_Remove(0, w), 0);
  // The first call returns 0 for a removed model and the second returns 1 because the slot is
  // already empty, so removing twice is allowed.
  EXPECT_EQ(WeaponModel_Remove(0, w), 1);
  EXPECT_EQ(CountChildren(g_SceneRoots.castleNode[0]), 0);
}

// Assembles weapons directly on tagged nodes, without a player record. Children are put at the
// front of the list, so the order in which parts are made fixes their child numbers. The firing
// code finds parts by those numbers, so changing that order breaks the poses.
TEST_F(CastleModels, PartTreesOfTheWeaponFamilies) {
  for (int id : {124, 125, 126, 141, 142, 143, 120, 121}) g_MeshTables.shadow[id] = Source();
  ObjectHandle parent = g_SceneRoots.castleNode[2];
  // Shop previews have no flashes.
  ObjectHandle preview = Node_MakeTagged(parent, 46, 0, 0, 0, 0);
  // The last argument is 0 for a preview and 1 for a weapon in the castle. A null shadow parent is
  // accepted and no part shadows are made.
  Model_AssembleWeapon(46, 2, preview, nullptr, 0);
  EXPECT_EQ(CountChildren(Node_Child(preview, 0)), 0);
  ObjectHandle cannon = Node_MakeTagged(parent, 46, 0, 0, 0, 0);
  Model_AssembleWeapon(46, 2, cannon, nullptr, 1);
  ObjectHandle flash = Node_Child(Node_Child(cannon, 0), 0);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(Node_MeshId(flash), kMuzzleFlashMesh);
  EXPECT_EQ(flash->flags & kMuzzleFlashFlags, kMuzzleFlashFlags);
  EXPECT_FLOAT_EQ(Node_Child(cannon, 0)->rotations[0].angle, 0.36f);
  // The organ gun tilts as a whole; its first five children are the barrels, each with a flash.
  ObjectHandle organShadow = Node_MakeTagged(parent, 0, 0, 0, 0, 0);
  ObjectHandle organ = Node_MakeTagged(parent, 50, 0, 0, 0, 0);
  Model_AssembleWeapon(50, 2, organ, organShadow, 1);
  EXPECT_FLOAT_EQ(organ->rotations[0].angle, 0.3f);
  EXPECT_FLOAT_EQ(organShadow->rotations[0].angle, 0.3f);
  EXPECT_EQ(CountChildren(organ), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Node_MeshId(Node_Child(organ, i)), 121);
    EXPECT_EQ(Node_MeshId(Node_Child(organ, i)->firstChild[0]), kMuzzleFlashMesh);
  }
  EXPECT_EQ(CountChildren(organShadow), 6);
  // 5.027 is about 4 x 1.2566, four fifths of a turn, so the first shadow child is turned by four
  // barrel steps.
  EXPECT_FLOAT_EQ(Node_Child(organShadow, 0)->rotations[2].angle, 5.027f);
  // The trebuchet: the counterweight is the arm's first child, with its shadow under the arm's.
  ObjectHandle trebShadow = Node_MakeTagged(parent, 0, 0, 0, 0, 0);
  ObjectHandle treb = Node_MakeTagged(parent, 38, 0, 0, 0, 0);
  Model_AssembleWeapon(38, 2, treb, trebShadow, 1);
  ObjectHandle arm = Node_Child(treb, 0);
  EXPECT_EQ(Node_MeshId(arm), 141);
  EXPECT_EQ(Node_MeshId(arm->firstChild[0]), 143);
  EXPECT_EQ(CountChildren(arm), 6);
  ASSERT_NE(Node_Child(trebShadow, 0), nullptr);
  EXPECT_NE(Node_Child(trebShadow, 0)->firstChild[0], nullptr);
  // Rocket launchers: the rocket first, the untagged exhaust point second.
  ObjectHandle rockets = Node_MakeTagged(parent, 51, 0, 0, 0, 0);
  Model_AssembleWeapon(51, 2, rockets, nullptr, 1);
  ObjectHandle tube = Node_Child(rockets, 0);
  EXPECT_EQ(Node_MeshId(tube), 130);
  EXPECT_EQ(Node_MeshId(Node_Child(tube, 0)), 81);
  // An untagged node has no mesh id, so code that walks the tree must test Node_IsTagged before it
  // asks for one.
  EXPECT_FALSE(Node_IsTagged(Node_Child(tube, 1)));
  // Kinds 39-42 and the carrier get nothing.
  ObjectHandle bare = Node_MakeTagged(parent, 40, 0, 0, 0, 0);
  Model_AssembleWeapon(40, 2, bare, nullptr, 1);
  EXPECT_EQ(CountChildren(bare), 0);
}

// The arguments are the ticks since firing, the reload time R and the release time D. The pose is
// 0 at rest and 1 when fully thrown. The rise follows 1 - cos(90 degrees x t / D): with D = 3,
// tick 1 gives 0.134, tick 2 gives 0.5 and tick 3 gives 1.
TEST_F(CastleModels, PoseCurvesOfTheThrowersAndBallistas) {
  // A catapult: R = 288, D = 3.
  EXPECT_NEAR(WeaponAnim_ThrowPose(1, 288, 3), 0.134f, 0.001f);
  EXPECT_NEAR(WeaponAnim_ThrowPose(2, 288, 3), 0.5f, 0.001f);
  EXPECT_FLOAT_EQ(WeaponAnim_ThrowPose(3, 288, 3), 1.0f);
  // After the release the arm swings back a little and settles. The dip is 0.151 at tick 7 and
  // 0.079 at tick 15, and from tick 19 the pose holds at 1.
  EXPECT_NEAR(WeaponAnim_ThrowPose(7, 288, 3), 1.0f - 0.15116623f, 1e-6f);
  EXPECT_NEAR(WeaponAnim_ThrowPose(15, 288, 3), 1.0f - 0.07862408f, 1e-6f);
  for (int t : {19, 100, 240}) EXPECT_FLOAT_EQ(WeaponAnim_ThrowPose(t, 288, 3), 1.0f) << t;
  // Winding back starts at R - 47 = 241 and has reached 0.04 at R + 1 = 289. One tick later the
  // weapon is at rest.
  EXPECT_NEAR(WeaponAnim_ThrowPose(241, 288, 3), 1.0f, 1e-6f);
  EXPECT_NEAR(WeaponAnim_ThrowPose(289, 288, 3), 0.04f, 1e-5f);
  EXPECT_FLOAT_EQ(WeaponAnim_ThrowPose(290, 288, 3), 0.0f);
  // A ballista (R = 240, D = 3): no swing after the release.
  EXPECT_FLOAT_EQ(WeaponAnim_BallistaPose(3, 240, 3), 1.0f);
  EXPECT_NEAR(WeaponAnim_BallistaPose(193, 240, 3), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(WeaponAnim_BallistaPose(242, 240, 3), 0.0f);
}

TEST_F(CastleModels, FiringPosesTheCatapultArmAndAmmunition) {
  for (int id : {124, 125, 34}) g_MeshTables.shadow[id] = Source();
  const int w = AddWeapon(0, 34, 4, 4, 0x4000, 0);
  WeaponModel_Create(0, w);
  g_Players[0].weapons[w].state = 0;
  WeaponModel_Create(0, w);
  ObjectHandle m = g_PlayerSceneNodes[0].weaponModel[w];
  ObjectHandle arm = Node_Child(m, 0);
  ObjectHandle stone = arm->firstChild[0];
  ObjectHandle armShadow = Node_Child(g_PlayerSceneNodes[0].weaponShadow[w], 0);
  ASSERT_NE(armShadow, nullptr);
  WeaponAnim_SetPose(0, w, 5);
  EXPECT_TRUE(Node_Hidden(stone));
  // The full throw is -1.7278761 radians, about 99 degrees, scaled by the pose. The shadow's arm
  // is a separate object and must be given the same angle.
  EXPECT_NEAR(arm->rotations[0].angle, WeaponAnim_ThrowPose(5, 288, 3) * -1.7278761f, 1e-5f);
  EXPECT_FLOAT_EQ(armShadow->rotations[0].angle, arm->rotations[0].angle);
  WeaponAnim_SetPose(0, w, 290);
  // The stone is hidden while the weapon reloads and shows again at R + 2, when the arm is back at
  // rest.
  EXPECT_FALSE(Node_Hidden(stone));
  EXPECT_FLOAT_EQ(arm->rotations[0].angle, 0.0f);
  // Kinds of fire delay 255 have no animation.
  const int still = AddWeapon(0, 40, 8, 8, 0x4000, 0);
  WeaponModel_Create(0, still);
  WeaponAnim_SetPose(0, still, 5);
  EXPECT_EQ(CountChildren(g_PlayerSceneNodes[0].weaponModel[still]), 0);
}

// Records the crank calls the firing animation makes of the sound.
class CrankRecorder : public SoundServices {
 public:
  std::vector<std::vector<int>> calls;
  int tick = 0;
  void Sound_PlayTension(int player, int slot) override { calls.push_back({player, slot, tick}); }
};

TEST_F(CastleModels, ThrowersCrankWhileTheyWindUpAndBallistasDoNot) {
  const int catapult = AddWeapon(2, 34, 4, 4, 0x4000, 0);
  const int ballista = AddWeapon(2, 43, 8, 4, 0x4000, 0);
  for (int w : {catapult, ballista}) {
    WeaponModel_Create(2, w);
    g_Players[2].weapons[w].state = 0;
    WeaponModel_Create(2, w);
  }
  CrankRecorder sound;
  Sound_Install(&sound);
  // 300 ticks run past the end of both reloads, 288 and 240, so a crank from the ballista's own
  // wind-up would be recorded as well.
  for (int t = 1; t <= 300; ++t) {
    sound.tick = t;
    WeaponAnim_SetPose(2, catapult, t);
    WeaponAnim_SetPose(2, ballista, t);
  }
  // The recorder is a local object, so it is uninstalled before the ASSERT, which could leave the
  // function and let the sound pointer dangle.
  Sound_Install(nullptr);
  // R = 288, so from R - 47 to R + 1, once a tick, for the catapult only.
  ASSERT_EQ(sound.calls.size(), 49u);
  EXPECT_EQ(sound.calls.front(), (std::vector<int>{2, catapult, 241}));
  EXPECT_EQ(sound.calls.back(), (std::vector<int>{2, catapult, 289}));
}

TEST_F(CastleModels, CannonFlashesAndTrailSmoke) {
  const int w = AddWeapon(0, 46, 4, 4, 0x4000, 0);
  WeaponModel_Create(0, w);
  g_Players[0].weapons[w].state = 0;
  WeaponModel_Create(0, w);
  ObjectHandle flash = Node_Child(Node_Child(g_PlayerSceneNodes[0].weaponModel[w], 0), 0);
  ASSERT_NE(flash, nullptr);
  effects.free = 100;
  WeaponAnim_SetPose(0, w, 1);
  EXPECT_EQ(effects.spawned.size(), 4u);  // the muzzle puffs
  EXPECT_FALSE(Node_Hidden(flash));
  EXPECT_FLOAT_EQ(flash->localMatrix[2][2], 0.2f);
  // The flash fades over three ticks: 0xAA is two thirds of 255, 0x55 is one third, and at tick 3
  // it is hidden.
  EXPECT_EQ(Node_OwnColour(flash), 0xAAAAAAu);
  WeaponAnim_SetPose(0, w, 2);
  EXPECT_EQ(Node_OwnColour(flash), 0x555555u);
  WeaponAnim_SetPose(0, w, 3);  // 31997 mod 3 = 2: no smoke
  EXPECT_TRUE(Node_Hidden(flash));
  // Still the four muzzle puffs, so neither tick 2 nor tick 3 added smoke.
  EXPECT_EQ(effects.spawned.size(), 4u);
  WeaponAnim_SetPose(0, w, 4);  // 31997 mod 4 = 1: smoke
  EXPECT_EQ(effects.spawned.size(), 5u);
  // An exhausted pool makes the advancing draw only.
  effects.free = 0;
  FxRng_Seed(5);
  WeaponAnim_SetPose(0, w, 4);
  const int32_t next = FxRng_Next();
  FxRng_Seed(5);
  FxRng_Next();
  // The number after the pose equals the second number of seed 5, so exactly one was drawn.
  // Drawing the spread without a free billboard would shift the sequence.
  EXPECT_EQ(next, FxRng_Next());
}

// The barrels fire nine ticks apart, so barrel 1 starts at tick 9 and barrel 2 at tick 18. The
// added 5 and 2 are the ticks since that barrel's own shot, and the recoil has eased from 0.42 at
// two ticks to 0.21 at five.
TEST_F(CastleModels, TheOrganGunFiresItsBarrelsInTurn) {
  const int w = AddWeapon(0, 50, 4, 4, 0x4000, 0);
  WeaponModel_Create(0, w);
  g_Players[0].weapons[w].state = 0;
  WeaponModel_Create(0, w);
  ObjectHandle m = g_PlayerSceneNodes[0].weaponModel[w];
  WeaponAnim_SetPose(0, w, 9 + 5);
  EXPECT_FLOAT_EQ(Node_Child(m, 1)->translation[2], 2.8f - 0.21f);
  WeaponAnim_SetPose(0, w, 18 + 2);
  EXPECT_FLOAT_EQ(Node_Child(m, 2)->translation[2], 2.8f - 0.42f);
  EXPECT_FALSE(Node_Hidden(Node_Child(m, 2)->firstChild[0]));
  // Barrel 3 rests at 3 x 72 = 216 degrees and the set turns back by 8 degrees a tick. After 20
  // ticks that is 216 - 160 = 56 degrees.
  EXPECT_NEAR(Node_Child(m, 3)->rotations[2].angle, 3 * 1.2566371f - 20 * 0.022222223f * 6.2831855f,
              1e-4f);
}

TEST_F(CastleModels, BallistaTensionAndUnitsGlideBetweenTicks) {
  const int w = AddWeapon(0, 43, 4, 4, 0x4000, 0);
  WeaponModel_Create(0, w);
  g_Players[0].weapons[w].state = 0;
  WeaponModel_Create(0, w);
  WeaponAnim_SetPose(0, w, 2);
  EXPECT_NEAR(g_PlayerSceneNodes[0].weaponTension[w], 0.5f, 1e-3f);
  ObjectHandle hook = Node_Child(Node_Child(g_PlayerSceneNodes[0].weaponModel[w], 0), 0);
  // The hook slides with the tension, from -0.8 at 0 to -0.418 at 1. At half tension it is at
  // 0.191 - 0.8 = -0.609.
  EXPECT_NEAR(hook->translation[2], 0.5f * 0.382f - 0.8f, 1e-3f);
  // A zeppelin halfway between two tick positions.
  const int z = AddWeapon(0, 52, 0, 0, 0x4000, 0);
  WeaponSlot& s = g_Players[0].weapons[z];
  s.u.prevX = 0, s.u.x = 512;
  s.u.prevY = 100, s.u.y = 100;
  s.unitWord = 0x400 | 0x2000;
  WeaponModel_Create(0, z);
  g_Clock.fraction = 0.5f;
  g_Clock.frameSeconds = 0.1f;
  CastleAnim_Frame();
  ObjectHandle zep = g_PlayerSceneNodes[0].weaponModel[z];
  // Halfway between 0 and 512 is 256 units, which is 5.0 in the world. The record itself isn't
  // changed; only the model glides.
  EXPECT_FLOAT_EQ(zep->translation[0], 5.0f);
  EXPECT_FLOAT_EQ(zep->rotations[1].angle, 0.0f);
  // A tenth of a second gives 1.6, so this part turns at 16 radians a second.
  EXPECT_NEAR(Node_Child(zep, 0)->rotations[2].angle, 1.6f, 1e-5f);
  g_Clock.fraction = 0.0f;
  g_Clock.frameSeconds = 0.0f;
}

}  // namespace

namespace {

// Goes through siblings in the loop and children by recursion. Untagged nodes add no id, but their
// children are still visited.
void CollectMeshes(ObjectHandle first, std::set<int>& ids) {
  for (ObjectHandle o = first; o; o = o->nextSibling) {
    if (Node_IsTagged(o)) ids.insert(Node_MeshId(o));
    CollectMeshes(o->firstChild[0], ids);
  }
}

// Every mesh the models put into a tag has its files in the mesh list, which the whole-load
// test finds in the generated sample data.
TEST_F(CastleModels, EveryMeshTheModelsNameIsInTheSampleMeshList) {
  std::set<int> ids;
  ObjectHandle parent = g_SceneRoots.castleNode[3];
  ObjectHandle shadow = Node_MakeTagged(parent, 0, 0, 0, 0, 0);
  for (int kind = 34; kind <= 53; ++kind) {
    ObjectHandle m = Node_MakeTagged(parent, kind, 0, 0, 0, 0);
    Model_AssembleWeapon(kind, 3, m, shadow, 1);
    // Nodes of kinds 39 to 42 are still made so that the assembly runs for them, but they have no
    // mesh of their own to look for.
    if (kind < 39 || kind > 42) ids.insert(kind);
  }
  for (int kind : {15, 24, 25, 27, 29}) {
    ObjectHandle m = Node_MakeTagged(parent, kind, 0, 0, 0, 0);
    Model_AddAttachments(kind, 3, m, shadow, 1);
  }
  CollectMeshes(parent->firstChild[0], ids);
  for (int16_t ruin : kRuinMeshTable) {
    // A negative entry means that the kind leaves no ruin.
    if (ruin >= 0) ids.insert(ruin);
  }
  for (int kind = 0; kind < 34; ++kind) {
    const DamageVariants d = kDamageVariantTable[kind];
    // Kind 14 is a tower kind without any model; its variant rows are empty too.
    if (kind == 14) continue;
    for (int v = 0; v < d.count; ++v) ids.insert(d.first + v);
  }
  // A flag in the tree carries just one frame, so the whole animation range is added by hand.
  for (int flag = 246; flag <= 256; ++flag) ids.insert(flag);
  // The stand-in shadow parent and the model nodes of the kinds that have no model.
  for (int stand : {0, 39, 40, 41, 42}) ids.erase(stand);
  std::map<int, std::string> full;
  for (const MeshFiles& row : MeshNames_Rows()) full[row.id] = row.full;
  for (int id : ids) {
    // The count is tested first, because full[id] on a missing id would insert an empty row.
    ASSERT_TRUE(full.count(id) == 1 && !full[id].empty()) << "mesh " << id;
  }
  // Keeps the loop above from passing on a nearly empty set if the collecting ever broke.
  EXPECT_GT(ids.size(), 150u);
}

// The same models with the world's own effect pools in place.
class CastleModelsOnPools : public CastleModels {
 protected:
  void SetUp() override {
    // The base goes first because it installs the counting effects, which are then replaced by the
    // real pools.
    CastleModels::SetUp();
    Billboard_InitPools();
    CastleEffects_Install(&CastleEffectPools());
  }
  void TearDown() override {
    // Models are released before the pools are reset, since a weapon holds a pointer to its glow
    // billboard in the pool.
    CastleModels::TearDown();
    Billboard_InitPools();
  }
};

// The pointers lead to the pool's own records, not to copies, so later pool steps can be read
// through them. They mean nothing once the billboard has been retired and its record reused.
std::vector<const Billboard*> Active(const BillboardPool& pool) {
  std::vector<const Billboard*> out;
  for (const Billboard* b = pool.activeHead; b; b = Billboard_Next(b)) out.push_back(b);
  return out;
}

TEST_F(CastleModelsOnPools, ARisingBuildingRaisesDustThatFadesAndIsRetired) {
  g_MeshTables.full[2] = FakeMesh();
  g_Players[0].baseHeight = -512;
  const int i = AddPiece(0, kinds::kSmallWallStraight, 3, 3, 0x4000 | 0x10, 50);
  PieceModel_Rebuild(0, i);
  ASSERT_NE(g_PlayerSceneNodes[0].pieceModel[i], nullptr);
  g_Sim.tick = 40;
  CastleAnim_Tick();
  std::vector<const Billboard*> dust = Active(g_EffectPool);
  ASSERT_EQ(dust.size(), 1u);
  const Billboard& d = *dust[0];
  // The dust lives for 30 ticks from tick 40. At 8 alpha a tick, its starting 240 reaches zero
  // just as it is retired.
  EXPECT_EQ(d.deathTick, 70);
  EXPECT_EQ(d.sprite.textureIndex, 16);
  EXPECT_EQ(d.sprite.color, EffectColour_Argb(1, 240));
  EXPECT_FLOAT_EQ(d.sprite.centre[1], -10.0f - 0.3f);
  EXPECT_FLOAT_EQ(d.sprite.halfWidth, 0.5f);
  // The change is stored in a byte, where 248 is -8 modulo 256.
  EXPECT_EQ(d.colourChange[3], 248);  // alpha -8 a tick
  EXPECT_EQ(d.kind, kBillboardPlain);
  // Spread about the model within its footprint.
  const ObjectHandle m = g_PlayerSceneNodes[0].pieceModel[i];
  EXPECT_LE(std::fabs(d.sprite.centre[0] - m->translation[0]), 0.000225f * 0x4000 * 2);
  // The pool's own step fades it and retires it at its death tick.
  for (uint32_t t = 41; t <= 50; ++t) {
    g_Sim.tick = t;
    Billboards_StepTick();
  }
  // Ten steps, from tick 41 to 50, have taken 8 each from the alpha.
  EXPECT_EQ(d.sprite.color >> 24, 240u - 80u);
  g_Sim.tick = 70;
  Billboards_StepTick();
  EXPECT_EQ(Billboard_CountActive(g_EffectPool), 0);
}

TEST_F(CastleModelsOnPools, ADamagedPieceSmokesIntoTheEffectPool) {
  g_MeshTables.full[2] = FakeMesh();
  const int i =
      AddPiece(0, kinds::kSmallWallStraight, 3, 3, 0x4000, 1);  // h = 6: every second tick
  PieceModel_Rebuild(0, i);
  g_Players[0].pieces[i].state = 0;
  PieceModel_Rebuild(0, i);
  for (uint32_t t = 0; t < 10; ++t) {
    g_Sim.tick = t;
    CastleAnim_Tick();
  }
  const std::vector<const Billboard*> smoke = Active(g_EffectPool);
  ASSERT_EQ(smoke.size(), 5u);
  for (const Billboard* b : smoke) {
    EXPECT_EQ(b->sprite.color, EffectColour_Argb(5, 240));
    // Negative y is upwards, so the smoke rises.
    EXPECT_FLOAT_EQ(b->velocity[1], -0.4f);
    EXPECT_FLOAT_EQ(b->sizeChange[0], 0.2f);
  }
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 0);
}

// Follows one glow from creation to removal. It belongs to its weapon, which keeps the pointer and
// renews its life on each tick, while the pool would retire it like any other billboard if the
// renewal stopped.
TEST_F(CastleModelsOnPools, FirePotGlowsStayOnTheirPotsDarkenWhileThrownAndAreRetired) {
  for (int id : {115, 114, 113, 65, 35}) g_MeshTables.shadow[id] = Source();
  const int w = AddWeapon(0, 35, 4, 4, 0x4000, 0);
  WeaponModel_Create(0, w);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 0);  // no glow while in production
  g_Players[0].weapons[w].state = 0;
  WeaponModel_Create(0, w);
  PlayerSceneNodes& n = g_PlayerSceneNodes[0];
  ASSERT_NE(n.weaponFirePot[w], nullptr);
  std::vector<const Billboard*> glow = Active(g_FirePool);
  ASSERT_EQ(glow.size(), 1u);
  const Billboard& g = *glow[0];
  EXPECT_EQ(static_cast<const void*>(&g), n.weaponFirePot[w]);
  EXPECT_EQ(g.kind, 3);
  EXPECT_EQ(g.sprite.color, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(g.sprite.halfHeight, 0.25f);
  // Every tick extends its life past the pool's step.
  for (uint32_t t = 101; t < 110; ++t) {
    g_Sim.tick = t;
    Billboards_StepTick();
    CastleAnim_Tick();
  }
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 1);
  // The last tick, 109, set the end to 111, two ahead. The pool step comes before the renewal, so
  // the glow must still be alive when tick 110 steps the pool.
  EXPECT_EQ(g.deathTick, 111);
  // Thrown: kind 4 and black, its alpha kept.
  WeaponAnim_SetPose(0, w, 1);
  CastleAnim_Tick();
  EXPECT_EQ(g.kind, 4);
  EXPECT_EQ(g.sprite.color, 0xFF000000u);
  WeaponAnim_SetPose(0, w, 5000);  // past the reload: loaded again
  CastleAnim_Tick();
  EXPECT_EQ(g.sprite.color, 0xFFFFFFFFu);
  // Placed on the pot in the frame of the effects: the pot's offset from the camera, turned
  // back by the camera's rotation, 0.35 higher.
  ObjectHandle pot = n.weaponModel[w]->firstChild[0]->firstChild[0];
  ASSERT_NE(pot, nullptr);
  // The world positions and the camera matrix are written by hand, so the expected result doesn't
  // depend on a rendered frame.
  pot->worldPosition[0] = 12.0f, pot->worldPosition[1] = 5.0f, pot->worldPosition[2] = 30.0f;
  ObjectHandle camera = g_SceneRoots.mainWorld;
  std::memset(camera->worldMatrix, 0, sizeof camera->worldMatrix);
  camera->worldMatrix[0][2] = 1.0f, camera->worldMatrix[1][1] = 1.0f;
  camera->worldMatrix[2][0] = 1.0f;
  camera->worldPosition[0] = 2.0f, camera->worldPosition[1] = 1.0f, camera->worldPosition[2] = 0;
  Model_PlaceFirePots();
  // The pot is (10, 4, 30) away from the camera. This matrix swaps x and z, which gives (30, 4,
  // 10), and y then loses 0.35 because up is negative.
  EXPECT_FLOAT_EQ(g.sprite.centre[0], 30.0f);
  EXPECT_FLOAT_EQ(g.sprite.centre[1], 4.0f - 0.35f);
  EXPECT_FLOAT_EQ(g.sprite.centre[2], 10.0f);
  WeaponModel_Remove(0, w);
  // The pointer must be cleared together with the billboard, or the next placing of the pots would
  // write into a record that may belong to another effect.
  EXPECT_EQ(n.weaponFirePot[w], nullptr);
  EXPECT_EQ(Billboard_CountActive(g_FirePool), 0);
}

}  // namespace
