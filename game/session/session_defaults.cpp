// The session's defaults until the network session lands. There is never a peer: ending a
// session returns to a local game, the waits return at once, and a host's turn release moves
// the released tick on so a host loop never stalls.
#include "game/core/sim_state.h"
#include "game/session/session_services.h"

// The code here uses two of its fields: slots, which Net_EndSession clears, and releasedTick,
// which Net_PollAndReleaseTurn moves on.
SessionState g_Session;

void SessionServices::Net_EndSession() {
  // A fresh PlayerSlot overwrites each entry whole, so nothing of the ended session survives in a
  // slot. The released tick is left as it was.
  for (PlayerSlot& slot : g_Session.slots) slot = PlayerSlot{};
  g_Sim.sessionRole = 0;
}
void SessionServices::Net_PollAndReleaseTurn() {
  // Role 1 is the host. With tick and releasedTick both at 40, the released tick becomes 40 +
  // kTurnTicks, and further calls change nothing until the simulation reaches it. One call adds
  // one turn, so a tick several turns ahead needs several calls.
  if (g_Sim.sessionRole == 1 && g_Sim.tick >= g_Session.releasedTick) {
    g_Session.releasedTick += kTurnTicks;
  }
}
void SessionServices::Net_InitConnections() {}
void SessionServices::Net_QueryOwnAddress() {}
void SessionServices::Net_ExitCleanup() {}
void SessionServices::Net_SetupMatch() {}
void SessionServices::Net_PrepareGameSetup() {}
void SessionServices::Net_SendGameSetup() {}
void SessionServices::Net_WaitForSetup() {}
void SessionServices::Net_WaitAllReady() {}
void SessionServices::Net_ReportReadyAndWait() {}
void SessionServices::Net_SendGameOver() {}
void SessionServices::Results_FillFromPlayers() {}
void SessionServices::Net_CollectResults() {}
void SessionServices::Net_ExchangeResults() {}
// No filter is stored, so Reset and Expire below have nothing to clear or age.
void SessionServices::CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask) {}
void SessionServices::CancelFilter_Reset() {}
void SessionServices::CancelFilter_Expire() {}
void SessionServices::Net_SendStatSamples() {}
void SessionServices::Net_SendOwnStatSample() {}
void SessionServices::Net_SendAllWeaponTargets() {}
void SessionServices::Net_SendOwnWeaponTargets() {}
// The event calls drop their arguments: nothing is queued or sent, and the simulation state is not
// touched.
void SessionServices::NetEvent_Build(int player, int kind, int x, int z, int rotation) {}
void SessionServices::NetEvent_Repair(int player, int piece, int hitPoints) {}
void SessionServices::NetEvent_Upgrade(int player, int fromKind, int toKind) {}
void SessionServices::NetEvent_Research(int player, int item) {}
void SessionServices::NetEvent_CancelResearch(int player, int reason) {}
void SessionServices::NetEvent_SendGold(int player, int target, int amount) {}
void SessionServices::NetEvent_Fire(int player, int slot) {}
void SessionServices::NetEvent_Demolish(int player, int kind, int index) {}
void SessionServices::NetEvent_CastSpell(int player, int target, int spell, int count) {}
void SessionServices::NetEvent_SetHeading(int player, int slot, int value) {}
