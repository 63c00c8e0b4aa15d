/*
 * Packs player orders into events: an eight-byte header, then a parameter block whose layout
 * depends on the kind. A writer tests its arguments, and for some orders the player's current
 * pieces, before it touches the buffer, so a refused order leaves the buffer as it was. Header
 * then clears the event and the writer fills in its fields, which leaves unused bytes zero. Sizes,
 * offsets and the class bits in the owner byte have to agree with Event_Size, Event_Validate and
 * Apply in game_events.cpp, so a layout changes in both places at once.
 */
#include "game/sim/event_writers.h"

#include <cstring>

#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/game_events.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/random.h"
#include "game/sim/session_hooks.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"

namespace {

// Event bytes are little-endian on every peer.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, v);
  Put16(p + 2, v >> 16);
}

bool ValidPlayer(int player) { return player >= 0 && player < kPlayers; }

// The common header, stamped with the tick the order is given at; zero parameters after it.
uint8_t* Header(uint8_t* e, int size, int kind, int subtype, int owner, int slot) {
  // The clearing covers the whole size, so it has to come before the stamp.
  std::memset(e, 0, static_cast<size_t>(size));
  Put32(e, g_Sim.tick);
  e[4] = static_cast<uint8_t>(kind);
  e[5] = static_cast<uint8_t>(subtype);
  e[6] = static_cast<uint8_t>(owner);
  e[7] = static_cast<uint8_t>(slot);
  return e + 8;
}

// The issuing peer's own generator for a network spell: the shared one must draw alike on every
// peer. It starts from the match seed, the player and the tick, so a replayed match draws alike.
class IssuerRandom {
 public:
  explicit IssuerRandom(int player)
      : state_((g_Sim.matchSeed * 2654435761u) ^ (g_Sim.tick * 40503u) ^
               static_cast<uint32_t>(player)) {}
  uint8_t Byte() {
    // Bits 16 to 23 are taken because the low bits of a generator modulo a power of two repeat
    // after a few steps.
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<uint8_t>(state_ >> 16);
  }

 private:
  uint32_t state_;
};

}  // namespace

void Weapon_AimAngles(int player, int slot, int32_t* heading, int32_t* elevation) {
  const WeaponSlot& s = g_Players[player & 3].weapons[slot];
  // The orientation holds the heading, 720 steps to a turn, in its low ten bits and the elevation
  // step above them. A heading step is 91/16 units of a 4096-unit circle: with rotation 1 and h =
  // 180 the division gives 1023, so the heading is 1024 - 1023 = 1. The mask brings negative
  // results back into the circle. Elevation step 17 gives (17 + 5) * 11 = 242.
  const int h = s.w.orientation & 0x3FF;
  const int e = s.w.orientation >> 10;
  *heading = (g_Players[player & 3].rotation * 1024 - h * 91 / 16) & 0xFFF;
  *elevation = (e + 5) * 11;
}

LaunchAim Weapon_LaunchAim(int player, int slot) {
  const int k = PlacementKind(g_Players[player & 3].weapons[slot].placement);
  int32_t heading, elevation;
  Weapon_AimAngles(player, slot, &heading, &elevation);
  const int32_t x = Castle_WeaponCoord(player, slot, 'x');
  const int32_t z = Castle_WeaponCoord(player, slot, 'z');
  LaunchAim a;
  // The launch point is moved by the barrel's length along the heading, and the shift by 12
  // removes the sine's scale of 4096. The height is not moved, whatever the elevation.
  a.x = static_cast<int16_t>(x + ((Math_Sin(heading) * kinds::Barrel(k)) >> 12));
  a.y = static_cast<int16_t>(Castle_WeaponCoord(player, slot, 'y'));
  a.z = static_cast<int16_t>(z + ((Math_Cos(heading) * kinds::Barrel(k)) >> 12));
  a.heading = static_cast<int16_t>(heading);
  a.elevation = static_cast<int16_t>(elevation);
  return a;
}

int Event_WriteBuild(uint8_t* e, int player, int kind, int x, int z, int rotation) {
  if (!ValidPlayer(player) || kind < 0 || kind >= kinds::kKindCount) return 0;
  uint8_t* q = Header(e, 24, kind < kinds::kFirstWeapon ? kActBuild : kActProduce, 0,
                      player | kOwnerBuild, kNone);
  Put16(q, static_cast<uint32_t>(kind));
  Put16(q + 2, static_cast<uint32_t>(x));
  Put16(q + 4, static_cast<uint32_t>(z));
  Put16(q + 6, static_cast<uint32_t>(rotation & 3));
  Put16(q + 8, static_cast<uint32_t>(player));
  // The duration is sixteen ticks for each unit of build time; Event_Validate compares it with its
  // own table, so a peer with another build time refuses the order.
  Put16(q + 10, static_cast<uint32_t>(kinds::BuildTime(kind) * 16));
  Put16(q + 12, kNone);
  return 24;
}

