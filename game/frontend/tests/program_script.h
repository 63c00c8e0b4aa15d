// Support for the scripted sessions on the whole program: the mouse and the keyboard through the
// window layer's message queue, the widgets and popup rows a script looks for, and the program
// run headless with the real renderer library on a copy of the sample data, on a clock that
// advances only when the program sleeps (each sleep is one step of the script).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/settings_file.h"
#include "game/sim/profile_file.h"

struct UiWidget;

namespace fetest {

void Post(uint32_t message, uintptr_t w, intptr_t l);
void Move(int x, int y);
void Click(int x, int y);
void ClickWidget(const UiWidget* w);
void Key(int key);

// The row widget of the main menu's popup that shows the entry, or null.
const UiWidget* PopupRowShowing(int entry);
// The newest widget with the id, or null.
const UiWidget* WidgetWithId(int id);

// A player at the program: Act runs at every sleep once input is live and the last wait is over.
class ProgramScript {
 public:
  virtual ~ProgramScript() = default;
  virtual void Act() = 0;

  int step = 0;
  uint32_t now = 1000;
  int sleeps = 0;
  int maxSleeps = 60000;  // a stuck script fails instead of hanging
  std::vector<std::string> trail;

  void Next(int s, uint32_t wait = 200) {
    step = s;
    waitUntil = now + wait;
  }
  void Wait(uint32_t ms) { waitUntil = now + ms; }
  // Called by the program's sleeps.
  void Advance();
  // Milliseconds a sleep of ms takes on the script's clock.
  virtual uint32_t SleepTime(uint32_t ms) const;

 private:
  uint32_t lastPoke = 0;
  uint32_t waitUntil = 0;
};

// Runs the program in a scratch folder holding the sample data and the given profile and
// settings files, with the interface and the front end (and with the network session when
// asked, as the game program installs it). Returns Game_Main's result; sets *skipped when there
// is no sample data. savedProfile, when given, receives the profile file as the run left it.
int RunProgram(ProgramScript& script, const ProfileBlock& profile, const GameSettings& settings,
               bool withSession, bool* skipped, std::vector<uint8_t>* savedProfile = nullptr,
               std::string* savedSettings = nullptr);

// An 800 x 600 settings record.
GameSettings MenuSettings();

}  // namespace fetest
