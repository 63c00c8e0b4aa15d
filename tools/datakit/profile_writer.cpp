/*
 * Builds the starting profile data and turns profile data into the fixed file image. The writer
 * stores no field names or offsets, so the order of its calls is the file layout, and moving one
 * shifts everything after it.
 */
#include "tools/datakit/profile_writer.h"

#include <cstdlib>

namespace datakit {

namespace {
constexpr size_t kNameSize = 24;
constexpr int32_t kNoTime = 35999;
}  // namespace

ProfileData DefaultProfileData() {
  ProfileData p;
  // Stops at ten of the eleven entries, so the last one, the guest, keeps its zeros.
  for (int i = 0; i < 10; ++i) {
    // The values cycle through 0, 16, 32 and 48; entry 5 gets 16.
    p.attributes[i] = static_cast<uint8_t>((i % 4) * 16);
    p.coats[i] = 0xFF;
    p.bestTimes[i].fill(kNoTime);
  }
  p.commentaryLevel = 4;
  p.missionRecordTimes.fill(kNoTime);
  p.missionRecordNames.fill("Quendel");
  for (int c = 0; c < 9; ++c) {
    const uint16_t value = c <= 2 ? 10 : (c <= 7 ? 100 : kNoTime);
    p.recordValues[c] = {value, value};
    p.recordNames[c].fill("Quendel");
    // Both columns of a name get the same team: 0, 0, 1, 1, 2, 2, 3, 3.
    for (int k = 0; k < 8; ++k) p.recordTeams[c][k] = static_cast<uint8_t>(k / 2);
  }
  p.musicVolume = 48;
  p.effectVolume = 112;
  p.speechVolume = 80;
  return p;
}

Bytes WriteProfile(const ProfileData& p) {
  ByteWriter w;
  w.U8(p.currentProfile);
  for (const auto& name : p.names) w.FixedText(name, kNameSize);
  for (uint8_t v : p.attributes) w.U8(v);
  for (uint8_t v : p.coats) w.U8(v);
  w.U8(p.commentaryLevel);
  // These zeros bring the offset to 300, a multiple of four, ahead of the 32-bit fields.
  w.Zeros(12);
  for (uint32_t v : p.progress) w.U32(v);
  for (const auto& times : p.bestTimes) {
    for (int32_t v : times) w.I32(v);
  }
  for (uint32_t v : p.medals) w.U32(v);
  for (int32_t v : p.missionRecordTimes) w.I32(v);
  for (uint16_t v : p.missionRecordScores) w.U16(v);
  for (const auto& name : p.missionRecordNames) w.FixedText(name, kNameSize);
  for (const auto& values : p.recordValues) {
    for (uint16_t v : values) w.U16(v);
  }
  for (const auto& names : p.recordNames) {
    for (const auto& name : names) w.FixedText(name, kNameSize);
  }
  for (const auto& teams : p.recordTeams) {
    for (uint8_t v : teams) w.U8(v);
  }
  w.Zeros(2);
  w.U8(p.musicVolume);
  w.U8(p.effectVolume);
  w.U8(p.speechVolume);
  w.Zeros(3);
  if (w.Size() != kProfileFileSize) std::abort();  // the layout is fixed; a slip must show
  return w.Take();
}

}  // namespace datakit
