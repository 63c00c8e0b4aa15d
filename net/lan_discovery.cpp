// LAN discovery: a host answers search broadcasts with its info block; a searcher broadcasts
// requests and collects the answers. The receive thread serves the search socket.
#include <chrono>
#include <cstring>

#include "net/network_com.h"

using fernwerk::Code;

namespace fernwerk {

void Network_AnswerSearch(Network_Com* com, int size) {
  const uint8_t* packet = com->receive_buffer;
  if (size != kSearchPacketSize) return;
  if (packet[kPacketKindOffset] != kKindSearch || packet[0] != com->signature[0]) return;
  if (HeardListHas(packet, OwnAddress())) return;  // this searcher has heard us already
  int n = ClampDescriptionLength(LoadI32(com->info_reply + kInfoLengthOffset));
  Network_SendBroadcasts(com, com->info_reply, kInfoHeaderSize + n);
}

namespace {

const uint32_t kLoopbackBroadcast = sock_MakeIPv4(127, 255, 255, 255);
const uint32_t kLoopbackHost = sock_MakeIPv4(127, 0, 0, 1);

// The limited broadcast does not leave a machine whose only network is loopback, and a host
// on this machine hears the loopback broadcast; each interface's own broadcast reaches its
// net even where the limited one is routed elsewhere.
void FindBroadcasts(Network_Com* com, uint16_t port) {
  com->broadcast_count = 0;
  auto add = [&](uint32_t ip) {
    for (int i = 0; i < com->broadcast_count; ++i) {
      if (com->broadcasts[i].ip == ip) return;
    }
    if (com->broadcast_count < Network_Com::kMaxBroadcasts) {
      com->broadcasts[com->broadcast_count++] = SockAddress{ip, port};
    }
  };
  if (com->broadcast_ip != kSockLimitedBroadcast) {
    add(com->broadcast_ip);
    return;
  }
  add(kSockLimitedBroadcast);
  add(kLoopbackBroadcast);
  SockInterface interfaces[Network_Com::kMaxBroadcasts];
  const int n = sock_Interfaces(interfaces, Network_Com::kMaxBroadcasts);
  for (int i = 0; i < n; ++i) {
    if (interfaces[i].broadcast != 0) add(interfaces[i].broadcast);
  }
}

// A host on this machine answers on several routes, from several of its addresses: each is
// the loopback host, so that it is listed once.
uint32_t HostAddress(uint32_t from) {
  SockInterface interfaces[Network_Com::kMaxBroadcasts];
  const int n = sock_Interfaces(interfaces, Network_Com::kMaxBroadcasts);
  for (int i = 0; i < n; ++i) {
    if (interfaces[i].address == from) return kLoopbackHost;
  }
  return from;
}

}  // namespace

void Network_SendBroadcasts(Network_Com* com, const uint8_t* data, int length) {
  for (int i = 0; i < com->broadcast_count; ++i) {
    SockStatus status;
    sock_SendTo(com->search_socket, data, length, com->broadcasts[i], &status);
  }
}

// Takes an info block into the caller's results. The host is identified by the address the
// answer came from, not by the address written inside it, so a forged block cannot send the
// caller somewhere else.
void Network_CollectInfoBlock(Network_Com* com, int size, const SockAddress& from) {
  const uint8_t* block = com->receive_buffer;
  if (size < kInfoHeaderSize) return;
  if (block[kPacketKindOffset] != kKindInfo || block[0] != com->signature[0] ||
      block[1] != com->signature[1]) {
    return;
  }
  uint32_t host = HostAddress(from.ip);
  if (HeardListHas(com->search_packet, host)) return;
  int entry = HeardListFreeEntry(com->search_packet);
  if (entry < 0) return;
  // Heard from now on, so it stops answering the later broadcasts of this search.
  StoreAddress(com->search_packet + kHeardListOffset + 4 * entry, host);

  int32_t n = LoadI32(block + kInfoLengthOffset);
  if (n < 0 || n > kMaxDescription || size != kInfoHeaderSize + n) return;
  if (com->search_cursor == nullptr || com->search_left <= n + kInfoHeaderSize + 4) return;
  int block_size = kInfoHeaderSize + n;
  std::memcpy(com->search_cursor, block, static_cast<size_t>(block_size));
  StoreAddress(com->search_cursor + kInfoAddressOffset, host);
  com->search_cursor += block_size;
  StoreU32(com->search_cursor, kResultsEndMark);
  com->search_left -= block_size;
  ++*com->search_count;
}

namespace {

// Bounds one pass of the thread, so a flood of datagrams cannot hold the lock for long.
constexpr int kMaxDatagramsPerPass = 64;
constexpr auto kPassInterval = std::chrono::milliseconds(10);

void ServeSearchSocket(Network_Com* com) {
  for (int i = 0; i < kMaxDatagramsPerPass && com->search_socket != kNoSocket; ++i) {
    SockAddress from;
    SockStatus status;
    int size = sock_ReceiveFrom(com->search_socket, com->receive_buffer,
                                static_cast<int>(sizeof com->receive_buffer), &from, &status);
    if (status != SockStatus::Ok) return;
    if (com->state == ComState::Active && com->hosting && com->listening) {
      Network_AnswerSearch(com, size);
    } else if (com->state == ComState::Searching) {
      Network_CollectInfoBlock(com, size, from);
    }
  }
}

void ForgetSearchResults(Network_Com* com) {
  com->search_count = nullptr;
  com->search_cursor = nullptr;
  com->search_left = 0;
}

}  // namespace

bool Network_OpenSearchSocket(Network_Com* com, uint16_t port) {
  std::lock_guard<std::recursive_mutex> guard(com->lock);
  Network_CloseSearchSocket(com);
  SockHandle s = sock_Open(SockKind::Datagram);
  if (s == kNoSocket) return false;
  SockAddress bind_address{kSockAnyAddress, port};
  // Shared, so a host and a searcher on one machine can both use the search port.
  bool ok = sock_SetBroadcast(s, true) && sock_SetReuseAddress(s, true) &&
            sock_Bind(s, bind_address) && sock_SetNonBlocking(s);
  if (!ok) {
    sock_Close(s);
    return false;
  }
  com->search_socket = s;
  FindBroadcasts(com, port);
  return true;
}

void Network_CloseSearchSocket(Network_Com* com) {
  std::lock_guard<std::recursive_mutex> guard(com->lock);
  sock_Close(com->search_socket);
  com->search_socket = kNoSocket;
}

void Network_DiscoveryThread(Network_Com* com) {
  for (;;) {
    std::this_thread::sleep_for(kPassInterval);
    {
      std::lock_guard<std::recursive_mutex> guard(com->lock);
      ServeSearchSocket(com);
    }
    if (com->stop) {
      com->stop = false;
      return;
    }
  }
}

int StartSearch(Network_Com* com, char* results, int size, int* count, uint16_t port) {
  std::lock_guard<std::recursive_mutex> guard(com->lock);
  if (com->state == ComState::None) return Code(NetworkResult::NotInitialised);
  if (com->hosting) return Code(NetworkResult::NothingOrFailed);
  if (!Network_OpenSearchSocket(com, port)) return Code(NetworkResult::NothingOrFailed);
  com->search_count = count;
  com->search_cursor = reinterpret_cast<uint8_t*>(results);
  com->search_left = size;
  BuildSearchPacket(com->search_packet, com->signature, OwnAddress());
  com->search_end = false;
  com->state = ComState::Searching;
  return Code(NetworkResult::Ok);
}

}  // namespace fernwerk

