/*
 * Carries out the sockets layer's calls on POSIX IPv4 sockets. Closing, stream sends, stream
 * receives and write waits first ask the scripted backend and reach the kernel only when it
 * returns false; the remaining socket calls go straight to the system. ToRecord and FromRecord
 * move addresses in and out of system records without swapping bytes. I/O calls retry when a
 * signal interrupts them and fold other errno values into a SockStatus. Connect and write waits
 * share PollFor, which keeps one deadline across interruptions.
 */
#include "platform/sockets/sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/sockets/scripted_backend.h"

namespace {

// One-shot faults: sock_FailNext sets them, and the call concerned reads and clears its flag in
// one atomic exchange, so just one caller sees the failure.
std::atomic<bool> g_fail_startup{false};
std::atomic<bool> g_fail_own_address{false};

sockaddr_in ToRecord(const SockAddress& address) {
  sockaddr_in record;
  std::memset(&record, 0, sizeof record);
  record.sin_family = AF_INET;
  record.sin_addr.s_addr = address.ip;
  record.sin_port = address.port;  // stored as given, never swapped
  return record;
}

SockAddress FromRecord(const sockaddr_in& record) {
  SockAddress address;
  address.ip = record.sin_addr.s_addr;
  address.port = record.sin_port;
  return address;
}

// POSIX allows the two codes to differ, so both are tested.
bool IsWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool SetIntOption(SockHandle socket, int level, int name, int value) {
  return ::setsockopt(socket, level, name, &value, sizeof value) == 0;
}

// Reads the flags first and changes a single bit, so the descriptor's other status flags survive.
bool SetBlockingFlag(SockHandle socket, bool non_blocking) {
  int flags = ::fcntl(socket, F_GETFL, 0);
  if (flags < 0) return false;
  flags = non_blocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(socket, F_SETFL, flags) == 0;
}

using Clock = std::chrono::steady_clock;

// Never returns a negative number, which poll would take as waiting without limit. Fractions of a
// millisecond are cut off.
int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Polls for one event, riding out signal interruptions; 1 ready, 0 timed out, -1 error.
int PollFor(SockHandle socket, short events, int timeout_ms) {
  // The deadline is fixed once. Restarting the full timeout after each signal could stretch the
  // wait without end.
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    pollfd entry{socket, events, 0};
    int rc = ::poll(&entry, 1, MillisecondsLeft(deadline));
    // An error or hang-up on the socket also counts as ready, so the caller's next call on it
    // finds the cause. Only an invalid descriptor is an error here.
    if (rc > 0) return (entry.revents & POLLNVAL) != 0 ? -1 : 1;
    if (rc == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

}  // namespace

bool sock_Startup() { return !g_fail_startup.exchange(false); }

void sock_Cleanup() {}

// Walks the interface list once and keeps the first address of each rank, then returns the best
// rank found. *ip is written only on success.
bool sock_OwnAddress(uint32_t* ip) {
  if (g_fail_own_address.exchange(false)) return false;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  // Best first: up and broadcasting, then up and not loopback, then loopback.
  uint32_t found[3] = {0, 0, 0};
  bool have[3] = {false, false, false};
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET) continue;
    if (!(it->ifa_flags & IFF_UP)) continue;
    uint32_t value = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
    // Loopback is tested first, so it gets rank 2 whatever its other flags. An Ethernet-like
    // interface with broadcasts gets 0, a point-to-point link without them gets 1.
    int rank = (it->ifa_flags & IFF_LOOPBACK) ? 2 : (it->ifa_flags & IFF_BROADCAST) ? 0 : 1;
    if (!have[rank]) {
      have[rank] = true;
      found[rank] = value;
    }
  }
  ::freeifaddrs(list);
  for (int rank = 0; rank < 3; ++rank) {
    if (have[rank]) {
      *ip = found[rank];
      return true;
    }
  }
  return false;
}

int sock_Interfaces(SockInterface* out, int max) {
  ifaddrs* list = nullptr;
  // The arguments are checked before getifaddrs runs, so an early return leaves no list to free.
  if (out == nullptr || max <= 0 || ::getifaddrs(&list) != 0) return 0;
  int n = 0;
  for (ifaddrs* it = list; it != nullptr && n < max; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET) continue;
    if (!(it->ifa_flags & IFF_UP)) continue;
    SockInterface& i = out[n++];
    i.address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr;
    i.broadcast = 0;
    // The broadcast field may be null or of another family even with the flag set, so it is
    // checked before it is read.
    if ((it->ifa_flags & IFF_BROADCAST) && it->ifa_broadaddr != nullptr &&
        it->ifa_broadaddr->sa_family == AF_INET) {
      i.broadcast = reinterpret_cast<const sockaddr_in*>(it->ifa_broadaddr)->sin_addr.s_addr;
    }
  }
  ::freeifaddrs(list);
  return n;
}

