/*
 * Turns measured frame time into simulation ticks and does the frame's remaining work around them.
 * A pass polls the network, computes and runs the ticks that are due, then updates sound, corrects
 * the screen type, draws, handles input and paces itself. The frame time measured at the end of
 * one pass decides the ticks of the next, with g_Clock carrying it across. The quit flag and game
 * end are tested between passes, so a frame already begun is finished.
 */
#include "game/core/game_loop.h"

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/replay_mode.h"
#include "game/core/screen_capture.h"
#include "game/core/session_services.h"
#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_rules.h"
#include "platform/window/clock.h"

namespace {

constexpr uint32_t kLongTimeoutUntilTick = 320;
constexpr int32_t kShortTimeoutMs = 20000;
constexpr int kPieceBound = 197;

// The aiming screens need a selected weapon; without one they fall back to the castle view.
bool SelectWeapon() {
  // The cursor may find no weapon to select, so the selection is tested again before giving up.
  if (Ui_SelectedWeapon() == kNone) Cursor_SelectNextWeapon();
  if (Ui_SelectedWeapon() == kNone) {
    Screen_SetType(kScreenCastleView);
    return false;
  }
  return true;
}

int SelectedWeaponKind() {
  const uint8_t slot = Ui_SelectedWeapon();
  if (slot >= kWeaponSlots) return -1;
  return PlacementKind(g_Players[g_Sim.localPlayer & 3].weapons[slot].placement);
}

void CheckPlacement() {
  const int kind = Ui_PlacementKind();
  const int p = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[p];
  const LevelRecord& level = Level_Current();
  // Ordered pieces count like standing ones, so open orders use up the level's limit too.
  const uint8_t pieces = static_cast<uint8_t>(r.pieceCount + r.orderedPieces);
  if (kind < kinds::kFirstWeapon) {
    if (kind == kinds::kFarmhouse &&
        static_cast<uint8_t>(Castle_CountObjects(p, kinds::kFarmhouse, 1)) >= level.countLimit) {
      Screen_SetType(kScreenCastleView);
      return;
    }
    // Apart from the farmhouse and the stonemason itself, a building needs at least one stonemason
    // in the player's castle.
    if (kind != kinds::kFarmhouse && kind != kinds::kStonemason &&
        Castle_CountObjects(p, kinds::kStonemason, 1) == 0) {
      Screen_SetType(kScreenCastleView);
      return;
    }
    if (pieces >= level.pieceLimit) {
      Screen_SetType(kScreenCastleView);
      return;
    }
  }
  // This bound holds for weapons as well, which skip the level checks above.
  if (r.pieceCount + r.orderedPieces >= kPieceBound) Screen_SetType(kScreenCastleView);
}

}  // namespace

void Game_StampLocalView() {
  // Starts from a copy of the current view, so a field neither reader sets keeps its present
  // value.
  LocalView view = g_LocalView;
  View_ReadInterface(&view);
  Camera_ReadHeading(&view);
  View_Stamp(view);
}

int App_PumpMessages() {
  Replay_Frame();
  WinMessage m;
  while (win_PeekMessage(&m)) {
    // Returns at once: messages queued behind the quit are not dispatched, and the rounding mode
    // is not set.
    if (m.message == WM_QUIT) {
      g_Game.quitFlag = 1;
      return 0;
    }
    win_DispatchMessage(m);
  }
  win_SetRoundingTruncate();
  return 1;
}

void Screen_CheckCurrent() {
  switch (Screen_CurrentType()) {
    case kScreenPlacement: CheckPlacement(); break;
    case kScreenAiming:
      // When SelectWeapon fails it has already switched to the castle view, and the short circuit
      // keeps that choice. Otherwise this case and the next move between the two aiming screens as
      // the selected weapon becomes a zeppelin or stops being one.
      if (SelectWeapon() && SelectedWeaponKind() == kinds::kZeppelin)
        Screen_SetType(kScreenSpecialWeapon);
      break;
    case kScreenSpecialWeapon:
      if (SelectWeapon() && SelectedWeaponKind() != kinds::kZeppelin) Screen_SetType(kScreenAiming);
      break;
    case kScreenUnused:
    case kScreenHostGame: Screen_SetType(kScreenCastleView); break;
    default:
      if (!Screen_IsNamedType(Screen_CurrentType())) Screen_SetType(kScreenCastleView);
      break;
  }
}

