/*
 * Turns the orders of players and rules into timed actions. The Cmd_ functions note an order for
 * the listener, write it as an event and pass it to Order_Submit; Cmd_Build alone books some cases
 * directly. The Book_ functions take a record from the action pool, fill its parameters and insert
 * it, changing the player's counters, reserved gold or object flags so that later orders see them.
 * Firing divides by owner: a computer's weapon goes through ComputerFire, a human's through
 * Weapon_FireVerdict and a fire event. Weapon_BookShot and Weapon_BookUnitShot only charge and
 * mark the slot; Book_Fire creates the action.
 */
#include "game/sim/player_commands.h"

#include "game/sim/action_pool.h"
#include "game/sim/ai_tables.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/computer_opponent.h"
#include "game/sim/event_writers.h"
#include "game/sim/game_events.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/order_listener.h"
#include "game/sim/order_loopback.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"

namespace {

// The earliest tick a booked action may start at, the same one Order_Submit gives to local events:
// at tick 100 it is 101.
int32_t Next() { return static_cast<int32_t>(g_Sim.tick) + 1; }
// The kinds that use up the piece limit. Build_Allowed and Book_Build must share this test, or
// orderedPieces would count other kinds than the limit checks. The superweapon counts in producing
// instead.
bool CountedPiece(int kind) {
  return kind < kinds::kCarrierShape && kind != kinds::kLavaCrater && kind != kinds::kSuperweapon;
}

}  // namespace

// Changes nothing, so it can be asked at any time. Cmd_Build asks before writing an event and
// Book_Build asks again when booking, since other orders may have used up the room in between.
bool Build_Allowed(int player, int kind, int x, int z) {
  // Orders from peers, files and the interface alike: a kind of the tables and a footprint
  // inside the castle grid, or nothing is written. Units take no cells: the carrier's x and z
  // carry its destination player and amount.
  if (player < 0 || player > 3 || kind < 0 || kind >= kinds::kKindCount) return false;
  if (kind == kinds::kCarrier) {
    // The amount must fit in 14 bits, 1 to 16383, the same range that Cmd_SendGold caps to.
    if (x < 0 || x > 3 || x == player || z < 1 || z > 0x3FFF) return false;
  } else if (kind != kinds::kZeppelin && !Castle_FootprintInGrid(kind, x, z)) {
    return false;
  }
  const PlayerRecord& r = g_Players[player];
  // Pieces ordered but not yet standing count too, so a run of quick orders cannot pass the limit.
  // Two places stay free: with a limit of 100 the order is refused once the sum reaches 98.
  if (CountedPiece(kind) && r.pieceCount + r.orderedPieces >= Level_Current().pieceLimit - 2)
    return false;
  return !(kind >= kinds::kFirstWeapon && kind != kinds::kCarrier &&
           r.weaponCount + r.producing >= r.weaponLimit);
}

// Returns 0 for accepted and 1 for refused, the reverse of Order_Submit's bool. For a human in a
// network game 0 means only that the event was sent.
int Cmd_Build(int player, int kind, int x, int z, int rotation) {
  const OrderNote note(player, "build", {kind, x, z, rotation});
  if (!Build_Allowed(player, kind, x, z)) return 1;
  // The castle placement before the match runs is booked on tick 0; the spell's kind and the
  // gold carrier are the rules' own and travel as no event.
  if (!g_Sim.matchRunning || kind == kinds::kLavaCrater || kind == kinds::kCarrier) {
    return Book_Build(player, kind, x, z, rotation);
  }
  uint8_t e[kMaxEventSize];
  // A writer that wrote nothing returns size 0, which Order_Submit refuses, so this gives 1.
  return Order_Submit(e, Event_WriteBuild(e, player, kind, x, z, rotation)) ? 0 : 1;
}

