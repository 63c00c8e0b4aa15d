#include "game/sim/player_commands.h"

#include "game/sim/action_pool.h"
#include "game/sim/ai_tables.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/order_listener.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/ui_hooks.h"

namespace {

int32_t Next() { return static_cast<int32_t>(g_Sim.tick) + 1; }
// A human player's orders travel as game events in a network game. What the rules and the
// computer players order while a tick runs acts at once: every peer runs them alike, so every
// peer gives the same orders at the same tick.
bool Network(int player) {
  return g_Sim.sessionRole != 0 && !g_Sim.inTick && g_Players[player & 3].computerSkill == 0;
}
bool NetworkRunning(int player) { return Network(player) && g_Sim.matchRunning; }
bool CountedPiece(int kind) { return kind < 30 && kind != 16 && kind != 17; }

}  // namespace

int Cmd_Build(int player, int kind, int x, int z, int rotation) {
  const OrderNote note(player, "build", {kind, x, z, rotation});
  // Orders from peers, files and the interface alike: a kind of the tables and a footprint
  // inside the castle grid, or nothing is written. Units take no cells: the carrier's x and z
  // carry its destination player and amount.
  if (player < 0 || player > 3 || kind < 0 || kind >= kinds::kKindCount) return 1;
  if (kind == kinds::kCarrier) {
    if (x < 0 || x > 3 || x == player || z < 1 || z > 0x3FFF) return 1;
  } else if (kind != kinds::kZeppelin && !Castle_FootprintInGrid(kind, x, z)) {
    return 1;
  }
  PlayerRecord& r = g_Players[player];
  const LevelRecord& lv = Level_Current();
  if (CountedPiece(kind) && r.pieceCount + r.orderedPieces >= lv.pieceLimit - 2) return 1;
  if (kind >= kinds::kFirstWeapon && kind != kinds::kCarrier &&
      r.weaponCount + r.producing >= r.weaponLimit) {
    return 1;
  }
  if (NetworkRunning(player) && kind != 16 && kind != kinds::kCarrier) {
    NetEvent_Build(player, kind, x, z, rotation);
    return 0;
  }
  const bool piece = kind < kinds::kFirstWeapon;
  // Before the match runs, orders (the castle placement) are done on tick 0.
  const int16_t totalTicks =
      static_cast<int16_t>(g_Sim.matchRunning ? kinds::BuildTime(kind) * 16 : 0);
  const int32_t start = g_Sim.matchRunning ? Next() : 0;
  const int16_t a =
      Action_New(piece ? kActBuild : kActProduce, static_cast<uint8_t>(player | kOwnerBuild), kNone,
                 start, start + totalTicks);
  if (a == kNoAction) return 1;
  if (CountedPiece(kind)) {
    ++r.orderedPieces;
  } else if (kind == 17 || (kind >= kinds::kFirstWeapon && kind <= kinds::kZeppelin)) {
    ++r.producing;
  } else if (kind == kinds::kCarrier) {
    r.carrierUnderWay = 1;
  }
  if (g_Sim.matchRunning && r.computerSkill == 0) r.reserved -= kinds::Price(kind);
  if (piece) {
    Castle_ReserveFootprint(r.pieceGrid, player, kind, x, z);
  } else if (kind != kinds::kZeppelin && kind != kinds::kCarrier) {
    Castle_ReserveFootprint(r.ruinWeaponGrid, player, kind, x, z);
  }
  BuildParams& b = g_Actions.records[a].p.build;
  b.kind = static_cast<int16_t>(kind);
  b.x = static_cast<int16_t>(x);
  b.z = static_cast<int16_t>(z);
  b.rotation = static_cast<int16_t>(rotation & 3);
  b.player = static_cast<int16_t>(player);
  b.index = kNone;
  b.totalTicks = totalTicks;
  Action_Insert(a);
  if (kind == 38 || kind == 45 || kind == 49 || kind == 50) {
    Cmd_Build(player, 32, x, z, rotation);
  } else if (kind >= 34 && kind <= 37) {
    Cmd_Build(player, 31, x, z, rotation);
  }
  return 0;
}

int Cmd_Repair(int player, int piece, int hitPoints) {
  const OrderNote note(player, "repairpiece", {piece, hitPoints});
  if (player < 0 || player > 3 || !Piece_IsActive(player, piece)) return 1;
  if (Network(player)) {
    NetEvent_Repair(player, piece, hitPoints);
    return 0;
  }
  return Cmd_RepairNow(player, piece, hitPoints);
}

