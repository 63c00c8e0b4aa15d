/*
 * Connects the core, the simulation, the interface, the screens and the sound to the world's own
 * functions. Five objects without fields of their own implement the abstract interfaces and either
 * forward a call or add what the callee needs, such as a fixed order, an index check or a null
 * check. What they share lies in globals such as g_LevelHandles, g_CameraOrbit and g_Camera.
 * World_InstallSubsystem hands out their addresses, and calls then arrive through those pointers.
 * A level runs from Level_LoadAssets through Terrain_ClearTiles, which places the scenery, to
 * Level_FreeAssets.
 */
#include "game/world/world_install.h"

#include "game/core/world_services.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_hooks.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"
#include "game/widgets/sound_scene_services.h"
#include "game/world/billboard_pools.h"
#include "game/world/camera.h"
#include "game/world/castle_animation.h"
#include "game/world/castle_effect_pools.h"
#include "game/world/castle_nodes.h"
#include "game/world/compass_needle.h"
#include "game/world/effect_instances.h"
#include "game/world/fire_and_spells.h"
#include "game/world/frame_effects.h"
#include "game/world/fx_random.h"
#include "game/world/game_camera.h"
#include "game/world/game_frame.h"
#include "game/world/impact_effects.h"
#include "game/world/landscape.h"
#include "game/world/landscape_sprites.h"
#include "game/world/level_assets.h"
#include "game/world/mesh_drawing.h"
#include "game/world/particle_animations.h"
#include "game/world/piece_models.h"
#include "game/world/placement_ghost.h"
#include "game/world/scorch_decals.h"
#include "game/world/shared_assets.h"
#include "game/world/shop_preview_models.h"
#include "game/world/shot_visuals.h"
#include "game/world/sky_weather.h"
#include "game/world/weapon_firing.h"
#include "game/world/weapon_models.h"