// Counters, reserved gold and grid cells are taken at booking and not at completion, so a second
// order in the same tick already meets the limits and cells this one uses.
int Book_Build(int player, int kind, int x, int z, int rotation) {
  if (!Build_Allowed(player, kind, x, z)) return 1;
  PlayerRecord& r = g_Players[player];
  const bool piece = kind < kinds::kFirstWeapon;
  // Before the match runs, orders (the castle placement) are done on tick 0.
  const int16_t totalTicks =
      static_cast<int16_t>(g_Sim.matchRunning ? kinds::BuildTime(kind) * 16 : 0);
  // Sixteen ticks make a second: a build time of 10 ordered at tick 100 runs from tick 101 to 261.
  const int32_t start = g_Sim.matchRunning ? Next() : 0;
  const int16_t a =
      Action_New(piece ? kActBuild : kActProduce, static_cast<uint8_t>(player | kOwnerBuild), kNone,
                 start, start + totalTicks);
  // Nothing has been counted, paid or reserved yet, so a full pool leaves the player's record as
  // it was.
  if (a == kNoAction) return 1;
  if (CountedPiece(kind)) {
    ++r.orderedPieces;
  } else if (kind == kinds::kSuperweapon ||
             (kind >= kinds::kFirstWeapon && kind <= kinds::kZeppelin)) {
    ++r.producing;
  } else if (kind == kinds::kCarrier) {
    r.carrierUnderWay = 1;
  }
  // The price is held in reserved, which goes negative, and not taken from gold here. What a human
  // can spend is therefore gold + reserved, the sum that Weapon_FireVerdict compares with a shot's
  // price.
  if (g_Sim.matchRunning && r.computerSkill == 0) r.reserved -= kinds::Price(kind);
  // Pieces and weapons reserve cells in separate grids; the zeppelin and the carrier reserve none.
  if (piece) {
    Castle_ReserveFootprint(r.pieceGrid, player, kind, x, z);
  } else if (kind != kinds::kZeppelin && kind != kinds::kCarrier) {
    Castle_ReserveFootprint(r.ruinWeaponGrid, player, kind, x, z);
  }
  BuildParams& b = g_Actions.records[a].p.build;
  b.kind = static_cast<int16_t>(kind);
  b.x = static_cast<int16_t>(x);
  b.z = static_cast<int16_t>(z);
  // Keeps the quarter turn in 0-3: 5 becomes 1 and -1 becomes 3.
  b.rotation = static_cast<int16_t>(rotation & 3);
  b.player = static_cast<int16_t>(player);
  b.index = kNone;
  b.totalTicks = totalTicks;
  Action_Insert(a);
  // The platform under the weapon is a build of its own on the same cell, with its own limit
  // check, price and action. Its answer is not passed on.
  if (kinds::IsHeavyWeapon(kind)) {
    Book_Build(player, kinds::kHeavyPlatform, x, z, rotation);
  } else if (kind >= kinds::kCatapult && kind <= kinds::kHeisseGina) {
    Book_Build(player, kinds::kThrowerPlatform, x, z, rotation);
  }
  return 0;
}

int Cmd_Repair(int player, int piece, int hitPoints) {
  const OrderNote note(player, "repairpiece", {piece, hitPoints});
  uint8_t e[kMaxEventSize];
  return Order_Submit(e, Event_WriteRepair(e, player, piece, hitPoints)) ? 0 : 1;
}

// Books at once without an event; the note lets the listener hear of it when it is not part of
// another order.
int Book_RepairNow(int player, int piece, int hitPoints) {
  const OrderNote note(player, "repairnow", {piece, hitPoints});
  return Book_Repair(player, piece, hitPoints);
}

