// A scripted keyboard session on the whole program, headless with the real renderer library on
// the sample data: in a skirmish the player selects a weapon by its number key, sets power and
// heading with the aiming keys and fires with the space bar; the shot is ordered with the power
// and heading the keys set, and it flies. The keys go through the window layer's message queue;
// in the second session they come from the keyboard's event queue, each pressed and released
// within one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/frontend_services.h"
#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/command_handlers.h"
#include "game/ui/popup_commands.h"
#include "game/ui/tests/session_fixture.h"
#include "game/ui/ui_install.h"
#include "game/ui/ui_state.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

namespace ui {
namespace {

using uitest::g_Now;
using uitest::StartingFrontend;

void Key(uint32_t message, int key) {
  win_PostMessage(Input_MainWindow()->Handle(), message, static_cast<uintptr_t>(key), 0);
}

class KeyboardPlayer : public uitest::ScriptedWorld {
 public:
  int frames = 0;
  int slot = -1;
  int power = -1;
  int heading = -1;
  int powerBefore = -1;
  int headingBefore = -1;
  int firedOwner = -1;
  int firedPower = -1;
  int firedHeading = -1;
  uint32_t firedTick = 0;
  bool flew = false;
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 6000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    const int local = g_Sim.localPlayer & 3;
    PlayerRecord& r = g_Players[local];
    switch (step) {
      case 0:
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        slot = Weapon_NthOfLocal(0);
        if (slot < 0) {
          Finish("no weapon");
          return;
        }
        r.gold = 100000;  // enough for any shot
        Key(WM_KEYDOWN, '1');
        step = 1;
        return;
      case 1:
        if (ui::ML_MenueTyp != kScreenAiming || ui::g_Ui.selectedWeapon != slot) return;
        trail.push_back("aiming");
        Key(WM_KEYUP, '1');
        power = powerBefore = r.weapons[slot].w.power;
        Key(WM_KEYDOWN, 0x26);  // up: power + 1
        step = 2;
        return;
      case 2:
        if (r.weapons[slot].w.power == power) return;
        Key(WM_KEYUP, 0x26);
        power = r.weapons[slot].w.power;
        heading = headingBefore = r.weapons[slot].w.targetOrientation & 0x3FF;
        Key(WM_KEYDOWN, 0x25);  // left: heading + 1
        step = 3;
        return;
      case 3:
        if ((r.weapons[slot].w.targetOrientation & 0x3FF) == heading) return;
        Key(WM_KEYUP, 0x25);
        heading = r.weapons[slot].w.targetOrientation & 0x3FF;
        trail.push_back("aimed");
        step = 4;
        return;
      case 4: {
        // Once the weapon has turned to its aim and is loaded, fire.
        const WeaponSlot& s = r.weapons[slot];
        if (s.w.orientation != s.w.targetOrientation || (s.state & 0xFFF) != 0) return;
        Key(WM_KEYDOWN, 0x20);
        step = 5;
        return;
      }
      case 5:
        for (int a = g_Actions.activeHead; a != kNoAction; a = g_Actions.records[a].next) {
          const TimedAction& t = g_Actions.records[a];
          if (t.type == kActFire && t.slot == slot && t.subtype == 0) {
            firedOwner = t.owner;
            firedPower = t.p.fire.power;
            firedHeading = t.p.fire.heading;
            firedTick = g_Sim.tick;
          }
        }
        if (firedPower < 0) return;
        Key(WM_KEYUP, 0x20);
        trail.push_back("fired");
        step = 6;
        return;
      case 6:
        for (int a = g_Actions.activeHead; a != kNoAction; a = g_Actions.records[a].next) {
          if (g_Actions.records[a].type == kActProjectileFlight) flew = true;
        }
        if (flew) {
          Finish("flies");
        } else if (g_Sim.tick > firedTick + 400) {
          Finish("no flight");
        }
        return;
      default: return;
    }
  }
};

TEST(KeyboardSession, ANumberKeyTheAimingKeysAndSpaceFireTheShotAsAimed) {
  KeyboardPlayer player;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"aiming", "aimed", "fired", "flies"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " screen " << int(ui::ML_MenueTyp) << " tick " << g_Sim.tick;
  // One press of each key moved the aim by one step; the shot is the local player's.
  EXPECT_EQ(player.power, player.powerBefore + 1);
  EXPECT_EQ(player.heading, (player.headingBefore + 1) % 720);
  EXPECT_EQ(player.firedOwner, g_Sim.localPlayer & 3);
  EXPECT_EQ(player.firedPower, player.power);
  // The heading of the shot is the world heading of the aimed half degrees.
  const int rotation = g_Players[g_Sim.localPlayer & 3].rotation;
  EXPECT_EQ(player.firedHeading, (rotation * 1024 - player.heading * 91 / 16) & 0xFFF);
}

// Each key pressed and released before the frame that reads the keys, as a quick finger on a slow
// frame does; the presses come from the keyboard's event queue, as a player's do.
class ShortPressPlayer : public uitest::ScriptedWorld {
 public:
  static constexpr int kSettleFrames = 30;  // long enough for a held key to repeat
  int frames = 0;
  int slot = -1;
  int powerBefore = -1, powerAfter = -1;
  int headingBefore = -1, headingAfter = -1;
  int firedPower = -1;
  bool pushed = true;
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 6000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
    switch (step) {
      case 0:
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        slot = Weapon_NthOfLocal(0);
        if (slot < 0) {
          Finish("no weapon");
          return;
        }
        r.gold = 100000;
        Tap('1');
        Next(1);
        return;
      case 1:
        if (ui::ML_MenueTyp != kScreenAiming || ui::g_Ui.selectedWeapon != slot) {
          if (frames - since_ > kSettleFrames) Finish("not selected");
          return;
        }
        trail.push_back("aiming");
        powerBefore = r.weapons[slot].w.power;
        Tap(0x26);  // up: power + 1
        Next(2);
        return;
      case 2:
        if (frames - since_ < kSettleFrames) return;
        powerAfter = r.weapons[slot].w.power;
        headingBefore = r.weapons[slot].w.targetOrientation & 0x3FF;
        Tap(0x25);  // left: heading + 1
        Next(3);
        return;
      case 3:
        if (frames - since_ < kSettleFrames) return;
        headingAfter = r.weapons[slot].w.targetOrientation & 0x3FF;
        Next(4);
        return;
      case 4: {
        const WeaponSlot& s = r.weapons[slot];
        if (s.w.orientation != s.w.targetOrientation || (s.state & 0xFFF) != 0) return;
        Tap(0x20);
        Next(5);
        return;
      }
      case 5:
        for (int a = g_Actions.activeHead; a != kNoAction; a = g_Actions.records[a].next) {
          const TimedAction& t = g_Actions.records[a];
          if (t.type == kActFire && t.slot == slot && t.subtype == 0) firedPower = t.p.fire.power;
          if (t.type == kActProjectileFlight) {
            Finish("flies");
            return;
          }
        }
        if (frames - since_ > 2000) Finish("no flight");
        return;
      default: return;
    }
  }

