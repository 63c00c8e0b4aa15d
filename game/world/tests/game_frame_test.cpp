/*
 * Renders frames through GameFrame_Render against a recording renderer and a recording interface,
 * and checks the order of the passes, the fills, the cameras, the fog and the rain. The fixture
 * fills the globals the frame reads; a test then picks a screen type, renders, and compares the
 * recorded calls with a plain frame plus that screen's extras, or reads what the frame left in the
 * camera and weather globals. Renderer and interface calls land in one list, so how they
 * interleave is checked too. The list keeps growing, so a test that compares passes clears it
 * before rendering. The fog and nearest castle tests at the end call those calculations directly,
 * without the fixture.
 */
#include "game/world/game_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/ui_install.h"
#include "game/world/camera.h"
#include "game/world/level_assets.h"
#include "game/world/shared_assets.h"
#include "game/world/sky_weather.h"
#include "game/world/tests/test_renderer.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

// The interface's side of the frame: records what the frame asks of it.
class RecordingUi : public FrameUiServices {
 public:
  // Handed to the frame whenever it reads the interface; a test changes it before rendering.
  FrameUiState state;
  void FrameUi_ReadState(FrameUiState* out) override { *out = state; }
  void FrameUi_DrawHud() override { Note("ui hud"); }
  void FrameUi_DrawPopup() override { Note("ui popup"); }
  void FrameUi_DrawShopListLabels() override { Note("ui shop"); }
  void FrameUi_FrameHook() override { Note("ui hook"); }
  void FrameUi_DrawSpectator() override { Note("ui spectator"); }
  void FrameUi_DrawHelpScreen() override { Note("ui help"); }
  // Kept as a value and not noted among the calls, so the lists of passes do not depend on it.
  void FrameUi_SetWeaponViewTime(float seconds) override { weaponViewTime = seconds; }
  // A start value no test expects, so a frame that never reports a time cannot pass for one that
  // did.
  float weaponViewTime = -100.0f;

 private:
  // Writes to the list the renderer's own calls go to. Passes() reads that list from the fixture's
  // r, so r has to be the current renderer while a frame is drawn.
  static void Note(const char* what) { TestRenderer::Current().calls.push_back(what); }
};

class GameFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the wipe below; TearDown puts the real roots back, as the ones set here point
    // into this fixture and would dangle after it.
    savedRoots = g_SceneRoots;
    std::memset(&g_SceneRoots, 0, sizeof g_SceneRoots);
    std::memset(objects, 0, sizeof objects);
    SceneRoots& s = g_SceneRoots;
    s.mainWorld = &objects[0];
    s.skyRoot = &objects[1];
    s.effectsRoot = &objects[2];
    s.shadowBlob = &objects[3];
    s.starField = &objects[4];
    s.stageObject = &objects[5];
    // Objects 6-8 are the cloud layers and 9-12 the shadow worlds, which with the six above uses
    // up the 13 objects.
    for (int i = 0; i < 3; ++i) s.cloudLayer[i] = &objects[6 + i];
    for (int i = 0; i < 4; ++i) s.shadowWorld[i] = &objects[9 + i];
    savedDisplay = g_Display;
    // Differs from the 640 x 480 of the 3D passes, so the recorded dimensions tell which passes
    // run at the real screen size.
    g_Display.width = 800;
    g_Display.height = 600;
    savedScreen = Screen_CurrentType();
    std::memset(g_Players, 0, sizeof g_Players);
    for (int p = 0; p < 4; ++p) {
      // Castles 2000 world units apart along x, 200 x 200 boxes.
      g_Players[p].boxXMin = static_cast<int16_t>(p * 2000);
      g_Players[p].boxXMax = static_cast<int16_t>(p * 2000 + 200);
      g_Players[p].boxZMax = 200;
      g_Players[p].originX = static_cast<int8_t>(p * 2);
    }
    // Not 0: at tick 0 the frame lays a dark veil over the picture, which would add a fill to the
    // plain frame.
    g_Sim.tick = 5;
    g_Sim.localPlayer = 0;
    g_Sim.sessionRole = 0;
    g_Game.pauseFlag = 0;
    g_FrameState.startMessageTime = 100.0f;
    g_Clock.frameSeconds = 0.0f;
    // The previous pitch and distance differ from the current ones on purpose: the camera test
    // expects 0.5 and 150, so a camera built from 0.8 or 600 would fail it.
    g_CameraOrbit.pitch = 0.5f;
    g_CameraOrbit.previousPitch = 0.8f;
    g_CameraOrbit.distance = 150.0f;
    g_CameraOrbit.previousDistance = 600.0f;
    g_CameraOrbit.yaw = g_CameraOrbit.previousYaw = 0.0f;
    std::memset(&g_Camera, 0, sizeof g_Camera);
    Frame_InstallUi(&ui);
    Ui_InstallRead();  // the interface's selection, which the cameras follow
  }
  void TearDown() override {
    // Both installed interfaces are taken out first, since ui is a member and is destroyed with
    // the fixture.
    UiRead_Install(nullptr);
    Frame_InstallUi(nullptr);
    g_SceneRoots = savedRoots;
    g_Display = savedDisplay;
    SetScreenTypeForTest(savedScreen);
    g_Sim = SimState{};
    g_Game.pauseFlag = 0;
  }

  // The frame's passes and the calls that frame them, one token a call.
  std::vector<std::string> Passes() {
    // Prefixes of the calls that are kept; the last one lets every note of the recording interface
    // through. Other renderer calls are dropped, so they can change without breaking the pass
    // lists.
    static const char* kKept[] = {"prs_Begin3D",
                                  "prs_Finish3D",
                                  "prs_DrawScene",
                                  "prs_ClearBuffer",
                                  "prs_SwapBuffer",
                                  "prs_Wait",
                                  "prs_FillSolidRect",
                                  "prs_SetScreenDimensions",
                                  "ui "};
    std::vector<std::string> out;
    for (const std::string& c : r.calls)
      for (const char* k : kKept)
        if (c.rfind(k, 0) == 0) {
          // The whole call is kept with its arguments, so the expected lists check dimensions and
          // colours as well; the break keeps a call from being added twice.
          out.push_back(c);
          break;
        }
    return out;
  }

  // The passes of a plain frame on screen 2 with no ghost, first tick run, not paused.
  static std::vector<std::string> PlainFrame() {
    // Other tests insert into this list by position: the base plate's pair is at 22 and 23, the
    // objects' pair at 24 and 25, and the last three entries are the fade and swap. A pass added
    // or removed here moves those places. The last number of the clear is the bit pattern of 1.0f.
    return {"prs_SetScreenDimensions 0 0 640 480 1 10000",
            // empty pass
            "prs_Begin3D", "prs_DrawScene", "prs_Finish3D",
            // the clear: colour and depth, depth to far (1.0f)
            "prs_ClearBuffer 3 4294967040 1065353216",
            // sky pass A, the sky gradient, sky pass B
            "prs_Begin3D", "prs_DrawScene", "prs_Finish3D", "prs_Begin3D", "prs_Finish3D",
            "prs_Begin3D", "prs_DrawScene", "prs_Finish3D",
            "prs_SetScreenDimensions 0 0 640 480 1 3500",
            // ground pass, shadow blob, shadow world, base plate, objects
            "prs_Begin3D", "prs_Finish3D", "prs_Begin3D", "prs_DrawScene", "prs_Finish3D",
            "prs_Begin3D", "prs_DrawScene", "prs_Finish3D", "prs_Begin3D", "prs_Finish3D",
            "prs_Begin3D", "prs_Finish3D",
            // effects, separate-pass meshes, shield domes
            "prs_Begin3D", "prs_DrawScene", "prs_Finish3D", "prs_Begin3D", "prs_Finish3D",
            "prs_Begin3D", "prs_Finish3D",
            // the interface
            "prs_SetScreenDimensions 0 0 800 600 1 3500", "prs_Begin3D", "ui hud", "ui hook",
            "prs_Finish3D",
            // fade, swap
            "prs_SetScreenDimensions 0 0 800 600 1 3500", "prs_Wait", "prs_SwapBuffer 8"};
  }

  // Inserts behind the nth entry equal to the given text, counting from 1. If there are fewer, the
  // list stays as it is and the test is marked failed, but it runs on.
  static void InsertAfter(std::vector<std::string>& v, const std::string& after, int nth,
                          const std::vector<std::string>& what) {
    int seen = 0;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == after && ++seen == nth) {
        v.insert(v.begin() + static_cast<long>(i) + 1, what.begin(), what.end());
        return;
      }
    ADD_FAILURE() << after << " not found";
  }

  TestRenderer r;
  RecordingUi ui;
  SceneObject objects[13];
  SceneRoots savedRoots;
  DisplayMode savedDisplay;
  uint8_t savedScreen = 0;
};

