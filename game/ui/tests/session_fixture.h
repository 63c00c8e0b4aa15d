// Support for the scripted sessions on the whole program: a fake clock the script advances, the
// mouse through the window layer's message queue, a front end that starts the first skirmish,
// and the program run headless with the real renderer library on a copy of the sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/frontend_services.h"
#include "game/core/world_services.h"

namespace uitest {

// The fake clock's time in milliseconds; sleeping advances it, and so may the script.
extern uint32_t g_Now;

// A screen point as a mouse message's position word.
intptr_t At(int x, int y);
// A click at a screen point, as the desktop would post it.
void Click(int x, int y);
// A click on a row of the in-game popup (inside its button, slid in or not).
void ClickRow(int row);

// Starts the first skirmish from the menu; closes the window should the menu come back.
class StartingFrontend : public FrontendServices {
 public:
  bool started = false;
  void MainMenu_Draw(int brightness) override;
};

// A script run from the world's frame: the step it is at and the trail of what it saw.
class ScriptedWorld : public WorldServices {
 public:
  int step = 0;
  std::vector<std::string> trail;

 protected:
  // Ends the script: notes why in the trail, parks it at step 9 and closes the window.
  void Finish(const std::string& why);
};

// Runs the program with these services in a scratch folder holding the sample data and stores
// Game_Main's result; false, with the test skipped, when there is no sample data.
bool RunSession(WorldServices& world, FrontendServices& frontend, int* result);

}  // namespace uitest
