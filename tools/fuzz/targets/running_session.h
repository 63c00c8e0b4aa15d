// The session targets' match: a host with three clients or a client of a host, set up through
// the test transport, in a running match whose first turn is released. A tick polls the session
// and applies the due actions, as the game loop does between frames.
#pragma once

#include "game/session/tests/fake_transport.h"
#include "game/sim/action_pool.h"

namespace zwfuzz {

using namespace session;

inline void StartRunningSession(bool host) {
  fake::Reset();
  if (host) {
    fake::HostWithClients(3);
  } else {
    fake::AcceptedClient(1);
  }
}

inline void EnterRunningMatch(bool host) {
  g_Sim.matchRunning = 1;
  g_Sim.tick = 0;
  g_Session.releasedTick = 8;
  for (int s = 0; s < kPlayerSlots; ++s) {
    g_Session.slots[s].playerIndex = static_cast<int8_t>(Net_SlotPlayer(s));
  }
  g_Sim.localPlayer = static_cast<uint8_t>(g_Session.slots[host ? 0 : 1].playerIndex);
}

inline void RunSessionTick() {
  Net_PollAndRelease();
  Action_RunTick();
  ++g_Sim.tick;
}

}  // namespace zwfuzz
