#include "game/sim/order_loopback.h"

#include <array>
#include <cstring>
#include <deque>

#include "game/sim/game_events.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"

namespace {

struct QueuedEvent {
  std::array<uint8_t, kMaxEventSize> bytes;
  int32_t startTick;
};

std::deque<QueuedEvent> g_Queue;
bool g_Applying = false;

}  // namespace

bool Order_Submit(const uint8_t* event, int size) {
  if (event == nullptr || size < 8 || size > kMaxEventSize) return false;
  // A computer player's orders are the rules' own: every peer gives them alike, at once.
  if (Sim_IsNetworkGame() && g_Players[event[6] & 3].computerSkill == 0) {
    if (!Event_Validate(event, size, -1, false)) return false;
    NetEvent_Send(event, size);
    return true;
  }
  QueuedEvent q{};
  std::memcpy(q.bytes.data(), event, static_cast<size_t>(size));
  q.startTick = static_cast<int32_t>(g_Sim.tick) + 1;
  g_Queue.push_back(q);
  // An order given while another is being applied waits its turn, so the actions are booked in
  // the order the orders were given.
  if (g_Applying) return true;
  g_Applying = true;
  // The answer is that of the first order, the one given here.
  bool first = true, applied = false;
  while (!g_Queue.empty()) {
    const QueuedEvent next = g_Queue.front();
    g_Queue.pop_front();
    const bool done = Event_ApplyLocal(next.bytes.data(), next.startTick);
    if (first) applied = done;
    first = false;
  }
  g_Applying = false;
  return applied;
}

int Loopback_Pending() { return static_cast<int>(g_Queue.size()); }
