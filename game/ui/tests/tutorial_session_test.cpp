// A scripted session on the whole program, headless with the real renderer library on the sample
// data: the first tutorial lesson starts, and the pupil walks it to its end with the mouse and
// the keys as the lesson asks: the tutorial button and its continue button, the orbit camera
// turned toward the enemy with the right button, a piece chosen on the castle plan and another
// picked in the view, a double click on a tower that carries a weapon, the weapon laid onto the
// enemy's windmill and shots until it falls with the weapon view held, another weapon chosen, a
// free cell of the plan back to the castle view, the enemy's catapult shot down, and the
// lesson's last page opened, whose continue starts the second lesson; that lesson's page quits
// to the main menu. The world presentation's camera is stood in for: the orbit's heading
// goes to the tutorial as the frame would hand it on, and the view's pick starts from a camera
// straight above the piece.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/frontend_services.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/sim_state.h"
#include "game/sim/world_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/briefing_screens.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/popup_commands.h"
#include "game/ui/tests/session_fixture.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/placement_scene.h"
#include "platform/window/window.h"

namespace ui {
namespace {

using uitest::At;
using uitest::Click;
using uitest::g_Now;

constexpr int kPupil = 0;
constexpr int kEnemy = 2;
constexpr int kHeadingUpSlot = 100;
constexpr int kHeadingDownSlot = 101;
constexpr int kNextWeaponSlot = 4;
constexpr int kPowerUpSlot = 102;
constexpr int kPowerDownSlot = 103;
constexpr int kWeaponViewSlot = 107;
constexpr int kFireKey = 0x20;

void Post(uint32_t message, uintptr_t w, intptr_t l) {
  win_PostMessage(Input_MainWindow()->Handle(), message, w, l);
}
void Key(uint32_t message, int key) { Post(message, static_cast<uintptr_t>(key), 0); }

UiWidget* FindId(int id) {
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->id == id) return w;
  }
  return nullptr;
}
UiWidget* FindClick(UiWidgetCallback click) {
  for (UiWidget* w = g_WidgetList.head; w; w = w->next) {
    if (w->click == click) return w;
  }
  return nullptr;
}

// The bearing the lesson measures, in whole degrees of the pupil's view.
int32_t Bearing(int32_t dx, int32_t dz) {
  const int32_t a =
      (Math_IntAtan2(dx / 4, dz / 4) + (g_Players[kPupil].rotation + 1) * 1024) & 4095;
  return a * 360 / 4096;
}
int32_t CentreX(int p) { return (g_Players[p].boxXMin + g_Players[p].boxXMax) / 2; }
int32_t CentreZ(int p) { return (g_Players[p].boxZMin + g_Players[p].boxZMax) / 2; }

// Starts the first lesson from the menu; closes the window should the menu come back.
class TutorialFrontend : public FrontendServices {
 public:
  bool started = false;
  bool backInMenu = false;
  void MainMenu_Draw(int brightness) override {
    if (brightness != 255 || g_Game.menuFlag != 1) return;
    if (started) {
      if (!backInMenu) Post(WM_CLOSE, 0, 0);
      backInMenu = true;
      return;
    }
    Popup_SetOpen(-1);
    g_Sim.chapter = 6;
    g_Sim.level = 1;
    g_Game.menuFlag = 0;
    started = true;
  }
};

// A camera straight above a world point, looking down, for the view's pick.
class OverheadCamera : public PlacementScene {
 public:
  float position[3] = {};
  int Camera_GetView(float* p, float* axes) override {
    for (int i = 0; i < 3; ++i) p[i] = position[i];
    const float down[9] = {1, 0, 0, 0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 9; ++i) axes[i] = down[i];
    return 1;
  }
  void LookAt(int32_t x, int32_t z) {
    position[0] = static_cast<float>(x) / 51.2f;
    position[1] = static_cast<float>(Terrain_GroundAt(x, z) - 4000) / 51.2f;
    position[2] = static_cast<float>(z) / 51.2f;
  }
};

