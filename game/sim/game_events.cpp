/*
 * Checks order events and turns them into timed actions or direct changes of a player's record.
 * Event_Validate looks only at the bytes, not at the state of the game; Apply then decides by the
 * state it finds, and every peer has to reach the same answer. Timed orders go through NewAction,
 * have fields replaced from the current state where needed, and are queued with Action_Insert;
 * learning, targets and settings take effect at once. Apply relies on the ranges checked by
 * Event_Validate, so a peer's event has to pass it first.
 */
#include "game/sim/game_events.h"

#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/order_listener.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/spell_learning.h"
#include "game/sim/target_choice.h"

namespace {

// Event bytes are little-endian on every peer.
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Kinds that count against the piece limit. A superweapon is booked under producing instead, and a
// lava crater under neither counter.
bool CountedPiece(int kind) {
  return kind < kinds::kCarrierShape && kind != kinds::kLavaCrater && kind != kinds::kSuperweapon;
}

// The class expected in the upper five bits of the owner byte; the lower three name the player. A
// fire event has no class bits, so it falls to the default.
uint8_t ClassOf(int kind) {
  switch (kind) {
    case kActBuild:
    case kActProduce:
    case kActRepair: return kOwnerBuild;
    case kActUpgrade: return kOwnerUpgrade;
    case kActDemolish: return kOwnerDemolish;
    case kActSetHeading: return kOwnerSetHeading;
    case kActResearch:
    case kActCancelResearch:
    case kEventLearnSpell: return kOwnerResearch;
    case kActSendGold:
    case kActImpact: return kOwnerSendGold;
    case kEventSetTarget:
    case kEventPlayerSetting: return kOwnerKeep;
    default: return 0;
  }
}

// Copies the parameter bytes straight from the event into a new action and leaves queueing to the
// caller, who may still replace fields before Action_Insert. Each caller passes the event's size
// less its eight-byte header, so 24 becomes 16. On kNoAction nothing has been written.
int16_t NewAction(const uint8_t* e, int type, int slot, int32_t start, int32_t end,
                  int paramBytes) {
  const int16_t a =
      Action_New(static_cast<uint8_t>(type), e[6], static_cast<uint8_t>(slot), start, end);
  if (a == kNoAction) return a;
  g_Actions.records[a].subtype = e[5];
  std::memcpy(g_Actions.records[a].p.raw, e + 8, static_cast<size_t>(paramBytes));
  return a;
}

// Books a build or production for every peer alike, as the local command books it at once:
// counters, the human player's booked gold and the reserved cells.
// A weapon's emplacement takes its own build time.
bool ApplyBuild(const uint8_t* e, int kind, int32_t start) {
  const int p = e[6] & 3;
  PlayerRecord& r = g_Players[p];
  const int x = Read16(e + 10);
  const int z = Read16(e + 12);
  const int totalTicks = kinds::BuildTime(kind) * 16;
  const int16_t a = NewAction(e, kind < kinds::kFirstWeapon ? kActBuild : kActProduce, kNone, start,
                              start + totalTicks, 16);
  if (a == kNoAction) return false;
  BuildParams& b = g_Actions.records[a].p.build;
  // The bytes copied from the event name the ordered weapon, so for its emplacement the kind and
  // the duration are replaced by its own.
  b.kind = static_cast<int16_t>(kind);
  b.totalTicks = static_cast<int16_t>(totalTicks);
  b.index = kNone;
  // The counters, the gold and the grid change only once an action was obtained, so an order that
  // gets none costs nothing.
  if (CountedPiece(kind)) {
    ++r.orderedPieces;
  } else if (kind == kinds::kSuperweapon ||
             (kind >= kinds::kFirstWeapon && kind <= kinds::kZeppelin)) {
    ++r.producing;
  }
  if (r.computerSkill == 0) r.reserved -= kinds::Price(kind);
  // Pieces and weapons reserve cells in separate grids; a zeppelin takes no cells.
  if (kind < kinds::kFirstWeapon) {
    Castle_ReserveFootprint(r.pieceGrid, p, kind, x, z);
  } else if (kind != kinds::kZeppelin) {
    Castle_ReserveFootprint(r.ruinWeaponGrid, p, kind, x, z);
  }
  Action_Insert(a);
  return true;
}

bool Apply(const uint8_t* e, int32_t R) {
  const int kind = e[4];
  const int p = e[6] & 3;
  PlayerRecord& r = g_Players[p];
  switch (kind) {
    case kActBuild:
    case kActProduce: {
      // With a pieceLimit of 100, a total of 97 standing and ordered pieces still allows one more
      // and 98 does not. Ordered pieces are part of the total, so a second order on the same tick
      // sees the first.
      const int objectKind = Read16(e + 8);
      // The limits as the command checks them, now that every peer decides at the same tick.
      if (CountedPiece(objectKind) &&
          r.pieceCount + r.orderedPieces >= Level_Current().pieceLimit - 2)
        return false;
      if (objectKind >= kinds::kFirstWeapon && r.weaponCount + r.producing >= r.weaponLimit)
        return false;
      if (!ApplyBuild(e, objectKind, R)) return false;
      if (objectKind >= kinds::kCatapult && objectKind <= kinds::kHeisseGina) {
        ApplyBuild(e, kinds::kThrowerPlatform, R);
      } else if (kinds::IsHeavyWeapon(objectKind)) {
        ApplyBuild(e, kinds::kHeavyPlatform, R);
      }
      return true;
    }
    case kActUpgrade: {
      // The action itself names no object: the event's slot byte only feeds the cancel filter.
      const int16_t a = NewAction(e, kActUpgrade, kNone, R, R + 16, 8);
      if (a == kNoAction) return false;
      // The walk starts at the list head of this tick: the head at issue time may be gone.
      UpgradeParams& u = g_Actions.records[a].p.upgrade;
      u.listHead = u.firstKind < kinds::kFirstWeapon ? r.pieceHead : r.weaponHead;
      Action_Insert(a);
      return true;
    }
    case kActRepair: {
      const int piece = Read16(e + 12);
      const int hp = Read16(e + 14);
      if (!Piece_IsActive(p, piece)) return false;
      CastlePiece& c = r.pieces[piece];
      if (c.state & 0x4000) return false;
      const int pieceKind = PlacementKind(c.placement);
      // Ten hit points take 160 ticks, or 80 on the keep.
      const int16_t a =
          NewAction(e, kActRepair, piece, R, R + hp * (pieceKind == kinds::kKeep ? 8 : 16), 12);
      if (a == kNoAction) return false;
      // The kind is taken from the piece as it stands now, since an upgrade may have changed it
      // after the order was given.
      g_Actions.records[a].p.repair.kind = static_cast<int16_t>(pieceKind);
      g_Actions.records[a].p.repair.counter = 0;
      // 0xC000 includes the 0x4000 tested above, which keeps out a second repair of the piece.
      c.state |= 0xC000;
      Action_Insert(a);
      return true;
    }
    case kActDemolish: {
      const int objectKind = Read16(e + 8);
      const int index = Read16(e + 12);
      const bool piece = objectKind < kinds::kFirstWeapon;
      if (piece ? !Piece_IsActive(p, index) : !Weapon_IsActive(p, index)) return false;
      // A non-zero flag means the demolition is already ordered; it is set only after an action
      // was obtained, so an order that failed can be given again.
      uint8_t& flag = piece ? r.pieces[index].countdown : SlotDemolishFlag(r.weapons[index]);
      if (flag != 0) return false;
      const int16_t a = NewAction(e, kActDemolish, index, R, R, 8);
      if (a == kNoAction) return false;
      flag = 1;
      Action_Insert(a);
      return true;
    }
    case kActSetHeading:
    case kActSendGold: {
      const int16_t a = NewAction(e, kind, e[7], R, R, 4);
      if (a == kNoAction) return false;
      Action_Insert(a);
      return true;
    }
    case kActImpact: {
      const int16_t a = NewAction(e, kActImpact, e[7], R, R, 4);
      if (a == kNoAction) return false;
      Action_Insert(a);
      return true;
    }
    case kActCancelResearch: {
      const int16_t a = NewAction(e, kind, e[7], R, R, 8);
      if (a == kNoAction) return false;
      Action_Insert(a);
      return true;
    }
    case kActResearch: {
      const int item = e[7];
      const int16_t a = NewAction(e, kActResearch, item, R, R + 16 * kinds::BuildTime(item), 4);
      if (a == kNoAction) return false;
      if (r.computerSkill == 0) r.reserved -= kinds::Price(item);
      Action_Insert(a);
      return true;
    }
    case kActFire: {
      if (e[5] == 0) {
        const int slot = e[7];
        if (!Weapon_IsActive(p, slot)) return false;
        WeaponSlot& w = r.weapons[slot];
        const int k = PlacementKind(w.placement);
        // A human's shot is paid and aimed here, on every peer; one already under way or a
        // weapon still reloading takes no second shot from a repeated order.
        const bool human = r.computerSkill == 0 && k >= kinds::kFirstWeapon && k < kinds::kZeppelin;
        if (human && ((w.state & 0x4000) != 0 || (w.state & 0xFFF) != 0)) return false;
        if (r.computerSkill == 0 && k == kinds::kZeppelin && !Weapon_BookUnitShot(p, slot))
          return false;
        // A unit's launch ends no cease-fire, as the direct shot's.
        if (k != kinds::kZeppelin && k != kinds::kCarrier) Level_Current().ceaseFire = 0;
        // The action lasts the firing delay and the whole reload: with a delay of 10 and a reload
        // of 5 it ends at R + 90.
        const int16_t a =
            NewAction(e, kActFire, slot, R, R + kinds::FireDelay(k) + 16 * kinds::Reload(k), 20);
        if (a == kNoAction) return false;
        if (human) {
          // Booking comes first because the tick count read after it belongs to this shot; it
          // replaces the issuer's count from the event, and each projectile later carries it.
          Weapon_BookShot(p, slot);
          g_Actions.records[a].p.fire.simTicks = g_ShotSim.ticks;
        }
        Action_Insert(a);
        return true;
      }
      const int spell = e[7];
      const int count = e[9];
      // One tick is enough: StartSpellCast creates the spell action itself, which begins 64 ticks
      // after this one starts.
      const int16_t a = NewAction(e, kActFire, spell, R, R + 1, 28);
      if (a == kNoAction) return false;
      r.magicCharge = 0;
      r.spellItem = static_cast<uint8_t>(spell);
      if (r.computerSkill == 0) r.reserved -= kinds::Price(spell) * count;
      Action_Insert(a);
      return true;
    }
    case kEventLearnSpell:
      // No timed action: the learning (and its draw) starts inside the tick the batch is
      // applied at, which is the same tick on every peer.
      Spell_ApplyLearningOrder(p, e[8]);
      return true;
    case kEventSetTarget: Target_Apply(p, e[8], e[9]); return true;
    case kEventPlayerSetting:
      Player_ApplySetting(p, e[8], static_cast<int32_t>(Read32(e + 12)),
                          static_cast<int32_t>(Read32(e + 16)));
      return true;
    default: return false;
  }
}

}  // namespace

