/*
 * Connects the front end to the program shell, the simulation and the interface through three
 * adapter classes, one for each interface those parts call. The adapters hold no data: each method
 * passes its call to a function in fe or reads the fe set-up state at that moment. One install
 * function hands over an instance of each and then registers the menu screens. It has to run
 * before the others rely on front-end answers.
 */
#include "game/frontend/frontend_install.h"

#include "game/core/frontend_services.h"
#include "game/frontend/hotseat_setup.h"
#include "game/frontend/lan_browser.h"
#include "game/frontend/lobby_messages.h"
#include "game/frontend/lobby_screen.h"
#include "game/frontend/map_choice.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/new_player.h"
#include "game/frontend/options_popup.h"
#include "game/frontend/picture_shows.h"
#include "game/frontend/result_screens.h"
#include "game/frontend/scenario_setup.h"
#include "game/frontend/setup_panel.h"
#include "game/frontend/setup_record.h"
#include "game/sim/frontend_hooks.h"
#include "game/widgets/interface_neighbours.h"

namespace {

// What the program shell asks of the front end.
class FrontendScreens : public FrontendServices {
 public:
  // The fe:: prefix is essential in these forwards: without it the name would find the member
  // itself and the call would recurse without end. A base method that is not overridden here keeps
  // the base class's behaviour.
  void MainMenu_LoadArt() override { fe::MainMenu_LoadArt(); }
  void MainMenu_FreeArt() override { fe::MainMenu_FreeArt(); }
  void MainMenu_Draw(int fade) override { fe::MainMenu_Draw(fade); }
  void Movie_Play() override { fe::Movie_Play(); }
  const char* Movie_Unavailable() override { return fe::Movie_Unavailable(); }
  void WeaponShow_Load() override { fe::WeaponShow_Load(); }
  void WeaponShow_Draw(int fade) override { fe::WeaponShow_Draw(fade); }
  void WeaponShow_Free() override { fe::WeaponShow_Free(); }
  // The base signature carries a number that the fe function does not take, so it is dropped.
  void LoadingScreen_Show(int) override { fe::LoadingScreen_Show(); }
  void ResultScreen_Load() override { fe::ResultScreen_Load(); }
  void ResultScreen_DrawOutcome() override { fe::ResultScreen_DrawOutcome(); }
  void ResultScreen_DrawStats() override { fe::ResultScreen_DrawStats(); }
  void ResultScreen_Free() override { fe::ResultScreen_Free(); }
  void MedalScreen_Load() override { fe::MedalScreen_Load(); }
  void MedalScreen_Draw() override { fe::MedalScreen_Draw(); }
  void MedalScreen_Free() override { fe::MedalScreen_Free(); }
  void Slideshow_ShowStartup() override { fe::Slideshow_ShowStartup(); }
  void Slideshow_ShowIdle() override { fe::Slideshow_ShowIdle(); }
  void Slideshow_ShowExit() override { fe::Slideshow_ShowExit(); }
  void Setup_ApplyDefaultPreset() override { fe::Setup_ApplyDefaultPreset(); }
  void Setup_SaveCustomOptions() override { fe::Setup_SaveCustomOptions(); }
  void Setup_SaveLobbyOptions() override { fe::Setup_SaveLobbyOptions(); }
  void Setup_RestoreLobbyOptions() override { fe::Setup_RestoreLobbyOptions(); }
  void Lobby_Free() override { fe::Lobby_Free(); }
  void MessageScreen_Open(const char* text, int width, int height) override {
    fe::MessageScreen_Open(text, width, height);
  }
  int LanBrowser_GamesListed() override { return fe::LanBrowser_GamesListed(); }
};

// What the simulation asks of the front end.
class FrontendRules : public FrontendHooks {
 public:
  int Setup_GetSwitch(int n) override {
    // Valid numbers run from 0 to kSetupSwitches - 1; anything else gives -1 instead of reading
    // outside the array.
    return n >= 0 && n < fe::kSetupSwitches ? fe::g_Setup.switches[n] : -1;
  }
  int Setup_GetCounter(int n) override {
    // The same rule with the counters' own limit, so a number valid for one table may give -1 for
    // the other.
    return n >= 0 && n < fe::kSetupCounters ? fe::g_Setup.counters[n] : -1;
  }
};

// What the interface asks of the front end.
class FrontendForInterface : public UiFrontendNeighbours {
 public:
  void LanBrowser_Free() override { fe::LanBrowser_Free(); }
  void ScenarioSetup_Free() override { fe::ScenarioSetup_Free(); }
  void OptionsPopup_Apply() override { fe::OptionsPopup_Apply(); }
  void OptionsPopup_BuildRows() override { fe::OptionsPopup_BuildRows(); }
  void HotseatSetup_Free() override { fe::HotseatSetup_Free(); }
  int Setup_IsActive() override { return fe::g_Setup.active; }
  void Setup_PackLocalSlot(uint8_t* m) override { fe::Setup_PackLocalSlot(m); }
  int Setup_ApplySlotMessage(const uint8_t* m, int length, int slot) override {
    // The interface expects an int, so the outcome is reduced to exactly 1 for a message that was
    // applied and 0 otherwise.
    return fe::Setup_ApplySlotMessage(m, length, slot) ? 1 : 0;
  }
  void Setup_PackMessage(uint8_t* m) override { fe::Setup_PackMessage(m); }
  int Setup_ApplyMessage(const uint8_t* m, int length, int slot) override {
    return fe::Setup_ApplyMessage(m, length, slot) ? 1 : 0;
  }
  // Maps the interface's screen numbers to the open flags of the lobby, scenario set-up, hot-seat
  // set-up and LAN browser. The numbers are a contract with the callers, so a new screen needs a
  // new number; unknown ones count as closed.
  int SetupScreen_IsOpen(int which) override {
    switch (which) {
      case 0: return fe::g_LobbyOpen != 0;
      case 1: return fe::g_ScenarioSetupOpen != 0;
      case 2: return fe::g_HotseatSetupOpen != 0;
      case 3: return fe::g_LanBrowserOpen != 0;
      default: return 0;
    }
  }
};

}  // namespace

void Frontend_InstallSubsystem() {
  // Static, because the installed pointers are used long after this function returns. Calling it
  // again installs the same three objects.
  static FrontendScreens services;
  static FrontendRules hooks;
  static FrontendForInterface neighbours;
  Frontend_Install(&services);
  Frontend_InstallHooks(&hooks);
  UiFrontendNeighbours_Install(&neighbours);
  Frontend_InstallScreens();
}