// The pupil, one action per frame once the lesson shows the previous one's effect.
class Pupil : public WorldServices {
 public:
  OverheadCamera* camera = nullptr;
  int action = 0;
  int frames = 0;
  int lastStep = -1;
  int slot = -1;
  int wantedHeading = -1;
  int heldKey = 0;
  enum { kMill, kCatapult } target = kMill;
  int shots = 0;
  int firedAt = 0;
  int millHitPoints = 0;
  bool viewHeld = false;
  int power = 0;  // 0: the estimate
  bool shellSeen = false, landed = false;
  int32_t shellFirst[2] = {}, shellLast[2] = {};
  std::vector<std::string> trail;
  int32_t headingDegrees = 0;  // the camera's, as the frame hands it on to the rules

  void Camera_ReadHeading(LocalView* view) override { view->headingDegrees = headingDegrees; }

  void Render_Frame(int fade) override {
    WorldServices::Render_Frame(fade);
    g_Now += 62;
    if (++frames > 20000) g_Game.quitFlag = 1;  // a stuck script fails instead of hanging
    if (!g_Sim.matchRunning) return;
    // The orbit's heading as the frame hands it on to the rules.
    const HudCameraOrbit* o = Camera_Orbit();
    const int deg = 180 - static_cast<int>(o->yaw * 57.29578f);
    headingDegrees = (deg % 360 + 360) % 360;
    WatchShot();
    const int step = g_World.tutorialStep;
    if (step != lastStep) {
      trail.push_back("step " + std::to_string(step));
      lastStep = step;
    }
    Act(step);
  }

