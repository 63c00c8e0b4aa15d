/*
 * Keeps the single view record the rules read and carries their changes to it. View_Stamp replaces
 * the whole record; the setters then change a field first and report its bit through Changed, so
 * the hook finds the new value already in place. View_SwitchScreen reports no bit and ends in
 * Screen_SetType instead. The lesson values are copied out in one fixed order, which the log line
 * shares.
 */
#include "game/sim/local_view.h"

#include "game/sim/screen_types.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"

LocalView g_LocalView;

namespace {

void Changed(uint32_t field) { View_Take(g_LocalView, field); }

}  // namespace

void View_Stamp(const LocalView& view) { g_LocalView = view; }

void View_LessonValues(const LocalView& view, int* values) {
  const int heading = view.headingDegrees;
  // The order is a format shared with the log, so a new value changes every line. A heading of 359
  // stays, while 360 or -1 becomes 0.
  const int v[kLessonViewValues] = {
      view.screen,           view.selectedWeapon,
      view.shotView,         heading >= 0 && heading < 360 ? heading : 0,
      view.continueSignal,   view.selectionSignal,
      view.piecePickSignal,  view.weaponSelectionCount,
      view.castleViewSignal, view.openPopup};
  for (int i = 0; i < kLessonViewValues; ++i) values[i] = v[i];
}

void View_LogLessonValues(std::FILE* log) {
  if (!log || g_Sim.chapter != 6) return;
  int v[kLessonViewValues];
  View_LessonValues(g_LocalView, v);
  std::fprintf(log, "view %u", static_cast<unsigned>(g_Sim.tick));
  for (int x : v) std::fprintf(log, " %d", x);
  std::fputc('\n', log);
  // Flushed line by line, so a run that stops early still leaves its last view in the log.
  std::fflush(log);
}

void View_SelectWeapon(uint8_t slot) {
  g_LocalView.selectedWeapon = slot;
  Changed(kViewSelectedWeapon);
}

void View_SelectPiece(uint8_t slot) {
  g_LocalView.selectedPiece = slot;
  Changed(kViewSelectedPiece);
}

void View_ForgetWeapon(uint8_t slot) {
  // Only the clearing depends on a match: goneWeapon is set and reported even when another slot is
  // selected here.
  if (g_LocalView.selectedWeapon == slot) g_LocalView.selectedWeapon = 255;
  g_LocalView.goneWeapon = slot;
  Changed(kViewWeaponGone);
}

void View_ForgetPiece(uint8_t slot) {
  if (g_LocalView.selectedPiece == slot) g_LocalView.selectedPiece = 255;
  g_LocalView.gonePiece = slot;
  Changed(kViewPieceGone);
}

void View_SetLastGameView(uint8_t type) {
  g_LocalView.lastGameView = type;
  Changed(kViewLastGameView);
}

void View_SetPopupReturnScreen(uint8_t type) {
  g_LocalView.popupReturnScreen = type;
  Changed(kViewPopupReturnScreen);
}

void View_TakeSignal(LocalViewField signal) {
  LocalView& v = g_LocalView;
  switch (signal) {
    case kViewContinueSignal: v.continueSignal = 0; break;
    case kViewSelectionSignal: v.selectionSignal = 0; break;
    case kViewPiecePickSignal: v.piecePickSignal = 0; break;
    case kViewWeaponSelectionCount: v.weaponSelectionCount = 0; break;
    case kViewCastleViewSignal: v.castleViewSignal = 0; break;
    // A bit that is no signal changes nothing and is not reported.
    default: return;
  }
  Changed(signal);
}

void View_SwitchScreen(int type) {
  // As the switch leaves them; the interface's own switch keeps its copy alike.
  g_LocalView.screen = static_cast<uint8_t>(type);
  if (Screen_IsGameView(type)) g_LocalView.lastGameView = static_cast<uint8_t>(type);
  g_LocalView.shotView = 0;
  Screen_SetType(type);
}
