// Byte layouts of what the library puts on the wire: the frame header on TCP, and the search
// request and info block of the LAN search on UDP. IPv4 addresses are copied as the socket
// layer holds them (network byte order); every other multi-byte field is little-endian.
#pragma once

#include <cstdint>
#include <cstring>

namespace fernwerk {

// Frame header: signature bytes 0-2, marker at 3, i32 total length at 4.
constexpr int kFrameHeaderSize = 8;
constexpr int kFrameMarkerOffset = 3;
constexpr int kFrameLengthOffset = 4;
constexpr uint8_t kFrameMarker = 0xFF;

// Shared start of both datagrams: signature bytes 0-2, kind at 3, u16 version at 8.
constexpr int kPacketKindOffset = 3;
constexpr int kPacketVersionOffset = 8;
constexpr uint8_t kKindSearch = 3;
constexpr uint8_t kKindInfo = 1;
constexpr uint16_t kPacketVersion = 0x0101;

// Search request: the searcher's address at 12, then the addresses of hosts already heard.
constexpr int kSearchPacketSize = 96;
constexpr int kSearchOwnAddressOffset = 12;
constexpr int kHeardListOffset = 16;
constexpr int kHeardEntries = 20;
constexpr uint32_t kFreeHeardEntry = 0xFFFFFFFFu;

// Info block: u16 game port at 10, host address at 12, i32 payload length at 16, payload at 20.
constexpr int kInfoGamePortOffset = 10;
constexpr int kInfoAddressOffset = 12;
constexpr int kInfoLengthOffset = 16;
constexpr int kInfoHeaderSize = 20;
constexpr int kMaxDescription = 2048;

// End mark of a search result: a 32-bit -1 where the next block would start.
constexpr uint32_t kResultsEndMark = 0xFFFFFFFFu;

constexpr int kDatagramBufferSize = 2560;

inline void StoreU16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t LoadU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline int32_t LoadI32(const uint8_t* at) { return static_cast<int32_t>(LoadU32(at)); }

// Addresses keep their in-memory bytes.
inline void StoreAddress(uint8_t* at, uint32_t ip) { std::memcpy(at, &ip, 4); }

inline uint32_t LoadAddress(const uint8_t* at) {
  uint32_t ip;
  std::memcpy(&ip, at, 4);
  return ip;
}

// Description lengths outside 0..2048 are clamped.
inline int ClampDescriptionLength(int length) {
  return length < 0 ? 0 : length > kMaxDescription ? kMaxDescription : length;
}

// Fills a 96-byte search request with an empty heard list.
void BuildSearchPacket(uint8_t* packet, const uint8_t signature[3], uint32_t own_address);

// Fills an info block of 20 + 2048 bytes: header, the first n description bytes, zeros after
// them. Returns n.
int BuildInfoBlock(uint8_t* block, const uint8_t signature[3], uint16_t game_port,
                   uint32_t own_address, const char* description, int length);

// Replaces the payload of a built info block; returns the new n.
int SetInfoPayload(uint8_t* block, const char* description, int length);

// Heard list of a search request: whether it holds the address, and the first free entry
// (-1 when full).
bool HeardListHas(const uint8_t* packet, uint32_t ip);
int HeardListFreeEntry(const uint8_t* packet);

}  // namespace fernwerk
