// The network session as the game's session subsystem: the services the program shell calls and
// the hooks the simulation calls, carried out over the network library.
#pragma once

#include "game/core/session_services.h"
#include "game/sim/session_hooks.h"

namespace session {

// Holds no data of its own: the state lies in the session's globals, so two instances would act on
// the same session. Calls belong on the game's one thread, like the rest of the session.
class NetworkSessionServices : public SessionServices {
 public:
  void Net_InitConnections() override;
  void Net_QueryOwnAddress() override;
  void Net_ExitCleanup() override;
  void Net_EndSession() override;
  void Net_PrepareGameSetup() override;
  void Net_SendGameSetup() override;
  void Net_WaitForSetup() override;
  void Net_WaitAllReady() override;
  void Net_ReportReadyAndWait() override;
  void Net_SendGameOver() override;
  void Results_FillFromPlayers() override;
  void Net_CollectResults() override;
  void Net_ExchangeResults() override;
  void Net_SetPorts(int gamePort, int lanSearchPort) override;
  void Net_SetTimeout(int timeoutMs) override;
  // The three Forget calls each clear one flag and leave the connections and slots as they are.
  void Net_ForgetSetup() override;
  void Net_ForgetLostSession() override;
  void Net_ForgetHostEnd() override;
  void Net_StartTurns() override;
  void Net_TakeSlotPlayers(const MatchSetup& setup) override;
  // Reports the last known state without polling; a loss shows up only after a poll has noticed
  // it.
  int Net_SessionLost() override;
  int Net_HostEndedGame() override;
  uint32_t Net_ReleasedTick() override;
  int Net_OwnSlot() override;
  const PlayerSlot* Net_Slots() override;
  uint32_t Net_GameSeed() override;
  // Points into the session's own record, so the caller must not free it.
  const MatchSetup* Net_Setup() override;
  void Net_PollAndReleaseTurn() override;
  void CancelFilter_Reset() override;
  void CancelFilter_Expire() override;
  void Net_SendStatSamples() override;
  void Net_SendOwnStatSample() override;
  void Net_SendAllWeaponTargets() override;
  void Net_SendOwnWeaponTargets() override;
};

// The simulation's way out to the network, kept apart from the shell's services so that it sees
// just these two calls.
class NetworkSessionHooks : public SessionHooks {
 public:
  void NetEvent_Send(const uint8_t* event, int size) override;
  void CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask) override;
};

}  // namespace session
