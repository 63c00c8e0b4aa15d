// Framed messages over a connection: writing the header and sending whole frames, and cutting
// the received byte stream back into frames.
#include <chrono>
#include <cstring>

#include "net/network_com.h"

using fernwerk::Code;

namespace fernwerk {

namespace {

enum class Held { Incomplete, Complete, Broken };

// Judges the bytes held at the start of the reassembly buffer. Even a partial header must
// carry the sender's signature; a length below the header or beyond the buffer can never be
// assembled, so the stream is broken.
Held JudgeHeld(const Network_Com* com, const Network_Connect* conn, int* frame_length) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(conn->buffer);
  int held = conn->held;
  if (held <= 0) return Held::Incomplete;
  if (bytes[0] != com->signature[0]) return Held::Broken;
  if (held >= 2 && bytes[1] != com->signature[1]) return Held::Broken;
  if (held < kFrameHeaderSize) return Held::Incomplete;
  int32_t length = LoadI32(bytes + kFrameLengthOffset);
  if (length < kFrameHeaderSize || length > conn->capacity) return Held::Broken;
  *frame_length = length;
  return held >= length ? Held::Complete : Held::Incomplete;
}

// Hands the first held frame to the caller and moves the rest down.
int Deliver(Network_Connect* conn, int frame_length, char* buffer, int size, int* length) {
  // Too big for the caller: it stays held, so a caller with a larger buffer can still take it.
  if (frame_length > size) return Code(NetworkResult::Broken);
  std::memcpy(buffer, conn->buffer, static_cast<size_t>(frame_length));
  conn->held -= frame_length;
  if (conn->held > 0) {
    std::memmove(conn->buffer, conn->buffer + frame_length, static_cast<size_t>(conn->held));
  }
  if (length == nullptr) return Code(NetworkResult::NothingOrFailed);
  *length = frame_length;
  return Code(NetworkResult::Ok);
}

}  // namespace

int Network_SendFrame(Network_Com* com, char* frame, int length, Network_Connect* conn, int* sent) {
  if (conn->socket == kNoSocket) return Code(NetworkResult::NoSocket);
  auto* bytes = reinterpret_cast<uint8_t*>(frame);
  std::memcpy(bytes, com->signature, 3);
  StoreU32(bytes + kFrameLengthOffset, static_cast<uint32_t>(length));

  // A frame is sent whole or not at all: once part of it is on the wire the rest must follow,
  // or the peer's stream is cut mid-frame.
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kSendFlushTimeoutMs);
  int done = 0;
  while (done < length) {
    SockStatus status;
    int n = sock_Send(conn->socket, frame + done, length - done, &status);
    if (n > 0) {
      done += n;
      continue;
    }
    if (status != SockStatus::WouldBlock) break;
    if (done == 0) {
      // Nothing left yet: the stream is intact and the caller may try again.
      if (sent != nullptr) *sent = -1;
      return Code(NetworkResult::NothingOrFailed);
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || !sock_WaitWritable(conn->socket, static_cast<int>(left.count()))) {
      break;
    }
  }
  if (done < length) {
    if (sent != nullptr) *sent = -1;
    return Code(NetworkResult::Broken);
  }
  if (sent != nullptr) *sent = length;
  return Code(NetworkResult::Ok);
}

int Network_ReadFrame(Network_Com* com, char* buffer, int size, Network_Connect* conn,
                      int* length) {
  if (conn->socket == kNoSocket) return Code(NetworkResult::NoSocket);
  int frame_length = 0;
  Held held = JudgeHeld(com, conn, &frame_length);
  if (held == Held::Complete) return Deliver(conn, frame_length, buffer, size, length);
  if (held == Held::Broken) {
    conn->held = 0;
    return Code(NetworkResult::Broken);
  }

  // Read no more than the buffer can keep, so nothing that arrived is ever thrown away.
  int room = conn->capacity - conn->held;
  if (conn->buffer == nullptr || room <= 0) {
    conn->held = 0;
    return Code(NetworkResult::Broken);
  }
  SockStatus status;
  int r = sock_Receive(conn->socket, conn->buffer + conn->held, room, &status);
  if (r <= 0) {
    if (status == SockStatus::WouldBlock) {
      if (length != nullptr) *length = 0;
      return Code(NetworkResult::Ok);
    }
    // The peer closed (a read of zero bytes) or the socket failed.
    return Code(NetworkResult::Broken);
  }
  conn->held += r;

  held = JudgeHeld(com, conn, &frame_length);
  if (held == Held::Complete) return Deliver(conn, frame_length, buffer, size, length);
  if (held == Held::Broken) {
    conn->held = 0;
    return Code(NetworkResult::Broken);
  }
  return Code(NetworkResult::NothingOrFailed);
}

}  // namespace fernwerk

using fernwerk::Network_Com;

extern "C" {

int Network_SendMessage(void* com, char* frame, int length, Network_Connect* conn, int* sent) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return Code(NetworkResult::NotInitialised);
  if (frame == nullptr || length < fernwerk::kFrameHeaderSize || conn == nullptr) {
    return Code(NetworkResult::BadArguments);
  }
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  frame[fernwerk::kFrameMarkerOffset] = static_cast<char>(fernwerk::kFrameMarker);
  return fernwerk::Network_SendFrame(c, frame, length, conn, sent);
}

int Network_ReceiveMessage(void* com, char* buffer, int size, Network_Connect* conn, int* length) {
  Network_Com* c = fernwerk::ComFrom(com);
  if (c == nullptr) return Code(NetworkResult::NotInitialised);
  if (buffer == nullptr || size < 0 || conn == nullptr) {
    return Code(NetworkResult::BadArguments);
  }
  std::lock_guard<std::recursive_mutex> guard(c->lock);
  int delivered = 0;
  int result = fernwerk::Network_ReadFrame(c, buffer, size, conn, &delivered);
  if (result != Code(NetworkResult::Ok) || delivered == 0) {
    if (length != nullptr && result == Code(NetworkResult::Ok)) *length = 0;
    return result;
  }
  // A frame without the marker is not one of ours: it is dropped.
  if (static_cast<uint8_t>(buffer[fernwerk::kFrameMarkerOffset]) != fernwerk::kFrameMarker) {
    if (length != nullptr) *length = 0;
    return Code(NetworkResult::NothingOrFailed);
  }
  if (length == nullptr) return Code(NetworkResult::NothingOrFailed);
  *length = delivered;
  return Code(NetworkResult::Ok);
}

}  // extern "C"