// Returns 0 when booked, and 1 for a piece that is not active or already under repair, or for a
// full pool.
int Book_Repair(int player, int piece, int hitPoints) {
  if (player < 0 || player > 3 || !Piece_IsActive(player, piece)) return 1;
  CastlePiece& c = g_Players[player].pieces[piece];
  // This bit is set below when a repair is booked, so a piece has one repair at a time.
  if (c.state & 0x4000) return 1;
  const int kind = PlacementKind(c.placement);
  // A hit point takes 16 ticks, or 8 on the keep: 30 points need 480 ticks, on the keep 240.
  const int16_t a = Action_New(kActRepair, static_cast<uint8_t>(player | kOwnerBuild),
                               static_cast<uint8_t>(piece), Next(),
                               Next() + hitPoints * (kind == kinds::kKeep ? 8 : 16));
  if (a == kNoAction) return 1;
  // Set only once a record is held, or a full pool would leave the piece marked with no repair to
  // come.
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
  if (player < 0 || player > 3 || kind < 0 || kind >= kinds::kKindCount) return 1;
  // The kind decides which list the index counts in: below kFirstWeapon the pieces, otherwise the
  // weapon slots.
  const bool piece = kind < kinds::kFirstWeapon;
  if (piece ? !Piece_IsActive(player, index) : !Weapon_IsActive(player, index)) return 1;
  PlayerRecord& r = g_Players[player];
  // Ordered once: the object's flag stands until it is gone.
  if ((piece ? r.pieces[index].countdown : SlotDemolishFlag(r.weapons[index])) != 0) return 1;
  uint8_t e[kMaxEventSize];
  return Order_Submit(e, Event_WriteDemolish(e, player, kind, index)) ? 0 : 1;
}

void Cmd_SetHeading(int player, int slot, int value) {
  const OrderNote note(player, "heading", {slot, value});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteSetHeading(e, player, slot, value));
}

void Cmd_Upgrade(int player, int fromKind, int toKind) {
  const OrderNote note(player, "upgrade", {fromKind, toKind});
  uint8_t e[kMaxEventSize];
  const int size = Event_WriteUpgrade(e, player, fromKind, toKind);
  // With no event written for the walls, the gates' order must not go out either.
  if (size == 0) return;
  Order_Submit(e, size);
  // The walls' range brings the gates' upgrade with it, as an order of its own.
  if (fromKind == kinds::kSmallWallCross)
    Cmd_Upgrade(player, kinds::kSmallTower, kinds::kLargeTower);
}

// One action upgrades a whole range of kinds by adding the same step to each, so only the first
// kind, the last kind and the step are stored.
void Book_Upgrade(int player, int fromKind, int toKind) {
  if (player < 0 || player > 3) return;
  // Kind 0 stands for the walls 0-5. Every kind of the range must land on a kind of the same
  // list (pieces or weapons), or the objects would leave the object tables.
  if (fromKind < 0 || fromKind >= kinds::kKindCount || toKind < 0 || toKind >= kinds::kKindCount)
    return;
  // For example, from kind 0 to kind 6 the range is 0-5 and the step 6, so the kinds become 6-11.
  // Any other starting kind is a range of one.
  const int lastKind = fromKind == kinds::kSmallWallCross ? kinds::kSmallWallPost : fromKind;
  const int step = toKind - fromKind;
  const bool pieces = fromKind < kinds::kFirstWeapon;
  if (fromKind + step < (pieces ? 0 : kinds::kFirstWeapon) ||
      lastKind + step >= (pieces ? kinds::kFirstWeapon : kinds::kKindCount)) {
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
  // The nested call starts from another kind, so it goes no deeper.
  if (fromKind == kinds::kSmallWallCross)
    Book_Upgrade(player, kinds::kSmallTower, kinds::kLargeTower);
}

void Cmd_Research(int player, int item) {
  const OrderNote note(player, "research", {item});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteResearch(e, player, item));
}

void Book_Research(int player, int item) {
  // Research items are numbers 90 to 109; anything else is dropped before it can index the price
  // and time tables.
  if (player < 0 || player > 3 || item < 90 || item > 109) return;
  const int16_t a =
      Action_New(kActResearch, static_cast<uint8_t>(player | kOwnerResearch),
                 static_cast<uint8_t>(item), Next(), Next() + kinds::BuildTime(item) * 16);
  if (a == kNoAction) return;
  ResearchParams& rp = g_Actions.records[a].p.research;
  rp.item = static_cast<uint8_t>(item);
  rp.player = static_cast<uint8_t>(player);
  // Charged after the pool check, so research that finds no free record costs nothing.
  if (g_Players[player].computerSkill == 0) g_Players[player].reserved -= kinds::Price(item);
  Action_Insert(a);
}

