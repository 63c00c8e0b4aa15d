/*
 * Turns the result of a shot's trace into damage, statistics, gold and narrator lines.
 * Shot_ProcessHit takes the shot from g_ShotContext and deals first with the unit or piece struck
 * directly, then with the pieces inside the blast radius. Damage to pieces ends in
 * Piece_TakeDamage; bonuses, campaign lines and statistics run before it because they depend on
 * the state the piece had before the hit. The shot's serial, kept in a piece's hitWord, stops one
 * shot from damaging the same piece twice.
 */
#include "game/sim/hit_damage.h"

#include <cstdlib>
#include <iterator>

#include "game/sim/castle_destruction.h"
#include "game/sim/collision_grid.h"
#include "game/sim/collision_shapes.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/spells.h"

CoverQuery g_CoverQuery;

namespace {

// The shooter is masked to three bits and can be 4, which a bursting building passes; such a shot
// earns neither gold nor statistics.
bool IsPlayer(int p) { return p >= 0 && p < kPlayers; }

struct CampaignLine {
  int8_t chapter, level;
  int16_t id;
  const char* key;
  bool onArea;
};
// A row's position is the index LineCondition switches on, so rows and cases must move together.
constexpr CampaignLine kLines[] = {
    {1, 1, 34, "Kampagne/K1011", false}, {1, 2, 38, "Kampagne/K1022", false},
    {1, 3, 41, "Kampagne/K1031", true},  {1, 4, 44, "Kampagne/K1041", false},
    {1, 7, 52, "Kampagne/K1071", true},  {1, 8, 56, "Kampagne/K1081", true},
    {2, 5, 76, "Kampagne/K2051", false}, {2, 6, 83, "Kampagne/K2064", true},
    {3, 1, 93, "Kampagne/K3011", true},  {3, 2, 95, "Kampagne/K3021", true},
};

// hp is the value before the hit, so case 2 looks at earlier damage: an inventor of 32 hit points
// passes with 22 left (2200 / 32 = 68) but not with 23 (71).
bool LineCondition(int index, int pk, int t, int sh, int hp, int maxHp) {
  const int local = g_Sim.localPlayer;
  switch (index) {
    case 0: return (pk == kinds::kKeep || pk < kinds::kLavaCrater) && t != local;
    case 1: return pk != kinds::kFarmhouse && pk > kinds::kLavaCrater && t != local;
    case 2: return pk == kinds::kInventor && t == local && maxHp > 0 && hp * 100 / maxHp < 70;
    case 3: return pk == kinds::kKeep && t != local;
    case 4:
    case 5:
    case 8: return t == 1 && sh == local;
    case 6: return pk == kinds::kKeep && Castle_CountObjects(3, kinds::kStatue, 0) > 0;
    case 7: return t == 2 && sh == local;
    case 9: return t == 3 && sh == local;
    default: return false;
  }
}

void CampaignLines(int pk, int t, int sh, int hp, bool area) {
  for (int i = 0; i < static_cast<int>(std::size(kLines)); ++i) {
    const CampaignLine& l = kLines[i];
    if (l.chapter != g_Sim.chapter || l.level != g_Sim.level || (area && !l.onArea)) continue;
    if (LineCondition(i, pk, t, sh, hp, kinds::MaxHitPoints(pk))) Comment_Say(l.id, l.key, 1, 3);
  }
}

// Pays a quarter of the damaged share of the price, rounding down twice: 5 damage to a farmhouse
// (price 500, 12 hit points) gives 500 * 5 / 12 = 208, then 52 gold. Kinds without hit points
// leave early, since maxHp is the divisor.
void GoldBonus(int sh, int t, int pk, int damage) {
  if (!IsPlayer(sh) || g_Spells.goldSpellCount[t] == 0 || g_Players[sh].researchScript != 1) return;
  const int maxHp = kinds::MaxHitPoints(pk);
  if (maxHp == 0) return;
  g_Players[sh].gold += (kinds::Price(pk) * damage / maxHp) / 4;
}

// The share is rounded to whole percent before the price is applied: 7 of a farmhouse's 12 hit
// points count as 58 percent of 500, which is 290.
void CountDamage(int sh, int k, int pk, int amount) {
  if (!IsPlayer(sh)) return;
  const int maxHp = kinds::MaxHitPoints(pk);
  if (maxHp == 0) return;
  const int32_t v = ((amount * 100) / maxHp) * kinds::Price(pk) / 100;
  g_Players[sh].damageDone += v;
  if (k == kinds::kZeppelinBomb) g_Players[sh].bombDamage += v;
}

// Damage d to piece slot of t, with statistics and (direct hits only) the narrator.
void DamagePiece(int t, int slot, int d, int sh, int k, bool direct) {
  CastlePiece& c = g_Players[t].pieces[slot];
  const int pk = PlacementKind(c.placement);
  const int maxHp = kinds::MaxHitPoints(pk);
  const int local = g_Sim.localPlayer;
  if (d < c.hitPoints) {
    CountDamage(sh, k, pk, d);
    if (direct && sh == local && t != local && pk > kinds::kLavaCrater)
      Comment_Say(323, "Kugelschlepper/D201", 9, 1);
  } else {
    // Reserved for a piece felled from full hit points by this one hit.
    if (direct && sh == local && t != local && c.hitPoints == maxHp) {
      Comment_Say(332, "Kugelschlepper/D203", 8, 1);
    }
    // Counts only what was left: 20 damage to a piece with 5 hit points counts as 5.
    CountDamage(sh, k, pk, c.hitPoints);
  }
  Piece_TakeDamage(t, slot, d, sh);
}

// The armed zeppelin brought down drops its bomb where it was. The bomb's flight starts here
// and is marked as started, so the destruction of the zeppelin cannot cancel it.
void DropDyingZeppelinBomb(int owner, const WeaponSlot& s) {
  ProjectileRecord b{};
  b.kind = kinds::kZeppelinBomb;
  b.dragNumerator = 80;
  b.dragDenominator = 100;
  b.x = b.prevX = s.u.x;
  b.y = b.prevY = static_cast<int16_t>(s.u.y + 200);
  b.z = b.prevZ = s.u.z;
  b.vy = 40;
  Flight_Create(static_cast<int32_t>(g_Sim.tick) + kinds::FireDelay(kinds::kZeppelin) + 1,
                static_cast<uint8_t>(0x40 | owner), 255, b);
  Level_Current().ceaseFire = 0;
}

// Units have no hit points here but a counter that brings them down at 3: three plain ballista
// hits or a single fire ballista hit. Other projectiles add nothing.
void UnitHit(int32_t r, int sh, int k) {
  const int owner = (r >> 16) & 3;
  const int slot = r & 0xFFFF;
  if (slot >= kWeaponSlots) return;
  WeaponSlot& s = g_Players[owner].weapons[slot];
  const int kind = PlacementKind(s.placement);
  if (kind != kinds::kZeppelin && kind != kinds::kCarrier) return;
  s.u.hitCounter = static_cast<uint8_t>(s.u.hitCounter + (k == kinds::kShotBallista       ? 1
                                                          : k == kinds::kShotFireBallista ? 3
                                                                                          : 0));
  if (s.u.hitCounter < 3) return;
  // The bomb takes its position from the weapon slot, so it is dropped before the slot is
  // destroyed.
  if (kind == kinds::kZeppelin && (s.unitWord & 0x1000) != 0) DropDyingZeppelinBomb(owner, s);
  Comment_WeaponHit(sh, owner, kind);
  Weapon_Destroy(owner, slot);
}

}  // namespace