 private:
  int since_ = 0;
  void Tap(int vk) {
    pushed = pushed && win_PushDeviceKey(vk, true) && win_PushDeviceKey(vk, false);
  }
  void Next(int s) {
    step = s;
    since_ = frames;
  }
};

TEST(KeyboardSession, KeysPressedAndReleasedWithinOneFrameActOnceEach) {
  ShortPressPlayer player;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  EXPECT_TRUE(player.pushed);
  const std::vector<std::string> trail = {"aiming", "flies"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " screen " << int(ui::ML_MenueTyp) << " tick " << g_Sim.tick;
  // The weapon key chose the weapon, and each aiming key moved the aim by one step, no more.
  EXPECT_EQ(player.powerAfter, player.powerBefore + 1);
  EXPECT_EQ(player.headingAfter, (player.headingBefore + 1) % 720);
  // Space fired the shot with that power.
  EXPECT_EQ(player.firedPower, player.powerAfter);
}

// The number keys in a skirmish: each selects its weapon and takes the build cursor and its
// frame to the piece the weapon stands on, from the castle view and from the aiming view.
class NumberKeyPlayer : public uitest::ScriptedWorld {
 public:
  struct Press {
    int slot = -1;
    int piece = -1;
    int screen = -1;
    int selected = -1;
    int cellX = -1, cellZ = -1;
    int frameX = -1, frameZ = -1;
    int pieceX = -2, pieceZ = -2;
  };
  int frames = 0;
  Press presses[2];
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 6000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    switch (step) {
      case 0:
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        if (Weapon_NthOfLocal(1) < 0) {
          Finish("fewer than two weapons");
          return;
        }
        Press_(0, '2');
        return;
      case 1: Release(0, '2'); return;
      case 2: Press_(1, '1'); return;
      case 3: Release(1, '1'); return;
      default: return;
    }
  }

 private:
  void Press_(int i, int key) {
    presses[i].slot = Weapon_NthOfLocal(key - '1');
    Key(WM_KEYDOWN, key);
    step = 2 * i + 1;
  }
  void Release(int i, int key) {
    Press& p = presses[i];
    if (ui::g_Ui.selectedWeapon != p.slot) return;
    Key(WM_KEYUP, key);
    const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
    const uint16_t w = r.weapons[p.slot].placement;
    p.piece = r.pieceGrid[Castle_GridIndex(PlacementX(w), PlacementZ(w))];
    if (p.piece < kPieceSlots) {
      p.pieceX = PlacementX(r.pieces[p.piece].placement);
      p.pieceZ = PlacementZ(r.pieces[p.piece].placement);
    }
    p.screen = ui::ML_MenueTyp;
    p.selected = ui::g_Ui.selectedPiece;
    p.cellX = ui::g_Ui.cellX;
    p.cellZ = ui::g_Ui.cellZ;
    p.frameX = g_BuildCursor.frameX;
    p.frameZ = g_BuildCursor.frameZ;
    if (i == 1) {
      Finish("done");
    } else {
      step = 2;
    }
  }
};

