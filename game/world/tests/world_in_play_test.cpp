// The presentation as the program runs it: the world subsystem installed as game/main.cpp does,
// a match of the headless runner on the sample levels, and the shell's own seam calls (level
// load, tile clear, the game loop's tick, the frame), checked on what the player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/core/game_clock.h"
#include "game/core/game_loop.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/castle_frame.h"
#include "game/sim/impact_action.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/frame_ui.h"
#include "game/ui/hotkeys.h"
#include "game/ui/screen_switch.h"
#include "game/widgets/frame_ui_services.h"
#include "game/world/billboard_pools.h"
#include "game/world/camera.h"
#include "game/world/castle_nodes.h"
#include "game/world/day_cycle.h"
#include "game/world/effect_instances.h"
#include "game/world/fx_random.h"
#include "game/world/game_frame.h"
#include "game/world/impact_effects.h"
#include "game/world/landscape_sprites.h"
#include "game/world/level_assets.h"
#include "game/world/level_terrain.h"
#include "game/world/projection_helpers.h"
#include "game/world/scorch_decals.h"
#include "game/world/shared_assets.h"
#include "game/world/sky_weather.h"
#include "game/world/tests/battlefield_fixture.h"
#include "platform/window/keyboard.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/castle_in_view.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

using namespace world;
using testkit::WindowBrightness;

namespace {

constexpr uint32_t kSeed = 1234;

// Pixels of a grab of the current screen; empty when the grab failed.
std::vector<uint32_t> GrabPixels(worldtest::Battlefield& field, int* width, int* height) {
  testkit::ScratchFolder scratch;
  const std::string grab = field.Grab(scratch.Path());
  if (grab.empty()) return {};
  return testkit::TgaPixels(grab, width, height);
}

// Near-white pixels in the band of rows around the screen's middle, where the start message
// stands.
int WhiteInMiddleBand(const std::vector<uint32_t>& px, int width, int height) {
  int n = 0;
  for (int y = height / 2 - 30; y < height / 2 + 30; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * width + x];
      if (((c >> 16) & 0xFF) >= 240 && ((c >> 8) & 0xFF) >= 240 && (c & 0xFF) >= 240) ++n;
    }
  }
  return n;
}

// Every tree and bush of skirmish levels 8-1..8-4 (maps 0-3, all with hills) rests its foot on
// the ground of its field: the sprite's lower edge at the rules' terrain height under it.
TEST(WorldInPlay, EveryDecorationStandsOnTheGroundOfItsField) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("skirmish level 8-" + std::to_string(level));
    worldtest::Battlefield field;
    field.SetLevel(level);
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
    ASSERT_NE(g_HeightMap, nullptr);
    const LandSpriteStore& st = g_LandSprites;
    ASSERT_GT(st.count, 100) << "the level scatters its scenery";
    int32_t lowest = 32767, highest = -32768, off = 0;
    for (int i = 0; i < st.count; ++i) {
      const LandSprite& s = st.sprites[i];
      const int32_t x = static_cast<int32_t>(s.centre[0] * kWorldPerRender);
      const int32_t z = static_cast<int32_t>(s.centre[2] * kWorldPerRender);
      const int32_t ground = Terrain_HeightAt(x, z, g_HeightMap);
      lowest = std::min(lowest, ground);
      highest = std::max(highest, ground);
      const float foot = s.centre[1] + s.halfHeight - 0.1f;
      if (std::abs(foot - static_cast<float>(ground) / kWorldPerRender) > 0.05f) ++off;
    }
    EXPECT_EQ(off, 0) << "of " << st.count << " sprites";
    EXPECT_GT(highest - lowest, 400) << "the sprites stand on hills, not on a flat field";
  }
}

// A scorch mark keeps its alpha for 960 ticks of the running match, then fades by one a tick
// and is gone after 1215: the game loop's tick ages it through the installed world.
TEST(WorldInPlay, AScorchMarkFadesOverTheTicksOfARunningMatch) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  const int x = (r.boxXMin + r.boxXMax) / 2 + 6000, z = (r.boxZMin + r.boxZMax) / 2;
  int before[4];
  for (int p = 0; p < 4; ++p) before[p] = Decal_Count(p);
  Decal_StampScorch(x, z, 900, 0);
  int owner = -1;
  for (int p = 0; p < 4; ++p)
    if (Decal_Count(p) > before[p]) owner = p;
  ASSERT_GE(owner, 0) << "the impact left a mark";
  int16_t mark = g_Decals.tail[owner];
  ASSERT_GE(mark, 0);
  const int32_t fresh = g_Decals.nodes[mark].alpha;
  struct Step {
    int ticks;      // run this many more ticks
    int32_t alpha;  // then the mark's alpha, -1 once freed
  };
  const Step steps[] = {{900, fresh}, {61, fresh}, {9, fresh - 9}, {100, fresh - 109}, {160, -1}};
  const int stamped = static_cast<int>(g_Sim.tick);
  for (const Step& s : steps) {
    for (int t = 0; t < s.ticks; ++t) Game_RunTick();
    SCOPED_TRACE("tick " + std::to_string(g_Sim.tick - stamped) + " after the stamp");
    bool listed = false;
    for (int16_t n = g_Decals.head[owner], guard = 0; n >= 0 && guard < kDecalNodes;
         n = g_Decals.nodes[n].next, ++guard)
      listed = listed || n == mark;
    if (s.alpha < 0) {
      EXPECT_FALSE(listed);
    } else {
      ASSERT_TRUE(listed);
      EXPECT_EQ(g_Decals.nodes[mark].alpha, s.alpha);
    }
  }
}

// The start message stands over the first frames of every match of a run, not only the first:
// the second match's level load starts its timer again.
TEST(WorldInPlay, EveryMatchOfARunOpensWithTheStartMessage) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 4, &why)) << why;
  Phrases_Load(g_Game.archive);  // as the program's start-up does
  struct Unload {
    ~Unload() { Phrases_Load(nullptr); }  // the texts gone again for the tests after this one
  } unload;
  int w = 0, h = 0;
  auto band = [&](float seconds, int frames) {
    for (int i = 0; i < frames; ++i) field.Frame(seconds);
    const std::vector<uint32_t> px = GrabPixels(field, &w, &h);
    return px.empty() ? -1 : WhiteInMiddleBand(px, w, h);
  };
  const int first = band(0.05f, 1);
  const int later = band(0.5f, 24);
  EXPECT_GT(first, later + 100) << "the first match's message, then 12 s later none";
  // The next match of the run: its level is loaded again and its castles placed.
  Level_FreeAssets();
  Level_LoadAssets(Level_Current().map, nullptr);
  ASSERT_TRUE(field.PrepareMatch(kSeed + 1, true, &why)) << why;
  for (int t = 0; t < 4; ++t) field.Tick();
  const int second = band(0.05f, 1);
  EXPECT_GT(second, later + 100) << "the second match opens with its message too";
}