TEST_F(GameFrame, PassOrderOfEachScreenType) {
  struct Case {
    int screen;
    const char* extraAfterHud;  // the interface's own overlay, if any
  };
  // A null extra means the interface block holds just the HUD and the hook. The overlays of the
  // spectator screen and of screen 22 come later in the frame and are added in the loop.
  const Case cases[] = {{kScreenCastleView, nullptr},    {kScreenAiming, nullptr},
                        {kScreenSpecialWeapon, nullptr}, {10, nullptr},
                        {kScreenBriefing, nullptr},      {kScreenGameMenu, "ui shop"},
                        {kScreenSpectator, nullptr},     {22, nullptr}};
  for (const Case& c : cases) {
    r.calls.clear();
    SetScreenTypeForTest(static_cast<uint8_t>(c.screen));
    // 255 is the fully faded-in level, which adds no fill to the list.
    EXPECT_EQ(GameFrame_Render(255), 0);
    std::vector<std::string> expected = PlainFrame();
    if (c.extraAfterHud) InsertAfter(expected, "ui hud", 1, {c.extraAfterHud});
    // The spectator and help overlays follow the interface block, before the fade.
    if (c.screen == kScreenSpectator) expected.insert(expected.end() - 3, "ui spectator");
    // Three from the end is in front of the closing dimensions, wait and swap.
    if (c.screen == 22) expected.insert(expected.end() - 3, "ui help");
    EXPECT_EQ(Passes(), expected) << "screen " << c.screen;
  }
}

TEST_F(GameFrame, PlacementDrawsTheGhostFootprintAndArrow) {
  SetScreenTypeForTest(kScreenPlacement);
  ui.state.ghostExists = 1;
  // The footprint is expected in both modes, the arrow in mode 1 alone. Its place, 27, counts the
  // two footprint entries already inserted: the objects' pair has moved from 24 and 25 to 26 and
  // 27, so the arrow falls between its begin and finish.
  for (int mode : {0, 1}) {
    r.calls.clear();
    ui.state.ghostMode = mode;
    GameFrame_Render(255);
    std::vector<std::string> expected = PlainFrame();
    // The footprint block comes before the base plate (passes 22, 23) ...
    expected.insert(expected.begin() + 22, {"prs_Begin3D", "prs_Finish3D"});
    // ... and the arrow, on the real screen, inside the object pass.
    if (mode == 1)
      expected.insert(expected.begin() + 27, {"prs_SetScreenDimensions 0 0 800 600 1 3500",
                                              "prs_SetScreenDimensions 0 0 640 480 1 3500"});
    EXPECT_EQ(Passes(), expected) << "ghost mode " << mode;
  }
}

TEST_F(GameFrame, FadeVeilAndOverlays) {
  struct Case {
    int fade;
    uint32_t tick;
    int paused;
    int screen;
    std::vector<std::string> tail;  // the fills at the end of the frame
  };
  // The fade fill is white with alpha 255 - fade: 0 gives 0xFFFFFFFF, 128 gives alpha 127, which
  // is 0x7FFFFFFF, and 255 gives no fill. The veil is black at alpha 128, 0x80000000, and is drawn
  // at tick 0 or while paused, but not for a pause on the briefing or tutorial screen.
  const Case cases[] = {
      {255, 5, 0, kScreenCastleView, {}},
      {0, 5, 0, kScreenCastleView, {"prs_FillSolidRect 0 0 800 600 4294967295"}},
      {128, 5, 0, kScreenCastleView, {"prs_FillSolidRect 0 0 800 600 2147483647"}},
      {255, 0, 0, kScreenCastleView, {"prs_FillSolidRect 0 0 800 600 2147483648"}},
      {255, 5, 1, kScreenCastleView, {"prs_FillSolidRect 0 0 800 600 2147483648"}},
      {255, 5, 1, kScreenBriefing, {}},
      {255, 5, 1, kScreenTutorial, {}},
  };
  for (const Case& c : cases) {
    r.calls.clear();
    g_Sim.tick = c.tick;
    g_Game.pauseFlag = static_cast<uint8_t>(c.paused);
    SetScreenTypeForTest(static_cast<uint8_t>(c.screen));
    GameFrame_Render(c.fade);
    std::vector<std::string> fills;
    // Just the fills are compared, because these screens may differ in their other passes.
    for (const std::string& p : Passes())
      if (p.rfind("prs_FillSolidRect", 0) == 0) fills.push_back(p);
    EXPECT_EQ(fills, c.tail) << c.fade << " " << c.tick << " " << c.paused << " " << c.screen;
  }
}