  void Act(int step) {
    const int c = g_Display.width >= 1024 ? 5 : 3;
    // The third reminder of a slow step opens the lesson's page: back to the game.
    if (action >= 2 && action < 20 && ui::ML_MenueTyp == kScreenTutorial) {
      if (UiWidget* next = FindId(kTutorialContinueId)) {
        Click(next->x + next->width / 2, next->y + next->height / 2);
      }
      return;
    }
    switch (action) {
      case 0: {
        // The tutorial button of the game views opens the lesson's page.
        UiWidget* b = FindId(kTutorialButtonId);
        if (ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3 || b == nullptr) return;
        Click(b->x + b->width / 2, b->y + b->height / 2);
        action = 1;
        return;
      }
      case 1: {
        UiWidget* next = FindId(kTutorialContinueId);
        if (ui::ML_MenueTyp != kScreenTutorial || next == nullptr) return;
        trail.push_back("tutorial page");
        Click(next->x + next->width / 2, next->y + next->height / 2);
        action = 2;
        return;
      }
      case 2: {
        // Step 1: the camera looks toward the enemy castle; the right button turns the orbit.
        if (step >= 2) {
          action = 3;
          return;
        }
        if (step != 1 || ui::ML_MenueTyp != kScreenCastleView) return;
        const int32_t b =
            Bearing(CentreX(kEnemy) - CentreX(kPupil), CentreZ(kEnemy) - CentreZ(kPupil));
        int d = b - headingDegrees;
        d = ((d % 360) + 540) % 360 - 180;  // -180..179
        if (std::abs(d) <= 2) return;
        // The heading falls as the yaw grows: a degree is 1 / 57.3 radians, 0.004 a pixel.
        int dx = static_cast<int>(std::lround(-d / 57.29578 / 0.004));
        if (dx > 150) dx = 150;
        if (dx < -150) dx = -150;
        const int cx = g_UiMouse.windowWidth / 2, cy = g_UiMouse.windowHeight / 2;
        Post(WM_RBUTTONDOWN, 2, At(cx, cy));
        Post(WM_MOUSEMOVE, 2, At(cx + dx, cy));
        Post(WM_RBUTTONUP, 0, At(cx + dx, cy));
        return;
      }
      case 3: {
        // Step 2: a piece chosen on the castle plan (the keep) ...
        UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
        if (plan == nullptr) return;
        Click(plan->x + 15 * c + 1, plan->y + 11 * c + 1);
        action = 4;
        return;
      }
      case 4: {
        // ... and another picked in the view (the tavern), from a camera above it.
        const uint8_t tavern = Castle_FirstPieceOfKind(kPupil, kinds::kTavern);
        if (tavern == kNone) return Finish("no tavern");
        const uint16_t at = g_Players[kPupil].pieces[tavern].placement;
        int32_t wx, wz;
        Castle_CellToWorld(kPupil, PlacementX(at), PlacementZ(at), kinds::Footprint(kinds::kTavern),
                           &wx, &wz);
        camera->LookAt(wx, wz);
        Click(g_Display.width / 2, g_Display.height / 2);
        action = 5;
        return;
      }
      case 5:
        if (step < 3) return;
        action = 6;
        return;
      case 6:
      case 7: {
        // Step 3: a double click on the tower that carries a cannon opens its aiming view.
        UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
        if (plan == nullptr || ui::ML_MenueTyp != kScreenCastleView) return;
        Click(plan->x + 6 * c + 1, plan->y + 4 * c + 1);
        ++action;
        return;
      }
      case 8:
        if (step < 4 || ui::ML_MenueTyp != kScreenAiming || ui::g_Ui.selectedWeapon >= kWeaponSlots)
          return;
        slot = ui::g_Ui.selectedWeapon;
        action = 9;
        return;
      case 9: {
        // Step 4: the cannon laid onto the enemy's windmill, a half degree a key press, and its
        // power for the distance.
        int32_t x, z;
        if (!Target(&x, &z)) return;
        if (!LayOn(x, z)) return;
        if (step < 5 && target == kMill) return;
        action = 10;
        return;
      }
      case 10: {
        // Step 5: a shot once the cannon has turned and reloaded.
        const WeaponSlot& w = g_Players[kPupil].weapons[slot];
        if ((w.w.orientation & 0x3FF) != (w.w.targetOrientation & 0x3FF) || (w.state & 0xFFF) != 0)
          return;
        const uint8_t mill = Castle_FirstPieceOfKind(kEnemy, kinds::kWindmill);
        millHitPoints = mill == kNone ? 0 : g_Players[kEnemy].pieces[mill].hitPoints;
        firedAt = frames;
        Key(WM_KEYDOWN, kFireKey);
        action = 11;
        return;
      }
      case 11:
        Key(WM_KEYUP, kFireKey);
        action = 12;
        return;
      case 12:
        if (g_Sim.tutorialWeaponNote == 0) return;
        if (!viewHeld && step == 5) {
          // ... then the weapon view held.
          trail.push_back("fired");
          Key(WM_KEYDOWN, g_KeyBindings[kWeaponViewSlot]);
          viewHeld = true;
        }
        action = 13;
        return;
      case 13: {
        // Step 6 waits for the windmill to fall, step 9 for the catapult: shots until then.
        const bool down = target == kMill ? step >= 7 : step >= 10;
        if (viewHeld && step >= 6) {
          Key(WM_KEYUP, g_KeyBindings[kWeaponViewSlot]);
          viewHeld = false;
          return;
        }
        if (down) {
          action = target == kMill ? 14 : 20;
          return;
        }
        const WeaponSlot& w = g_Players[kPupil].weapons[slot];
        if (frames - firedAt < 40 || (w.state & 0xFFF) != 0 || shellSeen) return;
        // Keep a power that damaged the windmill, else try the next one around the estimate.
        const uint8_t mill = Castle_FirstPieceOfKind(kEnemy, kinds::kWindmill);
        const bool hit = target == kMill && mill != kNone &&
                         g_Players[kEnemy].pieces[mill].hitPoints < millHitPoints;
        int32_t x, z;
        if (!hit && Target(&x, &z)) Correct(x, z);
        landed = false;
        if (++shots > 120) return Finish("too many shots");
        action = 9;
        return;
      }
      case 14: {
        // Step 7: another weapon chosen: the next-weapon key in the aiming view, or a double
        // click on the cannon's tower from the castle view.
        if (step >= 8) {
          if (heldKey != 0) Key(WM_KEYUP, heldKey);
          heldKey = 0;
          action = 15;
          return;
        }
        if (heldKey != 0) {
          Key(WM_KEYUP, heldKey);
          heldKey = 0;
          return;
        }
        if (ui::ML_MenueTyp == kScreenAiming) {
          heldKey = g_KeyBindings[kNextWeaponSlot];
          Key(WM_KEYDOWN, heldKey);
          return;
        }
        UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
        if (plan != nullptr && ui::ML_MenueTyp == kScreenCastleView) {
          Click(plan->x + 6 * c + 1, plan->y + 4 * c + 1);
        }
        return;
      }
      case 15: {
        // Step 8: a click on a free cell of the castle plan switches back to the castle view.
        if (step >= 9) {
          action = 16;
          return;
        }
        if (step != 8) return;
        UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
        if (plan == nullptr) return;
        for (int x = 0; x < kGridW; ++x) {
          for (int z = 0; z < kGridH; ++z) {
            const int i = Castle_GridIndex(x, z);
            if (i < 0 || g_Players[kPupil].pieceGrid[i] < 200) continue;
            Click(plan->x + x * c + 1, plan->y + z * c + 1);
            return;
          }
        }
        return Finish("no free cell");
      }
      case 16:
      case 17: {
        // Step 9: the cannon's tower opened again, and the enemy's catapult shot down.
        UiWidget* plan = FindClick(&Hud_OnCastlePlanClick);
        if (plan == nullptr || ui::ML_MenueTyp != kScreenCastleView) return;
        Click(plan->x + 6 * c + 1, plan->y + 4 * c + 1);
        ++action;
        return;
      }
      case 18:
        if (ui::ML_MenueTyp != kScreenAiming || ui::g_Ui.selectedWeapon >= kWeaponSlots) return;
        slot = ui::g_Ui.selectedWeapon;
        target = kCatapult;
        power = 0;
        action = 9;
        return;
      case 20: {
        // Step 10: the tutorial button opens the lesson's last page.
        UiWidget* b = FindId(kTutorialButtonId);
        if (ui::ML_MenueTyp == kScreenTutorial || b == nullptr) {
          action = 21;
          return;
        }
        Click(b->x + b->width / 2, b->y + b->height / 2);
        action = 21;
        return;
      }
      case 21: {
        // The lesson's last page is open; its continue ends the lesson.
        UiWidget* next = FindId(kTutorialContinueId);
        if (ui::ML_MenueTyp != kScreenTutorial || next == nullptr) return;
        trail.push_back("last page");
        Click(next->x + next->width / 2, next->y + next->height / 2);
        action = 22;
        return;
      }
      case 22: {
        // The second lesson follows; its page's quit leads to the main menu.
        if (g_Sim.level != 2 || ui::ML_MenueTyp != kScreenCastleView || g_Sim.tick < 3) return;
        UiWidget* b = FindId(kTutorialButtonId);
        if (b == nullptr) return;
        trail.push_back("lesson 2");
        Click(b->x + b->width / 2, b->y + b->height / 2);
        action = 23;
        return;
      }
      case 23: {
        UiWidget* quit = FindId(kTutorialQuitId);
        if (ui::ML_MenueTyp != kScreenTutorial || quit == nullptr) return;
        trail.push_back("quit");
        Click(quit->x + quit->width / 2, quit->y + quit->height / 2);
        action = 99;
        return;
      }
      default: return;
    }
  }

