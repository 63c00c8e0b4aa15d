// The presentation's defaults until the world presentation lands: no models, no effects, no
// drawing beyond presenting the frame; only what the core relies on is done (the sine table
// for the level start; the castles placed, the pause flag and the statistics timer of the
// level load).
#include <vector>

#include "game/core/game_file.h"
#include "game/core/game_state.h"
#include "game/core/burning_spots.h"
#include "game/core/int_math.h"
#include "game/core/level_record.h"
#include "game/core/random.h"
#include "game/world/world_services.h"
#include "renderer/include/prismara.h"

Walker g_Walkers[kWalkerCount];
GameCamera g_GameCamera;

namespace {

// Without level files the ground is flat; it replaces the level start's calibration map.
int16_t g_FlatGround[kHeightMapCells];

}  // namespace

void WorldServices::Assets_LoadShared() {
  CGameFile file(g_Game.archive);
  if (file.Open("Data/sinelist.dat", kGameFileRead)) {
    const int32_t length = file.GetLength();
    if (length > 0 && length <= 65536) {
      std::vector<uint8_t> bytes(static_cast<size_t>(length));
      if (file.Read(bytes.data(), length) == length) SineTable_LoadBytes(bytes.data(), length);
    }
    file.Close();
  }
  Assets_EmptyHook();
}
void WorldServices::Assets_FreeShared() {}
void WorldServices::Level_LoadAssets(int mapNumber) {
  g_HeightMap = g_FlatGround;
  Match_PlaceCastles(mapNumber);
  g_Game.pauseFlag = 0;
  g_Game.statisticsTimer = 10.0f;
}
void WorldServices::Level_FreeAssets() {}
void WorldServices::Terrain_ClearTiles() {}
void WorldServices::Render_WarmTextures() {}
void WorldServices::Render_Frame(int fade) { prs_SwapBuffer(0); }
void WorldServices::Model_AnimateCastles() {}
void WorldServices::Billboard_UpdateAll() {}
void WorldServices::Decal_Age() {}
void WorldServices::Shock_Propagate() {}
void WorldServices::Model_UpdateBuildingStates() {}
void WorldServices::Model_RebuildBuilding(int player, int piece) {}
void WorldServices::Model_RemoveBuilding(int player, int piece) {}
void WorldServices::Model_UpdateWallJoints(int player, int cellX, int cellZ, int depth) {}
void WorldServices::Model_CreateRuin(int player, int ruin) {}
void WorldServices::Model_RemoveRuin(int player, int ruin) {}
void WorldServices::Model_CreateWeapon(int player, int slot) {}
void WorldServices::Model_RemoveWeapon(int player, int slot) {}
void WorldServices::Shadow_ApplyFrameAlpha(ObjectHandle object) {}
int WorldServices::ShotFx_CreateNode(int flightAction) { return -1; }
void WorldServices::ShotFx_UpdateNode(int flightAction) {}
void WorldServices::ShotFx_FreeNode(int flightAction) {}
int WorldServices::ShotFx_NoOp(int action) { return 0; }
void WorldServices::ShotFx_SpawnImpact(int impactAction) {}
void WorldServices::WeaponAnim_Pose(int player, int slot, int ticksSinceShot) {}
void WorldServices::Shock_Add(int worldX, int worldZ, int amount) {}
void WorldServices::Shock_Clear() {}
void WorldServices::SpellRing_Start(int player, int piece, int spellKind) {}
void WorldServices::Fx_SpawnLightning(int player, int piece) {}
void WorldServices::Fx_SpawnIcicle(int player, int worldX, int worldZ) {}
// Without flames only the rules' part remains: the burning spot, after the two offset draws
// per flame that every peer makes alike.
int WorldServices::Fire_Start(int worldX, int worldZ, int big) {
  for (int flame = 0; flame < 20; ++flame) {
    Rng_Next();
    Rng_Next();
  }
  Fire_LaySpot(worldX, worldZ, big);
  return 0;
}
void WorldServices::Fire_EmitSmoke(BurnSpot* spot) {}
void WorldServices::Fire_End(int maximumSize) {}
void WorldServices::Decal_StampScorch(int worldX, int worldZ, int radius, int halfRadius) {}
int WorldServices::LandSprites_Add(int x, int height, int z, int layer) { return -1; }
void WorldServices::LandSprites_Damage(int worldX, int worldZ, int radius, int damageClass) {}
void WorldServices::Walker_SpawnGroup(int player, int fromPiece, int unused, int count) {}
void WorldServices::Walker_TurnToTarget(int walker) {}
