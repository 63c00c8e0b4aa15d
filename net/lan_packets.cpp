/*
 * Builds and edits the two LAN search datagrams in buffers the caller owns, keeping no state and
 * taking no lock. A request starts with an empty heard list; the searcher fills free entries as
 * answers arrive, and a host that finds its own address there stays silent.
 */
#include "net/lan_packets.h"

namespace fernwerk {

namespace {

void StoreStart(uint8_t* packet, const uint8_t signature[3], uint8_t kind) {
  std::memcpy(packet, signature, 3);
  packet[kPacketKindOffset] = kind;
  StoreU16(packet + kPacketVersionOffset, kPacketVersion);
}

}  // namespace

void BuildSearchPacket(uint8_t* packet, const uint8_t signature[3], uint32_t own_address) {
  std::memset(packet, 0, kSearchPacketSize);
  StoreStart(packet, signature, kKindSearch);
  StoreAddress(packet + kSearchOwnAddressOffset, own_address);
  // The 20 four-byte entries from offset 16 end exactly at byte 96.
  for (int i = 0; i < kHeardEntries; ++i) {
    StoreU32(packet + kHeardListOffset + 4 * i, kFreeHeardEntry);
  }
}

int BuildInfoBlock(uint8_t* block, const uint8_t signature[3], uint16_t game_port,
                   uint32_t own_address, const char* description, int length) {
  // Clears the header alone, since SetInfoPayload clears the payload and writes its length.
  std::memset(block, 0, kInfoHeaderSize);
  StoreStart(block, signature, kKindInfo);
  StoreU16(block + kInfoGamePortOffset, game_port);
  StoreAddress(block + kInfoAddressOffset, own_address);
  return SetInfoPayload(block, description, length);
}

int SetInfoPayload(uint8_t* block, const char* description, int length) {
  int n = description != nullptr ? ClampDescriptionLength(length) : 0;
  uint8_t* payload = block + kInfoHeaderSize;
  // Clears all 2048 bytes, so a shorter description leaves no tail of the previous one.
  std::memset(payload, 0, kMaxDescription);
  if (n > 0) std::memcpy(payload, description, static_cast<size_t>(n));
  StoreU32(block + kInfoLengthOffset, static_cast<uint32_t>(n));
  return n;
}

bool HeardListHas(const uint8_t* packet, uint32_t ip) {
  for (int i = 0; i < kHeardEntries; ++i) {
    if (LoadAddress(packet + kHeardListOffset + 4 * i) == ip) return true;
  }
  return false;
}

int HeardListFreeEntry(const uint8_t* packet) {
  for (int i = 0; i < kHeardEntries; ++i) {
    if (LoadU32(packet + kHeardListOffset + 4 * i) == kFreeHeardEntry) return i;
  }
  return -1;
}

}  // namespace fernwerk