// The colours of the bursts and particles an impact spawns, newest first.
std::vector<uint32_t> BurstColoursAtTheLocalCastle() {
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  const int32_t x = (r.boxXMin + r.boxXMax) / 2, z = (r.boxZMin + r.boxZMax) / 2;
  ShotFx_SpawnImpactAt(0, kHitGround, x, Fx_GroundHeight(x, z), z);
  std::vector<uint32_t> colours;
  for (int32_t i = g_FxInstanceHead; i > 0; i = g_FxInstances[i].next) {
    const ParticleFxInstance& f = g_FxInstances[i];
    colours.push_back(static_cast<uint32_t>(f.red) << 16 | f.green << 8 | f.blue);
  }
  for (const Billboard* b = g_EffectPool.activeHead; b; b = Billboard_Next(b))
    colours.push_back(b->sprite.color);
  return colours;
}

// Effects spawned in the ticks before a match's first frame take the untinted effect colours in
// every match of a run: the second match's do not keep the tint of the first match's last
// frame, an evening's.
TEST(WorldInPlay, EveryMatchOfARunSpawnsItsFirstEffectsInTheSameColours) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
  const std::vector<uint32_t> first = BurstColoursAtTheLocalCastle();
  ASSERT_FALSE(first.empty());
  g_Sim.dayCounter = 150 << 5;  // the evening's effect tint
  field.Frame(0.05f);
  ASSERT_NE(BurstColoursAtTheLocalCastle().front(), first.front()) << "the evening tints them";
  Level_FreeAssets();
  Level_LoadAssets(Level_Current().map, nullptr);
  ASSERT_TRUE(field.PrepareMatch(kSeed, true, &why)) << why;
  EXPECT_EQ(BurstColoursAtTheLocalCastle(), first);
}

// Pixels of the second picture lit by fire against the first: at least 90 brighter over the
// three channels, and warm (red at least 60 above blue), as flames and a fireball are and
// smoke, rain and the ground are not.
int FireLitPixels(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
  int n = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    auto sum = [](uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    const int red = static_cast<int>((after[i] >> 16) & 0xFF);
    const int blue = static_cast<int>(after[i] & 0xFF);
    if (static_cast<int>(sum(after[i])) >= static_cast<int>(sum(before[i])) + 90 &&
        red >= blue + 60)
      ++n;
  }
  return n;
}

// A shell bursting on the ground beside the player's castle and the fire it lights show as
// light in the castle view: the frame after the impact has a fireball and flames where the
// frame before it had bare ground.
TEST(WorldInPlay, AnExplosionAndItsFlamesAreLitInTheBattleFrame) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  SetScreenTypeForTest(kScreenCastleView);
  field.Orbit(0.55f, 0.6f, 420.0f);
  field.Settle();
  int w = 0, h = 0;
  const std::vector<uint32_t> before = GrabPixels(field, &w, &h);
  ASSERT_FALSE(before.empty());
  // A shell of kind 3 on the ground between the castle and the camera: its flashes and
  // fireballs, and the big fire the rules light where it lands.
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  const int x = (r.boxXMin + r.boxXMax) / 2 + static_cast<int>(std::sin(0.6) * 6000.0);
  const int z = (r.boxZMin + r.boxZMax) / 2 - static_cast<int>(std::cos(0.6) * 6000.0);
  ASSERT_GE(Impact_Create(static_cast<int32_t>(g_Sim.tick), 0, 0, 3, kHitGround, x,
                          Terrain_HeightAt(x, z, g_HeightMap), z),
            0);
  for (int t = 0; t < 3; ++t) field.Tick();
  field.Frame(0.05f);
  const std::vector<uint32_t> after = GrabPixels(field, &w, &h);
  SetScreenTypeForTest(0);
  EXPECT_GT(FireLitPixels(before, after), 150);
}

// The match opens on the player's castle: in the first frame of the castle view the castle
// stands in the middle of the picture, every built piece in front of the camera and, foot and
// top, nearly all of them inside the 640 x 480 reference screen of the 3D view (each piece's
// model node is placed in the camera's space by the frame's scene pass). At the opening
// distance of 150 the sample castles, which do not fill their grids evenly, reach a few pixels
// past the right edge.
TEST(WorldInPlay, TheFirstFrameOpensOnThePlayersCastle) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("skirmish level 8-" + std::to_string(level));
    worldtest::Battlefield field;
    field.SetLevel(level);
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
    SetScreenTypeForTest(kScreenCastleView);
    field.Frame(0.0f);
    const int p = g_Sim.localPlayer & 3;
    const PlayerRecord& r = g_Players[p];
    int pieces = 0, outside = 0, behind = 0;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
         i = r.pieces[i].next, ++guard) {
      ObjectHandle m = g_PlayerSceneNodes[p].pieceModel[i];
      if (!m) continue;
      ++pieces;
      const int kind = PlacementKind(r.pieces[i].placement);
      for (float up : {0.0f, kinds::TopHeight(kind) / kWorldPerRender}) {
        const float* c = m->worldPosition;
        if (!(c[2] > 1.0f)) {
          ++behind;
          continue;
        }
        const float sx = 320.0f + 640.0f * c[0] / c[2];
        const float sy = 240.0f + 640.0f * (c[1] - up) / c[2];
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
        if (sx < 0.0f || sx >= 640.0f || sy < 0.0f || sy >= 480.0f) ++outside;
      }
    }
    ASSERT_GT(pieces, 10);
    EXPECT_EQ(behind, 0);
    EXPECT_LE(outside * 10, 2 * pieces)
        << "the pieces reach from " << x0 << "," << y0 << " to " << x1 << "," << y1;
    EXPECT_GT((x0 + x1) / 2.0f, 160.0f);
    EXPECT_LT((x0 + x1) / 2.0f, 480.0f);
    EXPECT_GT((y0 + y1) / 2.0f, 120.0f);
    EXPECT_LT((y0 + y1) / 2.0f, 360.0f);
    EXPECT_LT(x1 - x0, 640.0f * 1.1f) << "the whole castle spans about the picture's width";
    SetScreenTypeForTest(0);
  }
}

