// Recording fakes of the game's neighbours: every call of the shell's services and of the
// simulation's hooks is appended to one shared log by name, then does what the default does.
// Tests derive from them to script behaviour.
#pragma once

#include <string>
#include <vector>

#include "game/core/frontend_services.h"
#include "game/core/session_services.h"
#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/core/world_services.h"

// The calls of every fake (and of the fake renderer, when a test forwards them) in order.
std::vector<std::string>& SpineCallLog();
inline void SpineRecord(const char* name) { SpineCallLog().emplace_back(name); }

#define ZW_RECORDING_FAKE(Fake, Services, SERVICES, Hooks, HOOKS) \
  class Fake : public Services, public Hooks { \
   public: \
    SERVICES(ZW_SEAM_RECORD, Services) \
    HOOKS(ZW_SEAM_RECORD, Hooks) \
\
   private: \
    static void Record(const char* name) { SpineRecord(name); } \
  };

ZW_RECORDING_FAKE(RecordingWorld, WorldServices, ZW_WORLD_SERVICES, WorldHooks, ZW_WORLD_HOOKS)
ZW_RECORDING_FAKE(RecordingUi, UiServices, ZW_UI_SERVICES, UiHooks, ZW_UI_HOOKS)
ZW_RECORDING_FAKE(RecordingFrontend, FrontendServices, ZW_FRONTEND_SERVICES, FrontendHooks,
                  ZW_FRONTEND_HOOKS)
ZW_RECORDING_FAKE(RecordingSound, SoundServices, ZW_SOUND_SERVICES, SoundHooks, ZW_SOUND_HOOKS)
ZW_RECORDING_FAKE(RecordingSession, SessionServices, ZW_SESSION_SERVICES, SessionHooks,
                  ZW_SESSION_HOOKS)

#undef ZW_RECORDING_FAKE
