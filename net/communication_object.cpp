// Creation and shutdown of communication objects, each with its receive thread.
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "net/network_com.h"

using fernwerk::Code;

namespace fernwerk {

// A handle that ComFrom turns down is ignored without a report. The lock is needed because the
// object's own thread runs alongside the caller.
void SetBroadcastAddress(void* com, uint32_t ip) {
  Network_Com* c = ComFrom(com);
  if (c == nullptr) return;
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  c->broadcast_ip = ip;
}

void SetSearchPace(void* com, int rounds, int interval_ms) {
  Network_Com* c = ComFrom(com);
  if (c == nullptr) return;
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  // Out-of-range values are raised to the lowest usable ones: 0 rounds and -5 ms are stored as 1
  // round and 0 ms.
  c->search_rounds = rounds > 0 ? rounds : 1;
  c->search_interval_ms = interval_ms >= 0 ? interval_ms : 0;
}

void EndSearch(void* com) {
  Network_Com* c = ComFrom(com);
  if (c == nullptr) return;
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  // Only raises the flag and returns; it does not wait for the search to stop.
  c->search_end = true;
}

}  // namespace fernwerk

using fernwerk::ComState;
using fernwerk::Network_Com;

extern "C" {

int Network_InitializeCom(unsigned char id0, unsigned char id1, unsigned char id2, void** com) {
  if (com == nullptr) return Code(NetworkResult::NothingOrFailed);
  *com = nullptr;
  auto* c = new (std::nothrow) Network_Com;
  if (c == nullptr) return Code(NetworkResult::NothingOrFailed);
  c->signature[0] = id0;
  c->signature[1] = id1;
  c->signature[2] = id2;
  // Tests of whole programs keep their searches on this machine.
  if (const char* loopback = std::getenv("ZW_NET_LOOPBACK");
      loopback && std::strcmp(loopback, "1") == 0) {
    // The broadcast address of the loopback network. It is set before the thread starts, so no
    // lock is needed yet.
    c->broadcast_ip = sock_MakeIPv4(127, 255, 255, 255);
  }
  try {
    c->thread = std::thread(fernwerk::Network_DiscoveryThread, c);
  } catch (const std::system_error&) {
    // The thread never started, so nothing else can be using the object.
    delete c;
    return Code(NetworkResult::NothingOrFailed);
  }
  {
    // The thread is already running and may have seen the earlier state, hence the lock.
    std::lock_guard<std::recursive_mutex> guard(c->lock);
    c->state = ComState::Idle;
  }
  *com = c;
  return Code(NetworkResult::Ok);
}

void Network_ShutdownCom(void* com) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return;
  {
    std::lock_guard<std::recursive_mutex> guard(c->lock);
    if (c->state == ComState::None) return;
  }
  c->stop = true;
  // Joined with the lock released: a thread waiting for that lock could otherwise never finish.
  // The stop flag must be set first.
  if (c->thread.joinable()) c->thread.join();
  {
    std::lock_guard<std::recursive_mutex> guard(c->lock);
    // The sockets are closed only now, when the thread can no longer be using them.
    sock_Close(c->listen_socket);
    c->listen_socket = kNoSocket;
    fernwerk::Network_CloseSearchSocket(c);
  }
  // The caller's handle dangles from here on.
  delete c;
}

}  // extern "C"
