// The communication object behind the untyped pointer of the Network_ calls, and the library's
// internal operations on it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "net/include/network.h"
#include "net/lan_packets.h"
#include "platform/sockets/sockets.h"

namespace fernwerk {

enum class ComState { None, Idle, Active, Searching };

struct Network_Com {
  uint8_t signature[3] = {0, 0, 0};
  // Guards everything below that the receive thread touches; re-entrant because exported
  // calls that hold it call each other.
  std::recursive_mutex lock;
  std::thread thread;
  std::atomic<bool> stop{false};
  ComState state = ComState::None;

  SockHandle search_socket = kNoSocket;
  // Where searches and answers go: every address a peer of this LAN or of this machine hears.
  static constexpr int kMaxBroadcasts = 8;
  SockAddress broadcasts[kMaxBroadcasts];
  int broadcast_count = 0;
  SockHandle listen_socket = kNoSocket;
  uint16_t game_port = 0;
  bool hosting = false;
  bool listening = false;

  // The caller's buffer while a search runs.
  int* search_count = nullptr;
  uint8_t* search_cursor = nullptr;
  int search_left = 0;

  uint8_t search_packet[kSearchPacketSize] = {};
  uint8_t info_reply[kInfoHeaderSize + kMaxDescription] = {};
  uint8_t receive_buffer[kDatagramBufferSize] = {};

  // Where broadcasts go and how a search is paced; tests change these. The limited broadcast
  // stands for all of this machine's broadcast addresses; any other address is the only one.
  uint32_t broadcast_ip = kSockLimitedBroadcast;
  int search_rounds = 10;
  int search_interval_ms = 500;
  bool search_end = false;  // set by EndSearch: the running search stops after this round
};

// The int form of a result, as the Network_ calls return it.
constexpr int Code(NetworkResult result) { return static_cast<int>(result); }

// The object behind a caller's pointer, or null.
inline Network_Com* ComFrom(void* com) { return static_cast<Network_Com*>(com); }

// Process-wide: the own address found at start-up.
uint32_t OwnAddress();

bool Network_OpenSearchSocket(Network_Com* com, uint16_t port);
// Opens the search socket and makes the caller's buffer the results of a search.
int StartSearch(Network_Com* com, char* results, int size, int* count, uint16_t port);
// Sends one datagram of the search socket to every broadcast address.
void Network_SendBroadcasts(Network_Com* com, const uint8_t* data, int length);
void Network_CloseSearchSocket(Network_Com* com);
void Network_DiscoveryThread(Network_Com* com);
// The handlers of one received datagram (size bytes in the receive buffer): a host's answer to
// a search request, and a searcher's take of an info block into the caller's results.
void Network_AnswerSearch(Network_Com* com, int size);
void Network_CollectInfoBlock(Network_Com* com, int size, const SockAddress& from);

// Frame transport without the lock (the callers hold it).
int Network_SendFrame(Network_Com* com, char* frame, int length, Network_Connect* conn, int* sent);
int Network_ReadFrame(Network_Com* com, char* buffer, int size, Network_Connect* conn, int* length);

// Connect deadline of Network_JoinServer, and how long a started frame may wait for the
// socket to take its rest.
constexpr int kConnectTimeoutMs = 5000;
constexpr int kSendFlushTimeoutMs = 2000;

// Test seams: the broadcast address (a loopback test broadcasts to 127.255.255.255) and the
// pace of a search. Call before the object starts hosting or searching.
void SetBroadcastAddress(void* com, uint32_t ip);
void SetSearchPace(void* com, int rounds, int interval_ms);
// Ends the running search after its current round, for a test that has heard what it waits for.
void EndSearch(void* com);

}  // namespace fernwerk
