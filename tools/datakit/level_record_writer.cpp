#include "tools/datakit/level_record_writer.h"

namespace datakit {

namespace {

template <size_t N>
void U8s(ByteWriter& w, const uint8_t (&v)[N]) {
  for (uint8_t b : v) w.U8(b);
}

}  // namespace

Bytes WriteLevelRecord(const LevelRecord& r) {
  ByteWriter w;
  w.U8(r.map);
  w.U8(r.localPlayer);
  U8s(w, r.skill);
  U8s(w, r.personality);
  U8s(w, r.researchScript);
  U8s(w, r.title);
  U8s(w, r.unused18);
  for (int32_t v : r.startGold) w.I32(v);
  for (const auto& row : r.transfers) {
    for (int16_t v : row) w.I16(v);
  }
  U8s(w, r.enemy1);
  U8s(w, r.enemy2);
  U8s(w, r.startPopulation);
  U8s(w, r.unused80);
  U8s(w, r.platform);
  U8s(w, r.incomeFactor);
  for (uint32_t v : r.researchOffered) w.U32(v);
  w.U16(r.destroyRule);
  w.U8(r.byte198);
  w.U8(r.teams);
  U8s(w, r.colour);
  for (uint32_t v : r.weaponKinds) w.U32(v);
  for (uint32_t v : r.spellsOffered) w.U32(v);
  w.I16(r.gravity);
  w.I16(r.windAngle);
  w.U8(r.windStrength);
  w.U8(r.windVariability);
  w.U8(r.rainSpells);
  w.U8(r.powderBan);
  w.U8(r.calmSpells);
  w.U8(r.timeOfDay);
  w.U8(r.noNightFire);
  w.U8(r.aiNightWork);
  w.U8(r.pieceLimit);
  w.U8(r.farmhouseBonus);
  w.U8(r.unused250);
  w.U8(r.countLimit);
  U8s(w, r.phases);
  w.U8(r.timeLimit);
  U8s(w, r.startDelay);
  w.U8(r.ceaseFire);
  w.U8(r.targetSwitch);
  w.U8(r.unused262);
  w.U8(r.spellFlag);
  w.U8(r.unused264);
  w.U8(r.keepMustStand);
  U8s(w, r.unused266);
  w.I32(r.goldGoal);
  w.U8(r.populationGoal);
  w.U8(r.timeGoal);
  for (uint16_t v : r.buildingGoal) w.U16(v);
  for (uint16_t v : r.vitalBuildings) w.U16(v);
  U8s(w, r.unused290);
  for (uint32_t v : r.unlock) w.U32(v);
  for (uint32_t v : r.buildable) w.U32(v);
  return w.Take();
}

std::string LevelRecordName(int chapter, int level, int partNumber) {
  return "Data/Kampagne/Lv" + std::to_string(chapter) + "_" + std::to_string(level) + "_" +
         std::to_string(partNumber) + ".tlv";
}

}  // namespace datakit
