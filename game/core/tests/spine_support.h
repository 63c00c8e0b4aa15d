// Support for the tests of the program's spine: a clock that only moves when told (sleeping
// moves it too), the recording fakes installed for one test, a fresh program state, and a
// scratch folder to run in.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/tests/spine_fakes.h"

namespace spine {

// The injected clock: win_TimeGetTime gives Now(); win_Sleep advances it.
uint32_t Now();
void Advance(uint32_t milliseconds);
void InstallFakeClock(uint32_t start = 1000);
void RemoveFakeClock();

// Every program-wide value of the spine back to its start value, and the call log emptied.
void ResetProgramState();

// Installs the given fakes (null: the defaults) for the life of the object.
class ScopedServices {
 public:
  ScopedServices(WorldServices* world, UiServices* ui, FrontendServices* frontend,
                 SoundServices* sound, SessionServices* session);
  ~ScopedServices();
};

// Creates a fresh folder and makes it the working folder; goes back and removes it at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Makes SDL run without a display unless the environment chose a headless driver already.
void UseHeadlessVideo();

}  // namespace spine
