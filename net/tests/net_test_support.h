// Helpers shared by the network library's tests: loopback ports held by the test, signatures
// that differ between test processes, and waits on events with a guard against hangs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "net/include/network.h"
#include "net/network_com.h"
#include "platform/sockets/sockets.h"
#include "tools/testkit/held_ports.h"

namespace net_test {

inline const uint32_t kLoopback = sock_MakeIPv4(127, 0, 0, 1);
inline const uint32_t kLoopbackBroadcast = sock_MakeIPv4(127, 255, 255, 255);

// Ports the test holds for its whole run (tools/testkit/held_ports.h): the search port (a
// datagram port) and the game port (a stream port) as the library's port fields take them.
class TestPorts {
 public:
  TestPorts() : held_({SockKind::Datagram, SockKind::Stream}) { EXPECT_TRUE(held_.Ok()); }
  uint16_t search() const { return held_.Field(0); }
  uint16_t game() const { return held_.Field(1); }
  const testkit::HeldPorts& held() const { return held_; }

 private:
  testkit::HeldPorts held_;
};

// Signature bytes of this test, so parallel test processes ignore each other's broadcasts.
struct Signature {
  uint8_t b[3];
};
inline Signature RandomSignature() {
  std::random_device device;
  Signature s;
  s.b[0] = static_cast<uint8_t>(device());
  s.b[1] = static_cast<uint8_t>(device());
  s.b[2] = static_cast<uint8_t>(device());
  return s;
}

// The guard against a hang for every wait on the peer: far beyond what a loaded machine needs.
constexpr int kGuardMs = 60000;

// Polls until the condition holds; at the guard deadline the test fails, saying so.
inline bool WaitFor(const std::function<bool()>& condition, int guard_ms = kGuardMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guard_ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "the wait hit its guard deadline of " << guard_ms / 1000
                    << " s: a hang, or a machine too loaded";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Searches until `found` holds for the results (each search a few short rounds), failing at the
// guard deadline; returns the last search's result code.
inline int SearchUntil(void* searcher, std::vector<char>* results, int* count, uint16_t port,
                       const std::function<bool()>& found) {
  int r = 0;
  WaitFor([&] {
    r = Network_SearchForLanGames(searcher, results->data(), static_cast<int>(results->size()),
                                  count, port);
    return r != 1 || found();
  });
  return r;
}

// A communication object that is shut down when the test ends, broadcasting on loopback.
class Com {
 public:
  explicit Com(const Signature& s) {
    EXPECT_EQ(Network_InitializeCom(s.b[0], s.b[1], s.b[2], &com_), 1);
    fernwerk::SetBroadcastAddress(com_, kLoopbackBroadcast);
    fernwerk::SetSearchPace(com_, 4, 60);
  }
  ~Com() { Network_ShutdownCom(com_); }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  void* get() const { return com_; }
  fernwerk::Network_Com* object() const { return fernwerk::ComFrom(com_); }

 private:
  void* com_ = nullptr;
};

// A connection record closed when the test ends.
class Connection {
 public:
  explicit Connection(void* com) : com_(com) { Network_InitConnect(nullptr, &conn_); }
  ~Connection() { Network_CloseConnect(com_, &conn_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Network_Connect* get() { return &conn_; }
  Network_Connect* operator->() { return &conn_; }

 private:
  void* com_;
  Network_Connect conn_;
};

// A frame of the given total length: 8 header bytes (written by the library) and a pattern.
inline std::vector<char> MakeFrame(int length, uint8_t seed) {
  std::vector<char> frame(static_cast<size_t>(length), 0);
  for (int i = 8; i < length; ++i) frame[static_cast<size_t>(i)] = static_cast<char>(seed + i * 7);
  return frame;
}

}  // namespace net_test