int Cmd_RepairNow(int player, int piece, int hitPoints) {
  const OrderNote note(player, "repairnow", {piece, hitPoints});
  if (player < 0 || player > 3 || !Piece_IsActive(player, piece)) return 1;
  CastlePiece& c = g_Players[player].pieces[piece];
  if (c.state & 0x4000) return 1;
  const int kind = PlacementKind(c.placement);
  const int16_t a = Action_New(kActRepair, static_cast<uint8_t>(player | kOwnerBuild),
                               static_cast<uint8_t>(piece), Next(),
                               Next() + hitPoints * (kind == kinds::kKeep ? 8 : 16));
  if (a == kNoAction) return 1;
  c.state |= 0xC000;
  RepairParams& rp = g_Actions.records[a].p.repair;
  rp.kind = static_cast<int16_t>(kind);
  rp.player = static_cast<int16_t>(player);
  rp.piece = static_cast<int16_t>(piece);
  rp.hitPoints = static_cast<int16_t>(hitPoints);
  rp.counter = 0;
  Action_Insert(a);
  return 0;
}

int Cmd_Demolish(int player, int kind, int index) {
  const OrderNote note(player, "demolishobject", {kind, index});
  if (player < 0 || player > 3) return 1;
  const bool piece = kind < kinds::kFirstWeapon;
  if (piece ? !Piece_IsActive(player, index) : !Weapon_IsActive(player, index)) return 1;
  if (Network(player)) {
    NetEvent_Demolish(player, kind, index);
    return 0;
  }
  PlayerRecord& r = g_Players[player];
  uint8_t& flag = piece ? r.pieces[index].countdown : SlotDemolishFlag(r.weapons[index]);
  if (flag != 0) return 1;
  const int16_t a = Action_New(kActDemolish, static_cast<uint8_t>(player | kOwnerDemolish),
                               static_cast<uint8_t>(index), Next(), Next());
  if (a == kNoAction) return 1;
  flag = 1;
  DemolishParams& dp = g_Actions.records[a].p.demolish;
  dp.kind = static_cast<int16_t>(kind);
  dp.player = static_cast<int16_t>(player);
  dp.index = static_cast<int16_t>(index);
  Action_Insert(a);
  return 0;
}

void Cmd_SetHeading(int player, int slot, int value) {
  const OrderNote note(player, "heading", {slot, value});
  if (player < 0 || player > 3) return;
  if (NetworkRunning(player)) {
    NetEvent_SetHeading(player, slot, value);
    return;
  }
  const int16_t a = Action_New(kActSetHeading, static_cast<uint8_t>(player | kOwnerSetHeading),
                               static_cast<uint8_t>(slot), Next(), Next());
  if (a == kNoAction) return;
  g_Actions.records[a].p.heading.value = static_cast<int16_t>(value);
  Action_Insert(a);
}

void Cmd_Upgrade(int player, int fromKind, int toKind) {
  const OrderNote note(player, "upgrade", {fromKind, toKind});
  if (player < 0 || player > 3) return;
  // Kind 0 stands for the walls 0-5. Every kind of the range must land on a kind of the same
  // list (pieces or weapons), or the objects would leave the object tables.
  if (fromKind < 0 || fromKind >= kinds::kKindCount || toKind < 0 || toKind >= kinds::kKindCount)
    return;
  const int lastKind = fromKind == 0 ? 5 : fromKind;
  const int step = toKind - fromKind;
  const bool pieces = fromKind < kinds::kFirstWeapon;
  if (fromKind + step < (pieces ? 0 : kinds::kFirstWeapon) ||
      lastKind + step >= (pieces ? kinds::kFirstWeapon : kinds::kKindCount)) {
    return;
  }
  if (NetworkRunning(player)) {
    NetEvent_Upgrade(player, fromKind, toKind);
    return;
  }
  const int16_t a = Action_New(kActUpgrade, static_cast<uint8_t>(player | kOwnerUpgrade), kNone,
                               Next(), Next() + 16);
  if (a != kNoAction) {
    UpgradeParams& u = g_Actions.records[a].p.upgrade;
    const PlayerRecord& r = g_Players[player];
    u.firstKind = static_cast<uint8_t>(fromKind);
    u.lastKind = static_cast<uint8_t>(lastKind);
    u.player = static_cast<uint8_t>(player);
    u.listHead = pieces ? r.pieceHead : r.weaponHead;
    u.step = static_cast<int8_t>(step);
    Action_Insert(a);
  }
  if (fromKind == 0) Cmd_Upgrade(player, 12, 13);
}

