/*
 * Builds and draws the mission briefing, the tutorial page and the tutorial button of the HUD, and
 * handles the clicks on them. The build functions load textures into memory slots, place buttons
 * from tables indexed by display mode and attach their draw and click functions. Lesson and step,
 * read from the simulation and world state, choose the page's picture and phrases. One handler
 * serves both the briefing's button and the tutorial's continue button, and it either resumes play
 * or ends the lesson.
 */
#include "game/ui/briefing_screens.h"

#include <cmath>
#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/settings_file.h"
#include "game/sim/match_request.h"
#include "game/sim/phrase_table.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/tutorial.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_rules.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_rules.h"
#include "game/ui/screen_switch.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "game/widgets/screen_neighbours.h"
#include "renderer/include/prismara.h"

namespace ui {

namespace {

// Per screen width 640, 800, 1024, 1280, 1600, 2048.
constexpr int kBriefingOkY[6] = {308, 368, 468, 600, 660, 786};
constexpr int kTutorialButtonY[6] = {426, 493, 556, 684, 812, 940};
constexpr int kContinueX[6] = {134, 214, 326, 454, 614, 838};
constexpr int kQuitX[6] = {372, 452, 564, 692, 852, 1076};
// From the third column on the panel keeps its size of 840 by 492 and moves by half the growth in
// screen width: 88 + (1280 - 1024) / 2 = 216. Buttons, frame, picture and text take the same
// steps, so these tables have to be changed together.
constexpr int kPanelLeft[6] = {15, 64, 88, 216, 376, 600};
constexpr int kPanelTop[6] = {15, 64, 118, 246, 374, 502};
constexpr int kPanelRight[6] = {625, 736, 928, 1056, 1216, 1440};
constexpr int kPanelBottom[6] = {465, 536, 610, 738, 866, 994};
constexpr int kFrameLeft[6] = {30, 80, 116, 244, 404, 628};
constexpr int kFrameTop[6] = {30, 80, 148, 276, 404, 532};
constexpr int kFrameRight[6] = {610, 720, 907, 1035, 1195, 1419};
constexpr int kFrameBottom[6] = {423, 488, 546, 674, 802, 930};
constexpr int kPictureX[6] = {406, 509, 700, 828, 988, 1212};
constexpr int kPictureY[6] = {35, 91, 155, 283, 411, 539};
constexpr int kTextLeft[6] = {41, 92, 125, 253, 413, 637};
constexpr int kTextTop[6] = {42, 92, 156, 284, 412, 540};
constexpr int kTextRight[6] = {400, 510, 718, 846, 1006, 1230};
constexpr int kTextBottom[6] = {400, 476, 544, 672, 800, 928};

// Rows are chapters 1-4 and columns missions 1-8: chapter 2, mission 3 gives 70.
constexpr int kComments[4][8] = {{33, 36, 40, 43, 46, 48, 51, 55},
                                 {62, 67, 70, 72, 75, 79, 85, 87},
                                 {92, 94, 97, 99, 101, 103, 106, 108},
                                 {113, 117, 119, 121, 123, 126, 128, 130}};

constexpr int kGameEndLesson = 2;  // the game loop ends the level

int Column() {
  // Clamped because each position table has exactly six entries.
  const int i = g_Display.modeIndex;
  return i < 0 ? 0 : (i > 5 ? 5 : i);
}

// A depth of 32 adds bit 0x10000. Ui_SheetName picks the folder by the same setting, so flags and
// pictures agree.
uint32_t SheetFlags() { return g_Settings.textureDepth == 32 ? 0x1010003u : 0x1000003u; }

void FreeSlot(int slot) { widgets::Art_FreeMemorySlot(slot); }

// Empties the slot first, so a reload does not leave the earlier texture behind.
void LoadSheet(int slot, const char* name) {
  FreeSlot(slot);
  widgets::Art_PutSlot(slot, prs_LoadMemoryTexture(Ui_SheetName(name).c_str(), SheetFlags()));
}

// Only creates the widget; the caller still has to set its draw and click functions and add it to
// the screen.
UiWidget* Button(const widgets::SpriteRect& r, int id, int x, int y) {
  return widgets::Widget_FromSprite(kWidgetButton, id, r, x, y);
}

void DrawSprite(const widgets::SpriteRect& r, int x, int y) {
  prs_SetRenderSource(widgets::Sprite_Texture(r));
  prs_DrawBitmapRect(r.left, r.top, x, y, r.Width(), r.Height());
}

// Without a font the one set last stays in use.
void SetFont(FontHandle font) {
  if (font) prs_SetFont(font);
}

int Lesson() { return g_Sim.level; }
int Step() { return g_World.tutorialStep; }

void EndSpeech() {
  Speech_CloseClip();
  Speech_Stop();
}

void ClosePopupIfOpen() {
  // 255 means that no popup is open. The test is needed because the call toggles.
  if (g_Ui.openPopup != 255) Popup_Toggle();
}

}  // namespace

widgets::SpriteRect Briefing_ButtonFrame() {
  return widgets::SpriteRect{kButtonSheet5Slot, 0, 0, 154, 30};
}
widgets::SpriteRect Tutorial_ButtonFrame() {
  return widgets::SpriteRect{kTutorialSheetSlot, 0, 0, 56, 56};
}
widgets::SpriteRect Tutorial_Icon() {
  return widgets::SpriteRect{kTutorialSheetSlot, 64, 0, 104, 40};
}
// The rectangle is 246 pixels wide, which is where the 123 in Tutorial_Draw comes from.
widgets::SpriteRect Tutorial_Banner() {
  return widgets::SpriteRect{kButtonSheetSlot, 266, 0, 512, 30};
}

// Any depth other than 32 leads to the 16Bit folder.
std::string Ui_SheetName(const char* name) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "images/MenuItems/%dBit/%s",
                g_Settings.textureDepth == 32 ? 32 : 16, name);
  return buffer;
}