int Event_WriteRepair(uint8_t* e, int player, int piece, int hitPoints) {
  if (!ValidPlayer(player) || !Piece_IsActive(player, piece)) return 0;
  const CastlePiece& c = g_Players[player].pieces[piece];
  // Bit 0x4000 is set when a repair is applied, so a piece already under repair gets no second
  // order. The hit points have to fit the 1 to 255 that Event_Validate accepts.
  if ((c.state & 0x4000) != 0 || hitPoints < 1 || hitPoints > 255) return 0;
  uint8_t* q = Header(e, 20, kActRepair, 0, player | kOwnerBuild, piece);
  Put16(q, static_cast<uint32_t>(PlacementKind(c.placement)));
  Put16(q + 2, static_cast<uint32_t>(player));
  Put16(q + 4, static_cast<uint32_t>(piece));
  Put16(q + 6, static_cast<uint32_t>(hitPoints));
  return 20;
}

int Event_WriteDemolish(uint8_t* e, int player, int kind, int index) {
  if (!ValidPlayer(player) || kind < 0 || kind >= kinds::kKindCount) return 0;
  const bool piece = kind < kinds::kFirstWeapon;
  if (piece ? !Piece_IsActive(player, index) : !Weapon_IsActive(player, index)) return 0;
  uint8_t* q = Header(e, 16, kActDemolish, 0, player | kOwnerDemolish, index);
  Put16(q, static_cast<uint32_t>(kind));
  Put16(q + 2, static_cast<uint32_t>(player));
  Put16(q + 4, static_cast<uint32_t>(index));
  return 16;
}

int Event_WriteSetHeading(uint8_t* e, int player, int slot, int value) {
  // Only the low ten bits are the heading, and they stop at 719 because a turn has 720 steps.
  if (!ValidPlayer(player) || slot < 0 || slot >= kWeaponSlots || (value & 0x3FF) >= 720) return 0;
  uint8_t* q = Header(e, 12, kActSetHeading, 0, player | kOwnerSetHeading, slot);
  Put16(q, static_cast<uint32_t>(value));
  return 12;
}

int Event_WriteUpgrade(uint8_t* e, int player, int fromKind, int toKind) {
  if (!ValidPlayer(player)) return 0;
  // The small walls go as one range of kinds, any other kind as a range of one. The step is the
  // same for the whole range: from 0 to 6 it is 6, and kinds 0 to 5 map to 6 to 11.
  const int last = fromKind == kinds::kSmallWallCross ? kinds::kSmallWallPost : fromKind;
  const int step = toKind - fromKind;
  if (!Event_UpgradeRangeValid(fromKind, last, step)) return 0;
  uint8_t* q = Header(e, 16, kActUpgrade, 0, player | kOwnerUpgrade, fromKind);
  const PlayerRecord& r = g_Players[player];
  q[0] = static_cast<uint8_t>(fromKind);
  q[1] = static_cast<uint8_t>(last);
  q[2] = static_cast<uint8_t>(player);
  q[3] = fromKind < kinds::kFirstWeapon ? r.pieceHead : r.weaponHead;
  // Stored as a signed byte, since a step may be negative; Event_Validate casts it back the same
  // way.
  q[4] = static_cast<uint8_t>(static_cast<int8_t>(step));
  return 16;
}

int Event_WriteResearch(uint8_t* e, int player, int item) {
  if (!ValidPlayer(player) || item < 90 || item > 109) return 0;
  uint8_t* q = Header(e, 12, kActResearch, 0, player | kOwnerResearch, item);
  q[0] = static_cast<uint8_t>(item);
  q[1] = static_cast<uint8_t>(player);
  return 12;
}

int Event_WriteCancelResearch(uint8_t* e, int player, int reason) {
  if (!ValidPlayer(player)) return 0;
  // The slot byte is not set by the order; a fixed value keeps every peer's filter alike.
  uint8_t* q = Header(e, 16, kActCancelResearch, 0, player | kOwnerResearch, kNone);
  q[4] = static_cast<uint8_t>(reason);
  q[5] = static_cast<uint8_t>(player);
  return 16;
}