void Piece_DestroyWeaponsOn(int owner, int piece, int commentShooter) {
  PlayerRecord& r = g_Players[owner & 3];
  // The placement is copied first, so the cells visited stay the same whatever the destructions
  // below change. A footprint of 2 at (10, 7) visits (10, 7), (10, 8), (11, 7) and (11, 8).
  const uint16_t w = r.pieces[piece].placement;
  const int n = kinds::Footprint(PlacementKind(w));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const int idx = Castle_GridIndex(PlacementX(w) + i, PlacementZ(w) + j);
      if (idx < 0) continue;
      const uint8_t ws = r.ruinWeaponGrid[idx];
      // Values from kWeaponSlots upward mean that no weapon stands on the cell.
      if (ws < kWeaponSlots) {
        Comment_WeaponHit(commentShooter, owner, PlacementKind(r.weapons[ws].placement));
        Weapon_Destroy(owner, ws);
      }
    }
  }
}

void Piece_TakeDamage(int owner, int piece, int damage, int commentShooter) {
  owner &= 3;
  if (piece < 0 || piece >= kPieceSlots) return;
  CastlePiece& c = g_Players[owner].pieces[piece];
  const int pk = PlacementKind(c.placement);
  if (damage < c.hitPoints) {
    c.hitPoints = static_cast<uint8_t>(c.hitPoints - damage);
    // Exactly half is still enough: a small tower (72) keeps its weapons at 36 and loses them at
    // 35; a thrower platform (60) stands at 30 and collapses at 29.
    if (c.hitPoints < kinds::MaxHitPoints(pk) / 2) {
      // The weapons go first, while the piece still tells which cells it covers.
      Piece_DestroyWeaponsOn(owner, piece, commentShooter);
      if (pk >= kinds::kThrowerPlatform && pk <= kinds::kZeppelinShape)
        Piece_Destroy(owner, piece, 0);
    }
  } else {
    Piece_DestroyWeaponsOn(owner, piece, commentShooter);
    Piece_Destroy(owner, piece, 0);
  }
}

