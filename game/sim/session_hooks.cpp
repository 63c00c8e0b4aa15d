// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// network session or a test installed).
#include "game/sim/session_hooks.h"

#include "game/sim/sim_state.h"

SessionState g_Session;

void Session_ClearSlots() {
  for (PlayerSlot& slot : g_Session.slots) slot = PlayerSlot{};
}

void Session_ReleaseTurnAlone() {
  if (g_Sim.sessionRole == kRoleHost && g_Sim.tick >= g_Session.releasedTick) {
    g_Session.releasedTick += kTurnTicks;
  }
}

void Session_StartTurns() { g_Session.releasedTick = kTurnTicks; }

void Session_ForgetLost() { g_Session.sessionLost = 0; }

void Session_TakeSlotPlayers(const MatchSetup& setup) {
  for (int slot = 0; slot < kPlayerSlots; ++slot)
    g_Session.slots[slot].playerIndex = static_cast<int8_t>(MatchSetup_SlotPlayer(setup, slot));
}

int Session_Lost() { return g_Session.sessionLost; }
int Session_HostEnded() { return g_Session.hostEndedGame; }
uint32_t Session_ReleasedTick() { return g_Session.releasedTick; }
int Session_OwnSlot() { return g_Session.ownSlot; }
const PlayerSlot* Session_Slots() { return g_Session.slots; }
uint32_t Session_GameSeed() { return g_Session.gameSeed; }
const MatchSetup* Session_Setup() { return &g_Session.setup; }

ZW_SEAM_DEFINE(SessionHooks, ZW_SESSION_HOOKS, Session_InstallHooks)