TEST_F(GameFrame, OrbitAndPlacementCameras) {
  SetScreenTypeForTest(kScreenCastleView);
  GameFrame_Render(255);
  float o[3];
  Frame_CastleOrigin(0, o);
  EXPECT_FLOAT_EQ(o[0], 80.0f);
  EXPECT_FLOAT_EQ(o[2], -60.0f);
  // Up is negative y. With yaw 0 the camera sits behind the castle along z: pitch 0.5 and distance
  // 150 put it about 71.9 above, and at z = -60 - 131.6 = -191.6.
  EXPECT_NEAR(g_Camera.targetPosition[0], o[0], 1e-4f);
  EXPECT_NEAR(g_Camera.targetPosition[1], -std::sin(0.5f) * 150.0f, 1e-4f);
  EXPECT_NEAR(g_Camera.targetPosition[2], o[2] - std::cos(0.5f) * 150.0f, 1e-4f);
  EXPECT_FLOAT_EQ(g_Camera.targetAngles[0], 0.5f);

  SetScreenTypeForTest(kScreenPlacement);
  g_Players[0].rotation = 1;
  GameFrame_Render(255);
  // Read again after the turn, so the expected height comes from the origin as it is now.
  Frame_CastleOrigin(0, o);
  // The placement camera hangs 200 units above the castle and looks straight down, a pitch of a
  // quarter turn. Rotation 1 gives a yaw of a full turn less a quarter, about 4.71.
  EXPECT_NEAR(g_Camera.targetPosition[1], o[1] - 200.0f, 1e-4f);
  EXPECT_NEAR(g_Camera.targetAngles[0], 3.1415927f / 2.0f, 1e-6f);
  EXPECT_NEAR(g_Camera.targetAngles[1], 6.2831855f - 3.1415927f / 2.0f, 1e-5f);
}

TEST_F(GameFrame, WeaponViewLooksAtTheTargetAndSkipsATargetOnTheWeapon) {
  SetScreenTypeForTest(kScreenAiming);
  ui::g_Ui.selectedWeapon = 0;
  WeaponSlot& w = g_Players[0].weapons[0];
  w.placement =
      MakePlacement(kinds::kNoModel39, 4, 4);  // the aiming camera itself stays for this kind
  // Weapon coordinates and targets are in steps of 1/51.2 of a camera unit, hence the division by
  // 51.2 further down.
  const int32_t wx = Castle_WeaponCoord(0, 0, 'x'), wz = Castle_WeaponCoord(0, 0, 'z');
  ui.state.weaponViewMode = 1;
  ui.state.weaponViewTime = 2.0f;
  g_Clock.frameSeconds = 0.5f;
  g_LevelRecords[0].calmSpells = 0;
  g_Sim.levelPart = 0;

  // Easily recognised values: if they are still there after the frame, the frame left the camera
  // alone.
  Camera_SetTarget(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f);
  w.w.targetX = static_cast<int16_t>(wx);
  w.w.targetZ = static_cast<int16_t>(wz);  // dx = dz = 0: no direction
  GameFrame_Render(255);
  EXPECT_EQ(g_Camera.targetPosition[0], 1.0f);
  EXPECT_EQ(g_Camera.targetPosition[2], 3.0f);
  // 2.0 seconds less the frame's 0.5. The recording interface does not write this back into its
  // state, so later frames in this test start from 2.0 again.
  EXPECT_FLOAT_EQ(ui.weaponViewTime, 1.5f);

  w.w.targetZ = static_cast<int16_t>(wz + 5120);  // 100 units ahead on z
  GameFrame_Render(255);
  const float tz = (wz + 5120) / 51.2f;
  // The camera looks along the line from weapon to target, 170 units back from the target at pitch
  // 0.35: about 159.7 behind it and 58.3 above. With the target 100 ahead, that is some 60 units
  // behind the weapon.
  EXPECT_NEAR(g_Camera.targetPosition[2], tz - 170.0f * std::cos(0.35f), 0.05f);
  EXPECT_NEAR(g_Camera.targetPosition[1], -170.0f * std::sin(0.35f), 1e-3f);
  EXPECT_FLOAT_EQ(g_Camera.targetAngles[0], 0.35f);

  ui.state.aimFreeLook = 1;  // free look leaves the camera alone
  Camera_SetTarget(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f);
  GameFrame_Render(255);
  EXPECT_EQ(g_Camera.targetPosition[2], 3.0f);
  // TearDown does not reset the interface's selection, so it is cleared here, or later tests would
  // start with weapon 0 selected.
  ui::g_Ui.selectedWeapon = 255;
}

