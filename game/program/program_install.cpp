/*
 * Runs the install functions from a fixed table, one after another in table order.
 */
#include "game/program/program_install.h"

#include "game/frontend/frontend_install.h"
#include "game/session/session_install.h"
#include "game/sound/sound_install.h"
#include "game/ui/ui_install.h"
#include "game/world/world_install.h"

namespace {

struct Subsystem {
  const char* name;
  void (*install)();
};

// The order the program has always installed them in.
constexpr Subsystem kSubsystems[] = {
    {"world", World_InstallSubsystem},       {"ui", Ui_InstallSubsystem},
    {"frontend", Frontend_InstallSubsystem}, {"sound", Sound_InstallSubsystem},
    {"session", Session_InstallSubsystem},
};

}  // namespace

void Program_InstallSubsystems(void (*observe)(const char* subsystem)) {
  for (const Subsystem& s : kSubsystems) {
    s.install();
    // Called after the install and before the next one, so whatever changed since the previous
    // call belongs to this subsystem.
    if (observe != nullptr) observe(s.name);
  }
}
