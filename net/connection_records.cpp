// The caller's connection records: emptying, closing and sizing them.
#include <cstring>
#include <new>

#include "net/network_com.h"

using fernwerk::Code;

namespace {

// Overwrites the fields without releasing anything, so it also suits a record whose fields were
// never set.
void EmptyRecord(Network_Connect* conn) {
  conn->socket = kNoSocket;
  conn->buffer = nullptr;
  conn->capacity = 0;
  conn->held = 0;
}

void CloseRecord(Network_Connect* conn) {
  sock_Close(conn->socket);
  delete[] conn->buffer;
  EmptyRecord(conn);
}

}  // namespace

extern "C" {

// For new records only: on an open one the socket and buffer would be forgotten, not released.
// Network_CloseConnect releases them.
int Network_InitConnect(void*, Network_Connect* conn) {
  if (conn == nullptr) return Code(NetworkResult::BadArguments);
  EmptyRecord(conn);
  return Code(NetworkResult::Ok);
}

int Network_CloseConnect(void* com, Network_Connect* conn) {
  if (conn == nullptr) return Code(NetworkResult::BadArguments);
  if (fernwerk::Network_Com* c = fernwerk::ComFrom(com)) {
    std::lock_guard<std::recursive_mutex> guard(c->lock);
    CloseRecord(conn);
  } else {
    // Without a communication object there is no lock to take, but the record is still released.
    CloseRecord(conn);
  }
  return Code(NetworkResult::Ok);
}

int Network_ConnectSettings(void*, Network_Connect* conn, int receiveBufferSize, int sendBufferSize,
                            int capacity) {
  if (conn == nullptr) return Code(NetworkResult::BadArguments);
  if (conn->socket == kNoSocket) return Code(NetworkResult::NoSocket);
  // The buffer only grows: with 4096 bytes in place, a request for 2048 leaves it alone.
  if (capacity > conn->capacity) {
    char* grown = new (std::nothrow) char[static_cast<size_t>(capacity)];
    // The old buffer and its bytes are still intact at this point.
    if (grown == nullptr) return Code(NetworkResult::NothingOrFailed);
    // Bytes of a partly received frame move along: 100 held bytes stay the first 100 of the larger
    // buffer.
    int keep = conn->buffer != nullptr ? conn->held : 0;
    if (keep > 0) std::memcpy(grown, conn->buffer, static_cast<size_t>(keep));
    delete[] conn->buffer;
    conn->buffer = grown;
    conn->capacity = capacity;
    conn->held = keep;
  }
  // Like the socket layer's own defaults, a size the system refuses is no failure.
  sock_SetBufferSizes(conn->socket, receiveBufferSize, sendBufferSize);
  return Code(NetworkResult::Ok);
}

}  // extern "C"