void Game_RunWarmUpTick() {
  // The steps follow the order of Game_RunTick, without its network and replay calls. The caller
  // advances the tick counter itself, after drawing the first frame.
  Game_StampLocalView();
  Billboard_UpdateAll();
  Decal_Age();
  Shock_Propagate();
  Action_RunTick();
  World_Tick();
  Model_UpdateBuildingStates();
}

void Game_RunTick() {
  const int role = g_Sim.sessionRole;
  // The host releases a turn at its tick; a client applies the batch due at this tick, so
  // both apply it at the same point of the same tick.
  if ((role == kRoleHost && g_Sim.tick == Net_ReleasedTick()) || role == kRoleClient) {
    Net_PollAndReleaseTurn();
  }
  Game_StampLocalView();
  Replay_TickDue();
  Billboard_UpdateAll();
  Decal_Age();
  Shock_Propagate();
  Action_RunTick();
  World_Tick();
  // Tested after World_Tick, so an end reached in this tick is announced in the same tick.
  if (role == kRoleHost && g_Sim.gameEnd != kGameRunning) Net_SendGameOver();
  Model_UpdateBuildingStates();
  if (role != kRoleLocal) {
    CancelFilter_Expire();
    // The counter has not moved yet, so tick 0 sends both kinds of data, tick 16 only the weapon
    // targets and tick 32 both again.
    if (g_Sim.tick % 32 == 0) {
      if (role == kRoleHost) {
        Net_SendStatSamples();
      } else {
        Net_SendOwnStatSample();
      }
    }
    if (g_Sim.tick % 16 == 0) {
      if (role == kRoleHost) {
        Net_SendAllWeaponTargets();
      } else {
        Net_SendOwnWeaponTargets();
      }
    }
  }
  // The steps above work with the old tick number, those below with the new one.
  Sim_AdvanceTick();
  Replay_LogTick();
  // At 62 ms a tick, 320 ticks are about 20 seconds of play; until then the longer timeout set
  // during level preparation stays in force.
  if (g_Sim.tick >= kLongTimeoutUntilTick) Net_SetTimeout(kShortTimeoutMs);
  Sim_CountDayTick();
}

void Game_RunLoop() {
  while (g_Game.quitFlag == 0 && g_Sim.gameEnd == kGameRunning) {
    if (Net_SessionLost()) break;
    const int role = g_Sim.sessionRole;
    // Polled before the tick arithmetic, so the released tick read below includes what has just
    // arrived.
    if (role != kRoleLocal) Net_PollAndReleaseTurn();

    // Once the host has ended the game, the client drops the pacing limits and its own clock alone
    // sets the ticks.
    const bool pacing = role == kRoleClient && Net_HostEndedGame() == 0;
    const TickStep step =
        Clock_ComputeTicks(g_Clock.accumulator, g_Clock.frameTime, g_Clock.tickLength, pacing,
                           g_Sim.tick, Net_ReleasedTick(), static_cast<int32_t>(kTurnTicks));
    g_Clock.accumulator = step.accumulator;
    g_Clock.fraction = step.fraction;
    g_Clock.ticksOfFrame = step.ticks;

    if (g_Sim.tick > 32 && g_Game.musicStarted == 0) {
      Music_Play();
      // Level 1 gives 0, level 2 gives 44 and level 3 gives 88.
      if (g_Sim.chapter == 6) Speech_Play(g_Sim.level * 44 - 44);
      g_Game.musicStarted = 1;
    }

    // A paused tick is consumed: the counter stands and the accumulator has moved on. The tick
    // whose victory check ended the match is the last one: the ticks a slow frame still owes
    // would play on past the result, more of them the slower the machine.
    for (int i = 0; i < step.ticks && g_Sim.gameEnd == kGameRunning; ++i) {
      if (g_Game.pauseFlag == 0) Game_RunTick();
    }

    Sound_Update();
    Model_AnimateCastles();
    // Runs after the ticks and before drawing, so a screen the ticks have made invalid is replaced
    // before it is shown.
    Screen_CheckCurrent();
    Render_Frame(255);
    Capture_VideoFrame();
    Hotkeys_Process();
    if (Input_LeftButtonHeld()) Widget_HandleMouse();
    Clock_PaceFrame(0);
    // The result can be ignored, because a quit also sets the flag the loop condition reads.
    App_PumpMessages();
  }
}