// The weather hides the sun: the rules' rain and fog levels give the occlusion that dims the
// sun's glow, each channel by (255 - v) / 256, none at 0 and all of it at 255.
TEST(WorldInPlay, RainAndFogDimTheSunsGlow) {
  struct Case {
    uint32_t glow;
    int occlusion;
    uint32_t dimmed;
  };
  const Case cases[] = {{0xFFC08040u, 0, 0xFFC08040u},
                        {0xFFC08040u, -5, 0xFFC08040u},
                        {0xFFC08040u, 128, 0x7E5F3F1Fu},
                        {0xFFC08040u, 255, 0u},
                        {0xFFC08040u, 300, 0u}};
  for (const Case& c : cases) EXPECT_EQ(Sky_DimmedGlow(c.glow, c.occlusion), c.dimmed);

  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  EXPECT_EQ(Sky_SunOcclusion(), 0) << "a clear sky";
  field.Siege();  // rain from the first castle, and the fog of the ice spells
  const uint8_t* fog = Weather_FogLevels();
  const int strongest = std::max({static_cast<int>(g_World.effectLevels[0]), int{fog[0]},
                                  int{fog[1]}, int{fog[2]}, int{fog[3]}});
  EXPECT_GT(strongest, 0);
  EXPECT_EQ(Sky_SunOcclusion(), strongest);
}

// Where the sun stands on the screen in the last frame: the sun point of the star field's frame
// carried into camera space as the renderer carries that frame's points, then projected.
bool SunOnScreen(float* x, float* y) {
  const ObjectHandle stars = g_SceneRoots.starField;
  if (!stars) return false;
  float cam[3];
  for (int r = 0; r < 3; ++r)
    cam[r] = stars->worldMatrix[r][0] * -1500.0f + stars->worldPosition[r];
  if (cam[2] < 1.0f) return false;
  ProjectionData pd{};
  prs_GetProjectionData(&pd);
  *x = pd.zoomX * cam[0] / cam[2] + pd.originX;
  *y = pd.zoomY * cam[1] / cam[2] + pd.originY;
  return true;
}

// Holds the view at the camera's place and turns it until the sun stands at (tx, ty).
bool AimAtTheSun(worldtest::Battlefield& field, const float at[3], float tx, float ty) {
  float pitch = -1.0f, yaw = 3.14f, x = 0, y = 0;
  auto look = [&](float p, float w, float* sx, float* sy) {
    Camera_HoldView(1, at[0], at[1], at[2], p, w);
    field.Frame(0.0f);
    return SunOnScreen(sx, sy);
  };
  for (int step = 0; step < 8; ++step) {
    if (!look(pitch, yaw, &x, &y)) return false;
    if (std::fabs(x - tx) < 1.0f && std::fabs(y - ty) < 1.0f) return true;
    // The screen's change for a small turn of each angle, then one step of the linear solve.
    float xp = 0, yp = 0, xw = 0, yw = 0;
    const float h = 0.01f;
    if (!look(pitch + h, yaw, &xp, &yp) || !look(pitch, yaw + h, &xw, &yw)) return false;
    const float a = (xp - x) / h, b = (xw - x) / h, c = (yp - y) / h, d = (yw - y) / h;
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-3f) return false;
    pitch += (d * (tx - x) - b * (ty - y)) / det;
    yaw += (a * (ty - y) - c * (tx - x)) / det;
  }
  return look(pitch, yaw, &x, &y) && std::fabs(x - tx) < 1.0f && std::fabs(y - ty) < 1.0f;
}

// What the sun adds to each window: the frame as drawn, less the same frame drawn while the scene
// roots name no star field, which leaves out the sun's sprite, glow and flare and nothing else
// of the sky.
std::vector<double> SunsGain(worldtest::Battlefield& field, const std::vector<int>& windows) {
  int w = 0, h = 0;
  const std::vector<uint32_t> with = GrabPixels(field, &w, &h);
  const ObjectHandle stars = g_SceneRoots.starField;
  g_SceneRoots.starField = nullptr;
  field.Frame(0.0f);
  g_SceneRoots.starField = stars;
  const std::vector<uint32_t> without = GrabPixels(field, &w, &h);
  std::vector<double> gain;
  if (with.empty() || with.size() != without.size() || w != 640) return gain;
  for (size_t i = 0; i + 2 < windows.size(); i += 3) {
    gain.push_back(WindowBrightness(with, w, windows[i], windows[i + 1], windows[i + 2]) -
                   WindowBrightness(without, w, windows[i], windows[i + 1], windows[i + 2]));
  }
  return gain;
}