void Cmd_Research(int player, int item) {
  const OrderNote note(player, "research", {item});
  if (player < 0 || player > 3 || item < 90 || item > 109) return;
  if (Network(player)) {
    NetEvent_Research(player, item);
    return;
  }
  const int16_t a =
      Action_New(kActResearch, static_cast<uint8_t>(player | kOwnerResearch),
                 static_cast<uint8_t>(item), Next(), Next() + kinds::BuildTime(item) * 16);
  if (a == kNoAction) return;
  ResearchParams& rp = g_Actions.records[a].p.research;
  rp.item = static_cast<uint8_t>(item);
  rp.player = static_cast<uint8_t>(player);
  if (g_Players[player].computerSkill == 0) g_Players[player].reserved -= kinds::Price(item);
  Action_Insert(a);
}

void Cmd_CancelResearch(int player, int reason) {
  const OrderNote note(player, "cancel", {reason});
  if (player < 0 || player > 3) return;
  if (Network(player)) {
    NetEvent_CancelResearch(player, reason);
    return;
  }
  const int16_t a = Action_New(kActCancelResearch, static_cast<uint8_t>(player | kOwnerResearch),
                               kNone, Next(), Next());
  if (a == kNoAction) return;
  CancelResearchParams& cp = g_Actions.records[a].p.cancel;
  cp.reason = static_cast<uint8_t>(reason);
  cp.player = static_cast<uint8_t>(player);
  Action_Insert(a);
}

void Cmd_SendGold(int player, int target, int amount) {
  const OrderNote note(player, "sendgold", {target, amount});
  // The target is another player; the gold carrier carries 14 bits of the amount.
  if (player < 0 || player > 3 || target < 0 || target > 3 || target == player) return;
  if (g_Players[player].carrierUnderWay == 1) return;
  if (amount < 1) return;
  if (amount > 0x3FFF) amount = 0x3FFF;
  if (Network(player)) {
    NetEvent_SendGold(player, target, amount);
    return;
  }
  const int16_t a = Action_New(kActSendGold, static_cast<uint8_t>(player | kOwnerSendGold), kNone,
                               Next(), Next());
  if (a == kNoAction) return;
  SendGoldParams& gp = g_Actions.records[a].p.gold;
  gp.amount = static_cast<int16_t>(amount);
  gp.player = static_cast<uint8_t>(player);
  gp.target = static_cast<uint8_t>(target);
  Action_Insert(a);
}

void Cmd_CastSpell(int player, int target, int spell, int count) {
  const OrderNote note(player, "spell", {target, spell, count});
  if (player < 0 || player > 3) return;
  if (Network(player)) {
    NetEvent_CastSpell(player, target, spell, count);
    return;
  }
  const int16_t a = Action_New(kActFire, static_cast<uint8_t>(player), static_cast<uint8_t>(spell),
                               Next(), Next() + 1);
  if (a == kNoAction) return;
  TimedAction& t = g_Actions.records[a];
  t.subtype = 1;
  SpellCastParams& sp = t.p.spell;
  sp.target = static_cast<uint8_t>(target);
  sp.count = static_cast<uint8_t>(count);
  sp.random = static_cast<uint16_t>(Rng_Next());
  for (uint8_t& b : sp.bytes) b = static_cast<uint8_t>(Rng_Next());
  PlayerRecord& r = g_Players[player];
  r.magicCharge = 0;
  r.spellItem = static_cast<uint8_t>(spell);
  if (r.computerSkill == 0) r.reserved -= kinds::Price(spell) * count;
  Action_Insert(a);
}

namespace {

// World heading and elevation angle of a weapon's current orientation.
void AimOf(int p, const WeaponSlot& s, int32_t* heading, int32_t* elevation) {
  const int h = s.w.orientation & 0x3FF;
  const int e = s.w.orientation >> 10;
  *heading = (g_Players[p].rotation * 1024 - h * 91 / 16) & 0xFFF;
  *elevation = (e + 5) * 11;
}

}  // namespace

