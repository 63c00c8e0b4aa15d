// Support for the tests of the program's spine: a clock that only moves when told (sleeping
// moves it too), the recording fakes installed for one test, a fresh program state, and a
// scratch folder to run in.
#pragma once

#include <cstdint>
#include <string>

#include "game/core/tests/spine_fakes.h"
#include "tools/testkit/scratch_folder.h"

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
  ScopedServices(RecordingWorld* world, RecordingUi* ui, RecordingFrontend* frontend,
                 RecordingSound* sound, RecordingSession* session);
  ~ScopedServices();
};

// A fresh scratch folder made the working folder; goes back (and the folder goes) at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();

 private:
  testkit::ScratchFolder folder_;
  std::string previous_;
};

// Makes SDL run without a display unless the environment chose a headless driver already.
void UseHeadlessVideo();

}  // namespace spine