// The sun by day, with the camera held so that the sun point stands at (200, 240): its sprite
// and its glow are in the frame, and the lens flare's centre sprite stands at the screen centre,
// brighter than the glow at the same distance on the sun's other side. Under a rain spell at full
// strength the glow and the flare are gone while the sprite stays; on the way there the glow is
// dimmed.
TEST(WorldInPlay, TheSunItsGlowAndFlareShowByDayAndRainDimsThem) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 2048, &why)) << why;  // a quarter into the day
  field.StartWeather();
  field.Frame(0.05f);
  ObjectHandle main = g_SceneRoots.mainWorld;
  ASSERT_NE(main, nullptr);
  const float at[3] = {main->translation[0], main->translation[1], main->translation[2]};
  ASSERT_TRUE(AimAtTheSun(field, at, 200.0f, 240.0f));
  ASSERT_EQ(Sky_SunOcclusion(), 0);

  // The projector on the star field puts the sun point where the renderer draws that frame.
  CProjector projector;
  projector.Setup(g_SceneRoots.starField);
  float x = -1500.0f, y = 0.0f, z = 0.0f;
  ASSERT_EQ(projector.ProjectPoint(&x, &y, &z), 1);
  EXPECT_NEAR(x, 200.0f, 1.5f);
  EXPECT_NEAR(y, 240.0f, 1.5f);

  // Windows (centre x, y and half side): the sun; the glow 60 above it, clear of the 60-pixel
  // sprite; the flare's centre sprite; the glow as far from the sun on its other side; the glow's
  // dim outer part 180 above the sun, which the brighter sky under rain does not saturate; just
  // right of the sprite's edge.
  const std::vector<int> windows = {200, 240, 4, 200, 180, 5, 320, 240, 3,
                                    80,  240, 3, 200, 60,  5, 245, 240, 3};
  const std::vector<double> dry = SunsGain(field, windows);
  ASSERT_EQ(dry.size(), 6u);
  EXPECT_GT(dry[0], 40.0) << "the sun's sprite";
  EXPECT_GT(dry[1], 40.0) << "the sun's glow";
  EXPECT_GT(dry[4], 40.0) << "the glow's outer part";
  EXPECT_GT(dry[2] - dry[3], 8.0) << "the lens flare over the glow";

  const int p = g_Sim.localPlayer & 3;
  Cmd_CastSpell((p + 1) & 3, p, 112, 1);
  std::vector<double> dimmed;
  int partial = 0;
  for (int t = 0; t < 600 && Sky_SunOcclusion() < 255; ++t) {
    field.Tick();
    const int v = Sky_SunOcclusion();
    if (dimmed.empty() && v >= 100 && v <= 200) {
      partial = v;
      ASSERT_TRUE(AimAtTheSun(field, at, 200.0f, 240.0f));
      dimmed = SunsGain(field, windows);
    }
  }
  ASSERT_EQ(Sky_SunOcclusion(), 255) << "the rain at full strength";
  ASSERT_TRUE(AimAtTheSun(field, at, 200.0f, 240.0f));
  const std::vector<double> rain = SunsGain(field, windows);
  ASSERT_EQ(rain.size(), 6u);
  // What stays at the sun's place under the rain is its sprite, undimmed, and nothing around it.
  EXPECT_GT(rain[0], 40.0) << "the sprite is not dimmed";
  EXPECT_LT(rain[5], 3.0) << "nothing beyond the sprite's edge";
  EXPECT_LT(rain[1], dry[1] - 40.0) << "the glow darker by 40 at least";
  EXPECT_LT(rain[1], 3.0) << "no glow left";
  EXPECT_LT(rain[4], 3.0) << "no glow left";
  EXPECT_LT(rain[2], 3.0) << "no lens flare";

  ASSERT_EQ(dimmed.size(), 6u) << "a frame under the rain coming on";
  SCOPED_TRACE("occlusion " + std::to_string(partial));
  EXPECT_LT(dimmed[4], dry[4] - 10.0) << "the glow dimmed";
  EXPECT_GT(dimmed[4], rain[4] + 10.0) << "but not gone";
}

// The two sun lights shine from the star field's two sun points as the frame draws them: each
// light's direction, seen from the camera, lands on its point's place on the screen, whichever
// way the camera looks.
TEST(WorldInPlay, TheSunLightsShineFromWhereTheSunIsDrawn) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 2048, &why)) << why;
  field.Frame(0.05f);
  ObjectHandle main = g_SceneRoots.mainWorld;
  ASSERT_NE(main, nullptr);
  const float at[3] = {main->translation[0], main->translation[1], main->translation[2]};
  const float points[2][3] = {{-1500.0f, 0.0f, 0.0f}, {-1500.0f, 0.0f, 300.0f}};
  const float targets[2][2] = {{200.0f, 240.0f}, {450.0f, 150.0f}};
  for (const auto& target : targets) {
    SCOPED_TRACE("the sun at " + std::to_string(target[0]) + ", " + std::to_string(target[1]));
    ASSERT_TRUE(AimAtTheSun(field, at, target[0], target[1]));
    ProjectionData pd{};
    prs_GetProjectionData(&pd);
    const ObjectHandle stars = g_SceneRoots.starField;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE("sun light " + std::to_string(k + 1));
      float cam[3];
      for (int r = 0; r < 3; ++r)
        cam[r] = stars->worldMatrix[r][0] * points[k][0] + stars->worldMatrix[r][1] * points[k][1] +
                 stars->worldMatrix[r][2] * points[k][2] + stars->worldPosition[r];
      ASSERT_GT(cam[2], 1.0f);
      const float* v = g_LevelHandles.lights[k]->vector;  // towards the light, scaled to 255
      ASSERT_GT(v[2], 1.0f) << "the light comes from in front of the camera";
      EXPECT_NEAR(pd.zoomX * v[0] / v[2] + pd.originX, pd.zoomX * cam[0] / cam[2] + pd.originX,
                  1.5f);
      EXPECT_NEAR(pd.zoomY * v[1] / v[2] + pd.originY, pd.zoomY * cam[1] / cam[2] + pd.originY,
                  1.5f);
    }
  }
}

// Mean brightness ((r + g + b) / 3) of the playing field's vertex colours, cells 32 to 95.
double FieldLight() {
  double sum = 0;
  int n = 0;
  for (int row = 32; row < 96; ++row) {
    for (int col = 32; col < 96; ++col, ++n) {
      const uint32_t c = g_TerrainColorMap[row * kTerrainSide + col];
      sum += ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3.0;
    }
  }
  return sum / n;
}

// The tutorial lessons stay at day (their fixed hour, step 240 of the day): the field and the
// sky are lit as at the first hour of a running day on the same map, not as at night, and the
// castle view shows the ground around the castle lit.
TEST(WorldInPlay, TheLessonsThatStayAtDayAreLitAsAMorning) {
  for (int lesson = 1; lesson <= 2; ++lesson) {
    SCOPED_TRACE("lesson " + std::to_string(lesson));
    worldtest::Battlefield field;
    field.SetRecord(6, lesson);
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
    ASSERT_EQ(Level_Current().timeOfDay, 1);
    ui::Screen_SetType(kScreenCastleView);
    field.Settle();
    const double lessonField = FieldLight();
    const uint32_t lessonSky = g_SkyColours[7];
    int w = 0, h = 0;
    const std::vector<uint32_t> px = GrabPixels(field, &w, &h);
    ASSERT_EQ(px.size(), 640u * 480u);
    // The castle's ground before it and the field beyond it, at the bottom and the top of the
    // view.
    const double ground = WindowBrightness(px, w, 320, 420, 50);
    const double beyond = WindowBrightness(px, w, 320, 50, 40);

    // The same map at the first hour of a running day.
    Level_Current().timeOfDay = 0;
    g_Sim.dayCounter = 0;
    DayCycle_Update();
    const double morningField = FieldLight();
    const uint32_t morningSky = g_SkyColours[7];
    Level_Current().timeOfDay = 1;

    EXPECT_GT(morningField, 50.0);
    EXPECT_GT(lessonField, 0.9 * morningField) << "the field at the lesson's hour";
    const auto light = [](uint32_t c) {
      return ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3.0;
    };
    EXPECT_GT(light(lessonSky), 0.8 * light(morningSky)) << "the horizon's colour";
    EXPECT_GT(ground, 50.0) << "the castle's ground in the castle view";
    EXPECT_GT(beyond, 40.0) << "the field in the castle view";
  }
}