void Cmd_CancelResearch(int player, int reason) {
  const OrderNote note(player, "cancel", {reason});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteCancelResearch(e, player, reason));
}

// Start and end are the same tick, so the cancelling takes no time of its own. Nothing of the
// running research is touched here; that is left to the action.
void Book_CancelResearch(int player, int reason) {
  if (player < 0 || player > 3) return;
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
  // Book_Build sets this flag when it books a carrier, so a player has one under way at a time.
  if (g_Players[player].carrierUnderWay == 1) return;
  if (amount < 1) return;
  // Too large an amount is cut and not refused: 20000 sends 16383.
  if (amount > 0x3FFF) amount = 0x3FFF;
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteSendGold(e, player, target, amount));
}

void Cmd_CastSpell(int player, int target, int spell, int count) {
  const OrderNote note(player, "spell", {target, spell, count});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteCastSpell(e, player, target, spell, count));
}

void Book_CastSpell(int player, int target, int spell, int count) {
  if (player < 0 || player > 3) return;
  const int16_t a = Action_New(kActFire, static_cast<uint8_t>(player), static_cast<uint8_t>(spell),
                               Next(), Next() + 1);
  if (a == kNoAction) return;
  TimedAction& t = g_Actions.records[a];
  // Spells and shots share kActFire; the subtype marks this record as a spell, whose parameters
  // lie in p.spell and not in p.fire.
  t.subtype = 1;
  SpellCastParams& sp = t.p.spell;
  sp.target = static_cast<uint8_t>(target);
  sp.count = static_cast<uint8_t>(count);
  // The random values are drawn at booking and stored in the action. A cast that found no record
  // has returned before drawing any. Peers must make the same draws in the same order, or their
  // generators drift apart.
  sp.random = static_cast<uint16_t>(Rng_Next());
  for (uint8_t& b : sp.bytes) b = static_cast<uint8_t>(Rng_Next());
  PlayerRecord& r = g_Players[player];
  r.magicCharge = 0;
  r.spellItem = static_cast<uint8_t>(spell);
  // The price is per spell: a count of 3 holds back three times the price.
  if (r.computerSkill == 0) r.reserved -= kinds::Price(spell) * count;
  Action_Insert(a);
}

// Checks neither reload nor gold, and charges nothing: the caller must have done so, as
// ComputerFire does. It returns 0 whether or not a shot was booked.
int Book_Fire(int player, int slot) {
  const OrderNote note(player, "firenow", {slot});
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return 0;
  const WeaponSlot& s = g_Players[player].weapons[slot];
  const int k = PlacementKind(s.placement);
  // The action spans the reload and the firing delay: at tick 100, a reload of 10 and a delay of 5
  // give ticks 101 to 266.
  const int16_t a = Action_New(kActFire, static_cast<uint8_t>(player), static_cast<uint8_t>(slot),
                               Next(), Next() + kinds::Reload(k) * 16 + kinds::FireDelay(k));
  if (a == kNoAction) return 0;
  if (k != kinds::kZeppelin && k != kinds::kCarrier) {
    // A booked weapon shot ends the cease-fire for the whole level. ComputerFire compares the
    // clock with this value, so computer players no longer wait for it either.
    Level_Current().ceaseFire = 0;
    const LaunchAim aim = Weapon_LaunchAim(player, slot);
    FireParams& fp = g_Actions.records[a].p.fire;
    fp.kind = static_cast<int16_t>(kinds::WeaponIndex(k));
    fp.x = aim.x;
    fp.y = aim.y;
    fp.z = aim.z;
    fp.power = s.w.power;
    fp.heading = aim.heading;
    fp.elevation = aim.elevation;
    fp.simTicks = g_ShotSim.ticks;
  }
  Action_Insert(a);
  return 0;
}

