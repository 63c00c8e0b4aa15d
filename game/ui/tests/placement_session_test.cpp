// A scripted mouse session on the whole program, headless with the real renderer library on the
// sample data: from the castle view of a running skirmish the player clicks into the view on open
// ground (the cursor goes to the first free cell), opens the build menu with its key,
// points at a free cell of the own castle, sees the ghost follow, presses and
// turns it by the pointer, releases to place the building, and the simulation's piece list holds it
// after its build time. The world presentation's camera and ghost are stood in for by a camera
// straight above the cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/frontend_services.h"
#include "game/core/game_main.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/collision_grid.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/ui/build_cursor.h"
#include "game/ui/placement_screen.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_tables.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_builders.h"
#include "game/ui/tests/session_fixture.h"
#include "game/ui/ui_install.h"
#include "game/ui/ui_state.h"
#include "game/widgets/placement_scene.h"
#include "platform/window/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

namespace ui {
namespace {

using uitest::At;
using uitest::Click;
using uitest::ClickRow;
using uitest::g_Now;
using uitest::StartingFrontend;

// A camera straight above a world point, looking down; the ghost as the world would keep it.
class OverheadScene : public PlacementScene {
 public:
  float position[3] = {};
  int ghosts = 0;
  int placed = 0;
  int Camera_GetView(float* p, float* axes) override {
    for (int i = 0; i < 3; ++i) p[i] = position[i];
    const float down[9] = {1, 0, 0, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 9; ++i) axes[i] = down[i];
    return 1;
  }
  int Ghost_Create(int, int) override { return ++ghosts; }
  void Ghost_Place(float, float, float, float) override { ++placed; }
  // The ghost stands where the ray met the ground: on the view axis.
  int Ghost_CameraSpace(float* p) override {
    p[0] = 0.0f;
    p[1] = 0.0f;
    p[2] = 100.0f;
    return 1;
  }
  void LookAt(int32_t x, int32_t z) {
    position[0] = static_cast<float>(x) / 51.2f;
    position[1] = static_cast<float>(Terrain_GroundAt(x, z) - 4000) / 51.2f;
    position[2] = static_cast<float>(z) / 51.2f;
  }
};

bool IsTurnable(int kind) { return Placement_IsTurnable(kind); }

constexpr int kBuildMenuKeySlot = 22;
void Key(uint32_t message, int key) {
  win_PostMessage(Input_MainWindow()->Handle(), message, static_cast<uintptr_t>(key), 0);
}

// The player, one step per frame once the previous step's effect is seen.
class PlacingPlayer : public uitest::ScriptedWorld {
 public:
  OverheadScene* scene = nullptr;
  int frames = 0;
  int kind = -1;
  int cellX = -1, cellZ = -1;
  uint32_t orderedAt = 0;
  int rotation = -1;
  int firstFree = -1;  // x * 100 + z
  bool wall = false;   // a wall beside the north wall instead of a turnable building
  int menu = 12;
  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 6000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    const int local = g_Sim.localPlayer & 3;
    switch (step) {
      case 0: {
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        // A click into the view on open ground: nothing is met, so the cursor goes to the first
        // free cell of the own castle.
        scene->LookAt(0, 0);
        firstFree = -1;
        for (int z = 0; z < kGridH && firstFree < 0; ++z) {
          for (int x = 0; x < kGridW && firstFree < 0; ++x) {
            if (g_Players[local].pieceGrid[Castle_GridIndex(x, z)] == kNone)
              firstFree = x * 100 + z;
          }
        }
        ui::g_Ui.cellX = ui::g_Ui.cellZ = 31;
        Click(g_Display.width / 2, g_Display.height / 3);
        step = 1;
        return;
      }
      case 1: {
        if (ui::g_Ui.cellX * 100 + ui::g_Ui.cellZ != firstFree) return;
        trail.push_back("free cell");
        step = 11;
        return;
      }
      case 11:
        // The build menu's key (the side column's build button has a session of its own).
        Key(WM_KEYDOWN, g_KeyBindings[kBuildMenuKeySlot]);
        step = 12;
        return;
      case 12:
        if (Popup_OpenMenu() != 12) return;
        Key(WM_KEYUP, g_KeyBindings[kBuildMenuKeySlot]);
        step = 2;
        return;
      case 2: {
        if (Popup_OpenMenu() != 12) return;
        trail.push_back("build popup");
        menu = 12;
        step = 21;
        [[fallthrough]];
      }
      case 21: {
        if (Popup_OpenMenu() != menu) return;
        int submenu = -1;
        for (int r = 0; r < ui::g_Ui.rowCount; ++r) {
          if (!ui::g_Ui.enabled[ui::g_Ui.rowList[r]]) continue;
          const PopupEntry& e = Popup_Entry(Popup_EntryIdAt(menu, ui::g_Ui.rowList[r]));
          if (e.kind == kEntrySubmenu && submenu < 0) submenu = r;
          if (e.kind != kEntryAction) continue;
          if (wall ? e.parameter > 11 : !IsTurnable(e.parameter)) continue;
          kind = e.parameter;
          ClickRow(r);
          step = 3;
          return;
        }
        // The walls may stand in a menu of their own.
        if (wall && submenu >= 0 && menu == 12) {
          menu = Popup_Entry(Popup_EntryIdAt(12, ui::g_Ui.rowList[submenu])).target;
          ClickRow(submenu);
          return;
        }
        Finish("nothing to build");
        return;
      }
      case 3: {
        if (ui::ML_MenueTyp != kScreenPlacement) return;
        trail.push_back("placement");
        // A free square of the kind's size, and the camera over its middle.
        const int f = kinds::Footprint(kind);
        for (int x = 0; x + f <= kGridW && cellX < 0; ++x) {
          for (int z = 0; z + f <= kGridH && cellX < 0; ++z) {
            bool free = true;
            for (int i = 0; i < f; ++i) {
              for (int j = 0; j < f; ++j) {
                if (g_Players[local].pieceGrid[Castle_GridIndex(x + i, z + j)] != kNone) {
                  free = false;
                }
              }
            }
            // A wall needs an own piece beside it: the cell outside the north wall.
            if (wall) free = free && x == 10 && z == 3;
            if (free && x > 2 && z > 2) {
              cellX = x;
              cellZ = z;
            }
          }
        }
        int32_t wx, wz;
        Castle_CellToWorld(local, cellX, cellZ, f, &wx, &wz);
        scene->LookAt(wx, wz);
        win_PostMessage(Input_MainWindow()->Handle(), WM_MOUSEMOVE, 0,
                        At(g_Display.width / 2, g_Display.height / 2));
        step = 4;
        return;
      }
      case 4:
        if (ui::g_Ui.cellX != cellX || ui::g_Ui.cellZ != cellZ) return;
        trail.push_back(ui::g_Ui.cursorMode == kCursorAllowed ? "ghost allowed" : "ghost refused");
        if (scene->placed == 0) trail.push_back("no ghost");
        win_PostMessage(Input_MainWindow()->Handle(), WM_LBUTTONDOWN, 1,
                        At(g_Display.width / 2, g_Display.height / 2));
        if (wall) {
          // A wall does not turn by the pointer: the release places it as it stands.
          win_PostMessage(Input_MainWindow()->Handle(), WM_LBUTTONUP, 0,
                          At(g_Display.width / 2, g_Display.height / 2));
          step = 5;
          return;
        }
        step = 41;
        return;
      case 41:
        // The press over an allowed, turnable building starts turning; the pointer goes right.
        if (g_PlacementGhost.turning != 1) return;
        trail.push_back("turning");
        win_PostMessage(Input_MainWindow()->Handle(), WM_MOUSEMOVE, 1,
                        At(g_Display.width / 2 + 60, g_Display.height / 2));
        step = 42;
        return;
      case 42:
        if (g_UiMouse.x != g_Display.width / 2 + 60) return;
        // Each frame of the placement screen turns by the pointer.
        Placement_TurnByPointer();
        trail.push_back("rotation " + std::to_string(g_BuildCursor.rotation));
        win_PostMessage(Input_MainWindow()->Handle(), WM_LBUTTONUP, 0,
                        At(g_Display.width / 2 + 60, g_Display.height / 2));
        step = 5;
        return;
      case 5:
        if (ui::ML_MenueTyp != kScreenCastleView) return;
        trail.push_back("ordered");
        orderedAt = g_Sim.tick;
        step = 6;
        return;
      case 6: {
        const uint8_t piece = g_Players[local].pieceGrid[Castle_GridIndex(cellX, cellZ)];
        if (piece >= kPieceSlots) {
          if (g_Sim.tick > orderedAt + 16u * kinds::BuildTime(kind) + 64u) Finish("never built");
          return;
        }
        for (int i = g_Players[local].pieceHead, n = 0; i < kPieceSlots && n < kPieceSlots;
             i = g_Players[local].pieces[i].next, ++n) {
          if (i == piece && PlacementKind(g_Players[local].pieces[i].placement) == kind) {
            rotation = (g_Players[local].pieces[i].state >> 12) & 3;
            Finish("built");
            return;
          }
        }
        Finish("not in the list");
        return;
      }
      default: return;
    }
  }
};

TEST(ScriptedPlacement, ThePlayerPlacesABuildingWithTheMouseAndTheSimulationBuildsIt) {
  OverheadScene scene;
  PlacingPlayer player;
  player.scene = &scene;
  StartingFrontend frontend;
  PlacementScene_Install(&scene);
  int result = 0;
  const bool ran = uitest::RunSession(player, frontend, &result);
  PlacementScene_Install(nullptr);
  if (!ran) return;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"free cell", "build popup", "placement", "ghost allowed",
                                          "turning",   "rotation 1",  "ordered",   "built"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " screen " << int(ui::ML_MenueTyp) << " tick " << g_Sim.tick
                                 << " kind " << player.kind << " cell " << player.cellX << ","
                                 << player.cellZ << " cursor " << int(ui::g_Ui.cellX) << ","
                                 << int(ui::g_Ui.cellZ) << " mouse " << g_UiMouse.x << ","
                                 << g_UiMouse.y << " display " << g_Display.width;
  EXPECT_GE(scene.ghosts, 1);
  EXPECT_EQ(player.rotation, 1);  // the own turn, below the castle's
}

TEST(ScriptedPlacement, ThePlayerPlacesAWallBesideTheCastleWallAndTheSimulationBuildsIt) {
  OverheadScene scene;
  PlacingPlayer player;
  player.scene = &scene;
  player.wall = true;
  StartingFrontend frontend;
  PlacementScene_Install(&scene);
  int result = 0;
  const bool ran = uitest::RunSession(player, frontend, &result);
  PlacementScene_Install(nullptr);
  if (!ran) return;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {"free cell",     "build popup", "placement",
                                          "ghost allowed", "ordered",     "built"};
  EXPECT_EQ(player.trail, trail) << "step " << player.step << " frames " << player.frames
                                 << " kind " << player.kind << " cell " << player.cellX << ","
                                 << player.cellZ;
  EXPECT_LE(player.kind, 11);
  EXPECT_EQ(player.cellX, 10);
  EXPECT_EQ(player.cellZ, 3);
}

}  // namespace
}  // namespace ui