// Each level start seeds the presentation's generator from the match's seed, so a peer or a
// replay draws the same bursts and smoke whatever it drew before.
TEST(WorldInPlay, EachLevelStartsTheEffectsGeneratorFromTheMatchSeed) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
  auto drawsAfterLoad = [](uint32_t matchSeed, int burnt) {
    for (int i = 0; i < burnt; ++i) FxRng_Next();
    g_Sim.matchSeed = matchSeed;
    Level_FreeAssets();
    Level_LoadAssets(Level_Current().map, nullptr);
    std::vector<int32_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(FxRng_Next());
    return v;
  };
  const std::vector<int32_t> a = drawsAfterLoad(777, 3);
  EXPECT_EQ(drawsAfterLoad(777, 250), a);
  EXPECT_NE(drawsAfterLoad(778, 3), a);
}

// In the aiming view the camera looks out from above what the weapon stands on: a weapon set on
// a tower or wall is viewed from its top, not from inside the piece.
TEST(WorldInPlay, TheAimingViewLooksOutFromAboveThePieceUnderTheWeapon) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
  int onPieces = 0;
  for (int p = 0; p < 4; ++p) {
    const PlayerRecord& r = g_Players[p];
    g_Sim.localPlayer = static_cast<uint8_t>(p);
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
      const WeaponSlot& w = r.weapons[slot];
      const int kind = PlacementKind(w.placement);
      if (kind < 34 || kind > 51 || (kind >= 39 && kind <= 42)) continue;
      if (!g_PlayerSceneNodes[p].weaponModel[slot]) continue;
      const int cell = Castle_GridIndex(PlacementX(w.placement), PlacementZ(w.placement));
      const uint8_t under = cell >= 0 ? r.pieceGrid[cell] : 255;
      if (under >= kPieceSlots) continue;
      ++onPieces;
      SetScreenTypeForTest(kScreenAiming);
      ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
      field.Frame(2.0f);
      const float top =
          (r.baseHeight - kinds::TopHeight(PlacementKind(r.pieces[under].placement))) /
          kWorldPerRender;
      SCOPED_TRACE("player " + std::to_string(p) + " slot " + std::to_string(slot));
      EXPECT_LT(g_Camera.position[1], top) << "the camera is above the piece's top";
    }
  }
  SetScreenTypeForTest(0);
  ui::g_Ui.selectedWeapon = 255;
  EXPECT_GT(onPieces, 0) << "some weapon of the sample castles stands on a piece";
}

// The interface's view state as the frame reads it, and its two timers the frame writes; the
// interface's own drawing is left out, which these checks do not look at.
class InterfaceView final : public FrameUiServices {
 public:
  void FrameUi_ReadState(FrameUiState* out) override { *out = ui::FrameUi_State(); }
  void FrameUi_SetWeaponViewTime(float seconds) override {
    ui::g_AimingView.weaponViewTime = seconds;
  }
  void FrameUi_SetAimIndicatorTime(float seconds) override {
    ui::g_AimingView.aimIndicatorTime = seconds;
  }
};

// The weapon view button sends the aiming camera to look at the weapon's target from 170 units
// back; while an enemy's gold spell, cast by the rules, runs on the castle, the view stays on
// the weapon and its time does not run.
TEST(WorldInPlay, TheGoldSpellOnTheCastleBlindsTheWeaponView) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 160, &why)) << why;
  InterfaceView view;
  Frame_InstallUi(&view);
  // Player 0 (research script 0) is hit by the gold spell of player 2 (script 2).
  const int p = 0, caster = 2;
  g_Sim.localPlayer = p;
  PlayerRecord& r = g_Players[p];
  r.computerSkill = 0;  // a human's castle: no computer turns its guns meanwhile
  int slot = -1;
  for (int i = 0; i < kWeaponSlots && slot < 0; ++i) {
    const int kind = PlacementKind(r.weapons[i].placement);
    if (kind >= 45 && kind <= 51 && g_PlayerSceneNodes[p].weaponModel[i]) slot = i;
  }
  ASSERT_GE(slot, 0) << "the castle has a gun";
  float enemy[3];
  Frame_CastleCentre(caster, enemy);
  const int16_t tx = static_cast<int16_t>(enemy[0] * kWorldPerRender);
  const int16_t tz = static_cast<int16_t>(enemy[2] * kWorldPerRender);
  const float ground = static_cast<float>(Terrain_HeightAt(tx, tz, g_HeightMap)) / kWorldPerRender;
  SetScreenTypeForTest(kScreenAiming);
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  // How far the camera's goal lies from the target point, after the view button was pressed
  // and one frame of 0.5 s was drawn; and the view's time left.
  auto pressAndLook = [&](float* timeLeft) {
    r.weapons[slot].w.targetX = tx;  // the player's aim at the enemy's castle
    r.weapons[slot].w.targetZ = tz;
    field.Frame(0.5f);  // the aiming camera behind the weapon
    ui::Aim_OnViewPress(nullptr);
    field.Frame(0.5f);
    *timeLeft = ui::g_AimingView.weaponViewTime;
    const float* t = g_Camera.targetPosition;
    const float dx = t[0] - tx / kWorldPerRender, dy = t[1] - ground,
                dz = t[2] - tz / kWorldPerRender;
    ui::Aim_OnViewRelease(nullptr);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  float left = 0.0f;
  EXPECT_NEAR(pressAndLook(&left), 170.0f, 1.0f) << "the view looks at the target";
  EXPECT_FLOAT_EQ(left, 4.5f);

  Cmd_CastSpell(caster, p, 123, 1);
  for (int t = 0; t < 80 && g_Spells.goldSpellCount[p] == 0; ++t) field.Tick();
  ASSERT_GT(g_Spells.goldSpellCount[p], 0) << "the rules started the spell";
  ASSERT_NE(g_PlayerSceneNodes[p].weaponModel[slot], nullptr) << "the gun still stands";
  EXPECT_GT(pressAndLook(&left), 300.0f) << "the camera stays at the weapon";
  EXPECT_FLOAT_EQ(left, 5.0f) << "the view's time does not run";
  Frame_InstallUi(nullptr);
  SetScreenTypeForTest(0);
  ui::g_Ui.selectedWeapon = 255;
}

