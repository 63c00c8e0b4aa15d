// The view the rules read in the real program, with the subsystems installed as the game program
// installs them: the shell stamps it before a tick from what the interface shows and the camera
// faces, and what a rule changes in it (a destroyed weapon's selection, a tutorial signal taken,
// the game view to return to) reaches the interface at once. An interface change after the
// stamp stays out of the rules until the next stamp.
#include <gtest/gtest.h>

#include "game/core/game_loop.h"
#include "game/core/ui_services.h"
#include "game/frontend/frontend_install.h"
#include "game/program/program_install.h"
#include "game/session/session_install.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/local_view.h"
#include "game/sim/screen_types.h"
#include "game/sim/tests/shot_test_support.h"
#include "game/sim/tutorial.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/sound/sound_install.h"
#include "game/ui/ui_install.h"
#include "game/world/game_camera.h"
#include "game/world/world_install.h"
#include "tools/testkit/screen_type.h"

using namespace world;

namespace {

void InstallAsTheGameDoes() { Program_InstallSubsystems(); }

class LocalViewInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallAsTheGameDoes();
    ResetShotWorld();
    WorldRules_Reset();
    g_Sim.localPlayer = 0;
    ui::g_Ui = ui::UiState{};
    SetScreenTypeForTest(kScreenCastleView);
    g_GameCamera = GameCamera{};
    View_Stamp(LocalView{});
  }
  void TearDown() override {
    ui::g_Ui = ui::UiState{};
    SetScreenTypeForTest(kScreenDebug);
    g_GameCamera = GameCamera{};
    View_Stamp(LocalView{});
  }
};

TEST_F(LocalViewInGame, TheStampTakesTheInterfacesAndTheCamerasValues) {
  SetScreenTypeForTest(kScreenAiming);
  ui::g_Ui.selectedWeapon = 3;
  ui::g_Ui.selectedPiece = 7;
  ui::g_Ui.shotView = 1;
  ui::g_Ui.openPopup = 11;
  ui::g_Ui.cellX = 12;
  ui::g_Ui.cellZ = 9;
  ui::g_Ui.cursorMode = 3;
  ui::g_Ui.lastGameView = kScreenAiming;
  ui::g_Ui.continueSignal = 1;
  ui::g_Ui.castleViewSignal = 1;
  ui::g_Ui.weaponSelectionCount = 2;
  g_GameCamera.heading = 1234;
  g_GameCamera.headingDegrees = 271;
  Game_StampLocalView();
  const LocalView& v = g_LocalView;
  EXPECT_EQ(v.screen, kScreenAiming);
  EXPECT_EQ(v.selectedWeapon, 3);
  EXPECT_EQ(v.selectedPiece, 7);
  EXPECT_EQ(v.shotView, 1);
  EXPECT_EQ(v.openPopup, 11);
  EXPECT_EQ(v.cellX, 12);
  EXPECT_EQ(v.cellZ, 9);
  EXPECT_EQ(v.cursorMode, 3);
  EXPECT_EQ(v.lastGameView, kScreenAiming);
  EXPECT_EQ(v.continueSignal, 1);
  EXPECT_EQ(v.selectionSignal, 0);
  EXPECT_EQ(v.castleViewSignal, 1);
  EXPECT_EQ(v.weaponSelectionCount, 2);
  EXPECT_EQ(v.heading, 1234);
  EXPECT_EQ(v.headingDegrees, 271);

  // A heading the frame has not kept in range reads as the order log writes it.
  g_GameCamera.headingDegrees = 400;
  Game_StampLocalView();
  EXPECT_EQ(g_LocalView.headingDegrees, 0);

  // The interface moves on after the stamp: the rules keep the stamped view until the next.
  ui::g_Ui.selectedWeapon = 5;
  EXPECT_EQ(g_LocalView.selectedWeapon, 3);
  Game_StampLocalView();
  EXPECT_EQ(g_LocalView.selectedWeapon, 5);
}

TEST_F(LocalViewInGame, ADestroyedWeaponOrPieceIsNoLongerSelectedInTheInterface) {
  const uint8_t weapon = PlaceWeapon(0, kinds::kCannon, 10, 10);
  const uint8_t other = PlaceWeapon(0, kinds::kCannon, 20, 20);
  const uint8_t piece = PlacePiece(0, kinds::kSmallWallCorner, 14, 14);
  ui::g_Ui.selectedWeapon = weapon;
  ui::g_Ui.selectedPiece = piece;
  Game_StampLocalView();
  Weapon_Destroy(0, weapon);
  EXPECT_EQ(g_LocalView.selectedWeapon, kNone);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, kNone);
  EXPECT_EQ(ui::g_Ui.selectedPiece, piece);
  Piece_Destroy(0, piece, 1);
  EXPECT_EQ(g_LocalView.selectedPiece, kNone);
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);

  // The interface chose the weapon after the stamp: it goes from the selection all the same,
  // and another weapon's loss leaves the selection alone.
  const uint8_t third = PlaceWeapon(0, kinds::kCannon, 26, 10);
  ui::g_Ui.selectedWeapon = kNone;
  Game_StampLocalView();
  ui::g_Ui.selectedWeapon = other;
  Weapon_Destroy(0, third);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, other);
  Weapon_Destroy(0, other);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, kNone);
}

TEST_F(LocalViewInGame, TheFirstLessonTakesItsContinueAndTheInterfaceSwitchesToTheCastleView) {
  g_Sim.chapter = 6;
  g_Sim.level = 1;
  for (int p = 0; p < 4; ++p) PlacePiece(p, kinds::kKeep, 0, 20);
  g_Sim.tick = 16;
  SetScreenTypeForTest(kScreenTutorial);
  ui::g_Ui.lastGameView = kScreenAiming;
  Game_StampLocalView();
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 0);  // no continue yet

  ui::g_Ui.continueSignal = 1;
  g_Sim.tick = 32;
  Game_StampLocalView();
  Tutorial_Tick();
  EXPECT_EQ(g_World.tutorialStep, 1);
  // The rules' record and the interface's alike.
  EXPECT_EQ(g_LocalView.continueSignal, 0);
  EXPECT_EQ(ui::g_Ui.continueSignal, 0);
  EXPECT_EQ(g_LocalView.screen, kScreenCastleView);
  EXPECT_EQ(Screen_CurrentType(), kScreenCastleView);
  EXPECT_EQ(g_LocalView.lastGameView, kScreenCastleView);
  EXPECT_EQ(ui::g_Ui.lastGameView, kScreenCastleView);
}

}  // namespace