// Clips the line from explosion to target to the castle's box, then walks it cell by cell in
// castle coordinates until it meets a blocking piece (1) or the target's cell (0). Only pieces of
// the target's own castle are looked at.
int Shot_IsCovered() {
  const CoverQuery& q = g_CoverQuery;
  const int t = (q.objectId >> 16) & 3;
  const PlayerRecord& pr = g_Players[t];
  int32_t ex = q.ex, ez = q.ez;
  const int32_t tx = q.tx, tz = q.tz;
  // Slides the start along the line until its x is the edge. The z must be worked out first, while
  // ex still holds the old value: from (0, 0) towards (100, 50), an edge at 40 gives z = 40 * 50 /
  // 100 = 20. The test for ex == tx avoids dividing by zero.
  auto moveX = [&](int32_t edge) {
    if (ex != tx) ez += static_cast<int32_t>((int64_t{edge} - ex) * (tz - ez) / (int64_t{tx} - ex));
    ex = edge;
  };
  auto moveZ = [&](int32_t edge) {
    if (ez != tz) ex += static_cast<int32_t>((int64_t{edge} - ez) * (tx - ex) / (int64_t{tz} - ez));
    ez = edge;
  };
  if (ex < pr.boxXMin) moveX(pr.boxXMin);
  else if (ex > pr.boxXMax) moveX(pr.boxXMax);
  if (ez < pr.boxZMin) moveZ(pr.boxZMin);
  else if (ez > pr.boxZMax) moveZ(pr.boxZMax);
  // Castle-local units (256 to a cell).
  auto local = [&](int32_t x, int32_t z, int32_t* a, int32_t* b) {
    Castle_Frame(t).ToLocal(x, z, a, b);
  };
  int32_t ea, eb, ta, tb;
  local(ex, ez, &ea, &eb);
  local(tx, tz, &ta, &tb);
  // Only kinds up to the third tower block; cells off the grid and values that are no piece slot
  // let the shot through.
  auto blocks = [&](int ca, int cb) {
    const int idx = Castle_GridIndex(ca, cb);
    if (idx < 0) return false;
    const uint8_t v = pr.pieceGrid[idx];
    return v < kReservedCell && v < kPieceSlots &&
           PlacementKind(pr.pieces[v].placement) <= kinds::kThirdTower;
  };
  const int32_t da = ta - ea, db = tb - eb;
  const bool majorA = std::abs(da) >= std::abs(db);
  const int dirMajor = majorA ? (da > 0) - (da < 0) : (db > 0) - (db < 0);
  // The shift rounds down, so a coordinate of -1 falls in cell -1, where a division would put it
  // in cell 0.
  int ca = ea >> 8, cb = eb >> 8;
  const int tca = ta >> 8, tcb = tb >> 8;
  // The explosion's own cell covers only from its half away from the target.
  const int frac = (majorA ? ea : eb) & 255;
  // Heading upward along the longer axis, an offset of 100 in the cell is covered by the piece
  // there, while an offset of 200 is already past it.
  if (dirMajor != 0 && blocks(ca, cb) &&
      ((dirMajor > 0 && frac < 128) || (dirMajor < 0 && frac > 128))) {
    return 1;
  }
  const int sa = (da > 0) - (da < 0), sb = (db > 0) - (db < 0);
  for (int guard = 0; guard < 256; ++guard) {
    if (ca == tca && cb == tcb) return 0;
    if ((sa > 0 && ca > tca) || (sa < 0 && ca < tca) || (sb > 0 && cb > tcb) ||
        (sb < 0 && cb < tcb))
      return 0;
    // Which boundary the line meets first: compare the distances scaled by the other delta.
    const int64_t distA =
        sa > 0 ? int64_t{ca + 1} * 256 - ea : (sa < 0 ? int64_t{ea} - int64_t{ca} * 256 + 1 : 0);
    // Distances are measured from the fixed start, so no rounding error builds up. Going down
    // needs one unit more to enter the lower cell: from 300 it takes 300 - 256 + 1 = 45 to reach
    // 255.
    const int64_t distB =
        sb > 0 ? int64_t{cb + 1} * 256 - eb : (sb < 0 ? int64_t{eb} - int64_t{cb} * 256 + 1 : 0);
    bool stepA;
    // Cross-multiplying avoids a division, and ties step along a. From offset 128 on both axes
    // with da = 512 and db = 256, 128 * 256 is less than 128 * 512, so a steps first.
    if (sa == 0) stepA = false;
    else if (sb == 0) stepA = true;
    else stepA = distA * std::abs(db) <= distB * std::abs(da);
    if (stepA) ca += sa;
    else cb += sb;
    // The target's cell is tested before blocks(), otherwise a wall under fire would cover itself.
    if (ca == tca && cb == tcb) return 0;
    if (blocks(ca, cb)) return 1;
  }
  return 0;
}