// A gun set on a wall or a tower looks out over its castle: in its aiming view the castle's own
// models cover at most a fifth of the picture above the horizon (rows 40-230 of the 640 x 480
// view, compared with the same frame drawn without that castle's models), instead of filling it
// from inside the piece it stands on.
TEST(WorldInPlay, AGunOnAWallOrTowerLooksOutOverItsCastle) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  int w = 0, h = 0, guns = 0;
  for (int p = 0; p < 4; ++p) {
    const PlayerRecord& r = g_Players[p];
    g_Sim.localPlayer = static_cast<uint8_t>(p);
    for (int slot = 0; slot < kWeaponSlots; ++slot) {
      const int kind = PlacementKind(r.weapons[slot].placement);
      if (kind < 45 || kind > 51 || !g_PlayerSceneNodes[p].weaponModel[slot]) continue;
      const int cell = Castle_GridIndex(PlacementX(r.weapons[slot].placement),
                                        PlacementZ(r.weapons[slot].placement));
      const uint8_t under = cell >= 0 ? r.pieceGrid[cell] : 255;
      if (under >= kPieceSlots || kinds::TopHeight(PlacementKind(r.pieces[under].placement)) <= 0)
        continue;
      ++guns;
      SetScreenTypeForTest(kScreenAiming);
      ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
      field.Frame(2.0f);
      field.Frame(0.0f);
      const std::vector<uint32_t> with = GrabPixels(field, &w, &h);
      ObjectHandle castle = g_SceneRoots.castleNode[p];
      ASSERT_NE(castle, nullptr);
      ObjectHandle models = castle->firstChild[0];
      castle->firstChild[0] = nullptr;
      field.Frame(0.0f);
      castle->firstChild[0] = models;
      const std::vector<uint32_t> without = GrabPixels(field, &w, &h);
      ASSERT_EQ(with.size(), without.size());
      ASSERT_EQ(w, 640);
      int covered = 0, all = 0;
      for (int y = 40; y <= 230; ++y) {
        for (int x = 0; x < w; ++x, ++all) {
          const size_t i = static_cast<size_t>(y) * w + x;
          covered += with[i] != without[i] ? 1 : 0;
        }
      }
      SCOPED_TRACE("player " + std::to_string(p) + " slot " + std::to_string(slot));
      EXPECT_LE(covered * 5, all) << covered << " of " << all << " pixels show the own castle";
    }
  }
  SetScreenTypeForTest(0);
  ui::g_Ui.selectedWeapon = 255;
  EXPECT_GE(guns, 4) << "the sample castles set guns on their towers";
}

// The sample castle's heavy weapons (footprint 3: the catapult, the trebuchet and the kinds a
// faction puts in their place) stand where their aiming camera, a little above the ground,
// looks out over the field: on every castle of the skirmish levels, the centre ray of each one's
// aiming view, as the installed camera stands, crosses no cell of its own castle whose piece
// rises above the camera (a wall, a tower), and the camera stands in no such cell.
TEST(WorldInPlay, TheHeavyWeaponsAimingViewLooksOverTheField) {
  int weapons = 0;
  for (int level = 1; level <= 4; ++level) {
    worldtest::Battlefield field;
    field.SetLevel(level);
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
    for (int p = 0; p < 4; ++p) {
      const PlayerRecord& r = g_Players[p];
      const CastleFrame<float> frame{r.originX * 20.0f, r.originZ * -20.0f, r.rotation & 3};
      g_Sim.localPlayer = static_cast<uint8_t>(p);
      for (int slot = 0; slot < kWeaponSlots; ++slot) {
        const int kind = PlacementKind(r.weapons[slot].placement);
        // The sample castles' own: the weapons the computers add later stand where they like.
        if (!kinds::IsWeapon(kind) || kinds::Footprint(kind) != 3 || slot < 9 ||
            !g_PlayerSceneNodes[p].weaponModel[slot])
          continue;
        ++weapons;
        ui::ML_MenueTyp = kScreenAiming;
        ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
        field.Frame(2.0f);
        field.Frame(0.0f);
        SCOPED_TRACE("level 8-" + std::to_string(level) + " player " + std::to_string(p) +
                     " slot " + std::to_string(slot) + " kind " + std::to_string(kind));
        const float* eye = g_Camera.targetPosition;
        const float yaw = g_Camera.targetAngles[1];
        EXPECT_NEAR(g_Camera.targetAngles[0], 0.0f, 0.001f) << "a level view";
        const float height = r.baseHeight / kWorldPerRender - eye[1];
        int blocked = -1;
        for (int step = 0; step <= 800 && blocked < 0; ++step) {
          const float d = step * 0.25f;
          float a, b;
          frame.ToLocal(eye[0] - std::sin(yaw) * d, eye[2] + std::cos(yaw) * d, &a, &b);
          const int cx = static_cast<int>(std::floor(a / 5.0f));
          const int cz = static_cast<int>(std::floor(b / 5.0f));
          if (cx < 0 || cz < 0 || cx >= kGridW || cz >= kGridH) continue;
          const uint8_t piece = r.pieceGrid[Castle_GridIndex(cx, cz)];
          if (piece < kPieceSlots &&
              kinds::TopHeight(PlacementKind(r.pieces[piece].placement)) / kWorldPerRender > height)
            blocked = step;
        }
        EXPECT_EQ(blocked, -1) << "the centre ray meets the own castle " << blocked * 0.25f
                               << " ahead, the camera " << height << " above the ground";
      }
    }
    ui::ML_MenueTyp = 0;
    ui::g_Ui.selectedWeapon = 255;
  }
  EXPECT_GE(weapons, 32) << "two heavy weapons on each sample castle";
}