// The only range wider than one kind is 0 to 5. Testing the lowest and the highest target is
// enough, as the kinds between move by the same step: 0 to 5 with step 6 gives 6 to 11, while step
// -1 fails. Pieces stay pieces and weapons stay weapons.
bool Event_UpgradeRangeValid(int first, int last, int step) {
  if (first < 0 || first >= kinds::kKindCount) return false;
  if (last != (first == 0 ? 5 : first)) return false;
  const bool pieces = first < kinds::kFirstWeapon;
  return first + step >= (pieces ? 0 : kinds::kFirstWeapon) &&
         last + step < (pieces ? kinds::kFirstWeapon : kinds::kKindCount);
}

// Counts the eight header bytes too. A size of 0 marks a kind or subtype that is no event, which
// Event_Validate uses as its test for both.
int Event_Size(int kind, int subtype) {
  switch (kind) {
    case kActBuild:
    case kActProduce: return subtype == 0 ? 24 : 0;
    case kActUpgrade:
    case kActDemolish:
    case kActCancelResearch: return subtype == 0 ? 16 : 0;
    case kActRepair: return subtype == 0 ? 20 : 0;
    case kActSetHeading:
    case kActResearch:
    case kActSendGold:
    case kEventLearnSpell:
    case kEventSetTarget: return subtype == 0 ? 12 : 0;
    case kEventPlayerSetting: return subtype == 0 ? 20 : 0;
    case kActImpact: return subtype == 6 ? 12 : 0;
    case kActFire: return subtype == 0 ? 28 : subtype == 1 ? 36 : 0;
    default: return 0;
  }
}