int Event_WriteSendGold(uint8_t* e, int player, int target, int amount) {
  if (!ValidPlayer(player) || target < 0 || target > 3 || target == player) return 0;
  if (amount < 1 || amount > 0x3FFF) return 0;
  uint8_t* q = Header(e, 12, kActSendGold, 0, player | kOwnerSendGold, kNone);
  Put16(q, static_cast<uint32_t>(amount));
  q[2] = static_cast<uint8_t>(player);
  q[3] = static_cast<uint8_t>(target);
  return 12;
}

int Event_WriteCastSpell(uint8_t* e, int player, int target, int spell, int count) {
  if (!ValidPlayer(player) || spell < 110 || spell > 125 || count < 1 || count > 255) return 0;
  uint8_t* q = Header(e, 36, kActFire, 1, player, spell);
  q[0] = static_cast<uint8_t>(target);
  q[1] = static_cast<uint8_t>(count);
  if (!Sim_IsNetworkGame()) {
    // A local cast takes 25 draws from the shared generator, one for the 16-bit value and one for
    // each byte.
    Put16(q + 2, static_cast<uint32_t>(Rng_Next()));
    for (int i = 0; i < 24; ++i) q[4 + i] = static_cast<uint8_t>(Rng_Next());
    return 36;
  }
  IssuerRandom random(player);
  // The low byte is drawn in a statement of its own because C++ does not fix the order in which
  // the operands of | are evaluated. The mask keeps 15 bits, so the value stays non-negative when
  // it is later stored as int16_t.
  const int low = random.Byte();
  Put16(q + 2, static_cast<uint32_t>((low | (random.Byte() << 8)) & 0x7FFF));
  for (int i = 0; i < 24; ++i) q[4 + i] = random.Byte();
  return 36;
}

int Event_WriteFire(uint8_t* e, int player, int slot) {
  if (!ValidPlayer(player) || slot < 0 || slot >= kWeaponSlots) return 0;
  const int k = PlacementKind(g_Players[player].weapons[slot].placement);
  uint8_t* q = Header(e, 28, kActFire, 0, player, slot);
  if (k >= kinds::kFirstWeapon && k < kinds::kZeppelin) {
    // The aim is fixed here, when the order is given; the projectiles later start from these
    // values and not from the weapon's orientation at that time.
    const LaunchAim a = Weapon_LaunchAim(player, slot);
    Put16(q, static_cast<uint32_t>(k - kinds::kFirstWeapon));
    Put16(q + 2, static_cast<uint16_t>(a.x));
    Put16(q + 4, static_cast<uint16_t>(a.y));
    Put16(q + 6, static_cast<uint16_t>(a.z));
    Put16(q + 8, g_Players[player].weapons[slot].w.power);
    Put16(q + 10, static_cast<uint16_t>(a.heading));
    Put16(q + 12, static_cast<uint16_t>(a.elevation));
    // Replaced by the aiming simulation's count when the shot is booked.
    Put32(q + 16, static_cast<uint32_t>(g_ShotSim.ticks));
  }
  return 28;
}

int Event_WriteLearnSpell(uint8_t* e, int player, int cancel) {
  if (!ValidPlayer(player)) return 0;
  uint8_t* q = Header(e, 12, kEventLearnSpell, 0, player | kOwnerResearch, kNone);
  // Reduced to 0 or 1 because Event_Validate accepts nothing above 1.
  q[0] = cancel ? 1 : 0;
  q[1] = static_cast<uint8_t>(player);
  return 12;
}

int Event_WriteSetTarget(uint8_t* e, int player, int target, int index) {
  if (!ValidPlayer(player) || target < 0 || target > 3 || target == player) return 0;
  if (index < 0 || index > 2) return 0;
  uint8_t* q = Header(e, 12, kEventSetTarget, 0, player | kOwnerKeep, kNone);
  q[0] = static_cast<uint8_t>(target);
  q[1] = static_cast<uint8_t>(index);
  q[2] = static_cast<uint8_t>(player);
  return 12;
}

int Event_WritePlayerSetting(uint8_t* e, int player, int setting, int a, int b) {
  if (!ValidPlayer(player) || setting < 0 || setting > kSettingLast) return 0;
  uint8_t* q = Header(e, 20, kEventPlayerSetting, 0, player | kOwnerKeep, kNone);
  q[0] = static_cast<uint8_t>(setting);
  q[1] = static_cast<uint8_t>(player);
  Put32(q + 4, static_cast<uint32_t>(a));
  Put32(q + 8, static_cast<uint32_t>(b));
  return 20;
}