TEST(KeyboardSession, ANumberKeyTakesTheCursorToThePieceUnderItsWeapon) {
  NumberKeyPlayer player;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  ASSERT_EQ(player.trail, std::vector<std::string>{"done"})
      << "step " << player.step << " frames " << player.frames;
  // The skirmish castle's first two weapons stand on pieces of their own.
  EXPECT_NE(player.presses[0].piece, player.presses[1].piece);
  for (const NumberKeyPlayer::Press& p : player.presses) {
    SCOPED_TRACE(p.slot);
    ASSERT_LT(p.piece, kPieceSlots);
    EXPECT_EQ(p.screen, kScreenAiming);
    EXPECT_EQ(p.selected, p.piece);
    EXPECT_EQ(p.cellX, p.pieceX);
    EXPECT_EQ(p.cellZ, p.pieceZ);
    EXPECT_EQ(p.frameX, p.pieceX);
    EXPECT_EQ(p.frameZ, p.pieceZ);
  }
}

// The next-weapon key (Page Down) walks the weapons in list order and wraps, whatever piece each
// weapon stands on: the piece chosen with the weapon never replaces the weapon the walk is at.
class WeaponWalkPlayer : public uitest::ScriptedWorld {
 public:
  int frames = 0;
  std::vector<int> weapons;  // the local player's weapons in list order
  std::vector<int> seen;     // the chosen weapon after each press of the key
  std::vector<int> pieces;   // and the chosen piece
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 6000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    switch (step) {
      case 0:
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        for (int n = 0; Weapon_NthOfLocal(n) >= 0; ++n) weapons.push_back(Weapon_NthOfLocal(n));
        if (weapons.size() < 2) {
          Finish("fewer than two weapons");
          return;
        }
        Press('1');  // the first weapon by its number key, then the walk from there
        return;
      case 1:
        if (ui::g_Ui.weaponSelectionCount == count_) return;
        Key(WM_KEYUP, key_);
        if (key_ == '1') {
          step = 2;
          return;
        }
        seen.push_back(ui::g_Ui.selectedWeapon);
        pieces.push_back(ui::g_Ui.selectedPiece);
        step = 2;
        return;
      case 2:
        if (seen.size() == weapons.size()) {
          Finish("done");
        } else {
          Press(0x22);
        }
        return;
      default: return;
    }
  }

 private:
  uint8_t count_ = 0;
  int key_ = 0;
  void Press(int key) {
    count_ = ui::g_Ui.weaponSelectionCount;
    key_ = key;
    Key(WM_KEYDOWN, key);
    step = 1;
  }
};

TEST(KeyboardSession, TheNextWeaponKeyWalksEveryWeaponInListOrder) {
  WeaponWalkPlayer player;
  StartingFrontend frontend;
  int result = 0;
  if (!uitest::RunSession(player, frontend, &result)) return;

  EXPECT_EQ(result, 1);
  ASSERT_EQ(player.trail, std::vector<std::string>{"done"})
      << "step " << player.step << " frames " << player.frames;
  // From the first weapon on to the last, and round again to the first.
  std::vector<int> walk(player.weapons.begin() + 1, player.weapons.end());
  walk.push_back(player.weapons[0]);
  EXPECT_EQ(player.seen, walk);
  const PlayerRecord& r = g_Players[g_Sim.localPlayer & 3];
  for (size_t i = 0; i < player.seen.size(); ++i) {
    const uint16_t w = r.weapons[player.seen[i]].placement;
    const int under = r.pieceGrid[Castle_GridIndex(PlacementX(w), PlacementZ(w))];
    EXPECT_EQ(player.pieces[i], under < kPieceSlots ? under : kNone) << i;
  }
}

}  // namespace
}  // namespace ui
