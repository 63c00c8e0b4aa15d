// Test support: a run of consecutive loopback ports that this process holds until the holder
// goes, so that tests running side by side never meet on a port. Each port is bound first
// without address reuse, which fails while anyone else has it, and only then opened to sockets
// that ask for reuse, as the network library's own do. A held datagram port is connected to a
// peer that never sends, so it takes none of the datagrams meant for the library.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/sockets/sockets.h"

namespace testkit {

class HeldPorts {
 public:
  // Holds ports of these kinds whose port values, as the game and the network library take
  // them (the address record's field, sockets.h), follow each other: the game port and the
  // search port above it. Ok() is false when no such run was free.
  explicit HeldPorts(std::vector<SockKind> kinds) {
    // A field's low byte is the wire port's high byte: 80-124 keep the wire ports within
    // 20480-32000, below the system's range for outgoing connections, so those never take one.
    constexpr int kLowFirst = 80, kLowLast = 124, kHighFirst = 4, kHighLast = 254;
    const int lows = kLowLast - kLowFirst + 2 - static_cast<int>(kinds.size());
    const int span = lows * (kHighLast - kHighFirst + 1);
    if (lows <= 0) return;
    std::random_device rd;
    const int start = static_cast<int>(rd() % static_cast<unsigned>(span));
    for (int i = 0; i < span; ++i) {
      const int at = (start + i) % span;
      const int first = (kHighFirst + at / lows) * 256 + kLowFirst + at % lows;
      if (TryHold(kinds, first)) {
        first_ = static_cast<uint16_t>(first);
        return;
      }
    }
  }
  ~HeldPorts() { Release(); }
  HeldPorts(const HeldPorts&) = delete;
  HeldPorts& operator=(const HeldPorts&) = delete;

  bool Ok() const { return first_ != 0; }
  // The i-th port as the game and the network library take it, and as the wire sees it.
  uint16_t Field(int i) const { return static_cast<uint16_t>(first_ + i); }
  uint16_t Wire(int i) const { return sock_WirePortOfField(Field(i)); }
  // The socket holding the i-th port (for a test that needs the port refused to others).
  SockHandle Holder(int i) const { return held_[static_cast<size_t>(i)]; }

 private:
  bool TryHold(const std::vector<SockKind>& kinds, int first) {
    for (size_t i = 0; i < kinds.size(); ++i) {
      const SockHandle s = sock_Open(kinds[i]);
      held_.push_back(s);
      const auto field = static_cast<uint16_t>(first + static_cast<int>(i));
      bool ok = s != kNoSocket && sock_Bind(s, SockAddress{kSockAnyAddress, field}) &&
                sock_SetReuseAddress(s, true);
      if (ok && kinds[i] == SockKind::Datagram) {
        // The discard port of another loopback address: nothing is ever sent from there.
        const SockAddress silent{sock_MakeIPv4(127, 0, 0, 254), sock_PortFieldForWire(9)};
        ok = sock_Connect(s, silent, 1000) == SockStatus::Ok;
      }
      if (!ok) {
        Release();
        return false;
      }
    }
    return true;
  }
  void Release() {
    for (SockHandle s : held_) sock_Close(s);
    held_.clear();
  }

  std::vector<SockHandle> held_;
  uint16_t first_ = 0;
};

}  // namespace testkit
