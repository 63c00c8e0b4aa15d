// What the game core asks of the in-game interface: screens, popups, widgets, hotkeys, the
// castle cursor, the event log and chat ticker, and the interface values the core reads and
// writes. The calls forward to the services in force; until the interface itself lands, the
// defaults do the least the core relies on. Tests install recording fakes.
#pragma once

#include <cstdint>

// Screen types the core names.
enum ScreenType : uint8_t {
  kScreenCastleView1 = 1,
  kScreenCastleView = 2,
  kScreenPlacement = 3,
  kScreenAiming = 4,
  kScreenSpecialWeapon = 6,
  kScreenMainMenu = 9,
  kScreenTutorial = 11,
  kScreenLobby = 13,
  kScreenMessage = 15,
  kScreenSpectator = 16,
  kScreenBriefing = 18,
};

// The current screen type byte.
extern uint8_t ML_MenueTyp;

struct UiWidget;
struct PrsTexture;

// Mouse state that the window's handlers write and the widget list reads.
struct UiMouseState {
  uint32_t buttons = 0;  // bit 1 left, bit 2 right
  int32_t x = 0;
  int32_t y = 0;
  int32_t dragMode = 0;  // 0 none, 2 widget drag, 3 right-button drag
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  UiWidget* head = nullptr;     // the most recently added widget
  UiWidget* current = nullptr;  // hovered, pressed or captured
  float repeatTimer = 0.0f;     // seconds
  int32_t clickConsumed = 0;    // a popup row took the click
  void (*rightPressHook)() = nullptr;
  void (*rightDragHook)() = nullptr;
  void (*rightReleaseHook)() = nullptr;
  void* openDropList = nullptr;  // the front-end's open drop-down list
  int32_t tooltipId = -1;
  int32_t lastHoverSoundId = -1;
  int32_t lastPressSoundId = -1;
  // Bumped by every clear of the list: a dispatch pass whose callback emptied the list stops.
  uint32_t generation = 0;
};
extern UiMouseState g_UiMouse;

// Interface values the core reads or writes.
struct UiState {
  uint8_t openPopup = 255;        // 255 none
  uint8_t popupReturnScreen = 0;
  uint8_t quitRequest = 0;        // the main menu's quit entry
  uint8_t placementKind = 0;
  uint8_t cellX = 0;
  uint8_t cellZ = 0;
  uint8_t cursorMode = 0;
  uint8_t selectedWeapon = 255;   // slot of the local player, 255 none
  uint8_t selectedPiece = 255;
  uint8_t lastGameView = 0;      // 2, 4 or 6: the game view the switch last left
  uint8_t shotView = 0;
  int32_t messageBoxWidth = 0;
  int32_t messageBoxHeight = 0;
  const char* messageText = nullptr;
  // Tutorial signals: raised by the interface, cleared by the tutorial.
  uint8_t continueSignal = 0;
  uint8_t selectionSignal = 0;
  uint8_t piecePickSignal = 0;
  uint8_t weaponSelectionCount = 0;
  uint8_t castleViewSignal = 0;
  // Result screens: the medal word before the match and the medal screen value
  // (profile index x 16 + the highest grade raised, 0 none).
  uint32_t medalWordBefore = 0;
  uint8_t medalScreenValue = 0;
  // Match settings chosen on the scenario screens.
  uint8_t computerOpponents = 1;  // 1-3
  uint8_t computerSkill = 1;      // 1, 5 or 10
  uint8_t factionChoice = 0;
  uint8_t matchGameType = 0;      // 0-3
  // Popup menus (the open popup and its return screen above). Rows are entry positions
  // within the open menu's entry list.
  uint8_t rowList[22] = {};
  uint8_t rowCount = 0;
  uint8_t enabled[22] = {};        // by entry position
  uint8_t highlightedRow = 0;
  uint8_t remembered[49] = {};     // entry position per menu
  uint8_t submenuParameter = 0;
  uint8_t pendingSpellItem = 0;
  uint8_t selectedVideo = 0;
  uint8_t mainMenuSubScreen = 0;   // 0 the popup is shown
  int16_t menuStart[49] = {};
  uint8_t menuCount[49] = {};
  int8_t lastRebuiltPopup = -1;
  uint8_t lastRebuiltCount = 0;
  int32_t scrollOffset = 0;
  int16_t visibleRows = -1;
  float scrollTimer = 0.0f;        // seconds
  char labels[22][64] = {};        // expanded row labels
  UiWidget* rowWidgets[6] = {};
  UiWidget* frameButton = nullptr;
  UiWidget* upArrow = nullptr;
  UiWidget* downArrow = nullptr;
  uint32_t cachedThumbnail = 0;
  PrsTexture* popupPicture = nullptr;  // the shared main-menu picture; one owner frees it
  uint8_t symbolNumber = 0;            // the main menu's large picture
  // Aiming-view timers the screen switch resets (seconds, -1 off) and the spectator's player.
  float aimIndicatorTime = -1.0f;
  float weaponViewTime = -1.0f;
  uint8_t viewedPlayer = 0;
};
extern UiState g_Ui;

class UiServices {
 public:
  virtual ~UiServices() = default;

  virtual void Screen_SetType(int type);
  virtual void Screen_OnKey(int key, int value);
  virtual void Popup_Init();
  virtual void Popup_Toggle();
  virtual void Popup_Rebuild(int force);
  virtual void Widget_HandleMouse();
  virtual void Widget_CallRightPressHook();
  virtual void Widget_CallRightReleaseHook();
  virtual void Hotkeys_Process();
  virtual void Setup_CloseScreens();
  virtual void Cursor_SelectNextWeapon();
  virtual void Cursor_ValidatePlacement();
  virtual void Cursor_Refresh();
  virtual void EventLog_Post(int message, int a, int b, int c);
  virtual void EventLog_Reset();
  virtual void ChatTicker_Reset();
};

// Makes the given services those in force (not owned; null restores the defaults).
void Ui_Install(UiServices* services);

void Screen_SetType(int type);
void Screen_OnKey(int key, int value);
void Popup_Init();
void Popup_Toggle();
void Popup_Rebuild(int force);
void Widget_HandleMouse();
void Widget_CallRightPressHook();
void Widget_CallRightReleaseHook();
void Hotkeys_Process();
void Setup_CloseScreens();
void Cursor_SelectNextWeapon();
void Cursor_ValidatePlacement();
void Cursor_Refresh();
void EventLog_Post(int message, int a, int b, int c);
void EventLog_Reset();
void ChatTicker_Reset();
