#include "game/session/network_session.h"

#include "game/frontend/frontend_services.h"
#include "game/session/event_stream.h"
#include "game/session/match_handshake.h"
#include "game/session/net_session.h"

void NetworkSession::Net_InitConnections() { Net_SessionInitConnections(); }
void NetworkSession::Net_QueryOwnAddress() { Net_SessionQueryOwnAddress(); }
void NetworkSession::Net_ExitCleanup() { Net_SessionExitCleanup(); }
void NetworkSession::Net_EndSession() { Net_SessionEnd(); }
void NetworkSession::Net_SetupMatch() { Net_BuildMatch(g_SetupChoices); }
void NetworkSession::Net_PrepareGameSetup() {
  Net_BuildGameSetup(g_SetupChoices);
  Setup_ApplySlotMultipliers();
}
void NetworkSession::Net_SendGameSetup() { Net_SendSetupToClients(); }
void NetworkSession::Net_WaitForSetup() { Net_AwaitSetup(); }
void NetworkSession::Net_WaitAllReady() { Net_AwaitAllReady(); }
void NetworkSession::Net_ReportReadyAndWait() { Net_ReportReadyAndAwait(); }
void NetworkSession::Net_SendGameOver() { Net_SendGameOverNow(); }
void NetworkSession::Results_FillFromPlayers() { Results_FillLocal(); }
void NetworkSession::Net_CollectResults() { Net_CollectAllResults(); }
void NetworkSession::Net_ExchangeResults() { Net_ExchangeOwnResult(); }
void NetworkSession::Net_PollAndReleaseTurn() { Net_PollAndRelease(); }
void NetworkSession::CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask) {
  CancelFilter_Remember(ownerValue, ownerMask, slotValue, slotMask);
}
void NetworkSession::CancelFilter_Reset() { CancelFilter_ResetAll(); }
void NetworkSession::CancelFilter_Expire() { CancelFilter_ExpireOld(); }
void NetworkSession::Net_SendStatSamples() { Net_SendStatSamplesNow(); }
void NetworkSession::Net_SendOwnStatSample() { Net_SendOwnStatSampleNow(); }
void NetworkSession::Net_SendAllWeaponTargets() { Net_SendAllWeaponTargetsNow(); }
void NetworkSession::Net_SendOwnWeaponTargets() { Net_SendOwnWeaponTargetsNow(); }
void NetworkSession::NetEvent_Build(int player, int kind, int x, int z, int rotation) {
  NetEvent_WriteBuild(player, kind, x, z, rotation);
}
void NetworkSession::NetEvent_Repair(int player, int piece, int hitPoints) {
  NetEvent_WriteRepair(player, piece, hitPoints);
}
void NetworkSession::NetEvent_Upgrade(int player, int fromKind, int toKind) {
  NetEvent_WriteUpgrade(player, fromKind, toKind);
}
void NetworkSession::NetEvent_Research(int player, int item) { NetEvent_WriteResearch(player, item); }
void NetworkSession::NetEvent_CancelResearch(int player, int reason) { NetEvent_WriteCancelResearch(player, reason); }
void NetworkSession::NetEvent_SendGold(int player, int target, int amount) {
  NetEvent_WriteSendGold(player, target, amount);
}
void NetworkSession::NetEvent_Fire(int player, int slot) { NetEvent_WriteFire(player, slot); }
void NetworkSession::NetEvent_Demolish(int player, int kind, int index) {
  NetEvent_WriteDemolish(player, kind, index);
}
void NetworkSession::NetEvent_CastSpell(int player, int target, int spell, int count) {
  NetEvent_WriteCastSpell(player, target, spell, count);
}
void NetworkSession::NetEvent_SetHeading(int player, int slot, int value) {
  NetEvent_WriteSetHeading(player, slot, value);
}

namespace {
NetworkSession g_NetworkSession;
}  // namespace

void Session_InstallNetwork() { Session_Install(&g_NetworkSession); }