TEST_F(GameFrame, TowerViewFacesTheTargetCastle) {
  SetScreenTypeForTest(10);
  PlayerRecord& p = g_Players[0];
  p.pieces[0].placement = MakePlacement(kinds::kWizardTower, 2, 2);
  // The grid cell holds the index of the piece standing on it, here piece 0, to match the
  // placement above.
  p.pieceGrid[2 * kGridH + 2] = 0;
  ui::g_Ui.selectedPiece = 0;
  p.targetPlayer = 1;
  Camera_SetTarget(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f);
  GameFrame_Render(255);
  // The other castle lies in another direction than the tower's own point, so the camera has to
  // move; its pitch is level.
  EXPECT_NE(g_Camera.targetPosition[0], 1.0f);
  EXPECT_FLOAT_EQ(g_Camera.targetAngles[0], 0.0f);
  // The target castle's centre right on the tower's point: no direction, the camera stays.
  p.originX = 0;
  p.originZ = 0;
  p.rotation = 0;
  // A cell is 256 box units, or 5 camera units, so a footprint of 2 cells would give half = 256, 5
  // units.
  const int16_t half =
      static_cast<int16_t>(kinds::Footprint(kinds::kWizardTower) * 128);  // 2.5 units a half cell
  // Equal minimum and maximum shrink the target's box to a point, so its centre is exactly this
  // spot.
  g_Players[1].boxXMin = g_Players[1].boxXMax = half;
  g_Players[1].boxZMin = g_Players[1].boxZMax = static_cast<int16_t>(-half);
  // The tower moves to cell 0, 0 in its placement and in the grid together: the old cell is
  // emptied with 255 and the first one gets the piece's index.
  p.pieces[0].placement = MakePlacement(kinds::kWizardTower, 0, 0);
  p.pieceGrid[2 * kGridH + 2] = 255;
  p.pieceGrid[0] = 0;
  Camera_SetTarget(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f);
  GameFrame_Render(255);
  EXPECT_EQ(g_Camera.targetPosition[0], 1.0f);
  EXPECT_EQ(g_Camera.targetPosition[2], 3.0f);
  // Back to no selected piece, which TearDown does not do.
  ui::g_Ui.selectedPiece = 255;
}

// The frame's fog and rain follow the weather levels the rules keep.
TEST_F(GameFrame, FogAndRainFollowTheRulesWeather) {
  SetScreenTypeForTest(2);
  GameFrame_Render(255);
  // With no weather the fog begins so far off that it does not show on the castle.
  EXPECT_EQ(g_FrameState.fogStart, 20000.0f);
  EXPECT_EQ(g_RainField.level, 0);
  // Rain, snow, then fog rows 0-3: a full fog on row 2 and rain at half strength.
  const uint8_t levels[6] = {128, 0, 0, 0, 255, 0};
  std::memcpy(g_World.effectLevels, levels, sizeof levels);
  GameFrame_Render(255);
  EXPECT_EQ(g_FrameState.fogStart, -1200.0f);
  EXPECT_EQ(g_FrameState.fogEnd, 450.0f);
  EXPECT_EQ(g_RainField.level, 128);
  // TearDown leaves g_World alone, so the weather is cleared here before another test renders.
  std::memset(g_World.effectLevels, 0, sizeof g_World.effectLevels);
  g_RainField.SetWind(0.0f, -1.0f, 0.0f, 25.0f, 0);
}

