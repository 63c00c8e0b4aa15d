// The one match configuration of the set-up screens: game type, the rule switches and counters,
// the list choices and the controls and pictures the screens create; the four presets, the two
// option stores, the accessors the rules read, and the match set-up record filled from them.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

struct UiWidget;
struct MatchSetup;
struct QuickMatchChoice;

namespace fe {

constexpr int kSetupSwitches = 16;
constexpr int kSetupCounters = 9;
constexpr int kMinimapCount = 29;
constexpr int kSetupLists = 23;

enum SetupGameType : int32_t {
  kTypeArcade = 0,
  kTypeQuickGame = 1,
  kTypeTactics = 2,
  kTypeStrategy = 3,
  kTypeCustom = 4,
};

struct SetupRecord {
  uint8_t active = 0;
  uint8_t changed = 0;
  uint8_t extraList = 0;
  void* chatList = nullptr;
  uint32_t chatInputActive = 0;
  uint32_t chatCaretTime = 0;
  int32_t gameType = kTypeArcade;
  uint8_t reserved = 0;
  UiWidget* lobbyStartButton = nullptr;
  UiWidget* startOrReadyButton = nullptr;
  UiWidget* backArea = nullptr;
  UiWidget* gameTypeButtons[5] = {};
  TextureHandle minimaps[kMinimapCount] = {};
  uint32_t mapChoice = 0;
  uint32_t rulesBase = 0;             // 0 tactics, 1 strategy
  const char* gameTypeNames[5] = {};  // the tabs' labels
  uint32_t slotEditable[4] = {};
  void* lists[kSetupLists] = {};
  uint8_t switches[kSetupSwitches] = {};
  int32_t counters[kSetupCounters] = {};
  UiWidget* switchControls[15] = {};
  UiWidget* minusControls[9] = {};
  UiWidget* plusControls[9] = {};
};

struct SetupOptionsStore {
  uint8_t extraList = 0;
  int32_t gameType = kTypeArcade;
  uint8_t reserved = 0;
  uint32_t mapChoice = 0;
  uint32_t rulesBase = 0;
  uint8_t switches[kSetupSwitches] = {};
  int32_t counters[kSetupCounters] = {};
};

extern SetupRecord g_Setup;
extern SetupOptionsStore g_LobbyStore;
extern SetupOptionsStore g_CustomStore;
extern TextureHandle g_ModePicture;

// Open flags of the set-up screens that the record's rules look at (set by their builds).
extern uint32_t g_ScenarioSetupOpen;
extern uint32_t g_HotseatSetupOpen;
extern uint32_t g_LobbyOpen;
extern uint32_t g_LanBrowserOpen;
// Whether this program hosts the lobby.
extern uint32_t g_LobbyHost;

int32_t Setup_GetGameType();
uint32_t Setup_GetTypeOption(int32_t kind);

void Setup_ApplyArcadePreset(int flag);
void Setup_ApplyQuickGamePreset(int flag);
void Setup_ApplyTacticsPreset();
void Setup_ApplyStrategyPreset();
void Setup_ApplyDefaultPreset();

void Setup_EnableOptionControls();
void Setup_DisableOptionControls();
int Setup_OnGameTypeButton(UiWidget* widget);
int Lobby_ActivateChatInput(UiWidget* widget);

void Setup_LoadMinimaps();
void Setup_FreeMinimaps();
void Setup_LoadModePicture();
// The match set-up record of what the screens hold: game type, map (or the random list of the
// offered maps), switches, counters and the four slots. Filled once, when the match starts.
void Setup_FillMatchSetup(MatchSetup* setup);
// The quick match's choice as the scenario choice holds it: game type, opponents, their skill
// and the faction. Part of every filled set-up, and filled alone when a quick match starts.
void Setup_FillQuickMatch(QuickMatchChoice* quick);

void Setup_SaveLobbyOptions();
void Setup_RestoreLobbyOptions();
void Setup_SaveCustomOptions();
void Setup_RestoreCustomOptions();

// The minimap picture names: 0 the random map, 1-28 the maps.
const char* Setup_MinimapName(int index);

}  // namespace fe