int Cmd_Fire(int player, int slot) {
  const OrderNote note(player, "firenow", {slot});
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return 0;
  if (Network(player)) {
    NetEvent_Fire(player, slot);
    return 0;
  }
  const WeaponSlot& s = g_Players[player].weapons[slot];
  const int k = PlacementKind(s.placement);
  const int16_t a = Action_New(kActFire, static_cast<uint8_t>(player), static_cast<uint8_t>(slot),
                               Next(), Next() + kinds::Reload(k) * 16 + kinds::FireDelay(k));
  if (a == kNoAction) return 0;
  if (k != kinds::kZeppelin && k != kinds::kCarrier) {
    Level_Current().ceaseFire = 0;
    const int32_t x = Castle_WeaponCoord(player, slot, 'x');
    const int32_t y = Castle_WeaponCoord(player, slot, 'y');
    const int32_t z = Castle_WeaponCoord(player, slot, 'z');
    int32_t heading, elevation;
    AimOf(player, s, &heading, &elevation);
    FireParams& fp = g_Actions.records[a].p.fire;
    fp.kind = static_cast<int16_t>(k - 34);
    fp.x = static_cast<int16_t>(x + ((Math_Sin(heading) * kinds::Barrel(k)) >> 12));
    fp.y = static_cast<int16_t>(y);
    fp.z = static_cast<int16_t>(z + ((Math_Cos(heading) * kinds::Barrel(k)) >> 12));
    fp.power = s.w.power;
    fp.heading = static_cast<int16_t>(heading);
    fp.elevation = static_cast<int16_t>(elevation);
    fp.simTicks = g_ShotSim.ticks;
  }
  Action_Insert(a);
  return 0;
}

void Weapon_BookShot(int player, int slot) {
  const OrderNote note(player, "bookshot", {slot});
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[player];
  WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  if (k < 34 || k > 51) return;
  int32_t cost = kinds::ShotCost(k);
  if ((g_Sim.chapter == 7 || g_Sim.chapter == 8) && g_Sim.gameType == 0) cost = 0;
  if (Castle_CountObjects(player, 21, 0) == 0) cost = cost * 15 / 10;
  r.gold -= cost;
  r.goldOnShots += cost;
  r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
  int32_t heading, elevation;
  AimOf(player, s, &heading, &elevation);
  Shot_Simulate(k, s.w.power, Castle_WeaponCoord(player, slot, 'x'),
                Castle_WeaponCoord(player, slot, 'y'), Castle_WeaponCoord(player, slot, 'z'),
                heading, elevation);
  if (g_ShotSim.result != 0x40000000) {
    s.w.targetX = g_ShotSim.hitX;
    s.w.targetZ = g_ShotSim.hitZ;
  }
  switch (k) {
    case 34: g_Sim.tutorialWeaponNote = 5; break;
    case 36: g_Sim.tutorialWeaponNote = 3; break;
    case 38: g_Sim.tutorialWeaponNote = 4; break;
    case 46: g_Sim.tutorialWeaponNote = 1; break;
    default: break;
  }
  s.w.course = 0;
  s.state = static_cast<uint16_t>((s.state & 0x3000) + 0xC000);
}

bool Weapon_BookUnitShot(int player, int slot) {
  const OrderNote note(player, "bookunitshot", {slot});
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return false;
  PlayerRecord& r = g_Players[player];
  WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  if (k != kinds::kZeppelin) return false;
  if ((s.unitWord & 0x9000) == 0) {
    if ((s.unitWord & 0x6000) != 0) return false;  // launched already
    int32_t price = kinds::ShotCost(k);
    if (Castle_CountObjects(player, 21, 0) == 0) price = price * 15 / 10;
    r.gold -= price;
    r.goldOnShots += price;
  } else {
    r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
    g_Sim.tutorialWeaponNote = 2;
  }
  s.unitWord |= 0x4000;
  return true;
}

