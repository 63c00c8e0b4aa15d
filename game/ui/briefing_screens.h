// The two screens over a paused match: the mission briefing with its OK button and spoken
// text, and the tutorial screen with the step's picture and text, its continue and quit
// buttons, and the tutorial button of the game views that opens it.
#pragma once

#include <cstdint>
#include <string>

#include "game/widgets/interface_art.h"
#include "game/widgets/widget_list.h"

namespace ui {

// Interface texture slots these screens fill.
constexpr int kTutorialSheetSlot = 8;
constexpr int kButtonSheetSlot = 9;
constexpr int kButtonSheet5Slot = 10;
constexpr int kTutorialPictureSlot = 11;

constexpr int kBriefingOkId = 437;
constexpr int kTutorialContinueId = 277;
constexpr int kTutorialQuitId = 278;
constexpr int kTutorialButtonId = 1070;
constexpr int kTutorialChapter = 6;
constexpr int kTutorialLastStep = 10;

// The pieces of the button sheets these screens cut out (the same on every screen width).
widgets::SpriteRect Briefing_ButtonFrame();  // 154 x 30 in the fifth button sheet
widgets::SpriteRect Tutorial_ButtonFrame();  // the tutorial button's frame in the tutorial sheet
widgets::SpriteRect Tutorial_Icon();         // the pulsing icon in the tutorial sheet
widgets::SpriteRect Tutorial_Banner();       // the title banner, beside the rows of the row sheet

// "images/MenuItems/%dBit/<name>" for the settings' texture depth (16 or 32).
std::string Ui_SheetName(const char* name);
// The step picture of a lesson (1-3) and step (0-10); empty outside them.
std::string Tutorial_PictureName(int lesson, int step);
// The phrases of a lesson's step: the hint and the full text.
int Tutorial_HintPhrase(int lesson, int step);
int Tutorial_TextPhrase(int lesson, int step);
// The briefing's comment id for a campaign mission; -1 when it has none.
int Briefing_CommentId(int chapter, int mission);

int Hud_LoadButtonSheets();
void Briefing_Build();
void Tutorial_Build();
void Tutorial_Draw();
void Hud_BuildTutorialButton();
int Hud_DrawTutorialButton(UiWidget* widget);
int Hud_OnTutorialButton(UiWidget* widget);
int Menu_DrawButtonLabel(UiWidget* widget);
int Briefing_OnOk(UiWidget* widget);
int Tutorial_OnQuit(UiWidget* widget);
int Ui_BackToMainMenu(UiWidget* widget);

}  // namespace ui