// The lesson becomes a letter and the step a two-digit number counted from one: lesson 2, step 4
// ends in b05.jpg. Values out of range give an empty name, and Tutorial_Build then loads no
// picture.
std::string Tutorial_PictureName(int lesson, int step) {
  if (lesson < 1 || lesson > 3 || step < 0 || step > kTutorialLastStep) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "images/MenuItems/tutorial/%c%s%d.jpg", 'a' + lesson - 1,
                step + 1 < 10 ? "0" : "", step + 1);
  return buffer;
}

// Phrases lie in pairs, hint before text, with 12 pairs to a lesson. Lesson 1, step 0 has 280 and
// 281; lesson 2, step 3 has 310 and 311.
int Tutorial_HintPhrase(int lesson, int step) { return 256 + 2 * (12 * lesson + step); }
int Tutorial_TextPhrase(int lesson, int step) { return 257 + 2 * (12 * lesson + step); }

// Gives -1 outside the table, and Briefing_Build then stays silent.
int Briefing_CommentId(int chapter, int mission) {
  if (chapter < 1 || chapter > 4 || mission < 1 || mission > 8) return -1;
  return kComments[chapter - 1][mission - 1];
}

int Hud_LoadButtonSheets() {
  LoadSheet(kTutorialSheetSlot, "1024tutorial.tga");
  LoadSheet(kButtonSheetSlot, "mainbuttons01.tga");
  LoadSheet(kButtonSheet5Slot, "mainbuttons05.tga");
  return 0;
}

void Briefing_Build() {
  LoadSheet(kButtonSheet5Slot, "mainbuttons05.tga");
  const widgets::SpriteRect r = Briefing_ButtonFrame();
  UiWidget* w =
      Button(r, kBriefingOkId, (g_Display.width - r.right + r.left) / 2, kBriefingOkY[Column()]);
  w->draw = &Menu_DrawButtonLabel;
  w->click = &Briefing_OnOk;
  widgets::Widget_Add(w);
  const int comment = Briefing_CommentId(g_Sim.chapter, g_Sim.level);
  if (comment >= 0) {
    char key[32];
    // The level takes two digits and a fixed 0 follows: chapter 2, level 3 gives Kampagne/K2030.
    std::snprintf(key, sizeof key, "Kampagne/K%d%02d0", g_Sim.chapter, g_Sim.level);
    Comment_Say(comment, key, 1, 3);
  }
}

// The level loading loads the sheets; a screen built before it did (or after it failed) tries
// once more, so that its buttons have their pictures.
static void EnsureSheet(int slot, const char* name) {
  if (widgets::g_InterfaceTextures[slot] == nullptr) LoadSheet(slot, name);
}