TEST(FrameFog, WeatherRowsAndNightTint) {
  const uint8_t none[4] = {0, 0, 0, 0};
  FrameFog f = Frame_ComputeFog(none, 0);
  EXPECT_EQ(f.start, 20000.0f);
  EXPECT_EQ(f.end, 30000.0f);
  EXPECT_EQ(f.colour, 0xFFFEFEFEu);  // 255 x 255 >> 8
  EXPECT_EQ(f.strongest, 0);
  const uint8_t row2[4] = {0, 0, 255, 0};
  f = Frame_ComputeFog(row2, 0);
  EXPECT_EQ(f.start, -1200.0f);
  EXPECT_EQ(f.end, 450.0f);
  EXPECT_EQ(f.strongest, 255);
  // The shift by 8 divides by 256, so even the full day tint of 255 takes a little off: 159
  // becomes 158, 0x9E.
  EXPECT_EQ(f.colour, 0xFF9EA5B5u);  // 159, 166, 182 times 255 >> 8

  struct Case {
    uint32_t day;
    int32_t rgb[3];
  };
  // The tint is white at 4096 and fully night from 5120 to 7168. Dawn then climbs over 1024 steps:
  // 512 steps in, red is 20 + 235 / 2 = 137 with the fraction dropped, and green and blue follow
  // the same way to 141 and 142.
  const Case cases[] = {{0, {255, 255, 255}},
                        {128u << 5, {255, 255, 255}},  // t = 1024
                        {160u << 5, {20, 28, 30}},
                        {223u << 5, {20, 28, 30}},
                        {224u << 5, {20, 28, 30}},  // dawn from t = 0
                        {(224u << 5) + 512, {137, 141, 142}}};
  for (const Case& c : cases) {
    int32_t t[3];
    Frame_NightTint(c.day, t);
    EXPECT_EQ(t[0], c.rgb[0]) << c.day;
    EXPECT_EQ(t[1], c.rgb[1]) << c.day;
    EXPECT_EQ(t[2], c.rgb[2]) << c.day;
  }
}

TEST(NearestCastle, OrderAndFades) {
  // There is no fixture here to clear the players, so the test does it itself.
  std::memset(g_Players, 0, sizeof g_Players);
  for (int p = 0; p < 4; ++p) {
    g_Players[p].boxXMin = g_Players[p].boxXMax = static_cast<int16_t>(p * 20480);  // 400 apart
  }
  // At the centre of castle 1, castle 0 and 2 equally far: the lower player comes next.
  const float atOne[3] = {400.0f, 0.0f, 0.0f};
  NearestCastle n = Frame_FindNearestCastle(atOne);
  EXPECT_EQ(n.order[0], 1);
  EXPECT_EQ(n.order[1], 0);
  EXPECT_EQ(n.groundAlpha, 255);
  EXPECT_EQ(n.shadowLevel, 100);
  // Half way between 0 and 1: equal distances keep player 0 in front.
  const float between[3] = {200.0f, 0.0f, 0.0f};
  n = Frame_FindNearestCastle(between);
  EXPECT_EQ(n.order[0], 0);
  EXPECT_EQ(n.order[1], 1);
  // s = 400 < 1020: lo = 121.57, hi = 200; d0 = 200 lies at hi.
  EXPECT_EQ(n.groundAlpha, 0);
  EXPECT_EQ(n.shadowLevel, 0);
  // Every castle at one point under the camera: hi - lo is 0, the nearest is fully shown.
  std::memset(g_Players, 0, sizeof g_Players);
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  n = Frame_FindNearestCastle(origin);
  EXPECT_EQ(n.order[0], 0);
  EXPECT_EQ(n.groundAlpha, 255);
  EXPECT_EQ(n.shadowLevel, 100);
  // Far from all: nothing shown.
  const float far[3] = {0.0f, -5000.0f, 0.0f};
  // The castles still share one point, as in the case before, but the camera is now 5000 units
  // above it: equal distances alone do not show the ground, the nearest castle must also be close.
  n = Frame_FindNearestCastle(far);
  EXPECT_EQ(n.groundAlpha, 0);
}

}  // namespace