// The local castle's built cells outside the 3D view of the last frame drawn, as the view log
// of a replay gives it.
FrameView LastView() {
  FrameView view;
  EXPECT_TRUE(Frame_LastView(&view)) << "a frame of the match was drawn";
  EXPECT_EQ(view.screenWidth, 640);
  EXPECT_FLOAT_EQ(view.zoomX, 640.0f);
  return view;
}
int CastleCellsOutsideTheView(int* cells,
                              testkit::CastleCells which = testkit::CastleCells::kEvery) {
  return testkit::CastleCellsOutsideTheView(LastView(), g_Sim.localPlayer & 3, cells, which);
}
// The opening view at 150: every built cell but the weapons' stands (a weapon's platform or
// tower) and, but while a briefing turns the view around the castle, something of every weapon.
void ExpectTheOpeningViewShowsTheCastle(const char* when, bool everyWeapon) {
  const FrameView view = LastView();
  const int p = g_Sim.localPlayer & 3;
  int cells = 0;
  const int outside =
      testkit::CastleCellsOutsideTheView(view, p, &cells, testkit::CastleCells::kButWeaponStands);
  EXPECT_GT(cells, 100);
  EXPECT_EQ(outside, 0) << "of " << cells << " cells " << when;
  if (!everyWeapon) return;
  int weapons = 0;
  const int unseen = testkit::WeaponsOutOfTheView(view, p, &weapons);
  EXPECT_GT(weapons, 0);
  EXPECT_EQ(unseen, 0) << "of " << weapons << " weapons " << when;
}

// The castle view's keys, held as a player holds them, move the orbit as the interface's table
// says (End zooms out by 80 a second up to the map's limit, Home in, Left and Right turn by 2
// radians a second, Up and Down tilt by 1), and each frame places the camera on the orbit around
// the castle's middle. Zoomed out to the limit, every built cell of the castle is in the view.
TEST(WorldInPlay, TheCastleViewKeysZoomAndTurnTheOrbitAroundTheCastle) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 2, &why)) << why;
  Keys_SetDefaults();
  SetScreenTypeForTest(kScreenCastleView);
  field.Frame(0.0f);
  const CameraOrbit start = g_CameraOrbit;
  EXPECT_FLOAT_EQ(start.distance, 150.0f);
  EXPECT_FLOAT_EQ(start.pitch, 0.5f);
  struct Step {
    int key;
    int frames;  // of 0.1 s, the key held
    float pitch, yawChange, distance;
  };
  const Step steps[] = {{VK_END, 10, 0.5f, 0.0f, 220.0f},  {VK_HOME, 5, 0.5f, 0.0f, 180.0f},
                        {VK_LEFT, 3, 0.5f, -0.6f, 180.0f}, {VK_RIGHT, 5, 0.5f, 0.4f, 180.0f},
                        {VK_UP, 3, 0.8f, 0.4f, 180.0f},    {VK_DOWN, 3, 0.5f, 0.4f, 180.0f},
                        {VK_END, 10, 0.5f, 0.4f, 220.0f}};
  float o[3];
  Frame_CastleOrigin(g_Sim.localPlayer & 3, o);
  for (const Step& s : steps) {
    SCOPED_TRACE("key " + std::to_string(s.key) + " for " + std::to_string(s.frames) + " frames");
    g_Input.keyDown[s.key] = 1;
    for (int f = 0; f < s.frames; ++f) {
      g_Clock.frameSeconds = 0.1f;
      ui::Hotkeys_Process();
      field.Frame(0.1f);
    }
    g_Input.keyDown[s.key] = 0;
    const CameraOrbit& now = g_CameraOrbit;
    EXPECT_NEAR(now.distance, s.distance, 0.01f);
    EXPECT_NEAR(now.pitch, s.pitch, 0.001f);
    const float turned = std::remainder(now.yaw - start.yaw, 6.2831855f);
    EXPECT_NEAR(turned, s.yawChange, 0.001f);
    const float c = std::cos(now.pitch) * now.distance;
    const float* t = g_Camera.targetPosition;
    EXPECT_NEAR(t[0], o[0] + std::sin(now.yaw) * c, 0.01f);
    EXPECT_NEAR(t[1], o[1] - std::sin(now.pitch) * now.distance, 0.01f);
    EXPECT_NEAR(t[2], o[2] - std::cos(now.yaw) * c, 0.01f);
  }
  field.Settle();
  int cells = 0;
  const int outside = CastleCellsOutsideTheView(&cells);
  EXPECT_GT(cells, 100);
  EXPECT_EQ(outside, 0) << "of " << cells << " cells at distance " << g_CameraOrbit.distance;
  SetScreenTypeForTest(0);
}

