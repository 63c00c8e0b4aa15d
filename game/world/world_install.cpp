#include "game/world/world_install.h"

#include "game/core/world_services.h"
#include "game/sim/world_hooks.h"
#include "game/sound/sound_scene_services.h"
#include "game/ui/interface_neighbours.h"
#include "game/world/camera.h"
#include "game/world/game_frame.h"
#include "game/world/landscape.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"

namespace {

class WorldPresentation : public WorldServices {
 public:
  int Assets_LoadShared() override { return SharedAssets_Load(); }
  void Assets_FreeShared() override { SharedAssets_Free(); }
  void Level_LoadAssets(int mapNumber) override { LevelAssets_Load(mapNumber); }
  void Level_FreeAssets() override { LevelAssets_Free(); }
  // The first call of the level preparation after the castles are placed.
  void Terrain_ClearTiles() override {
    Landscape_ClearTiles();
    Level_AfterCastlesPlaced();
  }
  void Render_Frame(int fade) override { GameFrame_Render(fade); }
  void Shock_Propagate() override { Shock_PropagateOnce(); }
};

// What the simulation starts in the presentation; none of these writes simulation state.
class WorldModelHooks : public WorldHooks {
 public:
  void Shock_Add(int worldX, int worldZ, int amount) override {
    Shock_AddAt(worldX, worldZ, amount);
  }
  void Shock_Clear() override { Shock_ClearAll(); }
};

// What the interface asks of the camera and the 2D state.
class InterfaceWorld final : public UiWorldNeighbours {
 public:
  void Camera_BeginMove() override { Camera_StartMove(); }
  void Camera_SetCastleOrbit(float pitch, float distance, float previousPitch,
                             float previousDistance, float yaw) override {
    CameraOrbit& o = g_CameraOrbit;
    o.pitch = pitch;
    o.previousPitch = previousPitch;
    o.distance = distance;
    o.previousDistance = previousDistance;
    o.previousYaw = o.yaw;
    o.yaw = yaw;
  }
  void Render_Reset2D() override { Frame_Reset2D(); }
  HudCameraOrbit* Camera_Orbit() override { return &g_CameraOrbit; }
};

// The sound places its listener at the main world's camera.
class SoundScene final : public SoundSceneServices {
 public:
  WorldHandle Scene_MainWorld() override { return g_SceneRoots.mainWorld; }
};

WorldPresentation g_World;
InterfaceWorld g_InterfaceWorld;
SoundScene g_SoundScene;
WorldModelHooks g_WorldHooks;

}  // namespace

void World_InstallSubsystem() {
  World_Install(&g_World);
  World_InstallHooks(&g_WorldHooks);
  UiWorldNeighbours_Install(&g_InterfaceWorld);
  Sound_InstallScene(&g_SoundScene);
}