SockHandle sock_Open(SockKind kind) {
  int type = kind == SockKind::Stream ? SOCK_STREAM : SOCK_DGRAM;
  // The close-on-exec flag is set in the same call, so a program started from another thread
  // cannot inherit the descriptor in between.
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  return fd < 0 ? kNoSocket : fd;
}

void sock_Close(SockHandle socket) {
  if (socket == kNoSocket) return;
  // A scripted handle is closed by the backend, so it must not reach the close below a second
  // time.
  if (sockets_internal::ScriptedClose(socket)) return;
  ::close(socket);
}

bool sock_SetNonBlocking(SockHandle socket) { return SetBlockingFlag(socket, true); }

bool sock_SetBroadcast(SockHandle socket, bool on) {
  return SetIntOption(socket, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0);
}

bool sock_SetReuseAddress(SockHandle socket, bool on) {
  return SetIntOption(socket, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0);
}

bool sock_SetBufferSizes(SockHandle socket, int receive_bytes, int send_bytes) {
  // The first result is kept aside so that the send size is still set when the receive size is
  // refused; true needs both.
  bool ok = SetIntOption(socket, SOL_SOCKET, SO_RCVBUF, receive_bytes);
  return SetIntOption(socket, SOL_SOCKET, SO_SNDBUF, send_bytes) && ok;
}

bool sock_Bind(SockHandle socket, const SockAddress& address) {
  sockaddr_in record = ToRecord(address);
  return ::bind(socket, reinterpret_cast<const sockaddr*>(&record), sizeof record) == 0;
}

bool sock_Listen(SockHandle socket, int backlog) {
  return ::listen(socket, backlog == kSockMaxBacklog ? SOMAXCONN : backlog) == 0;
}

bool sock_LocalAddress(SockHandle socket, SockAddress* address) {
  sockaddr_in record;
  socklen_t size = sizeof record;
  if (::getsockname(socket, reinterpret_cast<sockaddr*>(&record), &size) != 0) return false;
  // A socket of another family would have its bytes misread as an IPv4 address, so it is refused
  // and *address stays unchanged.
  if (record.sin_family != AF_INET) return false;
  *address = FromRecord(record);
  return true;
}

SockStatus sock_Accept(SockHandle listener, SockHandle* accepted, SockAddress* peer) {
  *accepted = kNoSocket;
  for (;;) {
    sockaddr_in record;
    socklen_t size = sizeof record;
    int fd = ::accept4(listener, reinterpret_cast<sockaddr*>(&record), &size, SOCK_CLOEXEC);
    if (fd >= 0) {
      *accepted = fd;
      if (peer != nullptr) *peer = FromRecord(record);
      return SockStatus::Ok;
    }
    // A connection dropped by the peer while still queued is no fault of the listener, so the next
    // one is tried.
    if (errno == EINTR || errno == ECONNABORTED) continue;
    return IsWouldBlock(errno) ? SockStatus::WouldBlock : SockStatus::Failed;
  }
}

// Switches the socket to non-blocking so that connect returns at once, waits in PollFor for the
// outcome, then puts the saved flags back.
SockStatus sock_Connect(SockHandle socket, const SockAddress& address, int timeout_ms) {
  int flags = ::fcntl(socket, F_GETFL, 0);
  if (flags < 0 || ::fcntl(socket, F_SETFL, flags | O_NONBLOCK) != 0) return SockStatus::Failed;
  sockaddr_in record = ToRecord(address);
  SockStatus result = SockStatus::Ok;
  if (::connect(socket, reinterpret_cast<const sockaddr*>(&record), sizeof record) != 0) {
    // After EINTR the attempt goes on in the background, just as with EINPROGRESS, so both wait
    // instead of calling connect again.
    if (errno != EINPROGRESS && errno != EINTR) {
      result = SockStatus::Failed;
    } else {
      int ready = PollFor(socket, POLLOUT, timeout_ms);
      if (ready == 0) {
        result = SockStatus::TimedOut;
      } else {
        // Writable means only that the attempt has ended. SO_ERROR tells how: 0 when connected,
        // otherwise an error code such as ECONNREFUSED.
        int error = 0;
        socklen_t size = sizeof error;
        if (ready < 0 || ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
            error != 0) {
          result = SockStatus::Failed;
        }
      }
    }
  }
  ::fcntl(socket, F_SETFL, flags);
  return result;
}