// Charges the shot, counts it, predicts where it lands and marks the slot as booked. It inserts no
// action and makes no check of gold or reload.
void Weapon_BookShot(int player, int slot) {
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  PlayerRecord& r = g_Players[player];
  WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  if (!kinds::IsWeapon(k)) return;
  int32_t cost = kinds::ShotCost(k);
  if ((g_Sim.chapter == 7 || g_Sim.chapter == 8) && g_Sim.gameType == 0) cost = 0;
  // Without a powder factory a shot costs half as much again, rounded down: 25 becomes 37. A free
  // shot stays free. ShotPrice works out the same sum for the checks, so a change here belongs
  // there too.
  if (Castle_CountObjects(player, kinds::kPowderFactory, 0) == 0) cost = cost * 15 / 10;
  r.gold -= cost;
  r.goldOnShots += cost;
  r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
  int32_t heading, elevation;
  Weapon_AimAngles(player, slot, &heading, &elevation);
  Shot_Simulate(k, s.w.power, Castle_WeaponCoord(player, slot, 'x'),
                Castle_WeaponCoord(player, slot, 'y'), Castle_WeaponCoord(player, slot, 'z'),
                heading, elevation);
  // The target moves to the simulated point of impact; with this one result value the former
  // target stays.
  if (g_ShotSim.result != 0x40000000) {
    s.w.targetX = g_ShotSim.hitX;
    s.w.targetZ = g_ShotSim.hitZ;
  }
  switch (k) {
    case kinds::kCatapult: g_Sim.tutorialWeaponNote = 5; break;
    case kinds::kLangerFritz: g_Sim.tutorialWeaponNote = 3; break;
    case kinds::kTrebuchet: g_Sim.tutorialWeaponNote = 4; break;
    case kinds::kCannon: g_Sim.tutorialWeaponNote = 1; break;
    default: break;
  }
  s.w.course = 0;
  // Keeps bits 0x3000, clears the low 12 reload bits and sets the top two: 0x1005 becomes 0xD000.
  // Weapon_FireVerdict reads 0x4000 as a shot still to be launched and answers kReloading.
  s.state = static_cast<uint16_t>((s.state & 0x3000) + 0xC000);
}

// A zeppelin fires in two stages: the launch is paid for, and the later bomb run is free but
// counts its projectiles. False means that nothing was changed.
bool Weapon_BookUnitShot(int player, int slot) {
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return false;
  PlayerRecord& r = g_Players[player];
  WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  if (k != kinds::kZeppelin) return false;
  if ((s.unitWord & 0x9000) == 0) {
    if ((s.unitWord & 0x6000) != 0) return false;  // launched already
    int32_t price = kinds::ShotCost(k);
    if (Castle_CountObjects(player, kinds::kPowderFactory, 0) == 0) price = price * 15 / 10;
    r.gold -= price;
    r.goldOnShots += price;
  } else {
    r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
    g_Sim.tutorialWeaponNote = 2;
  }
  s.unitWord |= 0x4000;
  return true;
}

