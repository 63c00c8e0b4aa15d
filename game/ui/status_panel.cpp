/*
 * Draws the local player's status panel and, in the same pass, sets the buttons that depend on it.
 * The piece selected in g_Ui decides the left health bar, the right bar for research, magic or a
 * weapon on the piece's cell, and which context buttons can be used. An index of kPieceSlots or
 * more means no piece, and then only the plate, tax rate, crest and plans appear. The bars are
 * sprites stretched over a grey ground, and their texts come from the percent helpers. The context
 * buttons are left alone on four menu screens.
 */
#include "game/ui/status_panel.h"

#include <cstdio>
#include <initializer_list>

#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_rules.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/castle_plan.h"
#include "game/ui/hud_draw.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

constexpr widgets::LayoutTable kPlateX = {-47, -47, -76, -76, -76, -76};
// Offset from the bottom of the screen, as are the other vertical tables; the X tables count from
// the middle.
constexpr widgets::LayoutTable kTaxY = {-104, -104, -168, -168, -168, -168};
constexpr widgets::LayoutTable kLeftFrameX = {-173, -173, -279, -279, -279, -279};
constexpr widgets::LayoutTable kRightFrameX = {53, 53, 86, 86, 86, 86};
constexpr widgets::LayoutTable kFrameDy = {-94, -94, -151, -151, -151, -151};
constexpr widgets::LayoutTable kLeftBarX = {-166, -166, -269, -269, -269, -269};
constexpr widgets::LayoutTable kRightBarX = {60, 60, 96, 96, 96, 96};
constexpr widgets::LayoutTable kBarDy = {-88, -88, -141, -141, -141, -141};
constexpr widgets::LayoutTable kBarWidth = {106, 106, 172, 172, 172, 172};
constexpr widgets::LayoutTable kCrestDy = {-80, -80, -117, -117, -117, -117};

// Draws in whatever constant colour is set, so callers set white first when a tinted colour may be
// left over.
void DrawRecord(int record, int32_t x, int32_t y) {
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(record);
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}
void Stretch(int record, int32_t x, int32_t y, int32_t width, uint32_t colour) {
  // An empty bar has width 0 and draws nothing.
  if (width <= 0) return;
  const widgets::SpriteRect& r = widgets::Sprite_ForScreen(record);
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_SetConstantColor(colour);
  prs_StretchBitmapRect(r.left, r.top, x, y, r.Width(), r.Height(), width, r.Height());
}
// A two-pixel line at the end of a bar's filled part, as high as the bar's sprite 22.
void Mark(int32_t x, int32_t y) {
  prs_SetConstantColor(0xFF000000u);
  prs_FillSolidRect(x, y, 2, widgets::Sprite_ForScreen(22).Height());
}
void Text(int32_t x, int32_t y, const char* text) {
  widgets::Hud_SetFont(2);
  prs_SetTextMode(3);
  // Black stays set after the call, so the next sprite needs its own colour.
  prs_SetConstantColor(0xFF000000u);
  prs_DrawText(x, y, text);
}
int32_t TextOffset() { return widgets::Ui_LargeArt() ? -3 : 1; }

// Turns the button into a disabled hot area. Disable and Enable both set the button kind again, so
// a hidden button can come back.
void Hide(int id) {
  if (UiWidget* w = Hud_FindWidget(id)) {
    w->kind = kWidgetHotArea;
    w->state = kWidgetDisabled;
  }
}
void Disable(int id) {
  if (UiWidget* w = Hud_FindWidget(id)) {
    w->kind = kWidgetButton;
    w->state = kWidgetDisabled;
  }
}
void Enable(int id) {
  UiWidget* w = Hud_FindWidget(id);
  // Acts on disabled widgets only, so hover and pressed states of a usable button survive the call
  // made every frame.
  if (w && w->state == kWidgetDisabled) {
    w->kind = kWidgetButton;
    w->state = kWidgetNormal;
  }
}
// The castle view's context button 1005 takes the label and action of the selected piece.
void EnableContext(UiWidgetCallback draw, UiWidgetCallback click) {
  Enable(1005);
  if (UiWidget* w = Hud_FindWidget(1005)) {
    w->draw = draw;
    w->click = click;
  }
}

