// The level record's 324 bytes, field by field and little-endian: the one field list that the
// record files, the game set-up message and the sample data's writer all read and write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/sim/level_record.h"

constexpr int kLevelRecordBytes = 324;

// Calls visit(field) for every field of the record in its byte order; a field is an integer or
// an array (of arrays) of integers.
template <typename Record, typename Visit>
void LevelRecord_EachField(Record& r, Visit&& visit) {
  visit(r.map);
  visit(r.localPlayer);
  visit(r.skill);
  visit(r.personality);
  visit(r.researchScript);
  visit(r.title);
  visit(r.unused18);
  visit(r.startGold);
  visit(r.transfers);
  visit(r.enemy1);
  visit(r.enemy2);
  visit(r.startPopulation);
  visit(r.unused80);
  visit(r.platform);
  visit(r.incomeFactor);
  visit(r.researchOffered);
  visit(r.destroyRule);
  visit(r.byte198);
  visit(r.teams);
  visit(r.colour);
  visit(r.weaponKinds);
  visit(r.spellsOffered);
  visit(r.gravity);
  visit(r.windAngle);
  visit(r.windStrength);
  visit(r.windVariability);
  visit(r.rainSpells);
  visit(r.powderBan);
  visit(r.calmSpells);
  visit(r.timeOfDay);
  visit(r.noNightFire);
  visit(r.aiNightWork);
  visit(r.pieceLimit);
  visit(r.farmhouseBonus);
  visit(r.unused250);
  visit(r.countLimit);
  visit(r.phases);
  visit(r.timeLimit);
  visit(r.startDelay);
  visit(r.ceaseFire);
  visit(r.targetSwitch);
  visit(r.unused262);
  visit(r.spellFlag);
  visit(r.unused264);
  visit(r.keepMustStand);
  visit(r.unused266);
  visit(r.goldGoal);
  visit(r.populationGoal);
  visit(r.timeGoal);
  visit(r.buildingGoal);
  visit(r.vitalBuildings);
  visit(r.unused290);
  visit(r.unlock);
  visit(r.buildable);
}

namespace level_bytes {

template <typename T>
void Put(uint8_t*& at, const T& v) {
  if constexpr (std::is_array_v<T>) {
    for (const auto& e : v) Put(at, e);
  } else {
    const auto u = static_cast<std::make_unsigned_t<T>>(v);
    for (size_t i = 0; i < sizeof(T); ++i) *at++ = static_cast<uint8_t>(u >> (8 * i));
  }
}

template <typename T>
void Take(const uint8_t*& at, T& v) {
  if constexpr (std::is_array_v<T>) {
    for (auto& e : v) Take(at, e);
  } else {
    std::make_unsigned_t<T> u = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      u = static_cast<std::make_unsigned_t<T>>(u | static_cast<std::make_unsigned_t<T>>(*at++)
                                                       << (8 * i));
    v = static_cast<T>(u);
  }
}

}  // namespace level_bytes

// Writes the record's kLevelRecordBytes bytes at out.
inline void LevelRecord_Write(const LevelRecord& r, uint8_t* out) {
  LevelRecord_EachField(r, [&out](const auto& field) { level_bytes::Put(out, field); });
}

// Reads a record from the bytes; false (out unchanged) when fewer than kLevelRecordBytes are
// given. The values are not checked here (Level_ValidateRecord does).
inline bool LevelRecord_Read(const uint8_t* bytes, int size, LevelRecord* out) {
  if (bytes == nullptr || out == nullptr || size < kLevelRecordBytes) return false;
  LevelRecord r{};
  LevelRecord_EachField(r, [&bytes](auto& field) { level_bytes::Take(bytes, field); });
  *out = r;
  return true;
}
