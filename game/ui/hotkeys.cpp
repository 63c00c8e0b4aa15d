/*
 * Turns the keyboard state into actions once per frame. Hotkeys_Process first ages the key
 * latches, then settles pause and chat, either of which can end the pass, and after that reads the
 * general keys, the menu keys, the weapon numbers and the keys of the current screen. Keys are
 * looked up by binding slot, and a press is latched when it is acted on, so the first reader in
 * this order consumes it. Steps may switch the screen, so later ones read ML_MenueTyp afresh.
 * Aiming and unit changes leave as commands instead of being written into the weapon record.
 */
#include "game/ui/hotkeys.h"

#include <cstring>
#include <initializer_list>

#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/presentation_units.h"
#include "game/core/screen_capture.h"
#include "game/core/sound_services.h"
#include "game/sim/debug_orders.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/aiming_panel.h"
#include "game/ui/build_cursor.h"
#include "game/ui/command_handlers.h"
#include "game/ui/hud_draw.h"
#include "game/ui/popup_commands.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_switch.h"
#include "game/ui/target_select.h"
#include "game/ui/ui_state.h"
#include "game/widgets/hud_layout.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace ui {

ChatLine g_ChatLine;
HotkeyState g_Hotkeys;

namespace {

// The mask keeps the result in 0-3, so it can index the player records directly.
int Local() { return g_Sim.localPlayer & 3; }
bool Network() { return g_Sim.sessionRole != kRoleLocal; }

// A slot outside the table gives the unbound key, which is how a caller passes -1 for no
// alternative key.
int KeyOf(int slot) {
  return slot >= 0 && slot < kKeyBindingSlots ? g_KeyBindings[slot] : kUnboundKey;
}
// The range test guards the index into the 256 key states; code 0 and unbound keys read as up.
bool Down(int key) { return key != kUnboundKey && key > 0 && key < 256 && g_Input.keyDown[key]; }
bool Held(int slot, int other = -1) { return Down(KeyOf(slot)) || Down(KeyOf(other)); }

// A press acts once: a key of the pair that is down and not yet acted on. Each key keeps its own
// latch, so holding the second key of a pair does not act again every frame.
bool PressedKey(int key);

// The first loop only decides and the second latches every key of the pair that is down. Two keys
// going down in the same frame thus count as one press, and neither acts again on the next frame.
// A true result consumes the press, so callers that must not lose it test their other conditions
// first.
bool Pressed(int slot, int other = -1) {
  bool act = false;
  for (int s : {slot, other}) {
    const int k = KeyOf(s);
    if (!Down(k)) continue;
    if (!Input_KeyLatched(k)) act = true;
  }
  if (!act) return false;
  for (int s : {slot, other}) {
    const int k = KeyOf(s);
    if (Down(k)) Input_LatchKey(k);
  }
  return true;
}

// A raw key (not a slot) acting once per press.
bool PressedKey(int key) {
  if (!Down(key) || Input_KeyLatched(key)) return false;
  Input_LatchKey(key);
  return true;
}

// A held key with repeat: acts on the press, then whenever its held time passes 250 ms, which
// then drops by the step.
bool Repeated(int slot, int other, int32_t step) {
  // The first key of the pair that is down decides alone; the second is not asked while the first
  // is held.
  for (int s : {slot, other}) {
    const int k = KeyOf(s);
    if (!Down(k)) continue;
    return Input_TakeKeyRepeat(k, kRepeatStart, step);
  }
  return false;
}

// Sixteen ticks make one game second: tick 960 gives 60. The level's phase values are multiplied
// by 60 before they are compared with this.
int32_t GameSeconds() { return static_cast<int32_t>(g_Sim.tick / 16); }

bool ClockRunning() { return g_Sim.tick != 0; }

void TogglePause() {
  Game_SetPause(!g_Game.pauseFlag);
  if (Network()) Net_AnnouncePause(g_Game.pauseFlag);
}

// Clears the pause outright instead of toggling it, so a call on a running match cannot pause it.
void Resume() {
  Game_SetPause(false);
  if (Network()) Net_AnnouncePause(0);
  Screen_SetType(kScreenCastleView);
}

// Marks every key now down as already acted on, so each must be released before Pressed reports it
// again.
void LatchHeldKeys() {
  for (int k = 1; k < 256; ++k) {
    if (g_Input.keyDown[k]) Input_LatchKey(k);
  }
}

void ChatInput() {
  static constexpr widgets::LayoutTable kChatWidth = {406, 406, 730, 730, 730, 730};
  widgets::Hud_SetFont(0);
  ChatLine& c = g_ChatLine;
  for (uint8_t ch = Input_PopTypedChar(); ch != 0; ch = Input_PopTypedChar()) {
    if (ch == '\r') {
      // Return closes the line without sending it; ChatKeys does the sending. Characters still
      // queued stay there and are discarded when the line is next opened.
      c.open = 0;
      return;
    }
    if (ch == '\b') {
      if (c.length > 0) c.text[--c.length] = '\0';
      continue;
    }
    // At 63 characters the rest is still taken from the queue but dropped, which leaves the last
    // array element for the terminator.
    if (c.length >= kChatLineLength) continue;
    c.text[c.length++] = static_cast<char>(ch);
    c.text[c.length] = '\0';
    // The character is stored first and measured with the line, then taken back if the line has
    // become too wide for the layout.
    if (prs_StrLen(c.text) > widgets::Hud_Pick(kChatWidth)) c.text[--c.length] = '\0';
  }
}

// Checks only that the selection lies within the slot range, and gives null otherwise. Callers
// treat null as no weapon selected.
WeaponSlot* SelectedWeapon() {
  const int slot = g_Ui.selectedWeapon;
  if (slot >= kWeaponSlots) return nullptr;
  return &g_Players[Local()].weapons[slot];
}

// Key steps work on local copies of the aim, so several keys in one frame result in at most one
// aim command. Without a selected weapon the screen falls back to the castle view.
void AimingKeys() {
  WeaponSlot* s = SelectedWeapon();
  if (!s) {
    Input_ResetState();
    Screen_SetType(kScreenCastleView);
    return;
  }
  const int w = Local();
  const int slot = g_Ui.selectedWeapon;
  // Both top bits must be set for this exit; one of them alone leaves the aiming keys working.
  if ((s->state & 0xC000) == 0xC000) {
    Hud_DisableWidget(1010);
    return;
  }
  Hud_SetWidgetEnabled(1010, (s->state & 0xFFF) == 0);
  const bool ctrl = Held(kKeyLargeStep);
  const int kind = PlacementKind(s->placement);
  const bool elevationKind = kinds::AimsByElevation(kind);
  int orientation = s->w.targetOrientation;
  int power = s->w.power;
  bool changed = false;
  for (int direction : {1, -1}) {
    if (!Repeated(direction > 0 ? kKeyAimUp : kKeyAimDown,
                  direction > 0 ? kKeyAimUpAlt : kKeyAimDownAlt, kAimRepeatStep))
      continue;
    if (elevationKind) {
      // The elevation sits above the low 10 bits and the heading within them. Elevation 30 with
      // heading 100 is 30820; one step up gives 31844 and leaves the heading alone.
      const int e = Hotkeys_StepElevation(orientation >> 10, direction, ctrl);
      orientation = (orientation & 0x3FF) | (e << 10);
    } else {
      power = Hotkeys_StepPower(power, direction, ctrl);
    }
    changed = true;
  }
  for (int direction : {1, -1}) {
    if (!Repeated(direction > 0 ? kKeyTurnLeft : kKeyTurnRight,
                  direction > 0 ? kKeyTurnLeftAlt : kKeyTurnRightAlt, kAimRepeatStep))
      continue;
    orientation =
        (orientation & 0xFC00) | Hotkeys_StepHeading(orientation & 0x3FF, direction, ctrl);
    changed = true;
  }
  // The weapon view works on every level: no level forbids targets (the level record has no
  // byte for it).
  if (Held(kKeyWeaponView, kKeyWeaponViewAlt)) {
    // Only a fresh press starts the view. A key already latched when this screen opened leaves
    // weaponView at 0, so the timers below are not touched until it is pressed again.
    if (Pressed(kKeyWeaponView, kKeyWeaponViewAlt)) {
      Camera_BeginMove();
      g_Hotkeys.weaponView = 1;
      g_Ui.shotView = 1;  // the one weapon-view mode the frame and the tutorial read
    }
    if (g_Hotkeys.weaponView) {
      g_AimingView.aimIndicatorTime = 5.0f;
      // Renewed on every frame the key is held, so the time cannot run out before the release sets
      // it to -1.
      g_AimingView.weaponViewTime = 5.0f;
    }
  } else if (g_Hotkeys.weaponView) {
    Camera_BeginMove();
    g_Hotkeys.weaponView = 0;
    g_Ui.shotView = 0;
    g_AimingView.weaponViewTime = -1.0f;
  }
  if (Pressed(kKeyAimReset, kKeyAimResetAlt)) {
    orientation = s->w.orientation;
    changed = true;
  }
  if (changed) {
    g_AimingView.aimIndicatorTime = 5.0f;
    // A step against a limit, such as power 255 raised again, shows the indicator but sends no
    // command.
    if (orientation != s->w.targetOrientation || power != s->w.power) {
      Cmd_SetAim(w, slot, orientation, power);
    }
  }
  // Fire is read after the aim command, so an aim changed in the same frame is ordered before the
  // shot.
  if (Pressed(kKeyFire, kKeyFireAlt)) Control_FireWeapon(slot);
}

void SpecialWeaponKeys() {
  WeaponSlot* s = SelectedWeapon();
  if (!s || PlacementKind(s->placement) != kinds::kZeppelin) {
    Input_ResetState();
    Screen_SetType(kScreenCastleView);
    return;
  }
  const int w = Local();
  const int slot = g_Ui.selectedWeapon;
  const int flags = s->unitWord;
  // Launching needs all three bits 0x1000, 0x2000 and 0x4000 clear. Steering needs 0x1000 set and
  // 0x4000 clear; in the remaining states only the mode key works.
  if ((flags & 0x1000) == 0 && (flags & 0x6000) == 0) {
    if (Pressed(kKeyUnitLaunch, kKeyUnitLaunchAlt)) Control_FireWeapon(slot);
  } else if ((flags & 0x1000) != 0 && (flags & 0x4000) == 0) {
    int order = s->u.course;
    if (Pressed(kKeyUnitEngineOn, kKeyUnitEngineOnAlt)) Cmd_SetHeading(w, slot, order | 0x2000);
    if (Pressed(kKeyUnitEngineOff, kKeyUnitEngineOffAlt)) Cmd_SetHeading(w, slot, order & ~0x2000);
    for (int direction : {1, -1}) {
      if (!Repeated(direction > 0 ? kKeyUnitTurnLeft : kKeyUnitTurnRight,
                    direction > 0 ? kKeyUnitTurnLeftAlt : kKeyUnitTurnRightAlt, kUnitRepeatStep))
        continue;
      // The low 12 bits hold the heading and wrap, while the top four, with the engine bit 0x2000,
      // are kept. From heading 0 a right turn gives -128, masked to 3968; 32 steps come full
      // circle.
      order = (order & 0xF000) | ((order + direction * 128) & 0xFFF);
      Cmd_SetHeading(w, slot, order);
    }
    if (Pressed(kKeyUnitFire, kKeyUnitFireAlt)) Control_FireWeapon(slot);
  }
  if (Pressed(kKeyUnitMode, kKeyUnitModeAlt)) Control_ToggleUnitMode();
}

void CameraKeys() {
  HudCameraOrbit* o = Camera_Orbit();
  if (!o) return;
  // Every move is scaled by the frame's duration, so the speed does not depend on the frame rate:
  // pitch turns 1 radian a second, yaw 2, and the distance changes by 80.
  const float t = g_Clock.frameSeconds;
  // Called only in a branch that moves the camera, so the previous values stay as they are while
  // no camera key is held.
  auto keep = [o] {
    o->previousPitch = o->pitch;
    o->previousYaw = o->yaw;
    o->previousDistance = o->distance;
  };
  if (Held(kKeyCameraPitchDown, kKeyCameraPitchDownAlt)) {
    keep();
    // The lower pitch stop is a sixteenth of pi, 11.25 degrees; the upper one is a right angle.
    o->pitch = o->pitch - t < 0.19634955f ? 0.19634955f : o->pitch - t;
  }
  if (Held(kKeyCameraPitchUp, kKeyCameraPitchUpAlt)) {
    keep();
    o->pitch = o->pitch + t > kPi / 2 ? kPi / 2 : o->pitch + t;
  }
  // Brings the yaw back into the range from 0 up to, but not including, a full turn: -0.1 becomes
  // about 6.18.
  auto wrap = [](float a) {
    while (a < 0.0f) a += 2 * kPi;
    while (a >= 2 * kPi) a -= 2 * kPi;
    return a;
  };
  if (Held(kKeyCameraYawLeft, kKeyCameraYawLeftAlt)) {
    keep();
    o->yaw = wrap(o->yaw - 2 * t);
  }
  if (Held(kKeyCameraYawRight, kKeyCameraYawRightAlt)) {
    keep();
    o->yaw = wrap(o->yaw + 2 * t);
  }
  const float limit = Hotkeys_DistanceLimit(Level_Current().map, Local());
  if (Held(kKeyCameraFarther, kKeyCameraFartherAlt)) {
    keep();
    o->distance = o->distance + 80 * t > limit ? limit : o->distance + 80 * t;
  }
  if (Held(kKeyCameraCloser, kKeyCameraCloserAlt)) {
    keep();
    o->distance = o->distance - 80 * t < 60.0f ? 60.0f : o->distance - 80 * t;
  }
}

void DebugKeys() {
  if (Pressed(kKeyDebugNextPlayer)) {
    Sim_SetLocalPlayer((g_Sim.localPlayer + 1) & 3);
    // Both selections index the previous player's weapons and pieces, so they are dropped with the
    // switch.
    g_Ui.selectedWeapon = kNone;
    g_Ui.selectedPiece = kNone;
  }
  // Uses Down without a latch, so a held key moves the volume by one every frame. Raising stops at
  // 126 and lowering at 0, which also keeps the byte from wrapping.
  auto volume = [](uint8_t& v, int up, int down) {
    if (Down(up) && v < 126) ++v;
    if (Down(down) && v > 0) --v;
  };
  volume(g_Profile.musicVolume, '1', '2');
  volume(g_Profile.effectVolume, '3', '4');
  volume(g_Profile.speechVolume, '5', '6');
  const int w = Local();
  // The shortcuts into the rules act in local games only (see debug_orders.h).
  if (PressedKey('Z')) Debug_LearnAllSpells(w);
  if (PressedKey('H')) {
    // Music is closed before the sound system goes down and reopened only after it is up again.
    Music_Close();
    Sound_Shutdown();
    Sound_Init();
    Music_Open(Level_Current().map);
    Music_Play();
  }
  if (PressedKey('W')) Debug_WinMatch(w);
  if (Down('U')) Clock_SetTickLength(66);
  if (Down('I')) Clock_SetTickLength(33);
  if (Down('O')) Clock_SetTickLength(10);
  if (Held(kKeyDebugGold)) Debug_AddGold(w, 500);
  if (Held(kKeyDebugDamage) && g_Ui.selectedPiece < kPieceSlots)
    Debug_DamagePiece(w, g_Ui.selectedPiece);
}

// The placement screen: the walking unit needs no place and is ordered at once; a held button
// turns the ghost by the pointer.
void PlacementKeys() {
  if (g_Ui.placementKind == kinds::kZeppelin &&
      widgets::Hud_ShownGold(Local()) >= kinds::Price(kinds::kZeppelin)) {
    Input_ResetState();
    // Cursor_ConfirmPlacement acts on the cursor mode: allowed is set here to place the unit,
    // while BackKey sets refused before the same call to cancel.
    g_Ui.cursorMode = kCursorAllowed;
    Cursor_ConfirmPlacement();
  }
  // The screen is read again because the confirmation above may have left the placement screen.
  if (ML_MenueTyp == kScreenPlacement) Placement_TurnByPointer();
}

// Latches and hold timers of keys that are up start afresh; a key held down counts the frame.
// The pause key's release, then any new key or button, asks to resume.
void AgeKeys(HotkeyState& h) {
  Input_AgeKeys(g_Clock.frameTime);
  // While pauseKeyCode holds a key code, the key that paused is still down and no resume is
  // accepted. Its release sets -1, and from then on a key that was up in the last pass and is down
  // now raises the request.
  if (h.pauseKeyCode >= 0 && h.pauseKeyCode < 256 && !g_Input.keyDown[h.pauseKeyCode]) {
    h.pauseKeyCode = -1;
  }
  if (h.pauseKeyCode == -1) {
    for (int k = 1; k < 256; ++k) {
      if (g_Input.keyDown[k] && !h.wasDown[k]) h.resumeRequest = 1;
    }
  }
  // The snapshot must come last, since the loop above compares against the previous pass.
  std::memcpy(h.wasDown, g_Input.keyDown, sizeof h.wasDown);
}

void PauseKeys(HotkeyState& h, int screen) {
  // Pressed stands last, so a pause key hit during chat or the briefing is not consumed here.
  if (ClockRunning() && !g_ChatLine.open && screen != kScreenBriefing && Pressed(kKeyPause)) {
    TogglePause();
    if (g_Game.pauseFlag) {
      Screen_SetType(kScreenHelp);
      h.pauseKeyCode = KeyOf(kKeyPause);
      // AgeKeys ran earlier in this pass and may have counted this very press as a new key. Left
      // set, the request would end the pause as soon as the key was released.
      h.resumeRequest = 0;
    } else {
      Screen_SetType(kScreenCastleView);
    }
  }
  // The briefing and the tutorial page lie over a paused match and are left by their own
  // buttons: a key or button pressed before one of them opened must not close it.
  if (h.resumeRequest == 1 && ClockRunning() && !g_ChatLine.open &&
      ML_MenueTyp != kScreenBriefing && ML_MenueTyp != kScreenTutorial && g_Game.pauseFlag &&
      h.pauseKeyCode == -1) {
    h.resumeRequest = 0;
    Resume();
    // The press that continued does nothing more: the help key would open the help again.
    LatchHeldKeys();
  }
}

// The chat key opens the line, or sends it and closes it; true while the line takes the keys.
bool ChatKeys() {
  if (Network() && Pressed(kKeyChat, kKeyChatAlt)) {
    if (!g_ChatLine.open) {
      g_ChatLine = ChatLine{};
      g_ChatLine.open = 1;
      // Discards what was typed before the line opened, including a character from the chat key
      // itself, so the line starts empty.
      Input_ClearTypedChars();
    } else {
      if (g_ChatLine.length > 0) Net_SendChatLine(g_ChatLine.text);
      g_ChatLine.open = 0;
    }
  }
  if (!g_ChatLine.open) return false;
  ChatInput();
  return true;
}

void RepairKey(const PlayerRecord& r) {
  // The press is consumed even when the piece then turns out not to be repairable. The repair
  // needs damage, a clear 0x8000 bit, no night lock, building 20, and a game time within the third
  // phase value.
  if (!Pressed(kKeyRepair) || g_Ui.selectedPiece >= kPieceSlots) return;
  const CastlePiece& p = r.pieces[g_Ui.selectedPiece];
  const LevelRecord& lv = Level_Current();
  if (p.hitPoints < kinds::MaxHitPoints(PlacementKind(p.placement)) && (p.state & 0x8000) == 0 &&
      !widgets::Hud_NightLocked() && Hud_LocalHasBuilding(20) &&
      GameSeconds() <= lv.phases[2] * 60) {
    Control_RepairSelected();
  }
}

// The back key leaves the screen for the castle view, or cancels, or opens the game menu.
void BackKey() {
  // The press is used up before the screen is looked at, so on the tutorial and spectator screens
  // it has no effect.
  if (!Pressed(kKeyBack)) return;
  switch (ML_MenueTyp) {
    case kScreenGameMenu:
      Input_ResetState();
      Popup_Toggle();
      Screen_SetType(kScreenCastleView);
      break;
    case kScreenPlacement:
      Input_ResetState();
      g_Ui.cursorMode = kCursorRefused;
      Cursor_ConfirmPlacement();
      break;
    case kScreenCastleView: Control_OpenGameMenu(); break;
    case kScreenAiming:
      if (widgets::Hud_ArcadeChapter78()) {
        Control_OpenGameMenu();
      } else {
        Input_ResetState();
        Screen_SetType(kScreenCastleView);
      }
      break;
    case kScreenTutorial:
    case kScreenSpectator: break;
    case kScreenBriefing:
      Game_SetPause(false);
      Input_ResetState();
      Screen_SetType(kScreenCastleView);
      break;
    default:
      Input_ResetState();
      Screen_SetType(kScreenCastleView);
      break;
  }
}

// The keys that open a menu or give an order on any screen but the spectator's, in the order
// they are read.
struct KeyOrder {
  int key;
  void (*order)();
};
// The lambda captures nothing, which lets it convert to the plain function pointer the table
// stores. MenuKeys does not stop at the first match, so two keys pressed in one frame both act, in
// table order.
constexpr KeyOrder kMenuKeys[] = {
    {kKeyMaintenance, Control_ShowMaintenance},
    {kKeySpellMenu, Control_OpenSpellMenu},
    {kKeyResearchMenu, Control_OpenResearchMenu},
    {kKeyBuildMenu, Control_OpenBuildMenu},
    {kKeyWeaponMenu, Control_OpenWeaponMenu},
    {kKeyGoldMenu, Control_OpenGoldMenu},
    {kKeyGameMenu, Control_OpenGameMenu},
    {kKeyGameInfo,
     [] {
       Control_ShowGameInfo();
       Input_ResetState();
     }},
    {kKeyTaxUp, Control_TaxUp},
    {kKeyTaxDown, Control_TaxDown},
};

void MenuKeys(HotkeyState& h) {
  if (Pressed(kKeyHelp)) {
    if (ML_MenueTyp == kScreenHelp) {
      Screen_SetType(kScreenCastleView);
    } else {
      Screen_SetType(kScreenHelp);
      // Opening the help pauses the match and records the help key just as PauseKeys does with the
      // pause key, so holding it down does not close the help again.
      h.pauseKeyCode = KeyOf(kKeyHelp);
      TogglePause();
      h.resumeRequest = 0;
    }
  }
  const bool owns = Weapon_NthOfLocal(0) >= 0;
  if ((Pressed(kKeyAimPreviousF2) || Pressed(kKeyAimPrevious, kKeyAimPreviousAlt)) && owns)
    Control_AimViewPrevious();
  if (Pressed(kKeyAimNext, kKeyAimNextAlt) && owns) Control_AimViewNext();
  for (const KeyOrder& k : kMenuKeys)
    if (Pressed(k.key)) k.order();
}

// The number keys pick the local player's weapons in order.
void WeaponKeys() {
  const int now = ML_MenueTyp;
  if (now != kScreenCastleView && now != kScreenAiming && now != kScreenSpecialWeapon) return;
  for (int n = 0; n < 8; ++n) {
    // The eight weapon slots must be consecutive in the key bindings. The lowest number pressed
    // wins, and nothing happens if the player owns fewer weapons than that.
    if (!Pressed(kKeyWeapon1 + n)) continue;
    const int slot = Weapon_NthOfLocal(n);
    if (slot >= 0) Control_SelectWeapon(slot);
    break;
  }
}

void TargetChoiceKeys(int w, const PlayerRecord& r) {
  if (Pressed(kKeyCast, kKeyCastAlt)) {
    // The spell chosen in the spell menu, as the panel's confirm button casts it.
    Cmd_CastSpell(w, r.targetPlayer, g_Ui.pendingSpellItem, 1);
    Screen_SetType(kScreenCastleView);
  }
  if (Pressed(kKeyTargetPrevious, kKeyTargetPreviousAlt)) {
    Camera_BeginMove();
    Target_Previous();
  }
  if (Pressed(kKeyTargetNext, kKeyTargetNextAlt)) {
    Camera_BeginMove();
    Target_Next();
  }
}

void CastleViewKeys() {
  CameraKeys();
  if (Pressed(kKeySelect) && (g_Ui.selectedWeapon < 254 || g_Ui.selectedPiece < 254 ||
                              GameSeconds() <= Level_Current().phases[0] * 60)) {
    Input_ResetState();
    // A selected weapon takes precedence over a selected piece.
    WeaponSlot* s = SelectedWeapon();
    if (!s && g_Ui.selectedPiece < kPieceSlots) {
      UiWidget* turn = Hud_FindWidget(1005);
      // Runs the widget's own click handler, and only when the widget is enabled, so the key does
      // what a click on it would.
      if (turn && turn->state != kWidgetDisabled && turn->click) turn->click(turn);
    } else if (s) {
      Screen_SetType(PlacementKind(s->placement) == kinds::kZeppelin ? kScreenSpecialWeapon
                                                                     : kScreenAiming);
    }
  }
}

// The keys of the screen shown now.
void ScreenKeys(HotkeyState& h, int w, const PlayerRecord& r) {
  switch (ML_MenueTyp) {
    case kScreenDebug: DebugKeys(); break;
    case kScreenPlacement: PlacementKeys(); break;
    case kScreenAiming: AimingKeys(); break;
    case kScreenSpecialWeapon: SpecialWeaponKeys(); break;
    case kScreenTargetChoice: TargetChoiceKeys(w, r); break;
    case kScreenSpectator:
      if (Pressed(kKeyPreviousPlayer, kKeyPreviousPlayerAlt)) Control_ViewPreviousPlayer();
      if (Pressed(kKeyNextPlayer, kKeyNextPlayerAlt)) Control_ViewNextPlayer();
      CameraKeys();
      break;
    case kScreenCastleView: CastleViewKeys(); break;
    case kScreenHelp:
      // MenuKeys clears the request when it opens the help, so the press that opened it does not
      // leave it again in the same pass.
      if (h.resumeRequest == 1) {
        h.resumeRequest = 0;
        Resume();
      }
      break;
    default: break;
  }
}

}  // namespace