void Rule(int id, bool disabled) {
  if (disabled) {
    Disable(id);
  } else {
    Enable(id);
  }
}

void ContextButtons(int piece) {
  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  if (piece >= kPieceSlots) {
    for (int id : {1003, 1004, 1005, 1006}) Hide(id);
    return;
  }
  const CastlePiece& p = r.pieces[piece];
  const int k = PlacementKind(p.placement);
  const int32_t max = kinds::MaxHitPoints(k);
  // Bit 0x8000 takes precedence: a state of 0x4000 is building, while 0xC000 counts as repairing
  // only.
  const bool building = (p.state & 0x4000) != 0 && (p.state & 0x8000) == 0;
  const bool repairing = (p.state & 0x8000) != 0;
  const bool weaponDemolish =
      g_Ui.selectedWeapon < kWeaponSlots && SlotDemolishFlag(r.weapons[g_Ui.selectedWeapon]) != 0;
  // The countdown counts as demolition only once the piece is no longer under construction.
  const bool pieceDemolish = !building && p.countdown != 0;
  const LevelRecord& lv = Level_Current();
  const bool repairLate = static_cast<int32_t>(g_Sim.tick >> 4) > 60 * lv.phases[2];
  // The keep can never use this button, and in chapter 6 only level 2 allows it.
  Rule(1003, building || pieceDemolish || weaponDemolish || k == kinds::kKeep ||
                 widgets::Hud_NightLocked() || (g_Sim.chapter == 6 && g_Sim.level != 2) ||
                 widgets::Hud_ArcadeChapter78());
  // Repair needs missing hit points, a finished state and building 20, and ends with the level's
  // repair phase.
  Rule(1004, p.hitPoints >= max || building || repairing || widgets::Hud_NightLocked() ||
                 !Hud_LocalHasBuilding(20) || repairLate || Rules_IsArcadeVariant());
  const int idx = Castle_GridIndex(PlacementX(p.placement), PlacementZ(p.placement));
  // A place off the grid has a negative index and reads as no weapon.
  const uint8_t onCell = idx >= 0 ? r.ruinWeaponGrid[idx] : kNone;
  const bool weaponOnCell = onCell < kWeaponSlots;
  const int screen = ML_MenueTyp;
  // These kinds can carry a weapon, so button 1005 depends on the cell: aiming with a weapon
  // there, hidden without one. On the two aiming screens it is left as it is.
  if (k < kinds::kThirdTower || k == kinds::kThrowerPlatform || k == kinds::kHeavyPlatform) {
    if (weaponOnCell) {
      if (screen != kScreenAiming && screen != kScreenSpecialWeapon)
        EnableContext(&Hud_DrawAimLabel, &Hud_OnAim);
    } else {
      Hide(1005);
    }
  } else if (k == kinds::kKeep) {
    if (!building && g_Sim.chapter != 6) EnableContext(&Hud_DrawInfoLabel, &Hud_OnGameInfo);
  } else if (k == kinds::kStonemason) {
    if (!building && !repairLate && g_Sim.chapter != 5 && g_Sim.level < 9 &&
        !widgets::Hud_ArcadeChapter78())
      EnableContext(&Hud_DrawMaintenanceLabel, &Hud_OnOpenMaintenance);
  } else if (k == kinds::kInventor) {
    if (!building && r.researchItem == 0 && r.unlock != lv.researchOffered[w])
      EnableContext(&Hud_DrawResearchLabel, &Hud_OnOpenResearch);
  } else if (k == kinds::kWizardTower) {
    if (!building && r.magicCharge >= Magic_ChargeLimit(w))
      EnableContext(&Hud_DrawSpellsLabel, &Hud_OnOpenSpells);
  } else {
    Hide(1005);
    Hide(1006);
  }
}

}  // namespace