void Tutorial_Build() {
  EnsureSheet(kButtonSheetSlot, "mainbuttons01.tga");
  EnsureSheet(kButtonSheet5Slot, "mainbuttons05.tga");
  // Freed even if the new step has no picture, so that the previous step's cannot stay on the
  // page; Tutorial_Draw skips an empty slot.
  FreeSlot(kTutorialPictureSlot);
  const std::string picture = Tutorial_PictureName(Lesson(), Step());
  if (!picture.empty()) {
    widgets::Art_PutSlot(kTutorialPictureSlot, prs_LoadMemoryTexture(picture.c_str(), 0x1000000u));
  }
  const widgets::SpriteRect r = Briefing_ButtonFrame();
  const int c = Column();
  UiWidget* next = Button(r, kTutorialContinueId, kContinueX[c], kTutorialButtonY[c]);
  next->draw = &Menu_DrawButtonLabel;
  next->click = &Briefing_OnOk;
  widgets::Widget_Add(next);
  UiWidget* quit = Button(r, kTutorialQuitId, kQuitX[c], kTutorialButtonY[c]);
  quit->draw = &Menu_DrawButtonLabel;
  quit->click = &Tutorial_OnQuit;
  widgets::Widget_Add(quit);
}

void Tutorial_Draw() {
  const int c = Column();
  const int lineHeight = widgets::Ui_LargeArt() ? 17 : 14;
  Render_Reset2D();
  // Painted from back to front: a dark veil over the game, panel, black page and border, then
  // banner, picture and text. The buttons come last and lie on top.
  prs_SetConstantColor(0x60000000u);
  prs_FillSolidRect(0, 0, g_Display.width, g_Display.height);
  prs_SetConstantColor(0xFFFFFFFFu);
  widgets::Panel_DrawBackground(kPanelLeft[c], kPanelTop[c], kPanelRight[c] - kPanelLeft[c],
                                kPanelBottom[c] - kPanelTop[c]);
  prs_SetConstantColor(0xFF000000u);
  const int fw = kFrameRight[c] - kFrameLeft[c];
  const int fh = kFrameBottom[c] - kFrameTop[c];
  prs_FillSolidRect(kFrameLeft[c], kFrameTop[c], fw, fh);
  prs_SetConstantColor(0xFFFFFFFFu);
  widgets::Panel_DrawBorder(kFrameLeft[c], kFrameTop[c], fw, fh);
  DrawSprite(Tutorial_Banner(), (kPanelLeft[c] + kPanelRight[c]) / 2 - 123, kPanelTop[c] - 9);
  if (widgets::g_InterfaceTextures[kTutorialPictureSlot]) {
    prs_SetRenderSource(widgets::g_InterfaceTextures[kTutorialPictureSlot]);
    prs_DrawBitmapRect(0, 0, kPictureX[c], kPictureY[c], 200, 384);
  }
  SetFont(UiFont_Plain());
  widgets::Text_DrawRich(Phrase_Get(Tutorial_TextPhrase(Lesson(), Step())), kTextLeft[c],
                         kTextTop[c], kTextRight[c] - kTextLeft[c], kTextBottom[c] - kTextTop[c],
                         lineHeight, 5);
  widgets::Widget_DrawAll();
}

void Hud_BuildTutorialButton() {
  EnsureSheet(kTutorialSheetSlot, "1024tutorial.tga");
  const widgets::SpriteRect r = Tutorial_ButtonFrame();
  UiWidget* w = Button(r, kTutorialButtonId, widgets::Ui_LargeArt() ? 156 : 100, 5);
  w->draw = &Hud_DrawTutorialButton;
  w->click = &Hud_OnTutorialButton;
  widgets::Widget_Add(w);
}

int Hud_DrawTutorialButton(UiWidget*) {
  Render_Reset2D();
  int alpha = 255;
  if (ML_MenueTyp != kScreenTutorial) {
    // Swings around 175 by 80, so the icon pulses between 95 and 255; on the tutorial page itself
    // it stays solid.
    alpha = 175 - static_cast<int>(std::trunc(std::sin(4.0f * AnimClock_Seconds()) * -80.0f));
  }
  prs_SetConstantColor((static_cast<uint32_t>(alpha & 0xFF) << 24) | 0xFFFFFFu);
  DrawSprite(Tutorial_Icon(), widgets::Ui_LargeArt() ? 185 : 129, 23);
  // Once the lesson has ended only the icon is drawn, without step count or hint.
  if (g_Sim.gameEnd == kGameEndLesson) return 0;
  SetFont(UiFont_Plain());
  prs_SetConstantColor(0xFFFFFFFFu);
  const bool narrow = g_Display.width <= 640;
  const int x = narrow ? 18 : 22;
  const int width = (widgets::Ui_LargeArt() ? 154 : 98) - x;
  const int height = 106 - (narrow ? 34 : 38);
  char line[96];
  // Steps count from zero, so step 0 reads 1/11.
  std::snprintf(line, sizeof line, "%s: %d/11", Phrase_Get(279), Step() + 1);
  widgets::Text_DrawRich(line, x, 19, width, height, 14, 5);
  widgets::Text_DrawRich(Phrase_Get(Tutorial_HintPhrase(Lesson(), Step())), x, narrow ? 34 : 38,
                         width, height, 13, 5);
  return 0;
}

