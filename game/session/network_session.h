// The network session as the game's session subsystem: the services the program shell calls and
// the hooks the simulation calls, carried out over the network library.
#pragma once

#include "game/core/session_services.h"
#include "game/sim/session_hooks.h"

class NetworkSessionServices : public SessionServices {
 public:
  void Net_InitConnections() override;
  void Net_QueryOwnAddress() override;
  void Net_ExitCleanup() override;
  void Net_EndSession() override;
  void Net_SetupMatch() override;
  void Net_PrepareGameSetup() override;
  void Net_SendGameSetup() override;
  void Net_WaitForSetup() override;
  void Net_WaitAllReady() override;
  void Net_ReportReadyAndWait() override;
  void Net_SendGameOver() override;
  void Results_FillFromPlayers() override;
  void Net_CollectResults() override;
  void Net_ExchangeResults() override;
  void Net_PollAndReleaseTurn() override;
  void CancelFilter_Reset() override;
  void CancelFilter_Expire() override;
  void Net_SendStatSamples() override;
  void Net_SendOwnStatSample() override;
  void Net_SendAllWeaponTargets() override;
  void Net_SendOwnWeaponTargets() override;
};

class NetworkSessionHooks : public SessionHooks {
 public:
  void CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask) override;
  void NetEvent_Build(int player, int kind, int x, int z, int rotation) override;
  void NetEvent_Repair(int player, int piece, int hitPoints) override;
  void NetEvent_Upgrade(int player, int fromKind, int toKind) override;
  void NetEvent_Research(int player, int item) override;
  void NetEvent_CancelResearch(int player, int reason) override;
  void NetEvent_SendGold(int player, int target, int amount) override;
  void NetEvent_Fire(int player, int slot) override;
  void NetEvent_Demolish(int player, int kind, int index) override;
  void NetEvent_CastSpell(int player, int target, int spell, int count) override;
  void NetEvent_SetHeading(int player, int slot, int value) override;
  void NetEvent_LearnSpell(int player, int cancel) override;
  void NetEvent_SetTarget(int player, int target, int index) override;
  void NetEvent_PlayerSetting(int player, int setting, int a, int b) override;
};