// A negative player accepts an event of any of the four; otherwise the owner byte has to name that
// player. The length has to match exactly, and after that every parameter read below lies inside
// the event.
bool Event_Validate(const uint8_t* e, int length, int player, bool fromClient) {
  if (e == nullptr || length < 8) return false;
  const int kind = e[4];
  const int subtype = e[5];
  const int size = Event_Size(kind, subtype);
  if (size == 0 || length != size) return false;
  const uint8_t owner = e[6];
  const uint8_t slot = e[7];
  if ((owner & 0xF8) != ClassOf(kind)) return false;
  const int p = owner & 7;
  if (kind == kActImpact) {
    // Only the host says who left; the player named is any of the four.
    return !fromClient && e[8] < 4;
  }
  // The mask of seven also lets through 4 to 7, which name no player.
  if (p > 3 || (player >= 0 && p != player)) return false;
  const uint8_t* q = e + 8;
  switch (kind) {
    case kActBuild:
    case kActProduce: {
      const int k = Read16(q);
      if (k >= kinds::kKindCount || k == kinds::kLavaCrater || k == kinds::kCarrier) return false;
      if (kind != (k < kinds::kFirstWeapon ? kActBuild : kActProduce)) return false;
      if (k != kinds::kZeppelin && !Castle_FootprintInGrid(k, Read16(q + 2), Read16(q + 4)))
        return false;
      return Read16(q + 6) <= 3 && Read16(q + 8) == p &&
             Read16(q + 10) == static_cast<uint16_t>(kinds::BuildTime(k) * 16) && slot == kNone;
    }
    // The list head in q[3] is not compared because Apply replaces it.
    case kActUpgrade:
      return Event_UpgradeRangeValid(q[0], q[1], static_cast<int8_t>(q[4])) && q[2] == p &&
             slot == q[0];
    case kActRepair:
      return Read16(q) < kinds::kFirstWeapon && Read16(q + 2) == p && Read16(q + 4) < kPieceSlots &&
             Read16(q + 4) == slot && Read16(q + 6) >= 1 && Read16(q + 6) <= 255;
    case kActDemolish: {
      const int k = Read16(q);
      const int index = Read16(q + 4);
      if (k >= kinds::kKindCount || Read16(q + 2) != p || index != slot) return false;
      return index < (k < kinds::kFirstWeapon ? kPieceSlots : kWeaponSlots);
    }
    case kActSetHeading: return slot < kWeaponSlots && (Read16(q) & 0x3FF) < 720;
    case kActResearch: return q[0] >= 90 && q[0] <= 109 && q[0] == slot && q[1] == p;
    case kActCancelResearch: return q[5] == p;
    case kEventLearnSpell: return q[0] <= 1 && q[1] == p && slot == kNone;
    case kEventSetTarget: return q[0] < 4 && q[0] != p && q[1] <= 2 && q[2] == p && slot == kNone;
    case kEventPlayerSetting: {
      if (q[0] > kSettingLast || q[1] != p || slot != kNone) return false;
      // Read as unsigned, so a negative value becomes a huge one and fails the upper bounds below.
      const uint32_t a = Read32(q + 4);
      const uint32_t b = Read32(q + 8);
      switch (q[0]) {
        case kSettingAim: return a < kWeaponSlots && b <= 0xFFFFFFu && (b & 0x3FF) < 720;
        case kSettingTax: return a <= kMaxTaxRate && b == 0;
        case kSettingUnitMode: return a < kWeaponSlots && b == 0;
        case kSettingUpgrades: return a < (1u << 10) && b == 0;
        case kSettingMaintenanceReserve: return a <= kMaxMaintenanceReserve && b == 0;
        default: return a < kPieceSlots && (b < kWeaponSlots || b == kNone);
      }
    }
    case kActSendGold: {
      const int amount = Read16(q);
      return amount >= 1 && amount <= 0x3FFF && q[2] == p && q[3] < 4 && q[3] != p;
    }
    case kActFire:
      if (subtype == 0) {
        // The weapon kind is sent as its distance from kFirstWeapon, so its bound is the number of
        // kinds from there up.
        return slot < kWeaponSlots && Read16(q) < kinds::kKindCount - kinds::kFirstWeapon &&
               Read16(q + 10) < 4096;
      }
      return slot >= 110 && slot <= 125 && q[1] >= 1;
    default: return false;
  }
}

// The listener hears of every event before the state changes, even of one Apply then refuses; the
// refusal itself is dropped here.
void Event_Apply(const uint8_t* e, int32_t startTick) {
  Orders_TellEvent(e, Event_Size(e[4], e[5]));
  static_cast<void>(Apply(e, startTick));
}

// Gives the outcome to the caller and does not tell the listener.
bool Event_ApplyLocal(const uint8_t* e, int32_t startTick) { return Apply(e, startTick); }