namespace world {
namespace {

// Answers the core's calls for assets, frames and per-tick steps. The order inside the load and
// free methods matters; the remaining methods are plain forwards or small conversions.
class WorldPresentation : public WorldServices {
 public:
  int Assets_LoadShared() override {
    const int loaded = SharedAssets_Load();
    // Particle animations and sky weather start only on top of loaded shared assets. A result of 0
    // skips both and goes back to the caller as it is.
    if (loaded) {
      ParticleAnimations_Load();
      SkyWeather_Start();
    }
    return loaded;
  }
  void Assets_FreeShared() override {
    ParticleAnimations_Free();
    SkyWeather_Stop();
    // Shared assets were loaded first and are freed last, after the two parts that were started on
    // top of them.
    SharedAssets_Free();
  }
  int Level_LoadAssets(int mapNumber, std::string* unreadFile) override {
    // Every peer and every replay of the match draws the same pictures, whatever ran before.
    FxRng_Seed(g_Sim.matchSeed);
    LandSprites_Reset();  // before the level's scatter adds its sprites
    const int loaded = LevelAssets_Load(mapNumber, unreadFile);
    // This and the level start below run whatever the loader returned; the result is only passed
    // on at the end.
    MeshDraw_InstallCallbacks();
    FrameEffects_LevelStart();
    return loaded;
  }
  // The handles are lent from g_LevelHandles and read afresh on each call, so a caller should ask
  // again after a level change rather than keep one.
  TextureHandle Level_TalkingHeadTexture() override { return g_LevelHandles.talkingHead; }
  TextureHandle Level_TalkingHeadMask() override { return g_LevelHandles.talkFrame; }
  void Level_FreeAssets() override {
    Camera_Release();  // a test's held view ends with its match
    FrameEffects_LevelEnd();
    PlacementGhost_Remove();  // it hangs under a castle node
    CastleNodes_ReleaseAll();
    // Comes last, once the effects, the ghost and the castle nodes that belong to the level have
    // been dealt with.
    LevelAssets_Free();
  }
  void Billboard_UpdateAll() override { Billboards_StepTick(); }
  // The first call of the level preparation after the castles are placed and the rules' ground
  // installed, so the scenery stands on the level's hills.
  void Terrain_ClearTiles() override {
    Landscape_ClearTiles();
    // Level_LoadAssets has already reset the sprites once. Resetting again right before the
    // scatter keeps a repeated call from piling one set of decorations on another.
    LandSprites_Reset();
    LevelAssets_ScatterDecorations();
    Level_AfterCastlesPlaced();
  }
  void Render_WarmTextures() override { Frame_WarmTextures(); }
  void Render_Frame(int fade) override { GameFrame_Render(fade); }
  void Decal_Age() override { Decal_AgeAll(); }
  void Shock_Propagate() override { Shock_PropagateOnce(); }
  void Model_AnimateCastles() override { CastleAnim_Frame(); }
  void Model_UpdateBuildingStates() override { CastleAnim_Tick(); }
  void Camera_ReadHeading(LocalView* view) override { GameCamera_ReadHeading(view); }
  // Reports the generator that Level_LoadAssets seeds from the match seed, so peers that have made
  // the same draws since then get the same number.
  uint32_t Fx_StateDigest() override { return FxRng_State(); }
  int Camera_LastFrameView(FrameView* view) override { return Frame_LastView(view) ? 1 : 0; }
  // With held at 0 the position and angles are ignored and the camera is let go. Level_FreeAssets
  // lets go as well, so a hold does not carry over into the next match.
  void Camera_HoldView(int held, float x, float y, float z, float pitch, float yaw) override {
    const float at[3] = {x, y, z};
    if (held) {
      Camera_HoldAt(at, pitch, yaw);
    } else {
      Camera_Release();
    }
  }
};

// What the simulation starts in the presentation; none of these writes simulation state.
class WorldModelHooks : public WorldHooks {
 public:
  void Shock_Add(int worldX, int worldZ, int amount) override {
    Shock_AddAt(worldX, worldZ, amount);
  }
  void Shock_Clear() override { Shock_ClearAll(); }
  void Model_RebuildBuilding(int player, int piece) override { PieceModel_Rebuild(player, piece); }
  void Model_RemoveBuilding(int player, int piece) override { PieceModel_Remove(player, piece); }
  void Model_CreateRuin(int player, int ruin) override { RuinModel_Create(player, ruin); }
  void Model_RemoveRuin(int player, int ruin) override { RuinModel_Remove(player, ruin); }
  void Model_CreateWeapon(int player, int slot) override { WeaponModel_Create(player, slot); }
  void Model_RemoveWeapon(int player, int slot) override { WeaponModel_Remove(player, slot); }
  void WeaponAnim_Pose(int player, int slot, int ticks) override {
    WeaponAnim_SetPose(player, slot, ticks);
  }
  int ShotFx_CreateNode(int flightAction) override { return ShotFx_CreateNodeFor(flightAction); }
  void ShotFx_UpdateNode(int flightAction) override { ShotFx_UpdateNodeFor(flightAction); }
  void ShotFx_FreeNode(int flightAction) override { ShotFx_FreeNodeFor(flightAction); }
  void ShotFx_SpawnImpact(int impactAction) override { ShotFx_SpawnImpactFor(impactAction); }
  int Fire_Start(int worldX, int worldZ, int big) override {
    return Fire_StartFlames(worldX, worldZ, big);
  }
  void Fire_EmitSmoke(BurnSpot* spot) override {
    // Fire_EmitSmokeOf takes a reference, so a null spot has to be stopped here.
    if (spot) Fire_EmitSmokeOf(*spot);
  }
  void Fire_End(int maximumSize) override { Fire_EndFlames(maximumSize); }
  void Fx_SpawnIcicle(int player, int worldX, int worldZ) override {
    Fx_SpawnIcicleAt(player, worldX, worldZ);
  }
  void Fx_SpawnLightning(int player, int piece) override { Fx_SpawnLightningAt(player, piece); }
  // The third argument is left unnamed and dropped: the same ring is started whatever it holds.
  void SpellRing_Start(int player, int piece, int) override { SpellRing_StartAt(player, piece); }
  // Only the first radius is passed on; the fourth argument has no effect here.
  void Decal_StampScorch(int worldX, int worldZ, int radius, int) override {
    Decal_StampScorchAt(worldX, worldZ, radius);
  }
  int LandSprites_Add(int x, int height, int z, int layer) override {
    return LandSprites_AddAt(x, height, z, layer);
  }
  void LandSprites_Damage(int worldX, int worldZ, int radius, int damageClass) override {
    LandSprites_DamageAt(worldX, worldZ, radius, damageClass);
  }
  void Walker_SpawnGroup(int player, int fromPiece, int toPiece, int count) override {
    Walker_SpawnGroupAt(player, fromPiece, toPiece, count);
  }
  void Walker_TurnAll() override { Walker_TurnAllAt(); }
  void Walker_ClearAll() override { Walker_ClearAllAt(); }
};

// What the interface asks of the camera and the 2D state.
class InterfaceWorld final : public UiWorldNeighbours {
 public:
  void Camera_BeginMove() override { Camera_StartMove(); }
  // The caller supplies the previous pitch and distance, but the previous yaw is taken from the
  // orbit itself.
  void Camera_SetCastleOrbit(float pitch, float distance, float previousPitch,
                             float previousDistance, float yaw) override {
    // A reference to the same object that Camera_Orbit hands out, so whoever holds that pointer
    // sees these changes at once.
    CameraOrbit& o = g_CameraOrbit;
    o.pitch = pitch;
    o.previousPitch = previousPitch;
    o.distance = distance;
    o.previousDistance = previousDistance;
    // Must run before yaw is overwritten. With yaw at 1.0 and a call for 1.5, previousYaw becomes
    // 1.0; in the other order both would be 1.5 and the step between them lost.
    o.previousYaw = o.yaw;
    o.yaw = yaw;
  }
  void Render_Reset2D() override { Frame_Reset2D(); }
  // Lends the live orbit, not a copy: writes through the pointer change the camera's own values.
  HudCameraOrbit* Camera_Orbit() override { return &g_CameraOrbit; }
  // Both arrays need room for three floats. The view is copied out, so later camera moves do not
  // alter it, and the result is always 1.
  int Camera_GameView(float* position, float* angles) override {
    for (int i = 0; i < 3; ++i) {
      position[i] = g_Camera.position[i];
      angles[i] = g_Camera.angles[i];
    }
    return 1;
  }
  // The interface cannot choose the last value of Camera_SetTarget; it is fixed at 0.
  void Camera_SetGameTarget(float x, float y, float z, float pitch, float yaw) override {
    Camera_SetTarget(x, y, z, pitch, yaw, 0.0f);
  }
  float Compass_NeedleAngle() override { return CompassNeedle_Angle(); }
  void Compass_DrawNeedle(float s) override { CompassNeedle_Draw(s); }
  TextureHandle Level_HudArt(int slot) override {
    // Slots 0 to 7 are read; -1 or 8 gives null instead of an access outside that range.
    return slot >= 0 && slot < 8 ? g_LevelHandles.hudArt[slot] : nullptr;
  }
  FontHandle Level_HudFont(int font) override {
    return font >= 0 && font < 4 ? g_LevelHandles.fonts[font] : nullptr;
  }
  TextureHandle Level_CountdownDial() override { return g_LevelHandles.countDown; }
  uint32_t Ui_HealthColour(int ramp, int index) override {
    // Ramp 0 picks the first table and every other value the second. The mask wraps the index into
    // 0 to 255, so 256 reads entry 0 and -1 reads entry 255.
    return g_UiColourRamps[ramp == 0 ? 0 : 1][index & 255];
  }
};

// What the briefing, tutorial, help and spectator screens ask of the level: its fonts (the
// outlined text font and the plain small one), the animation clock, the help picture and the
// coats of arms. Outside a level the menu fonts stand in.
class ScreenWorld final : public ScreenWorldNeighbours {
 public:
  FontHandle UiFont_Plain() override {
    // Slot 2 of the array that Level_HudFont serves by number; slot 0 is the outlined font. The
    // choice is made on each call, so it follows the level's loading and freeing.
    return g_LevelHandles.fonts[2] ? g_LevelHandles.fonts[2] : Ui_MenuPlainFont();
  }
  FontHandle UiFont_Outlined() override {
    return g_LevelHandles.fonts[0] ? g_LevelHandles.fonts[0] : Ui_MenuOutlinedFont();
  }
  float AnimClock_Seconds() override { return g_AnimClock; }
  TextureHandle Level_HelpPicture() override { return g_LevelHandles.helpPicture; }
  TextureHandle Level_CoatOfArms(int player) override {
    // Players 0 to 3 have a crest slot; any other number gives null.
    return player >= 0 && player < 4 ? g_LevelHandles.crests[player] : nullptr;
  }
};

// The sound places its listener at the main world's camera.
class SoundScene final : public SoundSceneServices {
 public:
  // Looked up on each call, so the sound gets the main world that is current at that moment.
  WorldHandle Scene_MainWorld() override { return g_SceneRoots.mainWorld; }
};

// These live as long as the program, because World_Install keeps a bare pointer and does not own
// its object.
WorldPresentation g_World;
InterfaceWorld g_InterfaceWorld;
ScreenWorld g_ScreenWorld;
SoundScene g_SoundScene;
WorldModelHooks g_WorldHooks;

}  // namespace
}  // namespace world

// The core's calls are pointed at g_World and the simulation's at g_WorldHooks, two separate
// objects. The installs without an argument leave the choice of object to their own module.
void World_InstallSubsystem() {
  using namespace world;
  World_Install(&g_World);
  World_InstallHooks(&g_WorldHooks);
  CastleEffectPools_Install();
  UiWorldNeighbours_Install(&g_InterfaceWorld);
  ScreenWorldNeighbours_Install(&g_ScreenWorld);
  Sound_InstallScene(&g_SoundScene);
  ShopPreviewModels_Install();
  PlacementGhost_Install();
}
