// The core calls these; each forwards to the services in force (the defaults, or what a
// subsystem or a test installed).
#include "game/world/world_services.h"

namespace {

// A plain instance of the base class. Its method bodies also serve any derived set of services
// that leaves a call without an override.
WorldServices g_Default;
// Starts at the defaults and is changed only by World_Install, which turns null into the defaults.
// It is therefore never null, and the forwards below need no check.
WorldServices* g_Current = &g_Default;

}  // namespace

// The pointer is kept without ownership, so the object must outlive its installation: a test with
// a local fake has to install null or another object before the fake goes out of scope. The swap
// takes no lock, so it must not run while another thread makes these calls.
void World_Install(WorldServices* services) { g_Current = services ? services : &g_Default; }

// Here and below, the call must go through g_Current. Without it, the free function would call
// itself endlessly.
void Assets_LoadShared() { g_Current->Assets_LoadShared(); }
void Assets_FreeShared() { g_Current->Assets_FreeShared(); }
void Level_LoadAssets(int mapNumber) { g_Current->Level_LoadAssets(mapNumber); }
void Level_FreeAssets() { g_Current->Level_FreeAssets(); }
void Terrain_ClearTiles() { g_Current->Terrain_ClearTiles(); }
void Render_WarmTextures() { g_Current->Render_WarmTextures(); }
void Render_Frame(int fade) { g_Current->Render_Frame(fade); }
void Model_AnimateCastles() { g_Current->Model_AnimateCastles(); }
void Billboard_UpdateAll() { g_Current->Billboard_UpdateAll(); }
void Decal_Age() { g_Current->Decal_Age(); }
void Shock_Propagate() { g_Current->Shock_Propagate(); }
void Model_UpdateBuildingStates() { g_Current->Model_UpdateBuildingStates(); }
void Model_RebuildBuilding(int player, int piece) { g_Current->Model_RebuildBuilding(player, piece); }
void Model_RemoveBuilding(int player, int piece) { g_Current->Model_RemoveBuilding(player, piece); }
void Model_UpdateWallJoints(int player, int cellX, int cellZ, int depth) { g_Current->Model_UpdateWallJoints(player, cellX, cellZ, depth); }
void Model_CreateRuin(int player, int ruin) { g_Current->Model_CreateRuin(player, ruin); }
void Model_RemoveRuin(int player, int ruin) { g_Current->Model_RemoveRuin(player, ruin); }
void Model_CreateWeapon(int player, int slot) { g_Current->Model_CreateWeapon(player, slot); }
void Model_RemoveWeapon(int player, int slot) { g_Current->Model_RemoveWeapon(player, slot); }
void Shadow_ApplyFrameAlpha(ObjectHandle object) { g_Current->Shadow_ApplyFrameAlpha(object); }
// The slot comes back unchanged, including -1 when none is free, so the caller has to test it
// before use.
int ShotFx_CreateNode(int flightAction) { return g_Current->ShotFx_CreateNode(flightAction); }
void ShotFx_UpdateNode(int flightAction) { g_Current->ShotFx_UpdateNode(flightAction); }
void ShotFx_FreeNode(int flightAction) { g_Current->ShotFx_FreeNode(flightAction); }
// Despite its name this is forwarded like the others, and the result is whatever the services in
// force return.
int ShotFx_NoOp(int action) { return g_Current->ShotFx_NoOp(action); }
void ShotFx_SpawnImpact(int impactAction) { g_Current->ShotFx_SpawnImpact(impactAction); }
void WeaponAnim_Pose(int player, int slot, int ticksSinceShot) { g_Current->WeaponAnim_Pose(player, slot, ticksSinceShot); }
void Shock_Add(int worldX, int worldZ, int amount) { g_Current->Shock_Add(worldX, worldZ, amount); }
void Shock_Clear() { g_Current->Shock_Clear(); }
void SpellRing_Start(int player, int piece, int spellKind) { g_Current->SpellRing_Start(player, piece, spellKind); }
void Fx_SpawnLightning(int player, int piece) { g_Current->Fx_SpawnLightning(player, piece); }
void Fx_SpawnIcicle(int player, int worldX, int worldZ) { g_Current->Fx_SpawnIcicle(player, worldX, worldZ); }
int Fire_Start(int worldX, int worldZ, int big) { return g_Current->Fire_Start(worldX, worldZ, big); }
// The pointer is passed on unchecked, so a null spot is left to the services in force.
void Fire_EmitSmoke(BurnSpot* spot) { g_Current->Fire_EmitSmoke(spot); }
void Fire_End(int maximumSize) { g_Current->Fire_End(maximumSize); }
// Both radii come from the caller; neither is derived from the other here.
void Decal_StampScorch(int worldX, int worldZ, int radius, int halfRadius) { g_Current->Decal_StampScorch(worldX, worldZ, radius, halfRadius); }
int LandSprites_Add(int x, int height, int z, int layer) { return g_Current->LandSprites_Add(x, height, z, layer); }
void LandSprites_Damage(int worldX, int worldZ, int radius, int damageClass) { g_Current->LandSprites_Damage(worldX, worldZ, radius, damageClass); }
// The third argument is handed on in spite of its name, so an override can still read it.
void Walker_SpawnGroup(int player, int fromPiece, int unused, int count) { g_Current->Walker_SpawnGroup(player, fromPiece, unused, count); }
void Walker_TurnToTarget(int walker) { g_Current->Walker_TurnToTarget(walker); }
