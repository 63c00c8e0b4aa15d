// A network session stand-in for tests: keeps every game event a player's order hands to the
// session, with readers of the event's little-endian fields.
#pragma once

#include <cstdint>
#include <vector>

#include "game/sim/session_hooks.h"

using CapturedEvent = std::vector<uint8_t>;

inline int EventU16(const CapturedEvent& e, int at) {
  return e[static_cast<size_t>(at)] | (e[static_cast<size_t>(at) + 1] << 8);
}
inline int32_t EventI32(const CapturedEvent& e, int at) {
  return static_cast<int32_t>(static_cast<uint32_t>(EventU16(e, at)) |
                              (static_cast<uint32_t>(EventU16(e, at + 2)) << 16));
}

class EventCapture : public SessionHooks {
 public:
  std::vector<CapturedEvent> events;
  void NetEvent_Send(const uint8_t* event, int size) override {
    events.emplace_back(event, event + size);
  }
  // The events of one kind (byte 4), in the order they were handed over.
  std::vector<CapturedEvent> OfKind(int kind) const {
    std::vector<CapturedEvent> out;
    for (const CapturedEvent& e : events) {
      if (e[4] == kind) out.push_back(e);
    }
    return out;
  }
};
