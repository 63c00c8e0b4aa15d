#include "game/world/world_install.h"

#include "game/core/world_services.h"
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
};

WorldPresentation g_World;

}  // namespace

void World_InstallSubsystem() { World_Install(&g_World); }
