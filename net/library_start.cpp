// Process-wide start of the socket layer and the machine's own address.
#include <atomic>

#include "net/network_com.h"

using fernwerk::Code;

namespace {

std::atomic<int> g_started{0};
std::atomic<uint32_t> g_own_address{0};

}  // namespace

namespace fernwerk {

uint32_t OwnAddress() { return g_own_address.load(); }

}  // namespace fernwerk

extern "C" {

int Network_Initialize() {
  g_started = 0;
  if (!sock_Startup()) return Code(NetworkResult::StartupFailed);
  g_started = 1;
  // The interface list, not a host-name lookup: on Debian the host name resolves to 127.0.1.1,
  // which no other machine can reach.
  uint32_t own = 0;
  if (!sock_OwnAddress(&own)) {
    sock_Cleanup();
    g_started = 0;
    return Code(NetworkResult::HostLookupFailed);
  }
  g_own_address = own;
  return Code(NetworkResult::Ok);
}

void Network_Shutdown() {
  if (g_started.exchange(0) != 0) sock_Cleanup();
}

uint32_t Network_GetIPAddress(void*) { return g_own_address.load(); }

}  // extern "C"
