/*
 * Keeps the ten side buttons in step with the match and slides them in and out at the right edge.
 * The update first sets each button's usable state from the rules, then advances a four-state
 * slide that writes the buttons' x positions. The label drawing reads those states and positions,
 * so it belongs after the update in a frame. g_SideColumn carries the slide and the pointer
 * rectangle between frames, and SideColumn_Adopt must fill the rectangle before the pointer can
 * open the column.
 */
#include "game/ui/side_column.h"

#include "game/core/game_clock.h"
#include "game/core/input_window.h"
#include "game/core/ui_services.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_rules.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/command_handlers.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace ui {

SideColumn g_SideColumn;

namespace {

// Length of an opening or closing in milliseconds, the unit in which Slide adds up frame time.
constexpr int32_t kSlideEnd = 400;

int Local() { return g_Sim.localPlayer & 3; }
// Sixteen ticks make a second, so tick 160 is second 10.
int32_t Seconds() { return static_cast<int32_t>(g_Sim.tick >> 4); }
// The level's phases are in minutes: with a phase of 5, the limit is passed from second 301 on.
bool RepairLate() { return Seconds() > 60 * Level_Current().phases[2]; }
bool BuildLate() { return Seconds() > 60 * Level_Current().phases[1]; }

// The states run in a ring: 0 closed, 1 opening, 2 open, 3 closing.
void Slide() {
  SideColumn& c = g_SideColumn;
  const bool large = widgets::Ui_LargeArt();
  const int32_t w = widgets::Hud_Width();
  const int32_t openWidth = large ? 208 : 129;
  const int32_t closedWidth = large ? 26 : 15;
  const int32_t travel = large ? 182 : 122;
  SlideState& s = c.slide;
  s.time += static_cast<int32_t>(g_Clock.frameSeconds * 1000.0f);
  // The pointer counts only at rest and with the left button up. A drag across the edge opens
  // nothing, and a running slide finishes before it can turn back.
  if ((s.state == 0 || s.state == 2) && !Input_LeftButtonHeld()) {
    const bool in = g_UiMouse.x >= c.columnX && g_UiMouse.x < c.columnX + c.columnWidth &&
                    g_UiMouse.y >= c.columnY && g_UiMouse.y < c.columnY + c.columnHeight;
    if (s.state == 0 && in) {
      s.state = 1;
      // The clock also runs at rest, so it must restart here or the slide would end at once.
      s.time = 0;
    } else if (s.state == 2 && !in) {
      s.state = 3;
      s.time = 0;
    }
  }
  if (s.state == 1 && s.time >= kSlideEnd) s.state = 2;
  if (s.state == 3 && s.time >= kSlideEnd) s.state = 0;
  const int32_t g = w - openWidth;
  const int32_t h = w - closedWidth;
  for (int i = 0; i < kSideButtons; ++i) {
    UiWidget* b = Hud_FindWidget(kFirstSideButton + i);
    if (!b) continue;
    switch (s.state) {
      case 0: b->x = h; break;
      case 1: b->x = Slide_Opening(i, s.time, g, h, -travel); break;
      case 2: b->x = g; break;
      default: b->x = Slide_Closing(i, s.time, g, h, -travel); break;
    }
  }
  // The rectangle widens only when fully open. With large art on a width of 1024 it starts at 998
  // while closed or moving, and at 816 when open.
  const bool open = s.state == 2;
  c.columnX = open ? g : h;
  c.columnWidth = open ? openWidth : closedWidth;
}

}  // namespace

bool SideButton_Disabled(int i) {
  const int w = Local();
  const PlayerRecord& r = g_Players[w];
  const LevelRecord& lv = Level_Current();
  const int chapter = g_Sim.chapter;
  switch (i) {
    case 0: return false;
    case 1:
      return !widgets::Hud_HasFinishedBuilding(w, 24) || r.carrierUnderWay != 0 || chapter == 6;
    case 2: return chapter == 6;
    case 3: return !widgets::Hud_HasFinishedBuilding(w, 27) || r.magicCharge < Magic_ChargeLimit(w);
    case 4:
      return !widgets::Hud_HasFinishedBuilding(w, 26) || r.researchItem != 0 ||
             r.unlock == lv.researchOffered[w];
    case 5:
      return !widgets::Hud_HasFinishedBuilding(w, 20) || RepairLate() || chapter == 5 ||
             g_Sim.level > 8 || widgets::Hud_ArcadeChapter78();
    case 6:
      // Weapons still in production count against the limit: with a limit of 5, three standing and
      // two under way disable the button.
      return !(!widgets::Hud_NightLocked() && lv.weaponKinds[w] != 0 &&
               r.weaponCount + r.producing < r.weaponLimit && !BuildLate());
    case 7: return widgets::Hud_NightLocked() || lv.buildable[w] == 0 || BuildLate();
    case 8:
      return ML_MenueTyp == kScreenAiming || ML_MenueTyp == kScreenSpecialWeapon ||
             Weapon_NthOfLocal(0) < 0;
    case 9: return ML_MenueTyp == kScreenCastleView || Rules_IsArcadeVariant();
    default: return true;
  }
}

bool SideButton_LabelHidden(int i) {
  const int w = Local();
  const PlayerRecord& r = g_Players[w];
  const LevelRecord& lv = Level_Current();
  const uint32_t flags = lv.buildable[w];
  switch (i) {
    // The mask is bit 27, the number of the building that SideButton_Disabled asks for in the same
    // case; bits 26 and 20 below match in the same way.
    case 3: return (flags & 0x08000000u) == 0;
    case 4:
      return (flags & 0x04000000u) == 0 ||
             (r.unlock & lv.researchOffered[w]) == lv.researchOffered[w];
    case 5: return (flags & 0x00100000u) == 0 || RepairLate();
    case 6: return BuildLate() || lv.weaponKinds[w] == 0;
    case 7: return BuildLate() || flags == 0;
    default: return false;
  }
}

void SideColumn_Adopt(int32_t x, int32_t y, int32_t width, int32_t height) {
  // A fresh column also resets the slide, so a rebuilt screen does not carry on the former one's
  // motion.
  g_SideColumn = SideColumn{};
  g_SideColumn.columnX = x;
  g_SideColumn.columnY = y;
  g_SideColumn.columnWidth = width;
  g_SideColumn.columnHeight = height;
}

void Hud_UpdateSideButtons() {
  for (int i = 0; i < kSideButtons; ++i) {
    UiWidget* b = Hud_FindWidget(kFirstSideButton + i);
    if (!b) continue;
    if (SideButton_Disabled(i)) {
      b->state = kWidgetDisabled;
    } else if (b->state == kWidgetDisabled) {
      b->state = kWidgetNormal;
    }
  }
  Slide();
}

void Hud_DrawSideButtonLabels() {
  const bool large = widgets::Ui_LargeArt();
  widgets::Hud_SetFont(2);
  prs_SetTextMode(3);
  for (int i = 0; i < kSideButtons; ++i) {
    const UiWidget* b = Hud_FindWidget(kFirstSideButton + i);
    if (!b) continue;
    uint32_t colour = (b->state & 3) == kWidgetHover ? 0xFFFFEB9Bu : 0xFF000000u;
    // Colour 0 has no alpha, which hides the label; an unusable button whose feature is offered
    // keeps its black text.
    if ((b->state & 3) == kWidgetDisabled && SideButton_LabelHidden(i)) colour = 0;
    prs_SetConstantColor(colour);
    prs_DrawText(b->x + b->width / 2 + (large ? 6 : 0), b->y + 4, Phrase_Get(160 + i));
  }
}

}  // namespace ui