  // Follows the pupil's shell in flight: where it started and where it was last seen.
  void WatchShot() {
    bool flying = false;
    int guard = 0;
    for (int i = g_Actions.activeHead; i >= 0 && i < kActionPoolSize && guard < kActionPoolSize;
         i = g_Actions.records[i].next, ++guard) {
      const TimedAction& a = g_Actions.records[i];
      if (a.type != kActProjectileFlight || (a.owner & 3) != kPupil) continue;
      const ProjectileRecord r = Flight_Record(a);
      if (!shellSeen) {
        shellFirst[0] = r.x;
        shellFirst[1] = r.z;
        shellSeen = true;
      }
      shellLast[0] = r.result != 0 ? r.hitX : r.x;
      shellLast[1] = r.result != 0 ? r.hitZ : r.z;
      flying = true;
    }
    if (!flying && shellSeen) {
      shellSeen = false;
      landed = true;
    }
  }

  // The next power from the last shot's range against the target's, the range growing with the
  // square of the power.
  void Correct(int32_t x, int32_t z) {
    if (!landed) return;
    landed = false;
    const int32_t wx = Castle_WeaponCoord(kPupil, slot, 'x');
    const int32_t wz = Castle_WeaponCoord(kPupil, slot, 'z');
    const double scale = std::hypot(shellFirst[0], shellFirst[1]) / std::hypot(wx, wz);
    const double want = scale * std::hypot(x - wx, z - wz);
    const double got = std::hypot(shellLast[0] - shellFirst[0], shellLast[1] - shellFirst[1]);
    if (got < 1 || power <= 0) return;
    double f = std::sqrt(want / got);
    f = f < 0.7 ? 0.7 : f > 1.4 ? 1.4 : f;
    power = static_cast<int>(std::lround(power * f));
  }

