// This peer's view as the rules see it: the screen, the selection, the camera's heading, the
// cursor's cell and the tutorial's signals. The shell stamps it from the interface and the
// camera before every tick, simrun from the order log's "interface" lines, and the rules read
// nothing of the interface but this record, so the game and simrun see one view. What a rule
// changes in the view (a selection whose object is gone, a tutorial signal taken, the game view
// to return to) it changes here, and the interface takes the change at once (View_Take).
#pragma once

#include <cstdint>
#include <cstdio>

struct LocalView {
  uint8_t screen = 0;            // the screen type
  uint8_t selectedWeapon = 255;  // slot of the local player, 255 none
  uint8_t selectedPiece = 255;
  uint8_t shotView = 0;
  uint8_t openPopup = 255;  // 255 none
  uint8_t popupReturnScreen = 0;
  uint8_t lastGameView = 0;  // 2, 4 or 6: the game view the switch last left
  uint8_t cellX = 0;         // the build cursor's cell and mode
  uint8_t cellZ = 0;
  uint8_t cursorMode = 0;
  // Raised by the interface, taken by the tutorial.
  uint8_t continueSignal = 0;
  uint8_t selectionSignal = 0;
  uint8_t piecePickSignal = 0;
  uint8_t weaponSelectionCount = 0;
  uint8_t castleViewSignal = 0;
  // The local player's weapon or piece a rule has just removed, for the interface to drop from
  // its selection (kViewWeaponGone, kViewPieceGone).
  uint8_t goneWeapon = 255;
  uint8_t gonePiece = 255;
  uint8_t unused[3] = {};      // no padding: the state list copies the record's bytes
  int32_t heading = 0;         // 12-bit viewing direction outside the aiming screens
  int32_t headingDegrees = 0;  // the same in whole degrees (0-359)
};

// The fields a rule changed, one bit each, as View_Take hands them to the interface.
enum LocalViewField : uint32_t {
  kViewSelectedWeapon = 1u << 0,
  kViewSelectedPiece = 1u << 1,
  kViewLastGameView = 1u << 2,
  kViewPopupReturnScreen = 1u << 3,
  kViewContinueSignal = 1u << 4,
  kViewSelectionSignal = 1u << 5,
  kViewPiecePickSignal = 1u << 6,
  kViewWeaponSelectionCount = 1u << 7,
  kViewCastleViewSignal = 1u << 8,
  kViewWeaponGone = 1u << 9,
  kViewPieceGone = 1u << 10,
};

// Written only through the functions below (and the state list's snapshot and reset).
extern LocalView g_LocalView;

// The view as it stands before a tick, or as a test sets it.
void View_Stamp(const LocalView& view);

// The values of the view a tutorial lesson reads inside its ticks, in the order of the order
// log's "interface" order: the screen, the chosen weapon, the weapon view, the heading in whole
// degrees (0 when out of range), the five signals and the open popup.
constexpr int kLessonViewValues = 10;
void View_LessonValues(const LocalView& view, int* values);
// In a tutorial lesson (chapter 6), the hash log's "view <tick> <values>" line of the view the
// coming tick reads, so that the game's log and simrun's can be compared; nothing elsewhere.
void View_LogLessonValues(std::FILE* log);

// The rules' changes: each writes the record and hands the field to the interface.
void View_SelectWeapon(uint8_t slot);
void View_SelectPiece(uint8_t slot);
// The local player's weapon or piece in the slot is gone: no longer selected, here or in the
// interface (whose selection may have moved on since the stamp).
void View_ForgetWeapon(uint8_t slot);
void View_ForgetPiece(uint8_t slot);
void View_SetLastGameView(uint8_t type);
void View_SetPopupReturnScreen(uint8_t type);
// Takes one tutorial signal (a kView...Signal bit or kViewWeaponSelectionCount): back to 0.
void View_TakeSignal(LocalViewField signal);
// The rules' screen switch: the screen and the game view to return to, as the switch leaves
// them, then the interface's switch.
void View_SwitchScreen(int type);
