// The sockets layer: IPv4 stream and datagram sockets for the network library.
//
// A thin layer over POSIX sockets shaped like the calls the network library makes. Addresses
// keep the in-memory form of a socket address record: the IPv4 address in network byte order,
// and the port field exactly as the caller stores it. Nothing here swaps a port's bytes, so a
// caller that hands over a host-order value gets the byte-swapped port on the wire; the
// helpers at the end convert when a caller wants a particular wire port.
//
// Sends never raise SIGPIPE; a peer that closed shows as a failed send.
#pragma once

#include <cstdint>

using SockHandle = int;
constexpr SockHandle kNoSocket = -1;

struct SockAddress {
  uint32_t ip = 0;    // IPv4 address, network byte order
  uint16_t port = 0;  // the record's port field as stored (read as network order on the wire)
};

enum class SockKind { Stream, Datagram };

// How an I/O call ended.
enum class SockStatus {
  Ok,          // bytes moved (or, for connect, connected)
  WouldBlock,  // nothing can move now; try again later
  Closed,      // the peer closed the connection (a receive of zero bytes)
  TimedOut,    // a wait ran out (connect)
  Failed,      // any other error
};

constexpr uint32_t kSockAnyAddress = 0;
constexpr uint32_t kSockLimitedBroadcast = 0xFFFFFFFFu;
constexpr int kSockMaxBacklog = -1;  // the largest backlog the system allows

// Starts and stops the layer. Nothing needs starting on Linux; start-up fails only when a test
// asked for it (sock_FailNext).
bool sock_Startup();
void sock_Cleanup();

// The machine's own IPv4 address, taken from the first interface that is up and carries
// broadcasts (not loopback); else any other interface that is up; else the loopback address.
// False when the interfaces cannot be read or none has an IPv4 address.
bool sock_OwnAddress(uint32_t* ip);

// The IPv4 interfaces that are up, at most max: each one's address and its broadcast address
// (0 for an interface without broadcasts, such as loopback). Returns how many were written; 0
// when the interfaces cannot be read.
struct SockInterface {
  uint32_t address;
  uint32_t broadcast;
};
int sock_Interfaces(SockInterface* out, int max);

SockHandle sock_Open(SockKind kind);  // kNoSocket on failure
void sock_Close(SockHandle socket);   // ignores kNoSocket

bool sock_SetNonBlocking(SockHandle socket);
bool sock_SetBroadcast(SockHandle socket, bool on);
bool sock_SetReuseAddress(SockHandle socket, bool on);
bool sock_SetBufferSizes(SockHandle socket, int receive_bytes, int send_bytes);

bool sock_Bind(SockHandle socket, const SockAddress& address);
bool sock_Listen(SockHandle socket, int backlog);
bool sock_LocalAddress(SockHandle socket, SockAddress* address);

// Takes one pending connection; *accepted is kNoSocket unless the result is Ok.
SockStatus sock_Accept(SockHandle listener, SockHandle* accepted, SockAddress* peer);

// Connects, waiting at most timeout_ms for the connection to be made or refused. The socket's
// blocking mode is the same afterwards as before.
SockStatus sock_Connect(SockHandle socket, const SockAddress& address, int timeout_ms);

// Each returns the bytes moved with Ok (more than 0, except an empty datagram), or 0 with
// another status.
int sock_Send(SockHandle socket, const void* data, int length, SockStatus* status);
int sock_Receive(SockHandle socket, void* data, int capacity, SockStatus* status);
int sock_SendTo(SockHandle socket, const void* data, int length, const SockAddress& to,
                SockStatus* status);
int sock_ReceiveFrom(SockHandle socket, void* data, int capacity, SockAddress* from,
                     SockStatus* status);

// Waits until a send can take bytes again; false when timeout_ms passed first or on error.
bool sock_WaitWritable(SockHandle socket, int timeout_ms);

// Port helpers: the record field that gives a wire port, and back.
uint16_t sock_PortFieldForWire(uint16_t wire_port);
uint16_t sock_WirePortOfField(uint16_t field);

// An IPv4 address a.b.c.d in the form SockAddress::ip holds.
uint32_t sock_MakeIPv4(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

// Test hooks: makes the next call of the named kind fail once.
enum class SockFault { Startup, OwnAddress };
void sock_FailNext(SockFault fault);
