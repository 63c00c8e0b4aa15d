/*
 * Connects the program shell and the simulation to the session's free functions. Most methods pass
 * straight on to a function of the same purpose; the rest read or set single values of g_Session,
 * and the own slot comes from g_Slots. The classes keep nothing themselves. Messages handled in
 * the poll set flags such as sessionLost and hostEndedGame, the shell reads them through the
 * getters, and they stay set until the matching Forget call.
 */
#include "game/session/network_session.h"

#include "game/core/frontend_services.h"
#include "game/session/event_stream.h"
#include "game/session/match_handshake.h"
#include "game/session/net_session.h"
#include "game/sim/slot_table.h"

namespace session {

void NetworkSessionServices::Net_InitConnections() { Net_SessionInitConnections(); }
void NetworkSessionServices::Net_QueryOwnAddress() { Net_SessionQueryOwnAddress(); }
void NetworkSessionServices::Net_ExitCleanup() { Net_SessionExitCleanup(); }
void NetworkSessionServices::Net_EndSession() { Net_SessionEnd(); }
// Works from the set-up stored in the session, so that has to be filled in before this call.
void NetworkSessionServices::Net_PrepareGameSetup() { Net_BuildGameSetup(g_Session.setup); }
void NetworkSessionServices::Net_SendGameSetup() { Net_SendSetupToClients(); }
void NetworkSessionServices::Net_WaitForSetup() { Net_AwaitSetup(); }
void NetworkSessionServices::Net_WaitAllReady() { Net_AwaitAllReady(); }
void NetworkSessionServices::Net_ReportReadyAndWait() { Net_ReportReadyAndAwait(); }
void NetworkSessionServices::Net_SendGameOver() { Net_SendGameOverNow(); }
void NetworkSessionServices::Results_FillFromPlayers() { Results_FillLocal(); }
void NetworkSessionServices::Net_CollectResults() { Net_CollectAllResults(); }
void NetworkSessionServices::Net_ExchangeResults() { Net_ExchangeOwnResult(); }
void NetworkSessionServices::Net_PollAndReleaseTurn() { Net_PollAndRelease(); }
// Each port is judged alone: 70000 and 5000 keep the game port and change the search port to 5000.
void NetworkSessionServices::Net_SetPorts(int gamePort, int lanSearchPort) {
  // A port outside 1-65535 leaves the one in force.
  if (gamePort > 0 && gamePort <= 0xFFFF) g_Session.gamePort = static_cast<uint16_t>(gamePort);
  if (lanSearchPort > 0 && lanSearchPort <= 0xFFFF)
    g_Session.lanSearchPort = static_cast<uint16_t>(lanSearchPort);
}
// Taken unchecked and used from the next poll on. It must be positive: with 0, one millisecond of
// silence would lose a slot.
void NetworkSessionServices::Net_SetTimeout(int timeoutMs) { g_Session.timeoutMs = timeoutMs; }
void NetworkSessionServices::Net_ForgetSetup() { g_Session.setupReceived = 0; }
// A flag left at 1 would make Net_QueryHostState give up with -1 before its first wait.
void NetworkSessionServices::Net_ForgetLostSession() { g_Session.sessionLost = 0; }
void NetworkSessionServices::Net_ForgetHostEnd() { g_Session.hostEndedGame = 0; }
// Starts at one turn's length instead of 0, so the first turn counts as released from the
// beginning.
void NetworkSessionServices::Net_StartTurns() { g_Session.releasedTick = kTurnTicks; }
// Fills the slots from the set-up passed in, which need not be the one stored in the session.
void NetworkSessionServices::Net_TakeSlotPlayers(const MatchSetup& setup) {
  Session_FillSlotPlayers(g_Session.slots, setup);
}
int NetworkSessionServices::Net_SessionLost() { return g_Session.sessionLost; }
int NetworkSessionServices::Net_HostEndedGame() { return g_Session.hostEndedGame; }
uint32_t NetworkSessionServices::Net_ReleasedTick() { return g_Session.releasedTick; }
int NetworkSessionServices::Net_OwnSlot() { return g_Slots.ownSlot; }
// Hands out the live slots, not a copy: a later poll can change what the pointer shows.
const PlayerSlot* NetworkSessionServices::Net_Slots() { return g_Session.slots; }
uint32_t NetworkSessionServices::Net_GameSeed() { return g_Session.gameSeed; }
const MatchSetup* NetworkSessionServices::Net_Setup() { return &g_Session.setup; }
void NetworkSessionHooks::CancelFilter_Add(int ownerValue, int ownerMask, int slotValue,
                                           int slotMask) {
  CancelFilter_Remember(ownerValue, ownerMask, slotValue, slotMask);
}
void NetworkSessionServices::CancelFilter_Reset() { CancelFilter_ResetAll(); }
void NetworkSessionServices::CancelFilter_Expire() { CancelFilter_ExpireOld(); }
void NetworkSessionServices::Net_SendStatSamples() { Net_SendStatSamplesNow(); }
void NetworkSessionServices::Net_SendOwnStatSample() { Net_SendOwnStatSampleNow(); }
void NetworkSessionServices::Net_SendAllWeaponTargets() { Net_SendAllWeaponTargetsNow(); }
void NetworkSessionServices::Net_SendOwnWeaponTargets() { Net_SendOwnWeaponTargetsNow(); }
void NetworkSessionHooks::NetEvent_Send(const uint8_t* event, int size) {
  NetEvent_Emit(event, size);
}

}  // namespace session