  // Where the current target stands: the enemy's windmill, then its catapult.
  bool Target(int32_t* x, int32_t* z) {
    if (target == kMill) {
      const uint8_t mill = Castle_FirstPieceOfKind(kEnemy, kinds::kWindmill);
      if (mill == kNone) return false;
      *x = Castle_BuildingCoord(kEnemy, mill, 'x');
      *z = Castle_BuildingCoord(kEnemy, mill, 'z');
      return true;
    }
    const PlayerRecord& r = g_Players[kEnemy];
    int steps = 0;
    for (uint8_t i = r.weaponHead; i < kWeaponSlots && steps < kWeaponSlots;
         i = r.weapons[i].next, ++steps) {
      if (PlacementKind(r.weapons[i].placement) != 34) continue;
      *x = Castle_WeaponCoord(kEnemy, i, 'x');
      *z = Castle_WeaponCoord(kEnemy, i, 'z');
      return true;
    }
    return false;
  }

  // One key press a frame toward the heading onto the point and the power for its distance (the
  // calibrated power of the kind, as a first computer shot takes it, and a trial offset); true
  // once both are set.
  bool LayOn(int32_t x, int32_t z) {
    if (heldKey != 0) {
      Key(WM_KEYUP, heldKey);
      heldKey = 0;
      return false;
    }
    const WeaponSlot& w = g_Players[kPupil].weapons[slot];
    const int32_t wx = Castle_WeaponCoord(kPupil, slot, 'x');
    const int32_t wz = Castle_WeaponCoord(kPupil, slot, 'z');
    const int32_t b = Bearing(x - wx, z - wz);
    const int wanted = ((360 - b) * 2 % 720 + 720) % 720;
    int d = wanted - (w.w.targetOrientation & 0x3FF);
    d = ((d % 720) + 1080) % 720 - 360;
    if (d != 0) {
      heldKey = g_KeyBindings[d > 0 ? kHeadingUpSlot : kHeadingDownSlot];
      Key(WM_KEYDOWN, heldKey);
      return false;
    }
    if (power == 0) {
      const int kind = PlacementKind(w.placement);
      const int32_t P = kind >= 34 && kind <= 51 ? g_WeaponCalibration[kind - 34].power : 0;
      const double dx = (x - wx) >> 8, dz = (z - wz) >> 8;
      const int32_t R = static_cast<int32_t>(std::sqrt(dx * dx + dz * dz)) +
                        ((g_Players[kPupil].baseHeight - g_Players[kEnemy].baseHeight) >> 8);
      power = (P * R) / 160 + ((P * R) % 160 > 80 ? 1 : 0);
    }
    power = power < 1 ? 1 : power > 255 ? 255 : power;
    if (power == w.w.power) return true;
    heldKey = g_KeyBindings[power > w.w.power ? kPowerUpSlot : kPowerDownSlot];
    Key(WM_KEYDOWN, heldKey);
    return false;
  }

  void Finish(const std::string& why) {
    trail.push_back(why);
    action = 99;
    Post(WM_CLOSE, 0, 0);
  }
};

TEST(TutorialSession, TheFirstLessonRunsStepByStepToItsEndUnderScriptedInput) {
  OverheadCamera camera;
  Pupil pupil;
  pupil.camera = &camera;
  TutorialFrontend frontend;
  PlacementScene_Install(&camera);
  int result = 0;
  const bool ran = uitest::RunSession(pupil, frontend, &result);
  PlacementScene_Install(nullptr);
  if (!ran) return;

  EXPECT_EQ(result, 1);
  const std::vector<std::string> trail = {
      "step 0",  "tutorial page", "step 1", "step 2",   "step 3", "step 4",
      "step 5",  "fired",         "step 6", "step 7",   "step 8", "step 9",
      "step 10", "last page",     "step 0", "lesson 2", "quit"};
  EXPECT_EQ(pupil.trail, trail) << "action " << pupil.action << " frames " << pupil.frames
                                << " screen " << int(ui::ML_MenueTyp) << " tick " << g_Sim.tick
                                << " heading " << pupil.headingDegrees << " weapon "
                                << int(ui::g_Ui.selectedWeapon) << " note "
                                << int(g_Sim.tutorialWeaponNote) << " shots " << pupil.shots
                                << " power " << pupil.power;
  // The quit of the second lesson's page led back to the menu.
  EXPECT_TRUE(frontend.backInMenu);
  EXPECT_EQ(g_Sim.level, 0);
}

}  // namespace
}  // namespace ui
