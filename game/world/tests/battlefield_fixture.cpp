#include "game/world/tests/battlefield_fixture.h"

#include <cstring>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/renderer_binding.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/burning_spots.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"
#include "game/ui/ui_install.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/placement_scene.h"
#include "game/widgets/sound_scene_services.h"
#include "game/world/billboard_pools.h"
#include "game/world/castle_effects.h"
#include "game/world/castle_nodes.h"
#include "game/world/fx_random.h"
#include "game/world/game_frame.h"
#include "game/world/level_assets.h"
#include "game/world/particle_animations.h"
#include "game/world/shared_assets.h"
#include "game/world/shot_visuals.h"
#include "game/world/sky_weather.h"
#include "game/world/world_install.h"
#include "platform/archive/archive.h"
#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"
#include "tools/simrun/match.h"
#include "tools/simrun/setup_match.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace fs = std::filesystem;

namespace worldtest {

Battlefield::~Battlefield() {
  if (installed_) {
    Level_FreeAssets();
    World_Install(nullptr);
    World_InstallHooks(nullptr);
    UiWorldNeighbours_Install(nullptr);
    Sound_InstallScene(nullptr);
    CastleEffects_Install(nullptr);
    PlacementScene_Install(nullptr);
    UiRead_Install(nullptr);
  } else if (level_) {
    CastleNodes_ReleaseAll();
    LevelAssets_Free();
  }
  if (weather_) {
    SkyWeather_Stop();
    ParticleAnimations_Free();
  }
  if (assets_) SharedAssets_Free();
  if (!previous_.empty()) fs::current_path(previous_);
  if (module_) {
    prs_FreeAllTextures();
    Renderer_Unload();
  }
  if (window_) win_DestroyWindow(window_);
  if (g_Game.archive) arc_ReleaseContainer(g_Game.archive);
  g_Game.archive = nullptr;
  win_RecordMessageBoxes(false);
  SetScreenTypeForTest(0);
}

bool Battlefield::Open(int width, int height, std::string* why, int depth) {
  const std::string data = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  win_RecordMessageBoxes(true);
  module_ = Renderer_Load((std::string(ZW_BINARY_DIR) + "/bin/" + kRendererLibraryName).c_str());
  if (!module_) return *why = "renderer library", false;
  win_UseHeadlessVideo();
  if (!win_Startup()) return *why = "window layer", false;
  g_Game.archive = arc_CreateContainerEx("Talvar", 0);
  if (arc_AppendArchive(g_Game.archive, data.c_str()) != 1) return *why = data, false;
  prs_SetArchive(g_Game.archive);
  if (prs_InitHardware() == 0) return *why = "renderer hardware", false;
  window_ = win_CreateWindow("battlefield", width, height);
  if (!window_) return *why = "window", false;
  ScreenMode mode{width, height, depth, 60};
  if (!prs_InitScreen(window_, 1, nullptr, &mode)) return *why = "screen", false;
  g_Display.width = width;
  g_Display.height = height;
  previous_ = fs::current_path();
  fs::current_path(ZW_DATA_DIR);
  if (SharedAssets_Load() != 1) return *why = "shared assets", false;
  assets_ = true;
  // The rest of the game's start-up loading (a frame drawn without it would lack the sun's
  // glow), from the effects generator as a program starts with it, whatever ran before.
  FxRng_Seed(0);
  StartWeather();
  return true;
}

bool Battlefield::PrepareMatch(uint32_t seed, bool withWorld, std::string* why) {
  simrun::MatchOptions options;
  options.dataDir = ZW_DATA_DIR;
  options.seed = seed;
  options.chapter = chapter_;
  options.level = skirmishLevel_;
  options.quiet = true;
  simrun::SetupFile file;
  if (!setup_.empty() && !simrun::ParseSetupFile(setup_, &file, why)) return false;
  auto prepare = [&] {
    if (setup_.empty()) return simrun::Match_Prepare(options);
    if (!simrun::SetupMatch_ReadLevel(g_Game.archive, file, 0, "battlefield")) return false;
    simrun::SetupMatch_Build(file, 0);
    if (!simrun::SetupMatch_FitCastles(g_Game.archive, file, "battlefield")) return false;
    return simrun::SetupMatch_Start(g_Game.archive, file.seed, 0) == 0;
  };
  // The level's map comes from its record, which a first preparation reads; every match is
  // prepared the same way, with or without the presentation.
  if (!prepare()) return *why = "match", false;
  if (withWorld && !installed_) {
    map_ = Level_Current().map;
    World_InstallSubsystem();
    // The tests drive the interface's screen switch, whose type the world reads.
    Ui_InstallRead();
    Ui_InstallScreens();
    installed_ = true;
    Level_LoadAssets(map_, nullptr);
    level_ = true;
  }
  // A new match starts from an empty battlefield, as a new level does.
  if (installed_) CastleNodes_ReleaseAll();
  if (!prepare()) return *why = "match", false;
  if (withWorld) Terrain_ClearTiles();
  return true;
}

bool Battlefield::OpenMatch(uint32_t seed, int ticks, std::string* why) {
  if (!Open(640, 480, why) || !PrepareMatch(seed, true, why)) return false;
  for (int t = 0; t < ticks; ++t) Tick();
  return true;
}

int Battlefield::BuildLocalWeapon(int kind, const std::function<bool(int slot)>& ready) {
  const int p = g_Sim.localPlayer & 3;
  PlayerRecord& r = g_Players[p];
  r.gold = 30000;
  r.reserved = 0;
  r.weaponLimit = 12;
  for (int z = 0; z < kGridH; z += 2) {
    for (int x = 0; x < kGridW; x += 2) {
      if (r.pieceGrid[Castle_GridIndex(x, z)] < kPieceSlots) continue;
      if (Cmd_Build(p, kind, x, z, 0) != 0) continue;
      for (int t = 0; t < 4000; ++t) {
        Tick();
        for (int i = 0; i < kWeaponSlots; ++i) {
          if (PlacementKind(r.weapons[i].placement) == kind && ready(i)) return i;
        }
      }
    }
  }
  return -1;
}

void Battlefield::Tick() {
  Billboard_UpdateAll();
  simrun::Match_RunTick();
  Model_UpdateBuildingStates();
}

void Battlefield::Frame(float seconds) {
  g_Clock.frameSeconds = seconds;
  Model_AnimateCastles();
  Render_Frame(255);
}

void Battlefield::Orbit(float pitch, float yaw, float distance) {
  CameraOrbit& o = g_CameraOrbit;
  o.previousPitch = pitch + 1.0f;
  o.pitch = pitch;
  o.previousYaw = yaw + 1.0f;
  o.yaw = yaw;
  o.previousDistance = distance + 1.0f;
  o.distance = distance;
}

void Battlefield::Settle() {
  for (int i = 0; i < 5; ++i) Frame(0.25f);
}

void Battlefield::StartWeather() {
  if (weather_) return;
  ParticleAnimations_Load();
  SkyWeather_Start();
  weather_ = true;
}

void Battlefield::Siege() {
  StartWeather();
  // Rain (with the fog of its first row) from the first castle on the second; ice (snow with
  // the fog of the second row) from the first two castles on their enemies, so that every castle
  // the camera may be nearest has snow falling.
  Cmd_CastSpell(0, 1, 112, 1);
  Cmd_CastSpell(0, 1, 124, 1);
  Cmd_CastSpell(1, 0, 124, 1);
  // The spells take hold four seconds after the cast and come to full strength over four more;
  // the rain then puts out the small fires: the big ones laid afterwards go on burning.
  for (int t = 0; t < 140; ++t) Tick();
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& r = g_Players[p];
    Fire_Ignite((r.boxXMin + r.boxXMax) / 2, (r.boxZMin + r.boxZMax) / 2, 1);
  }
  // A volley of every aimed weapon, at the aims the computers gave them, whether it has
  // reloaded from the computers' own shots or not.
  for (int p = 0; p < kPlayers; ++p) {
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
      const WeaponSlot& w = g_Players[p].weapons[slot];
      const int kind = PlacementKind(w.placement);
      if (kind >= 34 && kind <= 51 && w.w.power > 0) Book_Fire(p, slot);
    }
  }
  // The shots leave after their weapons' fire delays, within six ticks; twelve ticks on, some
  // twenty are in the air.
  for (int t = 0; t < 12; ++t) Tick();
}

SiegeCounts Battlefield::CountSiege() {
  SiegeCounts c;
  for (uint8_t s = g_ShotSlots.usedHead, guard = 0; s < kShotSlots && guard < kShotSlots;
       s = g_ShotSlots.slots[s].next, ++guard) {
    ++c.shots;
  }
  c.flames = Billboard_CountActive(g_FirePool);
  c.smoke = Billboard_CountActive(g_EffectPool);
  c.rain = g_RainField.activeCount;
  c.snow = g_SnowField.drawn;
  c.fog = g_FrameState.strongestWeather;
  return c;
}

std::string Battlefield::Grab(const fs::path& folder) {
  const std::string base = (folder / "grab").string();
  if (prs_GrabScreen(6, base.c_str()) == 0) return {};
  return base + ".tga";
}

}  // namespace worldtest