namespace {

// The gold a shot of this kind costs its owner now; a unit's launch pays in every game type.
int32_t ShotPrice(int player, int k) {
  int32_t cost = kinds::ShotCost(k);
  // The zeppelin is left out of the free shots because Weapon_BookUnitShot charges its launch in
  // every case.
  if (k != kinds::kZeppelin && (g_Sim.chapter == 7 || g_Sim.chapter == 8) && g_Sim.gameType == 0)
    cost = 0;
  if (Castle_CountObjects(player, kinds::kPowderFactory, 0) == 0) cost = cost * 15 / 10;
  return cost;
}

bool StartDelayPassed(int player) {
  const int32_t seconds = static_cast<int32_t>(g_Sim.tick / 16);
  // The delay counts in tens of seconds: 3 means 30 seconds, so it has passed from tick 480 on and
  // not yet at 479.
  return seconds >= Level_Current().startDelay[player] * 10;
}

// A computer player's shot: the opponent refines its aim once the weapon has turned, and lets a
// shot spend its volley share of the gold.
void ComputerFire(int player, int slot) {
  PlayerRecord& r = g_Players[player];
  WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  const LevelRecord& lv = Level_Current();
  const int32_t seconds = static_cast<int32_t>(g_Sim.tick / 16);
  const bool delayPassed = StartDelayPassed(player);
  if (g_Sim.night && lv.noNightFire) return;
  if (kinds::IsWeapon(k)) {
    const int32_t cost = ShotPrice(player, k);
    const bool allowed = !(lv.powderBan != 0 && kinds::PowderUse(k) > 0);
    const bool reloaded = (s.state & 0xFFF) == 0;
    // Aims once per shot: course goes up here and returns to 0 only after firing, so the aim is
    // not worked out afresh on every call.
    if (AI_PreparesShots(player) && s.w.course == 0 && s.w.orientation == s.w.targetOrientation) {
      AI_PrepareShot(player, slot);
      // Skills above 6 get a second try when the first left power2 at 0.
      if (r.computerSkill > 6 && s.w.power2 == 0) AI_PrepareShot(player, slot);
      Weapon_TurnStep(player, slot);
      ++s.w.course;
    }
    // The product is made in 64 bits so that much gold cannot overflow. With 2000 gold and a share
    // of 25 a shot may cost up to 500.
    const int32_t allowance = static_cast<int32_t>(
        static_cast<int64_t>(r.gold) * ai::PersonalityOf(r.personality).volleyShare / 100);
    // The top two bits of the 16 name the target's player, so the index always lies in 0-3.
    const int targetPlayer = (s.w.targetInfo[0] >> 14) & 3;
    const PlayerRecord& tr = g_Players[targetPlayer];
    // Reads the entry before statIndex; at the very start there is none before it, so entry 0 is
    // used.
    const int idx = g_Sim.statIndex == 0 ? 0 : g_Sim.statIndex - 1;
    // The cease-fire counts in minutes: 5 holds fire for 300 seconds. The orientation is compared
    // again because the aiming above may have set a new one to turn to.
    const bool ok = reloaded && s.w.power > 0 && allowed && allowance >= cost &&
                    tr.statCastleValue[idx] > 0 && seconds >= lv.ceaseFire * 60 && delayPassed &&
                    s.w.orientation == s.w.targetOrientation;
    if (!ok) return;
    // Charged in whole quarters so that the three budgets together lose exactly what gold loses: a
    // cost of 103 gives q = 25, so gold falls by 100 and the budgets by 25, 50 and 25.
    const int32_t q = cost / 4;
    r.gold -= 4 * q;
    r.goldOnShots += 4 * q;
    r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
    r.budgets[kBudgetPieces] -= q;
    r.budgets[kBudgetWeapons] -= 2 * q;
    r.budgets[kBudgetResearch] -= q;
    Book_Fire(player, slot);
    s.w.course = 0;
    s.state = static_cast<uint16_t>((s.state & 0x3000) + 0xC000);
    return;
  }
  if (k != kinds::kZeppelin || (s.unitWord & 0x4000)) return;
  if ((s.unitWord & 0x9000) == 0) {
    // Launches from the base; Weapon_BookUnitShot sets 0x4000, which makes the test above skip the
    // unit on later calls while that bit stands.
    if (r.gold + r.reserved >= ShotPrice(player, k) && delayPassed && (s.unitWord & 0x6000) == 0) {
      Weapon_BookUnitShot(player, slot);
      Book_Fire(player, slot);
    }
    return;
  }
  // After a bomb run the target is the "no target" marker 32767, which may lie more than 46341
  // away: the square is worked out in 64 bits and capped, so it cannot wrap to a near one.
  const int64_t dx = s.u.x - s.u.targetX;
  const int64_t dz = s.u.z - s.u.targetZ;
  const int64_t square = dx * dx + dz * dz;
  // Bombs fall within 256 units of the target: offsets of 200 and 150 are 250 away and drop, 200
  // and 200 are 282 away and do not.
  if (r.outcome != -1 && delayPassed &&
      Math_ISqrt(square > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(square)) <= 256) {
    Book_Fire(player, slot);
    r.shotsFired = static_cast<int16_t>(r.shotsFired + kinds::Projectiles(k));
    s.unitWord |= 0xC000;
    s.u.targetX = 0x7FFF;
  }
}

}  // namespace

