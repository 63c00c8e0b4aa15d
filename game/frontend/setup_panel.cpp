/*
 * Draws the shared rule options from the set-up record in fixed columns, labels and values in
 * separate passes that must agree on row positions. The own slot's ready flag, the host flag and
 * the game type decide whether values appear in editable fields or as plain text. The extra-list
 * flag hides the rows of object kinds in both passes. On the hotseat screen some rows get greyed
 * pictures in place of controls. The map-row lookup here also serves the filling of the match
 * set-up.
 */
#include "game/frontend/setup_panel.h"

#include <cstdio>

#include "game/core/presentation_units.h"
#include "game/frontend/drop_down_list.h"
#include "game/frontend/setup_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/session_hooks.h"
#include "game/sim/slot_table.h"
#include "game/widgets/interface_art.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

constexpr uint32_t kGreyPicture = 0xFF8C8C8Cu;
constexpr uint32_t kGreyLabel = 0xFF282828u;

// Pieces of the main menu's sheet (slot 6): left, top, width, height.
struct Piece {
  int x, y, w, h;
};
constexpr Piece kCornerTopLeft = {116, 104, 4, 4};
constexpr Piece kCornerTopRight = {132, 104, 4, 4};
constexpr Piece kCornerBottomLeft = {116, 120, 4, 4};
constexpr Piece kCornerBottomRight = {132, 120, 4, 4};
constexpr Piece kEdgeLeft = {116, 107, 3, 14};
constexpr Piece kEdgeTop = {119, 104, 14, 3};
constexpr Piece kEdgeRight = {133, 107, 3, 14};
constexpr Piece kEdgeBottom = {119, 121, 14, 3};
constexpr Piece kMinusPicture = {123, 0, 19, 22};
constexpr Piece kPlusPicture = {144, 0, 19, 22};
constexpr Piece kLoneSwitch = {232, 176, 22, 22};

void Put(const Piece& p, int x, int y) { prs_DrawBitmapRect(p.x, p.y, x, y, p.w, p.h); }

// A control the hotseat screen does not have: its picture, greyed.
void Greyed(const Piece& p, int x, int y) {
  prs_SetConstantColor(kGreyPicture);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  Put(p, x, y);
}

// Greyed pictures need both the open hotseat screen and the custom type; with a preset type the
// hotseat screen gets ordinary labels.
bool HotseatLook() { return g_HotseatSetupOpen && g_Setup.gameType == kTypeCustom; }

// The own slot is -1 while a join is unanswered; slot 0 then stands in, which keeps the index
// within the table.
bool OwnSlotReady() {
  const int own = g_Slots.ownSlot >= 0 && g_Slots.ownSlot < kPlayerSlots ? g_Slots.ownSlot : 0;
  return g_Slots.slots[own].ready != 0;
}

void Label(int x, int y, int phrase) {
  prs_SetConstantColor(kBlack);
  prs_DrawText(x, y, Phrase_Get(phrase));
}

// A label of a row with no control on the hotseat screen: the greyed picture first.
void HotseatLabel(int x, int y, int phrase, void (*picture)(int y)) {
  // The picture callback receives the label's y, so picture and text stay on one row. It also
  // changes the constant colour, which is why the label colour is set after it.
  if (!HotseatLook()) {
    Label(x, y, phrase);
    return;
  }
  picture(y);
  prs_SetConstantColor(kGreyLabel);
  prs_DrawText(x, y, Phrase_Get(phrase));
}

// The x positions fit the value field and label: the plus picture covers 360 to 378, the field at
// 277 with width 102 ends at the same pixel, and the label starts at 381.
void CounterPictures(int y) {
  Greyed(kMinusPicture, 277, y);
  Greyed(kPlusPicture, 360, y);
}
void SwitchPictureRight(int y) { Greyed(kLoneSwitch, 530, y); }
void SwitchPictureMiddle(int y) { Greyed(kLoneSwitch, 310, y); }

// One row of the value pass: which counter to read, where its field goes when editable, and where
// the plain number goes otherwise.
struct CounterValue {
  int counter;
  int y;
  int fieldX, fieldWidth;
  int plainX;
  bool unitWord;    // a row of the object kinds, shown only without the extra lists
  bool minutes;     // "%d min"
  bool hotseatOff;  // its field is disabled on the hotseat screen
};
constexpr CounterValue kCounterValues[] = {
    {5, 226, 277, 102, 341, false, false, false}, {4, 226, 530, 70, 562, false, false, false},
    {0, 249, 40, 70, 100, true, false, false},    {6, 249, 277, 102, 341, false, true, true},
    {7, 251, 530, 70, 562, false, false, false},  {1, 272, 40, 70, 100, true, false, false},
    {8, 272, 277, 102, 341, false, true, true},   {2, 295, 40, 70, 100, true, false, false},
    {3, 318, 40, 70, 100, true, false, false},
};

struct SwitchValue {
  int sw;
  int x, y;
};
// The table has no entry for switch 7, so its value is not drawn here. The rows at x 48 are the
// object kinds that KindSwitch picks out; a row added there needs adding to that test too.
constexpr SwitchValue kSwitchValues[] = {
    {0, 540, 276},  {1, 300, 295}, {2, 540, 301},  {3, 300, 318}, {4, 540, 326},
    {5, 48, 341},   {6, 300, 341}, {8, 48, 364},   {9, 300, 364}, {10, 48, 387},
    {11, 320, 387}, {12, 48, 410}, {13, 320, 410}, {14, 48, 433}, {15, 320, 433},
};

// The map each row of the map list names: the 24 ordinary maps, then maps 6, 13, 20 and 27.
constexpr uint8_t kMapListOrder[28] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 14, 15,
                                       16, 17, 18, 19, 21, 22, 23, 24, 25, 26, 6,  13, 20, 27};