// In an object result, bits 20-23 hold the class (0 weapon, 1 piece), bits 16-17 the owner and the
// low 16 bits the slot. The shot context must already describe the shot; without a record nothing
// happens.
void Shot_ProcessHit(int32_t r) {
  if (r == 0 || g_ShotSimulationActive == 1 || r < 0 || (r & kHitLeftWorld) != 0) return;
  const ProjectileRecord* rec = g_ShotContext.record;
  if (rec == nullptr) return;
  const int k = rec->kind;
  const int sh = g_ShotContext.owner & 7;
  const int32_t hx = rec->hitX, hy = rec->hitY, hz = rec->hitZ;
  const int32_t serial = g_ShotContext.serial;
  if ((r & kHitObject) != 0) {
    const uint32_t cls = (static_cast<uint32_t>(r) >> 20) & 15;
    if (cls == 0) {
      const int slot = r & 0xFFFF;
      const int owner = (r >> 16) & 3;
      if (slot < kWeaponSlots) {
        const int kind = PlacementKind(g_Players[owner].weapons[slot].placement);
        if (kind == kinds::kZeppelin || kind == kinds::kCarrier) {
          UnitHit(r, sh, k);
          // A hit on a flying unit ends here, so it causes no area damage.
          return;
        }
      }
    } else if (cls == 1) {
      const int t = (r >> 16) & 3;
      const int slot = r & 0xFFFF;
      if (slot < kPieceSlots && Piece_IsActive(t, slot)) {
        CastlePiece& c = g_Players[t].pieces[slot];
        const int pk = PlacementKind(c.placement);
        const int d = Projectile_KindRow(k).directDamage;
        if (IsPlayer(sh)) {
          ++g_Players[sh].hits;
          GoldBonus(sh, t, pk, d);
        }
        CampaignLines(pk, t, sh, c.hitPoints, false);
        // Marks the piece as served, so the area pass below leaves it out.
        c.hitWord = serial;
        DamagePiece(t, slot, d, sh, k, true);
      }
    }
  }
  const int32_t radius = Projectile_KindRow(k).areaRadius;
  if (radius == 0 || (r & (kHitGround | kHitObject)) == 0) return;
  const uint16_t stamp = Collision_NextAreaStamp();
  AreaCells area;
  if (!Collision_AreaCells(hx, hz, 2000, radius, &area)) return;
  // Drops the top four bits so that the result can be compared with object ids.
  const uint32_t direct = static_cast<uint32_t>(r) & 0x0FFFFFFFu;
  int16_t entries[kCollisionNodes];
  for (int cx = area.cx0; cx <= area.cx1; ++cx) {
    for (int cz = area.cz0; cz <= area.cz1; ++cz) {
      // Works on a copy, so a change to the cell's list while pieces are being damaged cannot
      // upset the loop.
      const int count = Collision_CopyCellList(cx, cz, entries);
      for (int e = 0; e < count; ++e) {
        CollisionNode& n = g_Collision.nodes[entries[e]];
        if (!Collision_ObjectIsPiece(n.objectId) || n.kind >= kinds::kFirstWeapon ||
            n.objectId == direct || n.visitStamp >= stamp) {
          continue;
        }
        // A piece listed in several cells is examined only once per explosion.
        n.visitStamp = stamp;
        const int t = (n.objectId >> 16) & 3;
        const int slot = n.objectId & 0xFFFF;
        if (slot >= kPieceSlots) continue;
        CastlePiece& c = g_Players[t].pieces[slot];
        if (c.hitWord == serial) continue;  // already damaged by this shot
        const int64_t dx = hx - n.x, dy = hy - (n.y - Collision_KindHeight(n.kind) / 2),
                      dz = hz - n.z;
        const uint64_t q = static_cast<uint64_t>(dx * dx + dy * dy + dz * dz);
        // Math_ISqrt takes 32 bits, so a larger sum is capped, giving a distance of 65535.
        const int32_t dist = static_cast<int32_t>(
            Math_ISqrt(q > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(q)));
        if (dist >= radius) continue;
        g_CoverQuery = CoverQuery{hx, hz, n.x, n.z, n.objectId};
        if (Shot_IsCovered() != 0) continue;
        const int pk = PlacementKind(c.placement);
        const int area = Projectile_KindRow(k).areaDamage;
        // Damage falls linearly with distance: 40 at radius 500 and distance 200 leaves 40 - 8000
        // / 500 = 24. The loss rounds down, so positive area damage leaves at least 1 anywhere
        // inside the radius.
        int a = area - (area * dist) / radius;
        const PlayerRecord& tr = g_Players[t];
        if (pk == kinds::kKeep && tr.computerSkill != 0 && tr.distress == 2) a *= 2;
        // Applied after the doubling, so 24 on such a keep becomes 48 and then 24 again; a damage
        // of 1 drops to 0.
        if ((tr.unlock & (1u << 5)) != 0) a >>= 1;
        GoldBonus(sh, t, pk, a);
        CampaignLines(pk, t, sh, c.hitPoints, true);
        c.hitWord = serial;
        DamagePiece(t, slot, a, sh, k, false);
      }
    }
  }
}

// Leaves the context's record pointing at g_ShotSim; a caller that needs the earlier record must
// put it back, as Impact_Start does.
void Shot_ProcessRecordHit() {
  g_ShotContext.record = &g_ShotSim;
  Shot_ProcessHit(g_ShotSim.result);
}
