// The program shell calls these; each forwards to the services in force (the defaults, or what
// the network session or a test installed).
#include "game/core/session_services.h"

#include "game/sim/sim_state.h"

void Session_ClearSlots() {
  for (PlayerSlot& slot : g_Session.slots) slot = PlayerSlot{};
}

void Session_ReleaseTurnAlone() {
  if (g_Sim.sessionRole == kRoleHost && g_Sim.tick >= g_Session.releasedTick) {
    g_Session.releasedTick += kTurnTicks;
  }
}

ZW_SEAM_DEFINE(SessionServices, ZW_SESSION_SERVICES, Session_Install)
