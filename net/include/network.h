// Fernwerk, the network transport: LAN search and announcement over UDP broadcasts, TCP
// connections, and framed messages over them.
//
// Every frame starts with an 8-byte header the library writes on sending: the three signature
// bytes of the sending communication object, the marker 0xFF and the frame's total length
// (little-endian i32, header included). Receiving cuts the byte stream back into whole frames.
//
// IPv4 addresses are 32-bit values in network byte order. Port numbers go into the socket
// address unconverted: the game port 4882 is TCP port 4627 on the wire, the search port 4883
// is UDP port 4883. Peers rely on these wire ports.
#pragma once

#include <cstdint>

#if defined(FERNWERK_BUILD)
#define FERNWERK_API __attribute__((visibility("default")))
#else
#define FERNWERK_API
#endif

// Results of the Network_ calls.
enum class NetworkResult : int {
  Ok = 1,               // done; for a receive a frame was delivered, or none is pending (length 0)
  NothingOrFailed = 0,  // nothing to deliver yet, would block, or the operation failed
  HostLookupFailed = 100,  // the machine's own address could not be found
  StartupFailed = 200,     // the socket layer failed to start
  NotInitialised = 400,    // the communication object is not set up, or is not hosting
  BadArguments = 666,      // a required pointer is null or a buffer is too small
  AlreadyConnected = 700,  // the connection record already holds a socket
  NoSocket = 800,          // the connection record holds no socket
  Broken = 999,            // the connection failed, closed, or carried foreign or oversized data
};

// One TCP connection. The caller owns the record; the library fills and empties it. Pass every
// record through Network_InitConnect before its first use.
struct Network_Connect {
  int socket;        // -1 when there is none
  char* buffer;      // reassembly buffer, allocated, grown and freed by the library
  int32_t capacity;  // size of the buffer in bytes
  int32_t held;      // received bytes not yet delivered; they start at a frame boundary
};

// The fixed sizes of the LAN packets.
constexpr int kNetworkInfoHeaderSize = 20;    // an info block is this header plus its payload
constexpr int kNetworkMaxDescription = 2048;  // longest info block payload
constexpr int kNetworkSearchPacketSize = 96;
constexpr int kNetworkMinSearchResults = 1024;  // smallest result buffer a search accepts

extern "C" {

// --- Start-up and shutdown of the process -------------------------------------------------

// Starts the socket layer and finds the machine's own IPv4 address (from the interface that
// carries broadcasts). 1, or 200 when the layer fails to start, or 100 when no address is found.
FERNWERK_API int Network_Initialize();
// Stops the socket layer when it was started.
FERNWERK_API void Network_Shutdown();
// The own address found by Network_Initialize (network byte order), 0 before.
FERNWERK_API uint32_t Network_GetIPAddress(void* unused);

// --- Communication objects ----------------------------------------------------------------

// Creates a communication object with the three signature bytes and starts its receive
// thread. 1 with *com set; 0 with *com null when the thread cannot be started.
FERNWERK_API int Network_InitializeCom(unsigned char id0, unsigned char id1, unsigned char id2,
                                       void** com);
// Stops and joins the receive thread, closes the object's sockets and frees it. The caller's
// connection records are not touched. Null does nothing.
FERNWERK_API void Network_ShutdownCom(void* com);

// --- Hosting --------------------------------------------------------------------------------

// Announces a game: keeps up to 2048 description bytes as the answer to searches and opens the
// search socket. 1 (also when already active), 0 when the search socket cannot be opened, 400
// when com is not set up.
FERNWERK_API int Network_StartGame(void* com, const char* description, int length,
                                   uint16_t gamePort, uint16_t searchPort);
// Replaces the announced description. 1, or 400 when not hosting.
FERNWERK_API int Network_UpdateInfoBlock(void* com, const char* description, int length);
// Opens the listen socket on the game port; searches are answered only while listening.
// 1, 0 when not hosting, already listening or the port cannot be bound, 400 when not set up.
FERNWERK_API int Network_StartRequestListening(void* com);
// Stops answering searches and closes the listen socket.
FERNWERK_API void Network_StopRequestListening(void* com);
// Accepts one pending connection into conn with 8 KB buffers. 1 with *address (may be null)
// set to the peer's address; 0 when none is pending (conn is then empty).
FERNWERK_API int Network_CheckForNewClients(void* com, Network_Connect* conn, uint32_t* address);

// --- Searching and joining ------------------------------------------------------------------

// Broadcasts search requests for about 5 seconds and collects the hosts' info blocks into
// results: blocks back to back, each 20 + n bytes, ended by a 32-bit -1. Each block's host
// address is the address its answer came from. 1; 0 while hosting or when the search socket
// cannot be opened; 666 when results or count is null or size is below 1024; 400 when com is
// not set up. Blocks the caller until the search ends.
FERNWERK_API int Network_SearchForLanGames(void* com, char* results, int size, int* count,
                                           uint16_t searchPort);
// Moves *cursor over `steps` info blocks of a search result. 1 when a block stands at the
// cursor, 0 at the end mark, 666 when cursor or *cursor is null.
FERNWERK_API int Network_GetInfoBlock(void* unused, int steps, char** cursor);
// Connects conn to a host (waiting a few seconds at most) with 8 KB buffers. 1; 0 when the
// connection fails (conn is then empty); 700 when conn already holds a socket.
FERNWERK_API int Network_JoinServer(void* com, Network_Connect* conn, uint32_t address,
                                    uint16_t gamePort);

// --- Connections and frames -----------------------------------------------------------------

// Empties a record without freeing anything. 1.
FERNWERK_API int Network_InitConnect(void* unused, Network_Connect* conn);
// Closes the socket and frees the buffer of a record. 1.
FERNWERK_API int Network_CloseConnect(void* com, Network_Connect* conn);
// Sets the socket's buffer sizes and grows the reassembly buffer to `capacity` bytes, keeping
// what it holds. 1, 800 when conn holds no socket.
FERNWERK_API int Network_ConnectSettings(void* com, Network_Connect* conn, int receiveBufferSize,
                                         int sendBufferSize, int capacity);
// Sends a whole frame of `length` bytes (at least the 8 header bytes, which the library writes).
// 1 with *sent (may be null) = length; 0 with *sent -1 when the socket would block before any
// byte left; 999 when the connection failed; 800 without a socket; 666 for a bad frame.
FERNWERK_API int Network_SendMessage(void* com, char* frame, int length, Network_Connect* conn,
                                     int* sent);
// Delivers at most one whole frame into buffer. 1 with *length = its size, or 1 with *length 0
// when nothing is pending; 0 while a frame is incomplete (or a frame without the marker was
// dropped); 999 when the peer closed or the stream is broken; 800 without a socket.
FERNWERK_API int Network_ReceiveMessage(void* com, char* buffer, int size, Network_Connect* conn,
                                        int* length);

}  // extern "C"
