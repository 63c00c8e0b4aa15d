// TCP connections: the host's listen socket and accepting, and a client's connect.
#include "net/network_com.h"

using fernwerk::Code;

namespace {

// New connections start with 8 KB socket buffers and an 8 KB reassembly buffer.
constexpr int kInitialBufferSize = 8192;

}  // namespace

using fernwerk::ComState;
using fernwerk::Network_Com;

extern "C" {

int Network_StartRequestListening(void* com) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return Code(NetworkResult::NotInitialised);
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  c->listening = true;  // searches are answered even when the port cannot be bound
  if (c->state == ComState::None) return Code(NetworkResult::NotInitialised);
  if (!c->hosting || c->listen_socket != kNoSocket) return Code(NetworkResult::NothingOrFailed);
  SockHandle s = sock_Open(SockKind::Stream);
  if (s == kNoSocket) return Code(NetworkResult::NothingOrFailed);
  SockAddress bind_address{kSockAnyAddress, c->game_port};
  // Reusable at once, so a host can listen again right after a match.
  bool ok = sock_SetReuseAddress(s, true) && sock_Bind(s, bind_address) && sock_SetNonBlocking(s) &&
            sock_Listen(s, kSockMaxBacklog);
  if (!ok) {
    sock_Close(s);
    return Code(NetworkResult::NothingOrFailed);
  }
  c->listen_socket = s;
  return Code(NetworkResult::Ok);
}

void Network_StopRequestListening(void* com) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return;
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  c->listening = false;
  sock_Close(c->listen_socket);
  c->listen_socket = kNoSocket;
}

int Network_CheckForNewClients(void* com, Network_Connect* conn, uint32_t* address) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr || conn == nullptr) return Code(NetworkResult::NothingOrFailed);
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  SockHandle accepted = kNoSocket;
  SockAddress peer;
  bool ok = c->listen_socket != kNoSocket &&
            sock_Accept(c->listen_socket, &accepted, &peer) == SockStatus::Ok;
  if (ok && !sock_SetNonBlocking(accepted)) {
    sock_Close(accepted);
    ok = false;
  }
  // The record is emptied first either way, so an old socket in it is never leaked.
  Network_CloseConnect(c, conn);
  if (!ok) return Code(NetworkResult::NothingOrFailed);
  conn->socket = accepted;
  Network_ConnectSettings(c, conn, kInitialBufferSize, kInitialBufferSize, kInitialBufferSize);
  if (address != nullptr) *address = peer.ip;
  return Code(NetworkResult::Ok);
}

int Network_JoinServer(void* com, Network_Connect* conn, uint32_t address, uint16_t gamePort) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr || conn == nullptr) return Code(NetworkResult::NothingOrFailed);
  {
    std::lock_guard<std::recursive_mutex> guard(c->lock);
    c->game_port = gamePort;
  }
  if (conn->socket != kNoSocket) return Code(NetworkResult::AlreadyConnected);
  conn->socket = sock_Open(SockKind::Stream);
  if (conn->socket == kNoSocket) {
    Network_CloseConnect(c, conn);
    return Code(NetworkResult::NothingOrFailed);
  }
  // Not under the lock: the connect may take until its deadline.
  SockAddress host{address, gamePort};
  if (sock_Connect(conn->socket, host, fernwerk::kConnectTimeoutMs) != SockStatus::Ok ||
      !sock_SetNonBlocking(conn->socket)) {
    Network_CloseConnect(c, conn);
    return Code(NetworkResult::NothingOrFailed);
  }
  Network_ConnectSettings(c, conn, kInitialBufferSize, kInitialBufferSize, kInitialBufferSize);
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  c->state = ComState::Active;
  return Code(NetworkResult::Ok);
}

}  // extern "C"
