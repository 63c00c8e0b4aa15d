/*
 * Holds one listener for orders and one for events, and a depth count that each living OrderNote
 * raises, so an order begun inside another stays untold.
 */
#include "game/sim/order_listener.h"

#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"

namespace {

constexpr int kMaxArgs = 8;

OrderListener g_Listener = nullptr;
EventListener g_EventListener = nullptr;
int g_Depth = 0;  // orders in progress: only the outermost is told

}  // namespace

void Orders_SetListener(OrderListener listener) { g_Listener = listener; }

void Orders_SetEventListener(EventListener listener) { g_EventListener = listener; }

void Orders_TellEvent(const uint8_t* event, int size) {
  if (g_EventListener != nullptr && event != nullptr && size > 0) g_EventListener(event, size);
}

OrderNote::OrderNote(int player, const char* command, std::initializer_list<int> args) {
  const bool told = g_Listener != nullptr && g_Depth == 0 && player >= 0 && player < kPlayers &&
                    g_Players[player].computerSkill == 0 && g_Sim.matchRunning != 0 &&
                    !Sim_IsNetworkGame();
  // Raised before the early return, because the destructor lowers it for told and untold notes
  // alike.
  ++g_Depth;
  if (!told) return;
  int values[kMaxArgs] = {};
  int n = 0;
  for (int v : args) {
    // Numbers past the eighth are dropped.
    if (n < kMaxArgs) values[n++] = v;
  }
  g_Listener(player, command, values, n);
}

OrderNote::~OrderNote() { --g_Depth; }