int Hud_OnTutorialButton(UiWidget*) {
  Screen_SetType(kScreenTutorial);
  Game_SetPause(true);
  return 0;
}

// The widget's id doubles as the phrase number of its label, so a new button needs an id that
// names its text.
int Menu_DrawButtonLabel(UiWidget* w) {
  Render_Reset2D();
  prs_SetTextMode(3);
  SetFont(UiFont_Plain());
  // The captured bit is masked out, so a button under the pointer keeps its highlight while it is
  // held.
  prs_SetConstantColor((w->state & ~kWidgetCaptured) == kWidgetHover ? 0xFFFFEB9Bu : 0xFF000000u);
  prs_DrawText(w->x + w->width / 2, w->y + (widgets::Ui_LargeArt() ? 3 : 10), Phrase_Get(w->id));
  prs_SetConstantColor(0xFFFFFFFFu);
  return 0;
}

// Play resumes in the last game view first; the branches for a tutorial step may then replace that
// screen.
int Briefing_OnOk(UiWidget*) {
  Game_SetPause(false);
  Screen_SetType(Screen_LastGameView());
  FreeSlot(kTutorialPictureSlot);
  // Only a tutorial level is a lesson: a step left over from an earlier lesson must never end
  // another kind of match.
  if (g_Sim.chapter == kTutorialChapter) {
    g_Ui.continueSignal = 1;
    const int lesson = Lesson();
    const int step = Step();
    // The first two steps of lesson 1 lead to the castle view whatever was shown before. Storing
    // it as the last game view makes later returns land there as well.
    if (lesson == 1 && step <= 1) {
      g_Ui.lastGameView = kScreenCastleView;
      Screen_SetType(kScreenCastleView);
      return 0;
    }
    if (step >= kTutorialLastStep) {
      EndSpeech();
      Tutorial_Finish();
      ClosePopupIfOpen();
      // Lessons 1 and 2 ask for the next one; after lesson 3 there is none, so the game goes back
      // to the main menu.
      if (lesson == 1 || lesson == 2) {
        Match_RequestNextLesson(kGameEndLesson);
        Screen_SetType(kScreenCastleView);
      } else {
        Game_ReturnToMenus();
        Match_RequestMenu(kGameEndLesson);
        Screen_SetType(kScreenMainMenu);
      }
      Game_SetPause(false);
      FreeSlot(kTutorialPictureSlot);
    }
  } else if (g_Sim.chapter >= 1 && g_Sim.chapter <= 4) {
    // Cuts off the comment that Briefing_Build started for the campaign mission.
    EndSpeech();
  }
  return 0;
}

// Leaves from any step with the same calls as the end of lesson 3, so no next lesson is requested.
int Tutorial_OnQuit(UiWidget*) {
  EndSpeech();
  Game_ReturnToMenus();
  Tutorial_Finish();
  Game_SetPause(false);
  Match_RequestMenu(kGameEndLesson);
  ClosePopupIfOpen();
  Screen_SetType(kScreenMainMenu);
  FreeSlot(kTutorialPictureSlot);
  return 0;
}

int Ui_BackToMainMenu(UiWidget*) {
  // Checked before anything is cleared or switched, while setup screen 3 still counts as open.
  if (SetupScreen_IsOpen(3)) LanBrowser_Free();
  widgets::Widget_ClearAll();
  if (!SetupScreen_IsOpen(0)) {
    // Saved before Screen_SetType makes the main menu the current screen; afterwards the screen to
    // return to would be lost.
    g_Ui.popupReturnScreen = ML_MenueTyp;
    g_Ui.openPopup = 0;
    Screen_SetType(kScreenMainMenu);
    Popup_Rebuild(1);
  } else {
    // With setup screen 0 already open the type is set directly, and the popup's own back command
    // does the rest.
    ML_MenueTyp = kScreenMainMenu;
    Popup_Command(kPopupBack);
  }
  return 1;
}

}  // namespace ui