using fernwerk::ComState;
using fernwerk::Network_Com;

extern "C" {

int Network_StartGame(void* com, const char* description, int length, uint16_t gamePort,
                      uint16_t searchPort) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return Code(NetworkResult::NotInitialised);
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  c->game_port = gamePort;
  if (c->state == ComState::None) return Code(NetworkResult::NotInitialised);
  if (c->state == ComState::Active) return Code(NetworkResult::Ok);
  fernwerk::BuildInfoBlock(c->info_reply, c->signature, gamePort, fernwerk::OwnAddress(),
                           description, length);
  if (!fernwerk::Network_OpenSearchSocket(c, searchPort)) {
    return Code(NetworkResult::NothingOrFailed);
  }
  c->state = ComState::Active;
  c->hosting = true;
  return Code(NetworkResult::Ok);
}

int Network_UpdateInfoBlock(void* com, const char* description, int length) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return Code(NetworkResult::NotInitialised);
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  if (!c->hosting) return Code(NetworkResult::NotInitialised);
  fernwerk::SetInfoPayload(c->info_reply, description, length);
  return Code(NetworkResult::Ok);
}

int Network_SearchForLanGames(void* com, char* results, int size, int* count, uint16_t searchPort) {
  if (results == nullptr || count == nullptr || size < kNetworkMinSearchResults) {
    return Code(NetworkResult::BadArguments);
  }
  *count = 0;
  fernwerk::StoreU32(reinterpret_cast<uint8_t*>(results), fernwerk::kResultsEndMark);
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return Code(NetworkResult::NotInitialised);
  int started = fernwerk::StartSearch(c, results, size, count, searchPort);
  if (started != Code(NetworkResult::Ok)) return started;

  int rounds;
  int interval_ms;
  {
    std::lock_guard<std::recursive_mutex> guard(c->lock);
    rounds = c->search_rounds;
    interval_ms = c->search_interval_ms;
  }
  // Each broadcast lists the hosts heard so far, which the thread adds as answers come in.
  for (int i = 0; i < rounds; ++i) {
    {
      std::lock_guard<std::recursive_mutex> guard(c->lock);
      if (c->search_end) break;
      fernwerk::Network_SendBroadcasts(c, c->search_packet, fernwerk::kSearchPacketSize);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
  }

  std::lock_guard<std::recursive_mutex> guard(c->lock);
  c->state = ComState::Idle;
  fernwerk::Network_CloseSearchSocket(c);
  fernwerk::ForgetSearchResults(c);
  return Code(NetworkResult::Ok);
}

int Network_GetInfoBlock(void*, int steps, char** cursor) {
  if (cursor == nullptr || *cursor == nullptr) return Code(NetworkResult::BadArguments);
  auto at_end = [&] {
    return fernwerk::LoadU32(reinterpret_cast<const uint8_t*>(*cursor)) ==
           fernwerk::kResultsEndMark;
  };
  for (int i = 0; i < steps; ++i) {
    if (at_end()) return Code(NetworkResult::NothingOrFailed);
    int32_t n =
        fernwerk::LoadI32(reinterpret_cast<const uint8_t*>(*cursor) + fernwerk::kInfoLengthOffset);
    // Not a block a search wrote: go no further.
    if (n < 0 || n > fernwerk::kMaxDescription) return Code(NetworkResult::NothingOrFailed);
    *cursor += fernwerk::kInfoHeaderSize + n;
  }
  return at_end() ? Code(NetworkResult::NothingOrFailed) : Code(NetworkResult::Ok);
}

}  // extern "C"