// Changes nothing. The order of the tests decides which reason is given: a weapon that is both
// reloading and too dear answers kReloading.
FireVerdict Weapon_FireVerdict(int player, int slot) {
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return FireVerdict::kIgnored;
  if (!Weapon_IsActive(player, slot)) return FireVerdict::kIgnored;
  const PlayerRecord& r = g_Players[player];
  const WeaponSlot& s = r.weapons[slot];
  const int k = PlacementKind(s.placement);
  const LevelRecord& lv = Level_Current();
  if (g_Sim.night && lv.noNightFire) return FireVerdict::kNight;
  const bool delayPassed = StartDelayPassed(player);
  if (kinds::IsWeapon(k)) {
    // A shot booked and not yet launched holds the weapon as a reload does.
    if ((s.state & 0xFFF) != 0 || (s.state & 0x4000) != 0) return FireVerdict::kReloading;
    if (s.w.power == 0 || r.outcome == -1) return FireVerdict::kRefused;
    if (s.w.orientation != s.w.targetOrientation) return FireVerdict::kTurning;
    if (!delayPassed) return FireVerdict::kStartDelay;
    if (lv.powderBan != 0 && kinds::PowderUse(k) > 0) return FireVerdict::kPowderBan;
    // With 500 gold and 200 held back for orders, a shot of 350 is refused.
    if (r.gold + r.reserved < ShotPrice(player, k)) return FireVerdict::kGold;
    return FireVerdict::kFire;
  }
  if (k != kinds::kZeppelin) return FireVerdict::kIgnored;
  // A unit still at its base must be affordable and not launched; one already out needs only the
  // two tests below. Night apart, a unit's refusal is kIgnored, with no closer reason.
  if ((s.unitWord & 0x9000) == 0) {
    const bool ready = r.gold + r.reserved >= ShotPrice(player, k) && (s.unitWord & 0x6000) == 0;
    return ready && delayPassed ? FireVerdict::kFire : FireVerdict::kIgnored;
  }
  return r.outcome != -1 && delayPassed ? FireVerdict::kFire : FireVerdict::kIgnored;
}

// A computer's shot is decided and booked on the spot. A human's leaves as an event, and in a
// network game it is not booked by this call.
void Weapon_Fire(int player, int slot) {
  const OrderNote note(player, "fire", {slot});
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  if (g_Players[player].computerSkill != 0) {
    ComputerFire(player, slot);
    return;
  }
  if (Weapon_FireVerdict(player, slot) != FireVerdict::kFire) return;
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteFire(e, player, slot));
}

void Weapon_FireByRules(int player, int slot) {
  if (player < 0 || player > 3 || slot < 0 || slot >= kWeaponSlots) return;
  if (g_Players[player].computerSkill != 0) {
    ComputerFire(player, slot);
    return;
  }
  // A human castle's own fire control: booked at once as the fire order's event, alike on every
  // peer.
  if (Weapon_FireVerdict(player, slot) != FireVerdict::kFire) return;
  uint8_t e[kMaxEventSize];
  // Order_Submit would send this event in a network game, and since the rules run on every peer,
  // each would add a shot. It is applied locally instead, and the size is tested here because
  // Order_Submit's own check is passed by.
  if (Event_WriteFire(e, player, slot) != 0) {
    Event_ApplyLocal(e, static_cast<int32_t>(g_Sim.tick) + 1);
  }
}
