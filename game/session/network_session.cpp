#include "game/session/network_session.h"

#include "game/core/frontend_services.h"
#include "game/session/event_stream.h"
#include "game/session/match_handshake.h"
#include "game/session/net_session.h"

void NetworkSessionServices::Net_InitConnections() { Net_SessionInitConnections(); }
void NetworkSessionServices::Net_QueryOwnAddress() { Net_SessionQueryOwnAddress(); }
void NetworkSessionServices::Net_ExitCleanup() { Net_SessionExitCleanup(); }
void NetworkSessionServices::Net_EndSession() { Net_SessionEnd(); }
void NetworkSessionServices::Net_SetupMatch() {
  Net_TakeSetupChoices(&g_SetupChoices);
  Net_BuildMatch(g_SetupChoices);
}
void NetworkSessionServices::Net_PrepareGameSetup() {
  Net_TakeSetupChoices(&g_SetupChoices);
  Net_BuildGameSetup(g_SetupChoices);
  Setup_ApplySlotMultipliers();
}
void NetworkSessionServices::Net_SendGameSetup() { Net_SendSetupToClients(); }
void NetworkSessionServices::Net_WaitForSetup() { Net_AwaitSetup(); }
void NetworkSessionServices::Net_WaitAllReady() { Net_AwaitAllReady(); }
void NetworkSessionServices::Net_ReportReadyAndWait() { Net_ReportReadyAndAwait(); }
void NetworkSessionServices::Net_SendGameOver() { Net_SendGameOverNow(); }
void NetworkSessionServices::Results_FillFromPlayers() { Results_FillLocal(); }
void NetworkSessionServices::Net_CollectResults() { Net_CollectAllResults(); }
void NetworkSessionServices::Net_ExchangeResults() { Net_ExchangeOwnResult(); }
void NetworkSessionServices::Net_PollAndReleaseTurn() { Net_PollAndRelease(); }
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
void NetworkSessionHooks::NetEvent_Build(int player, int kind, int x, int z, int rotation) {
  NetEvent_WriteBuild(player, kind, x, z, rotation);
}
void NetworkSessionHooks::NetEvent_Repair(int player, int piece, int hitPoints) {
  NetEvent_WriteRepair(player, piece, hitPoints);
}
void NetworkSessionHooks::NetEvent_Upgrade(int player, int fromKind, int toKind) {
  NetEvent_WriteUpgrade(player, fromKind, toKind);
}
void NetworkSessionHooks::NetEvent_LearnSpell(int player, int cancel) {
  NetEvent_WriteLearnSpell(player, cancel);
}
void NetworkSessionHooks::NetEvent_SetTarget(int player, int target, int index) {
  NetEvent_WriteSetTarget(player, target, index);
}
void NetworkSessionHooks::NetEvent_PlayerSetting(int player, int setting, int a, int b) {
  NetEvent_WritePlayerSetting(player, setting, a, b);
}
void NetworkSessionHooks::NetEvent_Research(int player, int item) {
  NetEvent_WriteResearch(player, item);
}
void NetworkSessionHooks::NetEvent_CancelResearch(int player, int reason) {
  NetEvent_WriteCancelResearch(player, reason);
}
void NetworkSessionHooks::NetEvent_SendGold(int player, int target, int amount) {
  NetEvent_WriteSendGold(player, target, amount);
}
void NetworkSessionHooks::NetEvent_Fire(int player, int slot) { NetEvent_WriteFire(player, slot); }
void NetworkSessionHooks::NetEvent_Demolish(int player, int kind, int index) {
  NetEvent_WriteDemolish(player, kind, index);
}
void NetworkSessionHooks::NetEvent_CastSpell(int player, int target, int spell, int count) {
  NetEvent_WriteCastSpell(player, target, spell, count);
}
void NetworkSessionHooks::NetEvent_SetHeading(int player, int slot, int value) {
  NetEvent_WriteSetHeading(player, slot, value);
}