int Hotkeys_StepPower(int power, int direction, bool ctrl) {
  // The result is held at the ends, not wrapped: 250 plus 8 gives 255, and 3 minus 8 gives 0.
  const int v = power + direction * (ctrl ? 8 : 1);
  return v < 0 ? 0 : v > 255 ? 255 : v;
}
int Hotkeys_StepElevation(int elevation, int direction, bool ctrl) {
  const int v = elevation + direction * (ctrl ? 4 : 1);
  return v < 0 ? 0 : v > 60 ? 60 : v;
}
int Hotkeys_StepHeading(int heading, int direction, bool ctrl) {
  // The remainder of a negative number is negative in C++, hence the added 720: heading 4 less 8
  // gives -4, then 716.
  return ((heading + direction * (ctrl ? 8 : 1)) % 720 + 720) % 720;
}

float Hotkeys_DistanceLimit(int map, int player) {
  // How far the castle-view camera may back off, by map and player: a few castles stand where a
  // wider orbit would leave the map. Read only at a valid map and player.
  static constexpr uint8_t kLimits[28][4] = {
      {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220},
      {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220},
      {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220},
      {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220},
      {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 180}, {220, 220, 220, 220},
      {220, 220, 155, 155}, {220, 220, 220, 220}, {220, 220, 220, 220}, {125, 160, 125, 125},
      {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 220, 220, 220}, {220, 155, 220, 220},
  };
  // Map 23 gives player 1 a limit of 160 and the others 125. Every entry lies above the minimum
  // distance of 60 in CameraKeys, so the two stops cannot cross.
  if (map < 0 || map >= 28 || player < 0 || player >= 4) return 220.0f;
  return static_cast<float>(kLimits[map][player]);
}

void Hotkeys_Process() {
  HotkeyState& h = g_Hotkeys;
  AgeKeys(h);
  // Taken before PauseKeys can switch screens, so the pause key is judged by the screen the pass
  // began with.
  const int screen = ML_MenueTyp;
  const int w = Local();
  const PlayerRecord& r = g_Players[w];

  PauseKeys(h, screen);
  // An open chat line takes the keyboard, so typing a letter bound to an order does not give that
  // order.
  if (ChatKeys()) return;
  // A paused match stops here, except on the debug screen, whose keys keep working.
  if (g_Game.pauseFlag && ML_MenueTyp != kScreenDebug) return;

  if (Pressed(kKeyScreenshot)) Capture_Screenshot();
  if (Pressed(kKeyHistory)) g_Hud.historySwitch = g_Hud.historySwitch ? 0 : 1;
  RepairKey(r);
  BackKey();
  if (ML_MenueTyp != kScreenSpectator) MenuKeys(h);
  WeaponKeys();
  ScreenKeys(h, w, r);
}

}  // namespace ui
