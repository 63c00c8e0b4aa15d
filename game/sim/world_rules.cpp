/*
 * Advances the world by one tick in a fixed order: fires and timers, units and weapons, magic,
 * population and income, victory, gold limits, computer opponents, maintenance and statistics.
 * World_Tick drives the helpers and runs many of them only at a given remainder of g_Sim.tick,
 * which spreads the work and fixes which step sees whose result. Human players hold their money in
 * gold, while computer players collect theirs in account. WorldRules_Reset has to run before the
 * first tick of a level, because the turn counter, the message cooldown and the statistics index
 * carry over from tick to tick.
 */
#include "game/sim/world_rules.h"

#include <cstring>

#include "game/sim/ai_tables.h"
#include "game/sim/burning_spots.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/collision_grid.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/destruction.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/setup_options.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/tutorial.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/world_hooks.h"

WorldRules g_World;

namespace {

constexpr int32_t kNoTarget = 32767;
constexpr int32_t kFlightHeight = 3584;

int32_t GroundHeight(int32_t x, int32_t z) {
  return g_HeightMap != nullptr ? Terrain_HeightAt(x, z, g_HeightMap) : 0;
}

bool Within100(int32_t dx, int32_t dz) {
  return dx >= -100 && dx <= 100 && dz >= -100 && dz <= 100;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Bits 0-11 of unitWord are the heading (4096 to the full circle) and bit 13 means under way. The
// unit first flies along its present heading and turns afterwards, so a turn shows in the movement
// of the next tick.
void MoveZeppelin(int p, int slot, WeaponSlot& s) {
  UnitPart& u = s.u;
  if (u.timer != 0) --u.timer;
  u.prevX = u.x;
  u.prevY = u.y;
  u.prevZ = u.z;
  // A steerable zeppelin without a destination follows the course its owner sets.
  if (!((s.unitWord & 0x1000) && u.targetX == kNoTarget)) {
    const int32_t dx = u.targetX - u.x;
    const int32_t dz = u.z - u.targetZ;
    if (Within100(dx, dz)) {
      // Arrival clears bits 13 to 15 and so stops the movement, but leaves the heading and the
      // steerable bit 12 alone.
      s.unitWord &= 0x1FFF;
    } else {
      u.course = static_cast<uint16_t>((u.course & 0xF000) | (Math_IntAtan2(dx, dz) & 0xFFF));
      // Movement starts only when the heading has reached the course, so a resting zeppelin turns
      // on the spot first. Once bit 13 is set it keeps flying while it corrects its course.
      if ((s.unitWord & 0xFFF) == (u.course & 0xFFF)) {
        s.unitWord = static_cast<uint16_t>((s.unitWord | 0x2000) & ~0x4000);
      }
    }
    u.courseCopy = static_cast<uint16_t>(u.course & 0xFFF);
  }
  const int rotation = (s.unitWord >> 10) & 3;
  if (s.unitWord & 0x2000) {
    const int32_t h = s.unitWord & 0xFFF;
    // The clamps keep the sum from wrapping in the 16-bit position. x ends at 32766, one short of
    // kNoTarget. Adding 1024, a quarter of the circle, turns the sine into a cosine.
    const int32_t x = Clamp(u.x + ((Math_Sin(h + 1024) * 40) >> 12), -32768, 32766);
    const int32_t z = Clamp(u.z + ((Math_Sin(h) * 40) >> 12), -32768, 32767);
    u.x = static_cast<int16_t>(x);
    u.z = static_cast<int16_t>(z);
    // The flight height is subtracted, so a smaller y is higher: over ground at 0 the unit flies
    // at -3584.
    u.y = static_cast<int16_t>(GroundHeight(x, z) - kFlightHeight);
    // The old entry is looked up by the position saved at the top of the method, so prevX, prevY
    // and prevZ must be set before the move.
    Collision_Remove(u.prevX, u.prevY, u.prevZ, 33, rotation, UnitObjectId(p, slot));
    Collision_Insert(u.x, u.y, u.z, 33, rotation, UnitObjectId(p, slot));
  }
  // Turn toward the course by 16 per tick, the shorter way round.
  const int32_t h = s.unitWord & 0xFFF;
  // The difference is taken modulo 4096. Heading 4090 and course 10 give 16, so the turn goes up
  // through zero: (4090 + 16) & 0xFFF = 10. Values from 4081 are -15 to -1. Within 15 either way
  // the heading snaps to the course, as a full step of 16 would swing back and forth across it.
  const int32_t diff = ((u.course & 0xFFF) - h) & 0xFFF;
  int32_t nh = h;
  if (diff != 0) {
    if (diff <= 15 || diff >= 4081) {
      nh = u.course & 0xFFF;
    } else if (diff <= 2048) {
      nh = (h + 16) & 0xFFF;
    } else {
      nh = (h - 16) & 0xFFF;
    }
  }
  s.unitWord = static_cast<uint16_t>((s.unitWord & 0xF000) | nh);
}

// A carrier's unitWord holds the gold in bits 0-13 (at most 16383) and the receiving player in
// bits 14-15. The gold is credited on arrival, after which the carrier is destroyed.
void MoveCarrier(int p, int slot, WeaponSlot& s) {
  UnitPart& u = s.u;
  u.prevX = u.x;
  u.prevY = u.y;
  u.prevZ = u.z;
  const int32_t dx = u.targetX - u.x;
  const int32_t dz = u.z - u.targetZ;
  if (Within100(dx, dz)) {
    const int32_t a = s.unitWord & 0x3FFF;
    const int r = (s.unitWord >> 14) & 3;
    LevelRecord& lv = Level_Current();
    // The transfer table counts in hundreds and is kept antisymmetric: 1250 gold adds 12 to [p][r]
    // and takes 12 from [r][p], while the receiver still gets the full 1250.
    lv.transfers[p][r] = static_cast<int16_t>(lv.transfers[p][r] + a / 100);
    lv.transfers[r][p] = static_cast<int16_t>(lv.transfers[r][p] - a / 100);
    if (lv.skill[r] == 0) {
      g_Players[r].gold += a;
      if (r == g_Sim.localPlayer) EventLog_Post(kLogGoldArrived, r, a, 0);
    } else {
      g_Players[r].account += a;
    }
    Weapon_Destroy(p, slot);
    return;
  }
  const int32_t h = Math_IntAtan2(dx, dz) & 0xFFF;
  u.course = static_cast<uint16_t>((u.course & 0xF000) | h);
  u.x = static_cast<int16_t>(u.x + ((Math_Sin(h + 1024) * 40) >> 12));
  u.z = static_cast<int16_t>(u.z + ((Math_Sin(h) * 40) >> 12));
  u.y = static_cast<int16_t>(GroundHeight(u.x, u.z) - kFlightHeight);
  const int rotation = (s.unitWord >> 10) & 3;
  Collision_Remove(u.prevX, u.prevY, u.prevZ, 30, rotation, UnitObjectId(p, slot));
  Collision_Insert(u.x, u.y, u.z, 30, rotation, UnitObjectId(p, slot));
}

void StepWeapons(int p) {
  PlayerRecord& r = g_Players[p];
  uint8_t i = r.weaponHead;
  // The guard limits the walk to kWeaponSlots steps, so a list that loops back on itself cannot
  // hang the tick.
  for (int guard = 0; i < kWeaponSlots && guard < kWeaponSlots; ++guard) {
    WeaponSlot& s = r.weapons[i];
    const uint8_t next = s.next;  // the carrier may be destroyed on arrival
    // The top bits 10 mark a running countdown in bits 0-11. A counter of 3 goes to 2, then 1, and
    // the third tick clears it together with the top bits, which is the state ComputerOpponents
    // takes as ready to fire. Bits 12 and 13 survive.
    if ((s.state & 0xC000) == 0x8000) {
      const int counter = s.state & 0xFFF;
      if (counter <= 1) {
        s.state &= 0x3000;
      } else {
        s.state = static_cast<uint16_t>((s.state & 0xF000) | (counter - 1));
      }
    }
    const int kind = PlacementKind(s.placement);
    if (kind == kinds::kZeppelin) {
      MoveZeppelin(p, i, s);
    } else if (kind == kinds::kCarrier) {
      MoveCarrier(p, i, s);
    } else {
      Weapon_TurnStep(p, i);
    }
    i = next;
  }
}

// Spreads the growth rate over 256 calls, one every 32 ticks, without storing a fraction. Each
// step is the difference of two neighbouring points on a falling line, rounded down. With g = 320
// the line runs 320, 280, 240, 200; shifted by 6 that is 5, 4, 3, 3, so the first steps are 1, 1,
// 0. A full round adds 160 before clamping. Losing farmhouses lowers the cap and cuts the
// population at once.
void Population(int p, uint32_t t) {
  PlayerRecord& r = g_Players[p];
  r.populationCap = static_cast<int16_t>(10 * Castle_CountObjects(p, kinds::kFarmhouse, 0));
  const int32_t g = r.growthRate;
  const int32_t k = static_cast<int32_t>((t / 32) % 256);
  const int32_t step = ((g - k * (g >> 3)) >> 6) - ((g - (k + 1) * (g >> 3)) >> 6);
  r.population = static_cast<int16_t>(Clamp(r.population + step, 0, r.populationCap));
}

void ResetComputerMoney(int p) {
  PlayerRecord& r = g_Players[p];
  r.gold = 0;
  for (int32_t& b : r.budgets) b = 0;
}

void GoldLimits(int p) {
  PlayerRecord& r = g_Players[p];
  const LevelRecord& lv = Level_Current();
  const bool local = p == g_Sim.localPlayer;
  const bool treasury = Castle_CountObjects(p, kinds::kTreasury, 0) > 0;
  // For a human player the limit is enforced on every call, and the cooldown only spaces out the
  // messages. Both messages share it, and it is also started when the treasury hint itself was not
  // due.
  if (lv.skill[p] == 0) {
    if (!treasury && r.gold > 2000) {
      r.gold = 2000;
      if (local && g_World.goldMessageCooldown == 0) {
        if (Castle_CountObjects(p, kinds::kTreasury, 1) == 0 &&
            (lv.buildable[p] & kinds::PieceBit(kinds::kTreasury))) {
          EventLog_Post(kLogBuildATreasury, 0, 0, 0);
        }
        g_World.goldMessageCooldown = 240;
      }
    } else if (r.gold < 0) {
      r.gold = 0;
    } else if (r.gold > 100000) {
      r.gold = 100000;
      if (local && g_World.goldMessageCooldown == 0) {
        EventLog_Post(kLogGoldAtLimit, 0, 0, 0);
        g_World.goldMessageCooldown = 480;
      }
    }
    return;
  }
  // Computer players are part of the simulation: every peer runs them alike.
  const int64_t total = static_cast<int64_t>(r.account) + r.gold;
  if (!treasury && total >= 2000) {
    r.account = 2000;
    ResetComputerMoney(p);
    AI_DistributeBudgets(p);
  } else if (total < 0) {
    r.account = 0;
    ResetComputerMoney(p);
  } else if (total > 100000) {
    r.account = 100000;
    ResetComputerMoney(p);
    AI_DistributeBudgets(p);
  }
}

void KeepAlarm() {
  const int l = g_Sim.localPlayer & 3;
  const uint8_t keep = Piece_FindNth(l, 0, kinds::PieceBit(kinds::kKeep));
  if (keep >= kPieceSlots) return;
  const uint8_t h = g_Players[l].pieces[keep].hitPoints;
  // The alarm needs a drop since the last call as well as fewer than 50 hit points, so a damaged
  // keep that is not hit again stays quiet.
  if (h < g_Sim.keepAlarmLast && h < 50) EventLog_Post(kLogKeepInDanger, 0, 0, 0);
  g_Sim.keepAlarmLast = h;
}

void ComputerOpponents(int n, uint32_t t) {
  const LevelRecord& lv = Level_Current();
  for (int p = 0; p < n; ++p) {
    const int s = lv.skill[p];
    if (s == 0 || s > 10 || g_Players[p].outcome == -1) continue;
    AI_UpdateTargetList(p);
    const uint32_t first = static_cast<uint32_t>(ai::FirstPeriod(s)) * 16;
    // Both periods are multiples of 16. Deciding falls on the odd remainders 1, 3, 5, 7 and
    // repairing on the even ones 0, 2, 4, 6, so no two players share a tick for either job and one
    // player never does both in the same tick.
    if (t % first == static_cast<uint32_t>(2 * p + 1)) {
      AI_AssignTargets(p);
      AI_Decide(p);
      AI_SetTaxAndDistress(p);
    }
    if (t % 16 == 0 && Castle_CountObjects(p, kinds::kFarmhouse, 1) > 2) {
      PlayerRecord& r = g_Players[p];
      uint8_t i = r.weaponHead;
      for (int guard = 0; i < kWeaponSlots && guard < kWeaponSlots; ++guard) {
        WeaponSlot& w = r.weapons[i];
        const uint8_t next = w.next;
        const int kind = PlacementKind(w.placement);
        // A unit has no turret to aim: its slot's weapon fields hold its position.
        const bool unit = kind >= kinds::kZeppelin;
        // A low byte of 0xFF means no target. A ready weapon is aimed just before it fires; one
        // that is still busy is aimed early only if its kind aims by elevation.
        if ((w.w.targetInfo[0] & 0xFF) != 0xFF) {
          if ((w.state & 0xC000) == 0) {
            if (!unit) AI_Aim(p, i);
            Weapon_FireByRules(p, i);
          } else if (kinds::AimsByElevation(kind)) {
            AI_Aim(p, i);
          }
        }
        i = next;
      }
    }
    const uint32_t second = static_cast<uint32_t>(ai::SecondPeriod(s)) * 16;
    if (t % second == static_cast<uint32_t>(2 * p)) {
      AI_Repair(p);
      AI_ChooseTargetPlayer(p);
      AI_DistributeBudgets(p);
    }
  }
}

// Hotseat: the view passes to the next player position (cyclically) that has a castle.
void HotseatTurn(uint32_t t) {
  const uint32_t period = g_Sim.hotseatTurnLength;
  if (period == 0) return;
  // The turn length counts in units of 16 ticks, so 30 means 480 ticks. The equality would hold
  // for 16 ticks in a row; raising turnCounter right away makes it fail from the next tick on, so
  // the view passes once.
  if (static_cast<uint32_t>(g_World.turnCounter + 1) * period != t / 16) return;
  ++g_World.turnCounter;
  LevelRecord& lv = Level_Current();
  const int previous = g_Sim.localPlayer & 3;
  int next = previous;
  for (int step = 1; step < 4; ++step) {
    const int u = (previous + step) & 3;
    if (lv.platform[u] != 255) {
      next = u;
      break;
    }
  }
  g_Sim.localPlayer = static_cast<uint8_t>(next);
  lv.localPlayer = static_cast<uint8_t>(next);
  View_SetLastGameView(kScreenCastleView);
  View_SwitchScreen(kScreenBriefing);
  View_SelectWeapon(kNone);
  View_SelectPiece(kNone);
}

}  // namespace

void WorldRules_Reset() {
  std::memset(&g_World, 0, sizeof g_World);
  View_Reset();
  g_Sim.statIndex = 0;
  g_Sim.statPeriodExp = 0;
  g_Sim.hotseatTurnLength = 30;
}

int Match_PlayerCount() {
  const LevelRecord& lv = Level_Current();
  int n = 0;
  for (int p = 0; p < kPlayers; ++p) {
    // A gap still counts: platforms at positions 0 and 2 give 3, so loops up to this number also
    // visit the empty position 1.
    if (lv.platform[p] != 255) n = p + 1;
  }
  return n;
}

int16_t Magic_ChargeLimit(int player) {
  return static_cast<int16_t>(ai::ChargeLimit(g_Players[player & 3].spellItem));
}

void Economy_UpdateGrowth(int player) {
  PlayerRecord& r = g_Players[player & 3];
  // Tax 30 gives d = 10 and a growth of 80, or 320 with a windmill. Tax 50 gives d = -10 and a
  // loss of 160, which a windmill does not change.
  int32_t d = 40 - r.taxRate;
  if (Castle_CountObjects(player, kinds::kWindmill, 0) > 0 && d > 0) d *= 4;
  r.growthRate = static_cast<int16_t>(d >= 0 ? 8 * d : 16 * d);
}

// Charging and learning run side by side. The charge climbs to a limit that depends on spellItem
// and is then set to 255 as the mark for full. The learning countdown needs a wizard tower, and
// without one it is dropped to 0.
void Magic_Progress(int player) {
  const int p = player & 3;
  PlayerRecord& r = g_Players[p];
  const uint8_t wasCharging = r.magicByte;
  if (r.magicCharge < Magic_ChargeLimit(p)) {
    r.magicByte = 1;
    ++r.magicCharge;
  } else {
    r.magicCharge = 255;
    r.magicByte = 0;
  }
  const bool tower = Castle_CountObjects(p, kinds::kWizardTower, 0) > 0;
  const bool local = p == Level_Current().localPlayer;
  if (r.spellCountdown > 0 && tower) {
    --r.spellCountdown;
    if (r.spellCountdown < 1 && r.spellItem >= 110 && r.spellItem <= 125) {
      // The item is copied before it is cleared, since the learnt bit and the message need it:
      // item 113 sets bit 3.
      const int s = r.spellItem;
      r.spellItem = 0;
      r.spellsLearnt |= 1u << (s - 110);
      if (local) {
        EventLog_Post(kLogSpellLearnt, s, 0, 0);
        Comment_Say(13, "MAGIER/M102", 4, 2);
        if (g_LocalView.openPopup == 15) {
          Popup_Rebuild(1);
          View_SwitchScreen(kScreenCastleView);
          View_SwitchScreen(kScreenGameMenu);
        }
      }
    }
  } else {
    r.spellCountdown = 0;
  }
  if (r.magicCharge == 255 && r.spellCountdown == 0) {
    r.spellItem = 0;
    r.magicByte = 0;
  }
  // Comparing with the value from before this step reports a full charge once, at the change, and
  // not on every later call.
  if (wasCharging && !r.magicByte && local && tower) {
    EventLog_Post(kLogMagicCharged, 0, 0, 0);
    Comment_Say(17, "MAGIER/M103", 3, 2);
  }
}

void World_Tick() {
  const uint32_t t = g_Sim.tick;
  const int n = Match_PlayerCount();
  const LevelRecord& lv = Level_Current();

  Fire_UpdateSpots();

  for (int p = 0; p < kPlayers; ++p) {
    PlayerRecord& r = g_Players[p];
    for (int16_t& timer : r.spellTimers) {
      if (timer != 0) --timer;
    }
    if (r.castleHit != 0) --r.castleHit;
  }
  for (int e = 0; e < 6; ++e) {
    uint8_t m = 0;
    for (int p = 0; p < kPlayers; ++p) {
      if (g_Players[p].spellLevels[e] > m) m = g_Players[p].spellLevels[e];
    }
    g_World.effectLevels[e] = m;
  }

  for (int p = 0; p < n; ++p) StepWeapons(p);

  if (t % 16 == 0) {
    for (int p = 0; p < n; ++p) Magic_Progress(p);
  }
  if (t % 4 == 0) {
    if (g_LocalView.openPopup != 255) Popup_Rebuild(0);
    if (g_LocalView.screen == kScreenPlacement) {
      Cursor_ValidatePlacement();
    } else {
      Cursor_Refresh();
    }
  }
  if (t % 16 == 0 && t > 32) Comment_Situation();
  if (t % 256 == 0) {
    for (int p = 0; p < kPlayers; ++p) Economy_UpdateGrowth(p);
  }
  if (t % 32 == 1) {
    for (int p = 0; p < kPlayers; ++p) Population(p, t);
    Walker_TurnAll();
  }
  if (t % 32 == 0) {
    for (int p = 0; p < n; ++p) {
      PlayerRecord& r = g_Players[p];
      if (r.outcome == -1) continue;
      const int32_t f = lv.incomeFactor[p];
      // Population 100, tax 20 and factor 100 give 250 + 50 = 300. The second term is paid even to
      // an empty castle.
      const int32_t income = (r.population * r.taxRate * f) / 800 + f / 2;
      r.incomeTotal += income;
      if (lv.skill[p] == 0) {
        r.gold += income;
      } else {
        r.account += income;
      }
    }
    if (g_Sim.chapter != 6) Victory_Check();
  }
  if (t % 4 == 0 && lv.skill[g_Sim.localPlayer & 3] == 0)
    View_UpdateFacedPlayer(g_Sim.localPlayer & 3);

  // The limits follow the income and come before the computer opponents, so those decide with
  // money already cut to size.
  for (int p = 0; p < n; ++p) GoldLimits(p);
  if (g_World.goldMessageCooldown > 0) --g_World.goldMessageCooldown;

  KeepAlarm();
  ComputerOpponents(n, t);

  // Maintenance is a rule of every human castle, run alike on every peer of a network game.
  if (t % 64 == 3) {
    for (int p = 0; p < n; ++p) {
      if (lv.skill[p] == 0) Maintenance_Repair(p);
    }
  }

  // With exponent 0 samples fall on ticks 5, 21, 37. Capping the shift at 40 keeps it defined in
  // 64 bits.
  const uint64_t samplePeriod = uint64_t{16}
                                << (g_Sim.statPeriodExp < 40 ? g_Sim.statPeriodExp : 40);
  if (t % samplePeriod == 5) {
    for (int p = 0; p < kPlayers; ++p) Stats_SampleCastle(p);
    ++g_Sim.statIndex;
    if (g_Sim.statIndex > 49) Stats_CompactHistory();
  }

  if (g_Sim.chapter == 6) {
    // In chapter 6 this return leaves the whole tick, so anything added below it runs there only
    // every 16 ticks.
    if (t % 16 != 0) return;
    Tutorial_Tick();
  }
  if (Mode_IsHotseat(g_Sim.chapter, g_Sim.level)) HotseatTurn(t);
}
