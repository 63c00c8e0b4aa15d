/*
 * Holds the live match configuration and moves it between presets, option stores and the record
 * that starts a match. Choosing a game type switches the option controls on or off, then
 * overwrites the switches and counters from a preset table or from the custom store. Two stores
 * copy the same rule fields, but just the lobby's also carries the game type and map. At match
 * start the values are copied out with range checks, and a map row that cannot be used becomes a
 * random draw. The screens' open flags change what presets and controls do.
 */
#include "game/frontend/setup_record.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/core/input_window.h"
#include "game/frontend/map_choice.h"
#include "game/frontend/scenario_select.h"
#include "game/frontend/setup_panel.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/match_setup.h"
#include "game/sim/session_hooks.h"
#include "game/sim/setup_options.h"
#include "game/sim/slot_table.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prismara.h"

namespace fe {

SetupRecord g_Setup;
SetupOptionsStore g_LobbyStore;
SetupOptionsStore g_CustomStore;
TextureHandle g_ModePicture = nullptr;
uint32_t g_ScenarioSetupOpen = 0;
uint32_t g_HotseatSetupOpen = 0;
uint32_t g_LobbyOpen = 0;
uint32_t g_LanBrowserOpen = 0;
uint32_t g_LobbyHost = 0;

namespace {

// The order is the minimap index that the texture array shares, so moving a name moves its
// picture.
const char* const kMinimapNames[kMinimapCount] = {
    "zufall", "ga01", "ga02", "ga03", "ga04", "ga05", "ga06", "a01", "wi07", "wi08",
    "wi09",   "wi10", "wi11", "wi12", "a02",  "s13",  "s14",  "s15", "s16",  "s17",
    "s18",    "a03",  "v19",  "v20",  "v21",  "v22",  "v23",  "v24", "a04"};

// Switches 0-15 then counters 0-8 of one preset; -1 in a counter marks the flag-dependent value.
struct Preset {
  uint8_t switches[kSetupSwitches];
  int32_t counters[kSetupCounters];
};
// Apply replaces this mark with 3 when the flag is 0 and with 1 otherwise. Arcade with flag 0
// therefore starts its counters 3, 3, 9, 10.
constexpr int32_t kByFlag = -1;
constexpr Preset kArcade = {{0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0},
                            {kByFlag, kByFlag, 9, 10, 0, 0, 0, 0, 20}};
constexpr Preset kQuickGame = {{1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0},
                               {kByFlag, kByFlag, 9, 10, 0, 2000, 0, 0, 240}};
constexpr Preset kTactics = {{1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1},
                             {0, 1, 6, 5, 0, 1500, 0, 0, 240}};
constexpr Preset kStrategy = {{1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1},
                              {1, 0, 3, 5, 0, 500, 0, 0, 240}};

// Overwrites the whole set of switches and counters but leaves game type, rules base, extra list
// and map alone. Adjustments for the hotseat screen must follow this call, or the table would undo
// them.
void Apply(const Preset& p, int flag) {
  std::memcpy(g_Setup.switches, p.switches, sizeof p.switches);
  for (int i = 0; i < kSetupCounters; ++i) {
    g_Setup.counters[i] = p.counters[i] == kByFlag ? (flag == 0 ? 3 : 1) : p.counters[i];
  }
  g_Setup.changed = 1;
}

// Tactics, Default and Strategy in the hotseat set-up leave out two rules it cannot show.
void HotseatTrim() {
  if (!g_HotseatSetupOpen) return;
  g_Setup.switches[kSwitchResearchTwo] = 0;
  g_Setup.switches[kSwitchCarrier] = 0;
}

// Controls the hotseat set-up does not create.
bool HotseatLeavesAlone(int32_t id) {
  return id == 1009 || id == 1011 || id == 1013 || id == 1014 || id == 2005 || id == 2006 ||
         id == 2015 || id == 2016;
}

bool MayChangeControls() { return g_LobbyHost || g_ScenarioSetupOpen || g_HotseatSetupOpen; }

// Kind and state change together: a button kind with state 0 to enable, a hot area with state 3 to
// disable. Nothing happens unless this program hosts the lobby or a scenario or hotseat set-up is
// open. Controls a screen did not create are null and are skipped.
void SetControls(int32_t switchKind, int32_t counterKind, uint32_t state) {
  if (!MayChangeControls()) return;
  auto set = [&](UiWidget* w, int32_t id, int32_t kind) {
    if (!w) return;
    if (g_HotseatSetupOpen && HotseatLeavesAlone(id)) return;
    w->kind = kind;
    w->state = state;
  };
  for (int i = 0; i < 15; ++i) set(g_Setup.switchControls[i], 1000 + i, switchKind);
  for (int i = 0; i < kSetupCounters; ++i) {
    set(g_Setup.minusControls[i], 2000 + i, counterKind);
    set(g_Setup.plusControls[i], 2010 + i, counterKind);
  }
}

// Without type and map, the store's own two fields keep their earlier values. The flag must match
// the one given to Restore, or stale values would come back.
void Store(SetupOptionsStore* s, bool withTypeAndMap) {
  s->extraList = g_Setup.extraList;
  if (withTypeAndMap) {
    s->gameType = g_Setup.gameType;
    s->mapChoice = g_Setup.mapChoice;
  }
  s->reserved = g_Setup.reserved;
  s->rulesBase = g_Setup.rulesBase;
  std::memcpy(s->switches, g_Setup.switches, sizeof s->switches);
  std::memcpy(s->counters, g_Setup.counters, sizeof s->counters);
}

void Restore(const SetupOptionsStore& s, bool withTypeAndMap) {
  g_Setup.extraList = s.extraList;
  if (withTypeAndMap) {
    g_Setup.gameType = s.gameType;
    g_Setup.mapChoice = s.mapChoice;
  }
  g_Setup.reserved = s.reserved;
  g_Setup.rulesBase = s.rulesBase;
  std::memcpy(g_Setup.switches, s.switches, sizeof s.switches);
  std::memcpy(g_Setup.counters, s.counters, sizeof s.counters);
}

}  // namespace

// The custom type reports the preset type it builds on: rules base 0 gives 2 (tactics) and 1 gives
// 3 (strategy).
int32_t Setup_GetGameType() {
  if (g_Setup.gameType == kTypeCustom) return static_cast<int32_t>(g_Setup.rulesBase) + 2;
  return g_Setup.gameType;
}

// Switch-backed kinds return the switch and counter-backed kinds the number; a kind without an
// option returns its own kind number.
uint32_t Setup_GetTypeOption(int32_t kind) {
  switch (kind) {
    case kinds::kFarmhouse: return static_cast<uint32_t>(g_Setup.counters[kCounterFarmhouses]);
    case kinds::kStonemason: return g_Setup.switches[kSwitchStonemason];
    case kinds::kSmithy: return g_Setup.switches[kSwitchSmithy];
    case kinds::kTreasury: return g_Setup.switches[kSwitchTreasury];
    case kinds::kInventor: return g_Setup.switches[kSwitchInventor];
    case kinds::kWizardTower: return g_Setup.switches[kSwitchWizardTower];
    case kinds::kCatapult: return static_cast<uint32_t>(g_Setup.counters[kCounterCatapults]);
    case kinds::kCannon: return static_cast<uint32_t>(g_Setup.counters[kCounterCannons]);
    default: return static_cast<uint32_t>(kind);
  }
}

void Setup_ApplyArcadePreset(int flag) {
  Apply(kArcade, flag);
  // Arcade games in the hotseat set-up use 40 here in place of the table's value.
  if (g_HotseatSetupOpen) g_Setup.counters[kCounterPlayTime] = 40;
}
void Setup_ApplyQuickGamePreset(int flag) { Apply(kQuickGame, flag); }
void Setup_ApplyTacticsPreset() {
  Apply(kTactics, 0);
  HotseatTrim();
}
void Setup_ApplyStrategyPreset() {
  Apply(kStrategy, 0);
  HotseatTrim();
}
void Setup_ApplyDefaultPreset() { Setup_ApplyTacticsPreset(); }

void Setup_EnableOptionControls() { SetControls(kWidgetButton, kWidgetRepeatButton, 0); }
void Setup_DisableOptionControls() { SetControls(kWidgetHotArea, kWidgetHotArea, 3); }

// A null widget counts as id 0, the arcade tab; ids outside 0 to 4 change nothing. The type is
// stored first because the picture loader reads it from the record.
int Setup_OnGameTypeButton(UiWidget* widget) {
  const int32_t t = widget ? widget->id : 0;
  if (t < kTypeArcade || t > kTypeCustom) return 0;
  g_Setup.gameType = t;
  if (t == kTypeCustom) {
    Setup_EnableOptionControls();
  } else {
    Setup_DisableOptionControls();
    // The save has to come before the switch below, since a preset overwrites the live switches
    // and counters.
    Setup_SaveCustomOptions();
  }
  switch (t) {
    case kTypeArcade: Setup_ApplyArcadePreset(0); break;
    case kTypeQuickGame: Setup_ApplyQuickGamePreset(0); break;
    case kTypeTactics: Setup_ApplyTacticsPreset(); break;
    case kTypeStrategy: Setup_ApplyStrategyPreset(); break;
    // This restore leaves the game type alone; copying it from the store would replace the tab
    // just chosen.
    default: Setup_RestoreCustomOptions(); break;
  }
  Setup_LoadModePicture();
  g_Setup.changed = 1;
  return 0;
}

int Lobby_ActivateChatInput(UiWidget*) {
  // Typed characters are cleared just on activation, so clicking again while the input is active
  // does not discard them.
  if (!g_Setup.chatInputActive) Input_ClearTypedChars();
  g_Setup.chatInputActive = 1;
  return 0;
}

const char* Setup_MinimapName(int index) {
  if (index < 0 || index >= kMinimapCount) return kMinimapNames[0];
  return kMinimapNames[index];
}

void Setup_LoadMinimaps() {
  for (int i = 0; i < kMinimapCount; ++i) {
    // Freeing the old texture first lets the screens call this again without leaking the previous
    // set.
    if (g_Setup.minimaps[i]) prs_FreeTexture(g_Setup.minimaps[i]);
    const std::string name = std::string("images/minikarten/") + kMinimapNames[i] + ".jpg";
    g_Setup.minimaps[i] = prs_LoadMemoryTexture(name.c_str(), 0x13);
  }
}

void Setup_FreeMinimaps() {
  for (TextureHandle& t : g_Setup.minimaps) {
    if (t) prs_FreeTexture(t);
    // A null handle keeps a later load or free from releasing the same texture twice.
    t = nullptr;
  }
}

void Setup_LoadModePicture() {
  static const char* const kModePictures[4] = {
      "images/menuitems/multiplayer_arcade.jpg", "images/menuitems/multiplayer_schnellspiel.jpg",
      "images/menuitems/multiplayer_taktik.jpg", "images/menuitems/multiplayer_strategie.jpg"};
  const int32_t t = g_Setup.gameType;
  // The custom type has no picture of its own, so the last preset's picture stays loaded.
  if (t == kTypeCustom) return;
  const char* name = (t >= 0 && t <= 2) ? kModePictures[t] : kModePictures[3];
  if (g_ModePicture) prs_FreeTexture(g_ModePicture);
  g_ModePicture = prs_LoadMemoryTexture(name, 0);
}

void Setup_FillQuickMatch(QuickMatchChoice* quick) {
  quick->gameType = g_QuickMatch.matchGameType;
  quick->opponents = g_QuickMatch.computerOpponents;
  quick->skill = g_QuickMatch.computerSkill;
  quick->faction = g_QuickMatch.factionChoice;
}

void Setup_FillMatchSetup(MatchSetup* out) {
  *out = MatchSetup{};
  // The record is reset before this call, as a later reset would wipe the quick match choice.
  // Values rejected by the checks below keep the record's defaults.
  Setup_FillQuickMatch(&out->quick);
  const int32_t type = Setup_GetGameType();
  // A custom game with a rules base above 1 gives a type past 3 and is not copied.
  if (type >= 0 && type <= 3) out->gameType = type;
  for (int i = 0; i < kSetupSwitches; ++i) {
    // Switch bytes above 1 and, below, negative counters are left out.
    if (g_Setup.switches[i] <= 1) out->switches[i] = g_Setup.switches[i];
  }
  for (int i = 0; i < kSetupCounters; ++i) {
    if (g_Setup.counters[i] >= 0) out->counters[i] = g_Setup.counters[i];
  }
  // The random row (or a row whose map is missing) leaves the draw among the offered maps to the
  // match's build, so that it comes from the match set-up's generator in its turn.
  const int offered = std::min(Setup_OfferedMapRows(), kSetupMaps);
  const int row = static_cast<int>(g_Setup.mapChoice);
  // With 24 maps offered, row 7 names map 7 directly. Row 0 or row 25 takes the other branch: map
  // -1 and a list of the maps of rows 1 to 24. With none offered, neither branch runs and the
  // default map stays.
  if (offered > 0 && row >= 1 && row <= offered) {
    out->map = SetupPanel_MapOfRow(row);
  } else if (offered > 0) {
    out->map = -1;
    out->randomMapCount = offered;
    for (int i = 0; i < offered; ++i)
      out->randomMaps[i] = static_cast<uint8_t>(SetupPanel_MapOfRow(1 + i));
  }
  // The slots go over as they stand: the set-up carries the screens' own slot records.
  std::copy(std::begin(g_Slots.slots), std::end(g_Slots.slots), out->slots);
}

void Setup_SaveLobbyOptions() { Store(&g_LobbyStore, true); }
void Setup_RestoreLobbyOptions() { Restore(g_LobbyStore, true); }
void Setup_SaveCustomOptions() { Store(&g_CustomStore, false); }
void Setup_RestoreCustomOptions() { Restore(g_CustomStore, false); }

}  // namespace fe
