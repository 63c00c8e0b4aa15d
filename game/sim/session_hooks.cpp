// The simulation calls these; each forwards to the hooks in force (the defaults, or what the
// network session or a test installed).
#include "game/sim/session_hooks.h"

#include "game/sim/sim_state.h"

namespace {

// A game without a network session: its slots and turn release; no connection is ever lost.
struct LocalSession {
  int32_t sessionLost = 0;
  int32_t hostEndedGame = 0;
  uint32_t releasedTick = 0;
  uint32_t gameSeed = 0;
  int32_t ownSlot = 0;
  PlayerSlot slots[kPlayerSlots];
  MatchSetup setup;
};
LocalSession g_LocalSession;

}  // namespace

void Session_FillSlotPlayers(PlayerSlot* slots, const MatchSetup& setup) {
  for (int slot = 0; slot < kPlayerSlots; ++slot)
    slots[slot].playerIndex = static_cast<int8_t>(MatchSetup_SlotPlayer(setup, slot));
}

void Session_ClearSlots() {
  for (PlayerSlot& slot : g_LocalSession.slots) slot = PlayerSlot{};
}

void Session_ReleaseTurnAlone() {
  if (g_Sim.sessionRole == kRoleHost && g_Sim.tick >= g_LocalSession.releasedTick) {
    g_LocalSession.releasedTick += kTurnTicks;
  }
}

void Session_StartTurns() { g_LocalSession.releasedTick = kTurnTicks; }

void Session_ForgetLost() { g_LocalSession.sessionLost = 0; }

void Session_TakeSlotPlayers(const MatchSetup& setup) {
  Session_FillSlotPlayers(g_LocalSession.slots, setup);
}

int Session_Lost() { return g_LocalSession.sessionLost; }
int Session_HostEnded() { return g_LocalSession.hostEndedGame; }
uint32_t Session_ReleasedTick() { return g_LocalSession.releasedTick; }
int Session_OwnSlot() { return g_LocalSession.ownSlot; }
const PlayerSlot* Session_Slots() { return g_LocalSession.slots; }
uint32_t Session_GameSeed() { return g_LocalSession.gameSeed; }
const MatchSetup* Session_Setup() { return &g_LocalSession.setup; }

ZW_SEAM_DEFINE(SessionHooks, ZW_SESSION_HOOKS, Session_InstallHooks)