// The first castle view of each kind of match opens on the player's castle, the orbit's yaw
// taken from the castle's place on the field: a skirmish, a scenario, and a campaign mission as
// its briefing opens (the view turning slowly around the castle) and after the player closes it.
// At the opening distance of 150 the 3D view holds every built cell, foot and top, but the
// weapons' stands, and something of every weapon. The standard castle's weapons stand outside
// its east wall, where they look over the field; on the maps whose camera stands east of the
// castle they are the cells nearest to it, and up to 14 of their cells (the trebuchet's, on some
// maps the catapult's and a cannon tower's) reach past the view's edge; each has its own view by
// its key. Zoomed out by End, held as a player holds it, to the map's limit of 220, every cell
// is inside.
TEST(WorldInPlay, TheFirstCastleViewOfEachKindOfMatchShowsTheCastle) {
  struct Case {
    const char* name;
    int chapter, level;
    const char* setup;  // a scenario set-up's file, or none
    bool duringBriefing;
  };
  const Case cases[] = {
      {"skirmish 8-1", 8, 1, nullptr, false},
      {"skirmish 8-2", 8, 2, nullptr, false},
      {"skirmish 8-3", 8, 3, nullptr, false},
      {"skirmish 8-4", 8, 4, nullptr, false},
      {"scenario, quick game on map 8", 8, 0,
       "mode scenario\ntype 1\nmap 8\nslot 0 human 0 0 0 tester\n"
       "slot 1 computer 5 0 1 1 0\nslot 2 computer 5 0 1 2 0\nseed 1234\n",
       false},
      {"campaign mission 1-1 during its briefing", 1, 1, nullptr, true},
      {"campaign mission 1-1 after its briefing", 1, 1, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    worldtest::Battlefield field;
    if (c.setup) {
      field.SetSetup(c.setup);
    } else {
      field.SetRecord(c.chapter, c.level);
    }
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
    Keys_SetDefaults();
    int cells = 0;
    if (c.duringBriefing) {
      // The mission opens on its briefing, whose view turns around the castle; the look once
      // the camera has come down onto its orbit.
      ui::Screen_SetType(kScreenBriefing);
      ASSERT_EQ(ui::ML_MenueTyp, kScreenBriefing);
      field.Frame(0.1f);
      field.Settle();
      EXPECT_FLOAT_EQ(g_CameraOrbit.distance, 150.0f);
      ExpectTheOpeningViewShowsTheCastle("during the briefing", false);
      ui::ML_MenueTyp = 0;
      continue;
    }
    if (c.chapter <= 4) {
      // The mission opens on its briefing, which the player closes.
      ui::Screen_SetType(kScreenBriefing);
      field.Frame(0.1f);
    }
    ui::Screen_SetType(kScreenCastleView);
    ASSERT_EQ(Screen_CurrentType(), kScreenCastleView);
    field.Settle();
    EXPECT_FLOAT_EQ(g_CameraOrbit.distance, 150.0f);
    EXPECT_FLOAT_EQ(g_CameraOrbit.pitch, 0.5f);
    ExpectTheOpeningViewShowsTheCastle("in the first view", true);
    g_Input.keyDown[VK_END] = 1;
    for (int f = 0; f < 10; ++f) {
      g_Clock.frameSeconds = 0.1f;
      ui::Hotkeys_Process();
      field.Frame(0.1f);
    }
    g_Input.keyDown[VK_END] = 0;
    field.Settle();
    EXPECT_FLOAT_EQ(g_CameraOrbit.distance, 220.0f);
    const int outside = CastleCellsOutsideTheView(&cells);
    EXPECT_GT(cells, 100);
    EXPECT_EQ(outside, 0) << "of " << cells << " zoomed out";
    SetScreenTypeForTest(0);
  }
}

// The special-weapon screen puts the camera behind the player's zeppelin once it is built: 21
// back along its heading and 11 above its model on the ground, looking at it, so the zeppelin
// stands in the middle of the grab (the 160 x 120 window around the view's middle changes when
// its model is hidden).
TEST(WorldInPlay, TheSpecialWeaponScreenLooksAtTheZeppelinFromBehind) {
  worldtest::Battlefield field;
  std::string why;
  ASSERT_TRUE(field.OpenMatch(kSeed, 16, &why)) << why;
  const int p = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[p];
  const int slot = field.BuildLocalWeapon(kinds::kZeppelin, [&](int i) {
    return g_PlayerSceneNodes[p].weaponModel[i] && r.weapons[i].u.timer == 0;
  });
  ASSERT_GE(slot, 0) << "the castle built its zeppelin";
  SetScreenTypeForTest(kScreenSpecialWeapon);
  ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
  field.Frame(2.0f);
  field.Frame(0.0f);
  ObjectHandle zeppelin = g_PlayerSceneNodes[p].weaponModel[slot];
  const WeaponSlot& w = r.weapons[slot];
  ASSERT_EQ(w.unitWord & 0x1000, 0) << "on the ground";
  const float a = static_cast<float>((w.unitWord - 1024) & 0xFFF) * 6.2831855f / 4096.0f;
  const float* n = zeppelin->translation;
  EXPECT_NEAR(g_Camera.targetPosition[0], n[0] + std::sin(a) * 21.0f, 0.01f);
  EXPECT_NEAR(g_Camera.targetPosition[1], n[1] - 11.0f, 0.01f);
  EXPECT_NEAR(g_Camera.targetPosition[2], n[2] - std::cos(a) * 21.0f, 0.01f);
  EXPECT_NEAR(g_Camera.targetAngles[0], 0.4f, 0.001f);
  int w0 = 0, h0 = 0;
  const std::vector<uint32_t> shown = GrabPixels(field, &w0, &h0);
  zeppelin->flags |= 0x10u;
  field.Frame(0.0f);
  zeppelin->flags &= ~0x10u;
  const std::vector<uint32_t> hidden = GrabPixels(field, &w0, &h0);
  ASSERT_EQ(shown.size(), hidden.size());
  ASSERT_EQ(w0, 640);
  int changed = 0;
  for (int y = 180; y < 300; ++y)
    for (int x = 240; x < 400; ++x) changed += shown[y * 640 + x] != hidden[y * 640 + x] ? 1 : 0;
  EXPECT_GT(changed, 500) << "the zeppelin in the middle of the view";
  SetScreenTypeForTest(0);
  ui::g_Ui.selectedWeapon = 255;
}

// A peer that waits for its turns draws more frames than another, and more frame time goes by
// on it between two ticks. With rain falling on the local castle and the ground shaking under
// the camera, a match drawn at one frame a tick and at three frames of the same length leaves
// the effects' stream (the bursts, smoke and ruins of the computers' shots) where the other has
// it: the rain's streaks and the camera's shake go with the frames and draw from a stream of
// their own.
TEST(WorldInPlay, TheEffectsDrawAlikeHoweverManyFramesARainyShakenTickHas) {
  std::vector<int32_t> draws[2];
  int shuffles[2] = {};
  int shaken[2] = {};
  for (int run = 0; run < 2; ++run) {
    const int framesPerTick = run == 0 ? 1 : 3;
    worldtest::Battlefield field;
    std::string why;
    ASSERT_TRUE(field.OpenMatch(kSeed, 0, &why)) << why;
    field.StartWeather();
    Cmd_CastSpell(0, 1, 112, 1);  // rain on the local castle
    SetScreenTypeForTest(kScreenCastleView);
    const int before = g_RainField.shuffles;
    for (int t = 0; t < 200; ++t) {
      field.Tick();
      Shock_Add(Camera_ToWorld16(g_Camera.position[0]), Camera_ToWorld16(g_Camera.position[2]), 8);
      for (int f = 0; f < framesPerTick; ++f) {
        field.Frame(0.0625f);
        const float* at = g_SceneRoots.mainWorld->translation;
        if (at[0] != g_Camera.position[0] || at[2] != g_Camera.position[2]) ++shaken[run];
      }
    }
    shuffles[run] = g_RainField.shuffles - before;
    for (int i = 0; i < 8; ++i) draws[run].push_back(FxRng_Next());
    SetScreenTypeForTest(0);
  }
  EXPECT_GT(shuffles[0], 0) << "the rain fell in the view";
  EXPECT_GT(shuffles[1], shuffles[0]);
  EXPECT_GT(shaken[0], 100) << "the camera shook";
  EXPECT_GT(shaken[1], shaken[0]);
  EXPECT_EQ(draws[0], draws[1]);
}

}  // namespace
