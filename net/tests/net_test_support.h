// Helpers shared by the network library's tests: free loopback ports, signatures that differ
// between test processes, and waits with deadlines.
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

namespace net_test {

inline const uint32_t kLoopback = sock_MakeIPv4(127, 0, 0, 1);
inline const uint32_t kLoopbackBroadcast = sock_MakeIPv4(127, 255, 255, 255);

// A port value for the library whose wire port the system has just handed out as free.
inline uint16_t FreePortValue(SockKind kind) {
  SockHandle probe = sock_Open(kind);
  SockAddress bound;
  bool ok = sock_Bind(probe, SockAddress{kLoopback, 0}) && sock_LocalAddress(probe, &bound);
  sock_Close(probe);
  EXPECT_TRUE(ok);
  return bound.port;  // already the field form
}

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

// Polls until the condition holds or the deadline passes.
inline bool WaitFor(const std::function<bool()>& condition, int timeout_ms = 3000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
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
