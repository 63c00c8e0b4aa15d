/*
 * Carries out the spells of kinds 110 to 125 as timed actions with three stages. Spell_Start
 * charges the caster and sets up the effect, Spell_Update applies what depends on the ticks
 * elapsed or left, and Spell_Finish takes the effect back or deals the closing damage. Each stage
 * copies the parameters out of the action and stores them back, which is how flags and
 * accumulators last between calls. Random-looking choices come from bytes carried in the
 * parameters, not from fresh draws. Counters in g_Spells and the level record let spells of one
 * kind overlap, and g_LevelBackup supplies the values to return to.
 */
#include "game/sim/spells.h"

#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/burning_spots.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/destruction.h"
#include "game/sim/impact_action.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"

SpellState g_Spells;

namespace {

constexpr uint8_t kDuration[16] = {40, 40, 20, 40, 2, 6, 40, 60, 4, 6, 60, 60, 90, 90, 90, 90};

struct Line {
  int16_t id;
  const char* key;
  int8_t variants;
};
// The caster's own line, by kind 110-125 (id 0: none).
constexpr Line kCastLines[16] = {
    {183, "Kugelschlepper/A601", 4},
    {183, "Kugelschlepper/A601", 4},
    {187, "Kugelschlepper/A602", 2},
    {189, "Kugelschlepper/A603", 2},
    {433, "Kugelschlepper/D604", 2},
    {435, "Kugelschlepper/D605", 2},
    {191, "Kugelschlepper/A606", 2},
    {0, nullptr, 0},
    {437, "Kugelschlepper/D607", 2},
    {439, "Kugelschlepper/D608", 2},
    {0, nullptr, 0},
    {0, nullptr, 0},
    {193, "Kugelschlepper/A609", 2},
    {195, "Kugelschlepper/A610", 3},
    {441, "Kugelschlepper/D611", 2},
    {443, "Kugelschlepper/D612", 2},
};
// A computer caster's line and the budgets charged (first, second; -1 none; a second budget
// means half to each).
struct ComputerLine {
  int8_t first, second;
  Line line;
};
constexpr ComputerLine kComputerLines[16] = {
    {0, 3, {268, "Kugelschlepper/B401", 2}},
    {0, 3, {270, "Kugelschlepper/B402", 2}},
    {0, 3, {272, "Kugelschlepper/B403", 2}},
    {0, -1, {274, "Kugelschlepper/B404", 2}},
    {1, -1, {276, "Kugelschlepper/B405", 2}},
    {1, -1, {278, "Kugelschlepper/B406", 4}},
    {0, -1, {282, "Kugelschlepper/B407", 2}},
    {-1, -1, {0, nullptr, 0}},
    {0, 1, {284, "Kugelschlepper/B408", 2}},
    {0, 1, {286, "Kugelschlepper/B409", 2}},
    {-1, -1, {0, nullptr, 0}},
    {-1, -1, {0, nullptr, 0}},
    {1, 0, {288, "Kugelschlepper/B410", 2}},
    {1, 0, {290, "Kugelschlepper/B411", 3}},
    {1, 0, {293, "Kugelschlepper/B412", 2}},
    {1, 0, {295, "Kugelschlepper/B413", 2}},
};

// Gives a copy: changes to it are lost unless Store writes them back before the stage ends.
SpellParams Params(const TimedAction& a) {
  SpellParams s;
  std::memcpy(&s, a.p.raw, sizeof s);
  return s;
}
void Store(TimedAction& a, const SpellParams& s) { std::memcpy(a.p.raw, &s, sizeof s); }

int TeamOf(int p) { return g_Players[p & 3].team; }

// Players hit by spells 123-125: another research script than the spell's, a castle, another
// team than the caster's.
bool Affected(int i, int kind, int caster) {
  const int script = kind - 122;
  return g_Players[i].researchScript != script && Level_Current().platform[i] != 255 &&
         TeamOf(i) != TeamOf(caster);
}

void LocalToWorld(int p, int32_t a, int32_t b, int32_t* wx, int32_t* wz) {
  Castle_Frame(p).ToWorld(a, b, wx, wz);
}

// Start places the icicles and Update the impacts through this same function, so both fall on the
// same points. Bytes 10 and 200 give local coordinates 320 and 256, as 200 % 192 is 8.
void IcePoint(int p, const SpellParams& s, int j, int32_t* x, int32_t* z) {
  LocalToWorld(p, 32 * s.bytes[2 * j], 32 * (s.bytes[2 * j + 1] % 192), x, z);
}

// Rises over the first 64 ticks, holds 255, and falls over the last 64: t = 10 gives 40, and e =
// 20 after the rise gives 80.
int32_t Ramp(int32_t t, int32_t e) { return t < 64 ? t * 4 : (e < 64 ? e * 4 : 255); }

// 0-10: up over the first 10 ticks of the spell, down over its last 10.
uint8_t FadeInOut10(int32_t t, int32_t e) {
  return static_cast<uint8_t>(t < 10 ? t : (e < 10 ? e : 10));
}

uint8_t Level8(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// A cosine or sine value of 4096 gives a wind component of 175; the shift divides the product by
// that scale.
void StormWind(int32_t a) {
  g_BaseWindX = static_cast<int16_t>((Math_Cos(a) * 175) >> 12);
  g_BaseWindZ = static_cast<int16_t>((Math_Sin(a) * 175) >> 12);
}

// Spell effects are the caster's doing: destructions credit the caster.
struct CasterContext {
  // Initialised before the constructor's body runs, so it holds the values from before the spell.
  // The destructor puts back only owner and shooter, on early returns too; other changes to the
  // context stay.
  ShotContext saved = g_ShotContext;
  explicit CasterContext(const TimedAction& a) {
    g_ShotContext.owner = a.owner;
    g_ShotContext.shooter = static_cast<uint8_t>(a.owner & 7);
  }
  ~CasterContext() {
    g_ShotContext.owner = saved.owner;
    g_ShotContext.shooter = saved.shooter;
  }
};

// Shares 12 craters among the affected players: two get 6 each, three get 4 each. A single one is
// counted as two and so gets 6, not 12.
void PlantLava(const SpellParams& s, int caster) {
  int n = 0;
  for (int i = 0; i < kPlayers; ++i) n += Affected(i, 125, caster) ? 1 : 0;
  if (n == 0) return;
  if (n == 1) n = 2;
  // The position and the byte index run on from crater to crater and from player to player. With x
  // at 30, a byte of 5 leads to column 3. The order of the loops therefore decides where every
  // crater lands.
  int x = 0, z = 0, j = 0;
  for (int i = 0; i < kPlayers; ++i) {
    if (!Affected(i, 125, caster)) continue;
    for (int pass = 0; pass < 12 / n; ++pass) {
      // The 24 tries go through the 12 byte pairs twice; if no free cell turns up, this crater is
      // dropped.
      for (int tries = 0; tries < 24; ++tries) {
        x = (x + s.bytes[2 * j]) % 32;
        z = (z + s.bytes[2 * j + 1]) % 24;
        j = (j + 1) % 12;
        if (g_Players[i].pieceGrid[Castle_GridIndex(x, z)] == kNone) {
          Book_Build(i, kinds::kLavaCrater, x, z, caster);
          break;
        }
      }
    }
  }
}

}  // namespace

// The table is indexed by kind - 110: kind 118 reads entry 8, which is 4.
int Spell_Duration(int kind) { return (kind >= 110 && kind <= 125) ? kDuration[kind - 110] : 0; }

// Clears the spell state and the wind globals only; the rain and calm counters belong to the level
// record and are not touched here.
void Spell_ResetState() {
  g_Spells = SpellState{};
  g_BaseWindX = 0;
  g_BaseWindZ = 0;
  g_WindOff = 0;
}

void Spell_Start(int action) {
  TimedAction& a = g_Actions.records[action];
  SpellParams s = Params(a);
  const int caster = s.caster & 3;
  const int target = s.target & 3;
  const int kind = s.kind;
  // Must come before the charges and the table lookups, which index by kind - 110.
  if (kind < 110 || kind > 125) return;
  const CasterContext context(a);
  PlayerRecord& cr = g_Players[caster];
  LevelRecord& level = Level_Current();
  const int local = g_Sim.localPlayer;
  const int32_t c = kinds::Price(kind) * s.count;
  ++cr.spellsInEffect;
  level.ceaseFire = 0;
  if (caster == local) {
    g_Sim.lastMagicTick = g_Sim.tick;
    const Line& l = kCastLines[kind - 110];
    if (l.id != 0) Comment_Say(l.id, l.key, l.variants, 1);
  }
  cr.gold -= c;
  cr.goldOnSpells += c;
  // Gold is taken from every caster above. A caster with computerSkill 0 also has the cost added
  // to reserved, while the others have it taken from their budgets.
  if (cr.computerSkill == 0) {
    g_Spells.lastSpellKind = static_cast<uint8_t>(kind);
    cr.reserved += c;
  } else {
    const ComputerLine& l = kComputerLines[kind - 110];
    if (l.first >= 0) {
      // The halves are rounded down: a cost of 101 takes 50 from each budget.
      if (l.second >= 0) {
        cr.budgets[l.first] -= c >> 1;
        cr.budgets[l.second] -= c >> 1;
      } else {
        cr.budgets[l.first] -= c;
      }
    }
    bool say = l.line.id != 0;
    const PlayerRecord& lr = g_Players[local & 3];
    // Kinds aimed at one player are announced only when the local player is that target, kinds 122
    // to 125 only when the local player has another script and another team.
    switch (kind) {
      case 114:
      case 115:
      case 118:
      case 119: say = say && target == local; break;
      case 122:
      case 123:
      case 124:
      case 125: say = say && lr.researchScript != kind - 122 && lr.team != cr.team; break;
      default: break;
    }
    if (say) Comment_Say(l.line.id, l.line.key, l.line.variants, 2);
  }
  if (caster != local && s.count != 0 && target == local) {
    EventLog_Post(kLogCastleEnchanted, caster, 0, 0);
    if (kind == 114 || kind == 115 || kind == 118 || kind == 119 || kind >= 122) {
      Comment_Say(24, "MAGIER/M106", 4, 2);
    }
  }
  PlayerRecord& tr = g_Players[target];
  switch (kind) {
    case 110: cr.magicShield = 1; break;
    case 111: cr.magicShield = 2; break;
    case 113:
      g_WindOff = 1;
      // Counted so that, with several calm spells running, only the last to finish brings the wind
      // back.
      ++level.calmSpells;
      level.spellFlag = 0;
      break;
    case 114: tr.spellTimers[3] = 8; break;
    case 115:
      // Bytes 5 to 9 mark which of the five bolts have struck. They must start at 0, or Update
      // would pass over those bolts.
      for (int j = 5; j <= 9; ++j) s.bytes[j] = 0;
      tr.spellTimers[3] = 8;
      break;
    case 116:
      StormWind(s.bytes[0]);
      ++g_Spells.stormCount;
      level.windStrength = 7;
      break;
    case 118:
      if (tr.team != cr.team) tr.spellTimers[0] = 64;
      break;
    case 119: {
      // A quarter of the people is spread over 96 ticks, at 8 units a tick or 768 in all. With 40
      // people v is 10 and the interval 76, so about every tenth tick takes one. Below 4 people v
      // is 0, and the interval of 10000 avoids the division and would need 1250 ticks to fill.
      const int v = (tr.population * 25) / 100;
      s.interval = static_cast<int16_t>(v == 0 ? 10000 : (6 * 128) / v);
      s.accumulator = 0;
      tr.spellTimers[2] = 96;
      break;
    }
    case 123:
      for (int i = 0; i < kPlayers; ++i) {
        if (!Affected(i, kind, caster)) continue;
        ++g_Spells.goldSpellCount[i];
        g_Players[i].spellTimers[1] = 1440;
      }
      break;
    case 124:
      for (int i = 0; i < kPlayers; ++i) {
        if (!Affected(i, kind, caster)) continue;
        ++g_Spells.iceCount[i];
        int32_t mx = 0, mz = 0;
        for (int j = 0; j < 12; ++j) {
          int32_t x, z;
          IcePoint(i, s, j, &x, &z);
          Fx_SpawnIcicle(i, x, z);
          // A running mean of the points in whole numbers, so the crystal sound comes from the
          // middle of the group: x values 100 and 200 give 100, then 150.
          mx = (j * mx + x) / (j + 1);
          mz = (j * mz + z) / (j + 1);
        }
        Sound_PlayCrystals(mx, g_Players[i].baseHeight, mz);
      }
      break;
    case 125: PlantLava(s, caster); break;
    default: break;
  }
  Store(a, s);
}

// Several steps test for one exact tick (t of 64 or 80, e of 32), so they happen once only if this
// runs once for each tick; a skipped tick would lose them.
void Spell_Update(int action) {
  TimedAction& a = g_Actions.records[action];
  SpellParams s = Params(a);
  const int caster = s.caster & 3;
  const int target = s.target & 3;
  const int kind = s.kind;
  const CasterContext context(a);
  const int32_t tick = static_cast<int32_t>(g_Sim.tick);
  const int32_t t = tick - a.startTick;
  const int32_t e = a.endTick - tick;
  PlayerRecord& cr = g_Players[caster];
  PlayerRecord& tr = g_Players[target];
  LevelRecord& level = Level_Current();
  const int32_t ramp = Ramp(t, e);
  switch (kind) {
    case 110:
    case 111: cr.spellEffectByte = FadeInOut10(t, e); break;
    case 112:
      if (t == 64) {
        Fire_ExtinguishSpots(0);
        ++level.rainSpells;
      }
      cr.spellLevels[2] = cr.spellLevels[0] = Level8(ramp);
      break;
    case 113: cr.spellLevels[4] = cr.spellLevels[1] = Level8(ramp); break;
    case 116:
      cr.spellLevels[2] = cr.spellLevels[1] = Level8(ramp);
      // The wind turns at t = 63, 127, 191 and so on, where t / 64 is 0, 1, 2. With w = 2000 the
      // angles are 0, 604 and 1208; the mask wraps them to 0-4095.
      if ((t & 63) == 63) {
        const int32_t w = s.bytes[0] | (s.bytes[1] << 8);
        StormWind(((w - 1396) * (t / 64)) & 4095);
      }
      // The last storm gives the level its wind strength back 32 ticks before it ends, not in
      // Spell_Finish.
      if (e == 32 && g_Spells.stormCount > 0 && --g_Spells.stormCount == 0) {
        level.windStrength = g_LevelBackup.windStrength;
      }
      // Has to follow the turning step above, which could otherwise set a new wind during these
      // last ticks.
      if (e <= 32) {
        g_BaseWindX = 0;
        g_BaseWindZ = 0;
      }
      break;
    case 115:
      for (int j = 0; j < 5; ++j) {
        // Bolt j strikes at the tick in the low six bits of byte j: 200 gives tick 8. Its mark is
        // set before a target is sought, so a bolt that finds none is spent.
        if (s.bytes[5 + j] != 0 || t != (s.bytes[j] & 63)) continue;
        s.bytes[5 + j] = 1;
        s.random = 5;
        const int c = tr.pieceCount;
        if (c <= 0) continue;
        const uint8_t q = Piece_FindNth(target, s.bytes[12 + 2 * j] % c, kMaskBuildings);
        if (q == kNone) continue;
        Fx_SpawnLightning(target, q);
        const int hp = tr.pieces[q].hitPoints - 10;
        // Tested as an int before it is narrowed: 4 points less 10 is -6, which would become 250
        // in the byte.
        if (hp <= 0) {
          Piece_Destroy(target, q, 0);
        } else {
          tr.pieces[q].hitPoints = static_cast<uint8_t>(hp);
        }
      }
      break;
    case 118:
      for (int i = 0; i < kPlayers; ++i) {
        const PlayerRecord& b = g_Players[i];
        Shock_Add((b.boxXMin + b.boxXMax) / 2, (b.boxZMin + b.boxZMax) / 2, i == target ? 96 : 48);
      }
      break;
    case 119:
      s.accumulator = static_cast<int16_t>(s.accumulator + 8);
      // The remainder is carried over, so the rate stays even: with interval 76, ten ticks make
      // 80, one person goes and 4 units remain.
      if (s.accumulator >= s.interval) {
        s.accumulator = static_cast<int16_t>(s.accumulator - s.interval);
        if (tr.population > 0) --tr.population;
        ++tr.peopleLost;
      }
      break;
    case 122:
      cr.spellEffectByte = FadeInOut10(t, e);
      // The shield is 1 for ticks 0-159, 2 for 160-319, then 1 again.
      cr.magicShield = ((t / 160) % 2 == 0) ? 1 : 2;
      for (int i = 0; i < kPlayers; ++i) {
        if (g_Players[i].researchScript == 0 && g_Players[i].population > 0) {
          // Worked out from the backup, not from the current factor, since this runs on every
          // update and would otherwise add 2 each time.
          level.incomeFactor[i] = static_cast<uint8_t>(g_LevelBackup.incomeFactor[i] + 2);
        }
      }
      break;
    case 123: cr.spellLevels[5] = cr.spellLevels[1] = Level8(ramp); break;
    case 124:
      cr.spellLevels[3] = cr.spellLevels[1] = Level8(ramp);
      if (t == 80) {
        for (int i = 0; i < kPlayers; ++i) {
          if (!Affected(i, kind, caster)) continue;
          level.incomeFactor[i] = static_cast<uint8_t>(g_LevelBackup.incomeFactor[i] >> 1);
          for (int j = 0; j < 12; ++j) {
            int32_t x, z;
            IcePoint(i, s, j, &x, &z);
            // The hit is booked for the next tick, with the caster's number packed above bit 15 of
            // the argument beside kHitGround.
            Impact_Create(tick + 1, 0x14, 0, kinds::kIceSpellHit, kHitGround | (caster << 16), x,
                          g_Players[i].baseHeight, z);
            Shock_Add(x, z, Projectile_KindRow(kinds::kIceSpellHit).endShock);
          }
        }
      }
      break;
    default: break;
  }
  // Done for all players whatever the spell's kind: three counted farmhouses allow at most 30
  // people.
  for (int i = 0; i < kPlayers; ++i) {
    const int cap = 10 * Castle_CountObjects(i, kinds::kFarmhouse, 0);
    if (g_Players[i].population > cap) g_Players[i].population = static_cast<int16_t>(cap);
  }
  Store(a, s);
}

void Spell_Finish(int action) {
  TimedAction& a = g_Actions.records[action];
  SpellParams s = Params(a);
  const int caster = s.caster & 3;
  const int target = s.target & 3;
  const int kind = s.kind;
  const CasterContext context(a);
  PlayerRecord& cr = g_Players[caster];
  PlayerRecord& tr = g_Players[target];
  LevelRecord& level = Level_Current();
  if (cr.spellsInEffect > 0) --cr.spellsInEffect;
  switch (kind) {
    // Clears only this spell's bit. If kind 111 started meanwhile, the value is 2 and that shield
    // stays up.
    case 110: cr.magicShield &= ~1; break;
    case 111: cr.magicShield &= ~2; break;
    case 112:
      if (level.rainSpells > 0) --level.rainSpells;
      break;
    case 113:
      if (level.calmSpells > 0 && --level.calmSpells == 0) {
        level.spellFlag = 1;
        g_WindOff = 0;
      }
      break;
    case 114: {
      const int c = tr.weaponCount;
      if (c <= 0) break;
      const uint8_t w = Weapon_FindNth(target, s.bytes[0] % c, kMaskStrikeWeapons);
      if (w == kNone) break;
      const WeaponSlot& ws = tr.weapons[w];
      s.cellX = static_cast<int16_t>(PlacementX(ws.placement));
      s.cellZ = static_cast<int16_t>(PlacementZ(ws.placement));
      const int idx = Castle_GridIndex(s.cellX, s.cellZ);
      const uint8_t q = idx >= 0 ? tr.pieceGrid[idx] : kNone;
      if (q >= kPieceSlots) break;  // no piece under the weapon: the bolt finds nothing
      Fx_SpawnLightning(target, q);
      const int hp = tr.pieces[q].hitPoints - 37;
      if (hp > 0) {
        tr.pieces[q].hitPoints = static_cast<uint8_t>(hp);
        // The weapon goes when its piece is left with less than half its full points: 60 less 37
        // is 23, which is under half of 50. The narrator call comes first because it reads the
        // weapon's slot.
        if (hp < kinds::MaxHitPoints(PlacementKind(tr.pieces[q].placement)) / 2) {
          Comment_WeaponHit(caster, target, PlacementKind(ws.placement));
          Weapon_Destroy(target, w);
        }
      } else {
        Piece_Destroy(target, q, 0);
      }
      break;
    }
    case 118: {
      if (tr.team == cr.team) break;
      // The list is taken first: a destruction may take other pieces with it.
      uint8_t list[kPieceSlots];
      int n = 0;
      for (uint8_t i = tr.pieceHead; i < kPieceSlots && n < kPieceSlots; i = tr.pieces[i].next)
        list[n++] = i;
      // The sum is unsigned, so the remainder below cannot be negative and the loss stays within 6
      // to 30. A sum of 1000 and a byte of 37 make 1037, remainder 12, loss 18.
      uint32_t sum = static_cast<uint16_t>(s.random);
      int j = 0;
      for (int k = 0; k < n; ++k) {
        const uint8_t q = list[k];
        // A piece that fell with an earlier one is passed over here. Neither this test nor the
        // kind test below uses up a byte, so moving the sum above them would change every later
        // loss.
        if (!Piece_IsActive(target, q)) continue;
        const int pk = PlacementKind(tr.pieces[q].placement);
        if (pk > kinds::kCastleGate) continue;
        sum += s.bytes[j];
        j = (j + 1) % 24;
        const int loss = static_cast<int>(sum % 25) + 6;
        const int hp = tr.pieces[q].hitPoints - loss;
        if (hp > 0) {
          tr.pieces[q].hitPoints = static_cast<uint8_t>(hp);
          if (hp < kinds::MaxHitPoints(pk) / 2) {
            const int idx = Castle_GridIndex(PlacementX(tr.pieces[q].placement),
                                             PlacementZ(tr.pieces[q].placement));
            const uint8_t w = idx >= 0 ? tr.ruinWeaponGrid[idx] : kNone;
            if (w < kWeaponSlots) {
              Comment_WeaponHit(caster, target, PlacementKind(tr.weapons[w].placement));
              Weapon_Destroy(target, w);
            }
          }
        } else {
          Piece_Destroy(target, q, 0);
        }
      }
      break;
    }
    case 122:
      for (int i = 0; i < kPlayers; ++i) {
        if (g_Players[i].researchScript != 0) continue;
        cr.magicShield = 0;
        // Unlike in Update, population is not tested, so a player whose people have all gone since
        // gets the normal factor back too.
        level.incomeFactor[i] = g_LevelBackup.incomeFactor[i];
      }
      break;
    case 123:
      for (int i = 0; i < kPlayers; ++i) {
        if (Affected(i, kind, caster) && g_Spells.goldSpellCount[i] > 0)
          --g_Spells.goldSpellCount[i];
      }
      break;
    case 124:
      for (int i = 0; i < kPlayers; ++i) {
        if (!Affected(i, kind, caster)) continue;
        if (g_Spells.iceCount[i] > 0) --g_Spells.iceCount[i];
        level.incomeFactor[i] = g_LevelBackup.incomeFactor[i];
      }
      break;
    case 125:
      for (int i = 0; i < kPlayers; ++i) {
        if (!Affected(i, kind, caster)) continue;
        PlayerRecord& r = g_Players[i];
        for (int cell = 0; cell < kGridCells; ++cell) {
          const uint8_t q = r.pieceGrid[cell];
          if (q >= kPieceSlots) continue;
          // Bits 12 and 13 of the state are compared with the caster's number, so craters from
          // another caster's spell remain. The grid is read again for each cell, after any
          // destruction before it.
          if (PlacementKind(r.pieces[q].placement) == kinds::kLavaCrater &&
              ((r.pieces[q].state >> 12) & 3) == caster) {
            Piece_Destroy(i, q, 1);
          }
        }
      }
      break;
    default: break;
  }
  if (kind >= 122 && caster == g_Sim.localPlayer && Castle_OwnsCompleted(caster, 27)) {
    Comment_Say(20, "MAGIER/M104", 2, 2);
  }
  // The cases leave by break, not return, so that this is reached; it keeps the cell that kind 114
  // worked out.
  Store(a, s);
}