bool KindSwitch(int sw) { return sw == 5 || sw == 8 || sw == 10 || sw == 12 || sw == 14; }

}  // namespace

// Row numbers and map numbers part after row 6: row 1 gives map 0, row 7 gives map 7 because map 6
// is held back, and row 25 gives map 6.
int SetupPanel_MapOfRow(int row) { return row >= 1 && row <= 28 ? kMapListOrder[row - 1] : -1; }

bool SetupPanel_Editable() {
  return g_Setup.gameType == kTypeCustom && g_LobbyHost == 1 && !OwnSlotReady();
}

void SetupPanel_DrawOptionLabels() {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(1);
  const bool kinds = g_Setup.extraList == 0;
  const auto& c = g_Setup.counters;
  Label(381, 226, 432);
  Label(602, 226, 431);
  if (OwnSlotReady() || g_Setup.gameType != kTypeCustom) Label(40, 226, 394);
  // A count of exactly 1 selects its own phrase, while 0 and 2 or more share the other one. The
  // same choice is made for counters 1, 2 and 3 below.
  if (kinds) Label(120, 249, c[0] == 1 ? 42 : 427);
  HotseatLabel(381, 249, 429, CounterPictures);
  Label(602, 251, 428);
  if (kinds) Label(120, 272, c[1] == 1 ? 54 : 426);
  HotseatLabel(381, 272, 425, CounterPictures);
  Label(560, 276, 424);
  if (kinds) Label(120, 295, c[2] == 1 ? 26 : 423);
  Label(320, 295, 422);
  HotseatLabel(560, 301, 417, SwitchPictureRight);
  if (kinds) Label(120, 318, c[3] == 1 ? 420 : 419);
  Label(320, 318, 418);
  HotseatLabel(560, 326, 421, SwitchPictureRight);
  if (kinds) Label(70, 341, 32);
  Label(320, 341, 415);
  if (kinds) Label(70, 364, 28);
  Label(320, 364, 414);
  if (kinds) Label(70, 387, 30);
  HotseatLabel(340, 387, 413, SwitchPictureMiddle);
  if (kinds) Label(70, 410, 34);
  Label(340, 410, 412);
  if (kinds) Label(70, 433, 35);
  HotseatLabel(340, 433, 25, SwitchPictureMiddle);
  // White is restored so that whatever is drawn next does not inherit the label colour.
  prs_SetConstantColor(kWhite);
}

void SetupPanel_DrawOptionValues() {
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetTextMode(3);
  const bool editable = SetupPanel_Editable();
  const uint32_t colour = editable ? kWhite : kBlack;
  prs_SetConstantColor(colour);
  const bool kinds = g_Setup.extraList == 0;
  char text[32];
  for (const CounterValue& v : kCounterValues) {
    if (v.unitWord && !kinds) continue;
    // The longest int with its sign takes 11 characters, so with " min" and the terminator the
    // text needs 16 of the 32 bytes.
    std::snprintf(text, sizeof text, v.minutes ? "%d min" : "%d", g_Setup.counters[v.counter]);
    if (editable) {
      // On the hotseat screen the two minute counters still show their values, but in disabled
      // fields.
      const int enabled = v.hotseatOff && g_HotseatSetupOpen ? 0 : 1;
      ValueField_Draw(v.fieldX, v.y, v.fieldWidth, text, widgets::g_MenuFonts.large, enabled);
    } else {
      prs_DrawText(v.plainX, v.y, text);
    }
  }
  // Switch states are written as words just in the read-only view: phrase 404 for a nonzero
  // switch, 405 for zero.
  if (!editable) {
    prs_SetFont(widgets::g_MenuFonts.medium);
    prs_SetTextMode(3);
    prs_SetConstantColor(colour);
    for (const SwitchValue& v : kSwitchValues) {
      if (KindSwitch(v.sw) && !kinds) continue;
      prs_DrawText(v.x, v.y, Phrase_Get(g_Setup.switches[v.sw] ? 404 : 405));
    }
  }
  prs_SetConstantColor(kWhite);
}

void SetupPanel_DrawMinimapFrame() {
  constexpr int x0 = 643;
  constexpr int y0 = 157;
  constexpr int w = 124;
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kMenuButtons3]);
  const auto edgesAt = [](int x) {
    Put(kEdgeBottom, x, y0 - 7);
    Put(kEdgeTop, x, y0 - 107);
  };
  // The 14-pixel edge pieces do not divide the span evenly. The loop places them at x 652, 666 and
  // so on to 722, and the extra piece at 735 overlaps the last by one pixel so that the edge ends
  // at 749, where the right corners begin.
  for (int x = x0 + 9; x <= x0 + w - 18 - 14; x += 14) edgesAt(x);
  edgesAt(x0 + w - 18 - 14);
  Put(kCornerBottomLeft, x0 + 7, y0 - 8);
  Put(kCornerBottomRight, x0 + w - 18, y0 - 8);
  Put(kCornerTopLeft, x0 + 7, y0 - 107);
  Put(kCornerTopRight, x0 + w - 18, y0 - 107);
  const auto sidesAt = [](int y) {
    Put(kEdgeLeft, x0 + 7, y);
    Put(kEdgeRight, x0 + w - 17, y);
  };
  // The same tiling runs downwards: pieces at y 53 to 123 in steps of 14, then one at 136 that
  // ends at 150, level with the bottom edge.
  for (int y = y0 - 104; y <= y0 - 7 - 14; y += 14) sidesAt(y);
  sidesAt(y0 - 7 - 14);
  prs_SetConstantColor(kWhite);
}

}  // namespace fe