void Weapon_Fire(int player, int slot) {
  const OrderNote note(player, "fire", {slot});
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[player];
  WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  LevelRecord& lv = Level_Current();
  const int32_t seconds = static_cast<int32_t>(g_Sim.tick / 16);
  const bool delayPassed = seconds >= lv.startDelay[player] * 10;
  if (g_Sim.night && lv.noNightFire) {
    EventLog_Post(0xD5, 0, 0, 0);
    if (g_Sim.chapter == 3 && g_Sim.level == 4) Comment_Say(100, "Kampagne/K3041", 1, 3);
    return;
  }
  const bool powderFactory = Castle_CountObjects(player, 21, 0) > 0;
  if (k >= 34 && k <= 51) {
    int32_t cost = kinds::ShotCost(k);
    if ((g_Sim.chapter == 7 || g_Sim.chapter == 8) && g_Sim.gameType == 0) cost = 0;
    if (!powderFactory) cost = cost * 15 / 10;
    const bool allowed = !(lv.powderBan != 0 && kinds::PowderUse(k) > 0);
    const bool reloaded = (s.state & 0xFFF) == 0;
    const bool turned = s.w.orientation == s.w.targetOrientation;
    if (r.computerSkill == 0) {
      const bool money = r.gold + r.reserved >= cost;
      if (reloaded && s.w.power > 0 && allowed && r.outcome != -1 && turned && money &&
          delayPassed) {
        // In a network game every peer books the shot when the fire event is applied.
        if (!NetworkRunning(player)) Weapon_BookShot(player, slot);
        Cmd_Fire(player, slot);
        return;
      }
      int message = 0;
      if (!reloaded) {
        message = 0xD2;
      } else if (s.w.power == 0 || r.outcome == -1) {
        message = 0;
      } else if (!turned) {
        message = 0xD3;
      } else if (!delayPassed) {
        message = 0xD4;
      } else if (!allowed) {
        message = 0xD6;
      } else {
        message = 0xD7;
      }
      if (message != 0) EventLog_Post(message, 0, 0, 0);
      Sound_PlaySample(0x35);
      return;
    }
    // Computer player: the opponent refines its aim once the weapon has turned, and lets a shot
    // spend its volley share of the gold.
    if (AI_PreparesShots(player) && s.w.course == 0 && s.w.orientation == s.w.targetOrientation) {
      AI_PrepareShot(player, slot);
      if (r.computerSkill > 6 && s.w.power2 == 0) AI_PrepareShot(player, slot);
      Weapon_TurnStep(player, slot);
      ++s.w.course;
    }
    const int32_t allowance = static_cast<int32_t>(
        static_cast<int64_t>(r.gold) * ai::PersonalityOf(r.personality).volleyShare / 100);
    const int targetPlayer = (s.w.targetInfo[0] >> 14) & 3;
    const PlayerRecord& tr = g_Players[targetPlayer];
    const int idx = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
    const bool ok = reloaded && s.w.power > 0 && allowed && allowance >= cost &&
                    tr.statCastleValue[idx] > 0 && seconds >= lv.ceaseFire * 60 && delayPassed &&
                    s.w.orientation == s.w.targetOrientation;
    if (!ok) return;
    const int32_t q = cost / 4;
    r.gold -= 4 * q;
    r.goldOnShots += 4 * q;
    r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
    r.budgets[kBudgetPieces] -= q;
    r.budgets[kBudgetWeapons] -= 2 * q;
    r.budgets[kBudgetResearch] -= q;
    Cmd_Fire(player, slot);
    s.w.course = 0;
    s.state = static_cast<uint16_t>((s.state & 0x3000) + 0xC000);
    return;
  }
  if (k != kinds::kZeppelin) return;
  const bool inGame = r.outcome != -1;
  if (r.computerSkill != 0 && (s.unitWord & 0x4000)) return;
  if ((s.unitWord & 0x9000) == 0) {
    int32_t price = kinds::ShotCost(k);
    if (!powderFactory) price = price * 15 / 10;
    if (r.gold + r.reserved >= price && delayPassed && (s.unitWord & 0x6000) == 0) {
      // In a network game every peer books a human's launch when the fire event is applied.
      if (!NetworkRunning(player)) Weapon_BookUnitShot(player, slot);
      Cmd_Fire(player, slot);
    }
    return;
  }
  if (r.computerSkill == 0) {
    if (inGame && delayPassed) {
      if (!NetworkRunning(player)) Weapon_BookUnitShot(player, slot);
      Cmd_Fire(player, slot);
    }
    return;
  }
  const int32_t dx = s.u.x - s.u.targetX;
  const int32_t dz = s.u.z - s.u.targetZ;
  if (inGame && delayPassed && Math_ISqrt(static_cast<uint32_t>(dx * dx + dz * dz)) <= 256) {
    Cmd_Fire(player, slot);
    r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
    s.unitWord |= 0xC000;
    s.u.targetX = 0x7FFF;
  }
}