void Hud_UpdateTaxButtons(int rate) {
  Hud_SetWidgetEnabled(kTaxDownButton, rate != 0);
  // The rate can be raised up to 80; at 80 the up button is disabled, at 0 the down button.
  Hud_SetWidgetEnabled(kTaxUpButton, rate < 80);
}

// Rounds down but never below 1: 45 of 300 gives 15, and 1 of 300 gives 1 instead of 0. A maximum
// of 0 returns early, before the division.
int32_t Hud_PiecePercent(int32_t hp, int32_t max) {
  if (max <= 0) return 1;
  const int32_t p = hp * 100 / max;
  return p < 1 ? 1 : p;
}
// Spreads the upper half of the piece's hit points over the whole scale: 225 of 300 gives 50, and
// 150 or less gives 1.
int32_t Hud_WeaponPercent(int32_t hp, int32_t max) {
  if (max <= 0) return 1;
  const int32_t p = hp * 200 / max - 100;
  return p < 1 ? 1 : p;
}

void Hud_DrawStatusPanel() {
  Hud_DrawCastlePlan();
  // The castle plan does its own drawing, so the 2D state is set up again before the panel.
  Render_Reset2D();
  const int32_t x0 = widgets::Hud_HalfWidth();
  const int32_t h = widgets::Hud_Height();
  const int32_t b = h - widgets::Hud_BarHeight();
  const int w = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[w];
  DrawRecord(6, x0 + widgets::Hud_Pick(kPlateX), b + 13);
  char text[96];
  std::snprintf(text, sizeof text, "%d%%", r.taxRate);
  widgets::Hud_SetFont(0);
  prs_SetTextMode(3);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_DrawText(x0, h + widgets::Hud_Pick(kTaxY), text);

  const int piece = g_Ui.selectedPiece;
  const int32_t L = widgets::Hud_Pick(kBarWidth);
  const int32_t Y = h + widgets::Hud_Pick(kBarDy);
  bool panelDone = false;
  if (piece < kPieceSlots) {
    const CastlePiece& p = r.pieces[piece];
    const int k = PlacementKind(p.placement);
    const int32_t max = kinds::MaxHitPoints(k);
    // A kind without hit points gets no bars, but the crest and the buttons below are still
    // handled.
    if (max == 0) panelDone = true;
    if (!panelDone) {
      prs_SetConstantColor(0xFFFFFFFFu);
      DrawRecord(104, x0 + widgets::Hud_Pick(kLeftFrameX), h + widgets::Hud_Pick(kFrameDy));
      const int32_t X = x0 + widgets::Hud_Pick(kLeftBarX);
      const int32_t hh = widgets::Hud_Health255(p.hitPoints, max);
      Stretch(22, X, Y, L, 0xFFB4B4B4u);
      // The added 1 lets a full value of 255 fill the whole width: 172 * 256 >> 8 is 172, while
      // 127 gives 86.
      Stretch(22, X, Y, L * (hh + 1) >> 8, widgets::Hud_PieceRamp(hh));
      // A full bar has no inner edge to mark.
      if (hh < 255) Mark(X + (L * hh >> 8), Y);
      std::snprintf(text, sizeof text, "%s (%d%%)", Phrase_Get(8 + k),
                    Hud_PiecePercent(p.hitPoints, max));
      Text(X + L / 2, Y + TextOffset(), text);
      // Sprite 23 is drawn last, over both the bar and its text.
      Stretch(23, X, Y + 2, L, 0xFFFFFFFFu);

      const int32_t X2 = x0 + widgets::Hud_Pick(kRightBarX);
      const int idx = Castle_GridIndex(PlacementX(p.placement), PlacementZ(p.placement));
      const uint8_t onCell = idx >= 0 ? r.ruinWeaponGrid[idx] : kNone;
      // For these two buildings the right bar shows their work, and this test comes before the one
      // for a weapon on the cell.
      if (k == kinds::kInventor || k == kinds::kWizardTower) {
        prs_SetConstantColor(0xFFFFFFFFu);
        DrawRecord(105, x0 + widgets::Hud_Pick(kRightFrameX), h + widgets::Hud_Pick(kFrameDy));
        Stretch(22, X2, Y, L, 0xFFB4B4B4u);
        // The percentage is the part still to go; 100 stands for nothing under way.
        int32_t percent = 100;
        int phrase = 238;
        const int32_t limit = Magic_ChargeLimit(w);
        if (k == kinds::kWizardTower && r.magicCharge < limit && limit > 0) {
          const int32_t charge = r.magicCharge < 0 ? 0 : r.magicCharge;
          const int32_t share = charge * 100 / limit;
          // A charge of 30 with a limit of 120 is a share of 25, leaving 75 to go.
          percent = 100 - (share > 100 ? 100 : share);
          phrase = 113;
        } else if (k == kinds::kWizardTower && r.spellCountdown > 0) {
          percent = r.spellCountdown * 100 / 30;
          phrase = 114;
        } else if (k == kinds::kInventor && r.researchItem != 0) {
          // Build times are in seconds and researchTicks in ticks, 16 to a second. A time of 20
          // makes 320 ticks, so 80 left are 25 percent.
          const int32_t total = kinds::BuildTime(r.researchItem) * 16;
          percent = total > 0 ? r.researchTicks * 100 / total : 100;
          phrase = 100 + r.researchItem;
        }
        if (percent >= 100) {
          Stretch(22, X2, Y, L, 0xFFF1BF2Du);
          // Replaces the phrase chosen above as well, so a full bar carries the idle text in every
          // case.
          phrase = 238;
        } else {
          // Turns the part to go into the part done: 75 percent left on a width of 172 fills 172 -
          // 129 = 43 pixels.
          int32_t length = L - L * percent / 100;
          if (length < 0) length = 0;
          Stretch(22, X2, Y, length, 0xFF2DBFF1u);
          if (length < L) Mark(X2 + length, Y);
        }
        Text(X2 + L / 2, Y + TextOffset(), Phrase_Get(phrase));
        Stretch(23, X2, Y + 2, L, 0xFFFFFFFFu);
      } else if (onCell < kWeaponSlots) {
        prs_SetConstantColor(0xFFFFFFFFu);
        DrawRecord(105, x0 + widgets::Hud_Pick(kRightFrameX), h + widgets::Hud_Pick(kFrameDy));
        // Same scale as Hud_WeaponPercent, for 0 to 255: a piece at 191 gives 127, and one at 127
        // or below gives 1. The weapon's bar follows the hit points of the piece it stands on.
        int32_t g = hh * 2 - 255;
        if (g < 1) g = 1;
        Stretch(22, X2, Y, L, 0xFFB4B4B4u);
        Stretch(22, X2, Y, L * (g + 1) >> 8, widgets::Hud_WeaponRamp(g));
        if (g < 255) Mark(X2 + (L * g >> 8), Y);
        std::snprintf(text, sizeof text, "%s (%d%%)",
                      Phrase_Get(8 + PlacementKind(r.weapons[onCell].placement)),
                      Hud_WeaponPercent(p.hitPoints, max));
        Text(X2 + L / 2, Y + TextOffset(), text);
        Stretch(23, X2, Y + 2, L, 0xFFFFFFFFu);
      }
    }
  }
  // Clears the tint left by the bars and texts, which would otherwise colour the crest.
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(Level_CoatOfArms(w));
  prs_DrawBitmapRect(0, 0, x0 - 32, h + widgets::Hud_Pick(kCrestDy), 64, 64);
  Hud_UpdateTaxButtons(r.taxRate);
  const int screen = ML_MenueTyp;
  // On these screens the context buttons keep the state they had.
  if (screen != kScreenGameMenu && screen != kScreenMaintenance && screen != kScreenGameInfo &&
      screen != kScreenGameOptions)
    ContextButtons(piece);
  const int t = r.targetPlayer;
  // Drawn only for a valid target other than the local player.
  if (t >= 0 && t < kPlayers && t != w) Hud_DrawEnemyCastlePlan(t);
}

}  // namespace ui
