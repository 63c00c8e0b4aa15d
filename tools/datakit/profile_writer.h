// The profile file "Data/Spieler.dat": one block of 4600 bytes, written field by field.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/datakit/byte_writer.h"

namespace datakit {

struct ProfileData {
  uint8_t currentProfile = 0;
  std::array<std::string, 11> names;  // each cut to 24 bytes (a 24-byte name has no end)
  std::array<uint8_t, 11> attributes{};
  std::array<uint8_t, 11> coats{};
  uint8_t commentaryLevel = 0;
  std::array<uint32_t, 11> progress{};
  std::array<std::array<int32_t, 32>, 11> bestTimes{};
  std::array<uint32_t, 11> medals{};
  std::array<int32_t, 32> missionRecordTimes{};
  std::array<uint16_t, 32> missionRecordScores{};
  std::array<std::string, 32> missionRecordNames;
  std::array<std::array<uint16_t, 2>, 9> recordValues{};  // [category][column]
  std::array<std::array<std::string, 8>, 9> recordNames;  // [category][2 name + column]
  std::array<std::array<uint8_t, 8>, 9> recordTeams{};    // [category][2 name + column]
  uint8_t musicVolume = 0;
  uint8_t effectVolume = 0;
  uint8_t speechVolume = 0;
};

constexpr size_t kProfileFileSize = 4600;

// What a first start of the game holds: ten free profiles, "Quendel" as every record holder,
// commentary level 4, the default volumes; the guest entries all zero.
ProfileData DefaultProfileData();

Bytes WriteProfile(const ProfileData& profile);

}  // namespace datakit