int sock_Send(SockHandle socket, const void* data, int length, SockStatus* status) {
  int moved = 0;
  if (sockets_internal::ScriptedSend(socket, data, length, status, &moved)) return moved;
  // Checked after the scripted call, so a scripted socket counts empty sends as well.
  if (length <= 0) {
    *status = SockStatus::Ok;
    return 0;
  }
  for (;;) {
    // May take fewer bytes than asked; the caller must send the rest itself. MSG_NOSIGNAL turns a
    // closed peer into an EPIPE error.
    ssize_t n = ::send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (n >= 0) {
      *status = n > 0 ? SockStatus::Ok : SockStatus::WouldBlock;
      return static_cast<int>(n);
    }
    if (errno == EINTR) continue;
    *status = IsWouldBlock(errno) ? SockStatus::WouldBlock : SockStatus::Failed;
    return 0;
  }
}

int sock_Receive(SockHandle socket, void* data, int capacity, SockStatus* status) {
  int moved = 0;
  if (sockets_internal::ScriptedReceive(socket, data, capacity, status, &moved)) return moved;
  // recv with no room can return 0, which would look like a closed connection below.
  if (capacity <= 0) {
    *status = SockStatus::WouldBlock;
    return 0;
  }
  for (;;) {
    ssize_t n = ::recv(socket, data, static_cast<size_t>(capacity), 0);
    if (n > 0) {
      *status = SockStatus::Ok;
      return static_cast<int>(n);
    }
    if (n == 0) {
      *status = SockStatus::Closed;
      return 0;
    }
    if (errno == EINTR) continue;
    *status = IsWouldBlock(errno) ? SockStatus::WouldBlock : SockStatus::Failed;
    return 0;
  }
}

int sock_SendTo(SockHandle socket, const void* data, int length, const SockAddress& to,
                SockStatus* status) {
  sockaddr_in record = ToRecord(to);
  for (;;) {
    // An empty datagram is valid, so a length of 0 or less is sent as one instead of being skipped
    // as in sock_Send.
    ssize_t n = ::sendto(socket, data, static_cast<size_t>(length > 0 ? length : 0), MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*>(&record), sizeof record);
    if (n >= 0) {
      *status = SockStatus::Ok;
      return static_cast<int>(n);
    }
    if (errno == EINTR) continue;
    *status = IsWouldBlock(errno) ? SockStatus::WouldBlock : SockStatus::Failed;
    return 0;
  }
}

int sock_ReceiveFrom(SockHandle socket, void* data, int capacity, SockAddress* from,
                     SockStatus* status) {
  for (;;) {
    sockaddr_in record;
    // Cleared so that the sender reads as address 0 and port 0 if the system fills in nothing.
    std::memset(&record, 0, sizeof record);
    socklen_t size = sizeof record;
    ssize_t n = ::recvfrom(socket, data, static_cast<size_t>(capacity > 0 ? capacity : 0), 0,
                           reinterpret_cast<sockaddr*>(&record), &size);
    // Zero bytes is an empty datagram, not the end of a connection, so it is Ok here where
    // sock_Receive reports Closed.
    if (n >= 0) {
      if (from != nullptr) *from = FromRecord(record);
      *status = SockStatus::Ok;
      return static_cast<int>(n);
    }
    if (errno == EINTR) continue;
    *status = IsWouldBlock(errno) ? SockStatus::WouldBlock : SockStatus::Failed;
    return 0;
  }
}

bool sock_WaitWritable(SockHandle socket, int timeout_ms) {
  bool writable = false;
  if (sockets_internal::ScriptedWaitWritable(socket, &writable)) return writable;
  // A negative timeout becomes 0, which checks once without waiting.
  return PollFor(socket, POLLOUT, timeout_ms > 0 ? timeout_ms : 0) == 1;
}

uint16_t sock_PortFieldForWire(uint16_t wire_port) { return htons(wire_port); }

uint16_t sock_WirePortOfField(uint16_t field) { return ntohs(field); }

uint32_t sock_MakeIPv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  const uint8_t bytes[4] = {a, b, c, d};
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// Arming the same fault twice before the call still gives one failure, since the flag holds no
// count.
void sock_FailNext(SockFault fault) {
  if (fault == SockFault::Startup) g_fail_startup = true;
  if (fault == SockFault::OwnAddress) g_fail_own_address = true;
}
