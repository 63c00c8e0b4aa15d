// Build, Produce, Upgrade, Repair and Demolish: the actions that change a castle's substance.
#include "game/sim/action_pool.h"
#include "game/sim/castle_destruction.h"
#include "game/sim/collision_grid.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_record.h"
#include "game/sim/local_view.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_kinds.h"
#include "game/sim/shot_context.h"
#include "game/sim/sim_state.h"
#include "game/sim/sound_hooks.h"
#include "game/sim/timed_actions.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/sim/wall_joints.h"
#include "game/sim/world_hooks.h"

namespace {

TimedAction& Rec(int i) { return g_Actions.records[i]; }
int T() { return static_cast<int>(g_Sim.tick); }

// Gives the number of updates that pass before the one that adds a hit point. With build time 40
// and 80 maximum hit points it is 640 / 80 - 1 = 7: seven updates count down and the eighth adds
// the point. Kinds without hit points give 0, which also avoids a division by zero.
int Countdown(int kind) {
  const int hp = kinds::MaxHitPoints(kind);
  return hp == 0 ? 0 : static_cast<uint8_t>(kinds::BuildTime(kind) * 16 / hp - 1);
}

// Gates the messages about other players' production: the local player hears of them only while he
// has a tavern.
bool LocalOwnsTavern() { return Castle_CountObjects(g_Sim.localPlayer, kinds::kTavern, 0) > 0; }

// Frees each ruin that the footprint of a new piece or weapon touches. The grid holds weapon slots
// and ruins side by side, so only values from kFirstRuinCell up to kRuinSlots further are taken as
// ruins; cells outside the grid are skipped.
void FreeRuinsUnder(int p, int kind, int x, int z) {
  PlayerRecord& r = g_Players[p];
  const int f = kinds::Footprint(kind);
  for (int i = 0; i < f; ++i) {
    for (int j = 0; j < f; ++j) {
      const int idx = Castle_GridIndex(x + i, z + j);
      if (idx < 0) continue;
      const uint8_t v = r.ruinWeaponGrid[idx];
      if (v >= kFirstRuinCell && v < kFirstRuinCell + kRuinSlots) {
        Castle_FreeRuin(p, static_cast<uint8_t>(v - kFirstRuinCell));
      }
    }
  }
}

// An order whose start finds its pool empty: the reservations it made are released and the
// action ends without effect.
void ReleaseOrder(int action, int p, int kind, int x, int z, bool piece) {
  // Pieces reserve their cells in pieceGrid, weapons in ruinWeaponGrid, so the caller must say
  // which of the two the order used.
  PlayerRecord& r = g_Players[p];
  uint8_t* grid = piece ? r.pieceGrid : r.ruinWeaponGrid;
  const int f = kinds::Footprint(kind);
  // Kinds from the zeppelin upwards stand on no castle cells and have nothing to release.
  if (kind < kinds::kZeppelin) {
    for (int i = 0; i < f; ++i) {
      for (int j = 0; j < f; ++j) {
        const int idx = Castle_GridIndex(x + i, z + j);
        // Only cells still marked as reserved are cleared; a cell that meanwhile holds a piece,
        // weapon or ruin keeps its value.
        if (idx >= 0 && grid[idx] == kReservedCell) grid[idx] = kNone;
      }
    }
  }
  // Each order is taken out of the one counter that holds it. The superweapon is built like a
  // piece but counts as production, so it is excluded here and handled in the next branch.
  if (kind < kinds::kCarrierShape && kind != kinds::kLavaCrater && kind != kinds::kSuperweapon) {
    --r.orderedPieces;
  } else if (kind == kinds::kSuperweapon ||
             (kind >= kinds::kFirstWeapon && kind < kinds::kCarrier)) {
    --r.producing;
  } else if (kind == kinds::kCarrier) {
    r.carrierUnderWay = 0;
    r.gold += z;  // the carrier's amount, already paid by the sender
  }
  Action_Free(static_cast<int16_t>(action));
}

}  // namespace

// Turns a build order into a piece under construction: it takes a slot, charges the price, and
// enters the piece in the counts, model, collision grid, castle grid and piece list. Build_Update
// then raises the hit points tick by tick and Build_Finish completes the piece.
void Build_Start(int action) {
  TimedAction& a = Rec(action);
  BuildParams& b = a.p.build;
  const int p = b.player & 3;
  PlayerRecord& r = g_Players[p];
  const int kind = b.kind;
  const uint8_t piece = Piece_Alloc(p);
  if (piece == kNone) {
    ReleaseOrder(action, p, kind, b.x, b.z, true);
    return;
  }
  // The slot is noted in the order as well, because Build_Update and Build_Finish find the piece
  // only through b.index.
  a.slot = piece;
  b.index = piece;
  CastlePiece& c = r.pieces[piece];
  // Bits 0-11 hold the remaining ticks, bits 12-13 the rotation, and bit 14 marks the
  // construction. Rotation 2 with 320 ticks gives 0x6000 | 0x140 = 0x6140. The tick field ends at
  // 4095.
  c.state = static_cast<uint16_t>((((b.rotation & 3) | 4) << 12) | (b.totalTicks & 0xFFF));
  c.placement = MakePlacement(kind, b.x, b.z);
  c.countdown = static_cast<uint8_t>(Countdown(kind));
  // An order without build time has no updates to raise its hit points, so the piece gets them all
  // at once.
  if (b.totalTicks == 0) {
    c.hitPoints = kinds::MaxHitPoints(kind);
    if (kind == kinds::kKeep) r.keepPiece = piece;
  } else {
    c.hitPoints = 0;
  }
  // Column 1 counts pieces in construction, column 0 finished ones; Build_Finish moves the piece
  // from one to the other.
  ++r.categories[kinds::CountCategory(kind)][1];
  if (kind <= kinds::kKeep) {
    const int price = kinds::Price(kind);
    // The price is taken at the start of the work, and gold only while the match runs. For a human
    // the same amount is added to reserved, so the sum of gold and reserved stays the same; a
    // computer player's budget is charged in either case.
    if (g_Sim.matchRunning) r.gold -= price;
    if (r.computerSkill == 0) {
      if (g_Sim.matchRunning) r.reserved += price;
    } else if (kind <= kinds::kThirdTower) {
      r.budgets[kBudgetWalls] -= price;
      Castle_SetFlag(p, b.x, b.z, kind <= kinds::kLargeWallPost ? 1 : 2);
    } else {
      r.budgets[kBudgetPieces] -= price;
    }
  }
  if (kind == kinds::kSuperweapon) {
    if (p == g_Sim.localPlayer) {
      Comment_Say(0x1DE, "Kugelschlepper/E606", 2, 1);
    } else if (LocalOwnsTavern()) {
      EventLog_Post(kLogSuperweaponStarted, p, 0, 0);
      Comment_Say(0x1C5, "Kugelschlepper/E505", 2, 1);
    }
  }
  // The windmill's piece is a rule byte (its collapse clears it), so it is kept here.
  if (kind == kinds::kWindmill) r.windmillState = piece;
  Model_RebuildBuilding(p, piece);
  int32_t wx, wz;
  Castle_CellToWorld(p, b.x, b.z, kinds::Footprint(kind), &wx, &wz);
  // The piece's rotation and the castle's are added modulo 4. The construction bit adds 4 and so
  // drops out: state bits 6 (rotation 2) and castle rotation 3 give 9 & 3 = 1.
  Collision_Insert(wx, r.baseHeight, wz, kind, ((c.state >> 12) + r.rotation) & 3,
                   PieceObjectId(p, piece));
  FreeRuinsUnder(p, kind, b.x, b.z);
  Castle_FillFootprint(r.pieceGrid, kind, b.x, b.z, piece);
  Piece_Link(p, piece);
}

// Runs one tick of construction: the remaining time goes down by one, and whenever the countdown
// has reached 0 a hit point is added and the countdown reloaded.
void Build_Update(int action) {
  const BuildParams& b = Rec(action).p.build;
  const int p = b.player & 3;
  if (b.index < 0 || b.index >= kPieceSlots) return;
  CastlePiece& c = g_Players[p].pieces[b.index];
  const int ticks = c.state & 0xFFF;
  // Shown in units of 16 ticks, taken before this tick is subtracted: 1600 remaining ticks give
  // 100.
  if (b.kind == kinds::kSuperweapon) g_Sim.superweaponCountdown[p] = ticks >> 4;
  // The mask keeps the subtraction inside the 12-bit tick field. At 0 the field wraps to 0xFFF
  // instead of borrowing from the rotation and work bits above it.
  c.state = static_cast<uint16_t>((c.state & 0xF000) | ((ticks - 1) & 0xFFF));
  if (c.countdown != 0) {
    --c.countdown;
  } else {
    c.countdown = static_cast<uint8_t>(Countdown(b.kind));
    // There is no upper limit here; Build_Finish cuts any surplus back to the maximum of the kind.
    ++c.hitPoints;
  }
}

// Completes the piece: it applies the large-wall upgrade if that is unlocked, clears the work
// bits, moves the count to the finished column, and then starts the effects that belong to the
// kind.
void Build_Finish(int action) {
  TimedAction& a = Rec(action);
  BuildParams& b = a.p.build;
  const int p = b.player & 3;
  if (b.index < 0 || b.index >= kPieceSlots) return;
  PlayerRecord& r = g_Players[p];
  CastlePiece& c = r.pieces[b.index];
  // The kind the piece has now: an upgrade during the construction may have changed it, and
  // its in-construction count moved with it.
  const int currentKind = PlacementKind(c.placement);
  // The first ticks of a level pass silently, so pieces finished by tick 5 are not reported.
  if (p == g_Sim.localPlayer && T() > 5 && b.kind != kinds::kLavaCrater)
    EventLog_Post(kLogPieceFinished, 0, b.kind, 0);
  if (b.kind <= kinds::kThirdTower) {
    // A piece already upgraded to a large wall or tower is not made large a second time.
    if (r.unlock & 2) {
      // Both the ordered kind and the present kind must still be small. Hit points are scaled
      // rather than raised by a fixed amount, so damage stays in proportion: 30 of 40 become 45 of
      // 60.
      if (b.kind <= kinds::kSmallWallPost && currentKind <= kinds::kSmallWallPost) {
        b.kind = static_cast<int16_t>(b.kind + 6);
        c.placement = MakePlacement(6, PlacementX(c.placement), PlacementZ(c.placement));
        c.hitPoints = static_cast<uint8_t>(c.hitPoints * 60 / 40);
      } else if (b.kind == kinds::kSmallTower && currentKind == kinds::kSmallTower) {
        b.kind = 13;
        c.placement = MakePlacement(13, PlacementX(c.placement), PlacementZ(c.placement));
        c.hitPoints = static_cast<uint8_t>(c.hitPoints * 96 / 72);
      }
    }
    Castle_UpdateWallJoints(p, b.x, b.z, 0);
  }
  // Only the rotation survives; the work bits and any remaining ticks are cleared.
  c.state &= 0x3000;
  Model_RebuildBuilding(p, b.index);
  const int kind = PlacementKind(c.placement);
  if (c.hitPoints > kinds::MaxHitPoints(kind)) c.hitPoints = kinds::MaxHitPoints(kind);
  c.countdown = 0;
  // The piece leaves the construction column under the kind it was counted as, and enters the
  // finished column under its possibly enlarged kind. Using one kind for both would leave the
  // counts wrong after an upgrade.
  --r.categories[kinds::CountCategory(currentKind)][1];
  ++r.categories[kinds::CountCategory(kind)][0];
  if (kind == kinds::kFarmhouse) {
    // The cap is recounted from the farmhouses rather than increased: three of them give 30. The
    // recount has to follow the count update above.
    r.populationCap = static_cast<int16_t>(10 * Castle_CountObjects(p, kinds::kFarmhouse, 0));
    r.population = static_cast<int16_t>(r.population + Level_Current().farmhouseBonus);
  } else if (kind == kinds::kWizardTower) {
    // This tick is shared by all players, so a wizard tower finished by any of them sets it; the
    // inventor does the same for research.
    g_Sim.lastMagicTick = g_Sim.tick;
  } else if (kind == kinds::kInventor) {
    g_Sim.lastResearchTick = g_Sim.tick;
  } else if (kind == kinds::kSuperweapon) {
    // The whole team of the builder wins and everyone else loses.
    for (int q = 0; q < kPlayers; ++q) g_Players[q].outcome = g_Players[q].team == r.team ? 1 : -1;
    r.outcome = 1;
    Sound_PlaySample(kSampleSuperweapon);
    // The superweapon wins the match: it ends here, before a victory check could undo the win.
    Match_Conclude();
  }
  // An open game menu is left and entered again, so that it is set up anew with the finished
  // building.
  if (g_LocalView.screen == kScreenGameMenu && kind >= kinds::kStonemason &&
      kind <= kinds::kSmithy) {
    Popup_Rebuild(1);
    View_SwitchScreen(kScreenCastleView);
    View_SwitchScreen(kScreenGameMenu);
  }
}

// Starts from 70 for rockets and 38 for other weapons, clamps that to the range of the kind, and
// only then subtracts 5. A lower limit of 45 therefore turns 38 into 45 and returns 40.
// Produce_Start stores the result in six bits, so the clamped value must lie between 5 and 68.
int Weapon_StartElevation(int kind) {
  int e = IsRocketWeapon(kind) ? 70 : 38;
  if (e < kinds::ElevationLow(kind)) e = kinds::ElevationLow(kind);
  if (e > kinds::ElevationHigh(kind)) e = kinds::ElevationHigh(kind);
  return e - 5;
}

int Weapon_StartPower(int kind) {
  switch (kind) {
    case kinds::kBallista:
    case kinds::kFireBallista: return 127;
    case kinds::kCatapult: return 38;
    case kinds::kFireCatapult: return 40;
    case kinds::kCannon: return 48;
    // The kind is tested before the calibration table is indexed; anything that is not a weapon
    // gets 0.
    default: return kinds::IsWeapon(kind) ? g_WeaponCalibration[kinds::WeaponIndex(kind)].power : 0;
  }
}

namespace {

// A unit's start point: the first piece of the kind in the active list (its cell without the
// half-footprint term), else the castle origin.
void UnitStart(int p, int kind, int32_t* x, int32_t* z) {
  // World z runs against the castle cells, at 1024 units per cell: an origin of (10, 20) gives the
  // start point (10240, -20480).
  const uint8_t piece = Castle_FirstPieceOfKind(p, kind);
  if (piece != kNone) {
    const uint16_t w = g_Players[p].pieces[piece].placement;
    Castle_CellToWorld(p, PlacementX(w), PlacementZ(w), 0, x, z);
  } else {
    *x = g_Players[p].originX * 1024;
    *z = -g_Players[p].originZ * 1024;
  }
}

}  // namespace

// Starts the production of a zeppelin, a carrier or a weapon in a free slot. The two units begin
// at a castle piece and belong to no cell; a weapon takes over the cells reserved for it and is
// tied to the piece below. All three are then counted down by Produce_Update.
void Produce_Start(int action) {
  TimedAction& a = Rec(action);
  BuildParams& b = a.p.build;
  const int p = b.player & 3;
  PlayerRecord& r = g_Players[p];
  const int kind = b.kind;
  const uint8_t slot = Weapon_AllocSlot(p);
  if (slot == kNone) {
    ReleaseOrder(action, p, kind, b.x, b.z, false);
    return;
  }
  a.slot = slot;
  b.index = slot;
  WeaponSlot& s = r.weapons[slot];
  const uint16_t state =
      static_cast<uint16_t>((((b.rotation & 3) | 4) << 12) | (b.totalTicks & 0xFFF));
  if (kind == kinds::kZeppelin) {
    const int price = kinds::Price(kind);
    if (g_Sim.matchRunning) r.gold -= price;
    if (r.computerSkill == 0) {
      if (g_Sim.matchRunning) r.reserved += price;
    } else {
      r.budgets[kBudgetWeapons] -= price;
    }
    int32_t x, z;
    UnitStart(p, kinds::kKeep, &x, &z);
    const int32_t y = Terrain_HeightAt(x, z, g_HeightMap) - 3584;
    s.placement = MakePlacement(kind, 0, 0);
    s.state = state;
    s.unitWord = 0;
    s.u.course = 0;
    // Unit positions are kept in 16 bits, which covers 32 cells of 1024 units on either side of
    // zero.
    s.u.x = static_cast<int16_t>(x);
    s.u.y = static_cast<int16_t>(y);
    s.u.z = static_cast<int16_t>(z);
    // The target is the start point itself, so a new zeppelin has no journey ahead of it.
    s.u.targetX = static_cast<int16_t>(x);
    s.u.targetZ = static_cast<int16_t>(z);
    // A unit carries its own id here, whereas a weapon gets the id of the piece it stands on.
    s.carrierId = UnitObjectId(p, slot);
    Collision_Insert(x, y, z, 33, r.rotation, s.carrierId);
    Weapon_LinkSlot(p, slot);
    Model_CreateWeapon(p, slot);
    return;
  }
  // For a carrier the order's x is the receiving player and z the amount of gold. No price is
  // charged, because the sender has already paid.
  if (kind == kinds::kCarrier) {
    const int t = b.x & 3;
    int32_t x, z;
    UnitStart(p, 24, &x, &z);
    const int32_t y = Terrain_HeightAt(x, z, g_HeightMap) - 3584;
    s.u.x = s.u.prevX = static_cast<int16_t>(x);
    s.u.y = s.u.prevY = static_cast<int16_t>(y);
    s.u.z = s.u.prevZ = static_cast<int16_t>(z);
    s.placement = MakePlacement(kind, 0, 0);
    s.state = state;
    // The amount takes the low 14 bits, at most 16383, and the receiver the top two: 500 for
    // player 2 gives 0x81F4.
    s.unitWord = static_cast<uint16_t>((b.z & 0x3FFF) | (t << 14));
    s.u.course = 0;
    int32_t tx, tz;
    UnitStart(t, kinds::kKeep, &tx, &tz);
    s.u.targetX = static_cast<int16_t>(tx);
    s.u.targetZ = static_cast<int16_t>(tz);
    s.carrierId = UnitObjectId(p, slot);
    Collision_Insert(x, y, z, 30, r.rotation, s.carrierId);
    Weapon_LinkSlot(p, slot);
    Model_CreateWeapon(p, slot);
    return;
  }
  s.placement = MakePlacement(kind, b.x, b.z);
  s.state = state;
  // An orientation word holds the elevation in bits 10-15 and the heading in half degrees in bits
  // 0-9.
  const uint16_t elevation = static_cast<uint16_t>(Weapon_StartElevation(kind) << 10);
  s.w.orientation = elevation;
  s.w.targetOrientation = elevation;
  const int price = kinds::Price(kind);
  if (g_Sim.matchRunning) r.gold -= price;
  if (r.computerSkill == 0) {
    if (g_Sim.matchRunning) r.reserved += price;
    // Only a human's weapon gets a starting power here.
    s.w.power = s.w.power2 = static_cast<uint8_t>(Weapon_StartPower(kind));
  } else {
    r.budgets[kBudgetWeapons] -= price;
  }
  Model_CreateWeapon(p, slot);
  int32_t x, z;
  Castle_CellToWorld(p, b.x, b.z, kinds::Footprint(kind), &x, &z);
  const int32_t angle = Math_IntAtan2(x, -z);
  // Converts a 12-bit angle to half degrees, since 4096 x 16 / 91 is 720. Rotation 0 with angle 0
  // gives 180, a quarter turn; rotation 3 with angle 1024 gives 900, which is brought back to 180.
  int32_t h = (((r.rotation + 1) * 1024 + angle) * 16) / 91;
  if (h < 0) h += 720;
  if (h >= 720) h -= 720;
  s.w.orientation = static_cast<uint16_t>((s.w.orientation & 0xFC00) | h);
  s.w.orientation2 = static_cast<uint16_t>((s.w.orientation2 & 0xFC00) | h);
  s.w.targetOrientation = static_cast<uint16_t>((s.w.targetOrientation & 0xFC00) | h);
  // Ruins must be freed before the footprint is filled: both use the same grid, and the weapon
  // slot would overwrite the only trace of the ruin in these cells.
  FreeRuinsUnder(p, kind, b.x, b.z);
  Castle_FillFootprint(r.ruinWeaponGrid, kind, b.x, b.z, slot);
  const int idx = Castle_GridIndex(b.x, b.z);
  s.carrierId = PieceObjectId(p, idx >= 0 ? r.pieceGrid[idx] : kNone);
  Weapon_LinkSlot(p, slot);
}

void Produce_Update(int action) {
  const BuildParams& b = Rec(action).p.build;
  if (b.index < 0 || b.index >= kWeaponSlots) return;
  WeaponSlot& s = g_Players[b.player & 3].weapons[b.index];
  // The 12-bit tick field counts down as in Build_Update, and the mask protects the rotation and
  // work bits.
  s.state = static_cast<uint16_t>((s.state & 0xF000) | (((s.state & 0xFFF) - 1) & 0xFFF));
}

void Produce_Finish(int action) {
  const BuildParams& b = Rec(action).p.build;
  const int p = b.player & 3;
  if (b.index < 0 || b.index >= kWeaponSlots) return;
  const int kind = b.kind;
  // Weapons finished before tick 6 belong to the start of the level and are not announced.
  if (T() >= 6) {
    if (p == g_Sim.localPlayer) {
      EventLog_Post(kLogPieceFinished, 0, kind, 0);
      switch (kind) {
        case kinds::kTrebuchet: Comment_Say(0x1D8, "Kugelschlepper/E603", 2, 1); break;
        case kinds::kAtlanticBallista: Comment_Say(0x1D6, "Kugelschlepper/E602", 2, 1); break;
        case kinds::kDickeLuise: Comment_Say(0x1DA, "Kugelschlepper/E604", 2, 1); break;
        case kinds::kHoellenorgel: Comment_Say(0x1DC, "Kugelschlepper/E605", 2, 1); break;
        case kinds::kZeppelin: Comment_Say(0x1D4, "Kugelschlepper/E601", 2, 1); break;
        default: break;
      }
    } else if (LocalOwnsTavern()) {
      switch (kind) {
        case kinds::kFireCatapult: Comment_Say(0x1BF, "Kugelschlepper/E502", 2, 1); break;
        case kinds::kLangerFritz: Comment_Say(0x1C3, "Kugelschlepper/E504", 2, 1); break;
        case kinds::kHeisseGina: Comment_Say(0x1C7, "Kugelschlepper/E506", 2, 1); break;
        case kinds::kTrebuchet: Comment_Say(0x1CB, "Kugelschlepper/E508", 2, 1); break;
        case kinds::kAtlanticBallista: Comment_Say(0x1D0, "Kugelschlepper/E510", 2, 1); break;
        case kinds::kDoubleCannon: Comment_Say(0x1C1, "Kugelschlepper/E503", 2, 1); break;
        case kinds::kDickeLuise: Comment_Say(0x1C9, "Kugelschlepper/E507", 2, 1); break;
        case kinds::kHoellenorgel: Comment_Say(0x1CD, "Kugelschlepper/E509", 3, 1); break;
        case kinds::kZeppelin: Comment_Say(0x1BD, "Kugelschlepper/E501", 2, 1); break;
        default: break;
      }
    }
  }
  WeaponSlot& s = g_Players[p].weapons[b.index];
  // Clears the two work bits, so that the model created next is that of a finished weapon.
  s.state &= 0x3FFF;
  Model_CreateWeapon(p, b.index);
  // The local player's first finished weapon becomes the selected one if none is selected yet.
  if (p == g_Sim.localPlayer && g_LocalView.selectedWeapon == kNone)
    View_SelectWeapon(static_cast<uint8_t>(b.index));
}

// Raises each piece or weapon of the kinds firstKind to lastKind by step kinds, at once and in
// place. Castle pieces keep their current work, while weapons drop theirs and start to reload.
void Upgrade_Start(int action) {
  const UpgradeParams& u = Rec(action).p.upgrade;
  const int p = u.player & 3;
  PlayerRecord& r = g_Players[p];
  const int f = u.firstKind;
  const int l = u.lastKind;
  const int d = u.step;
  if (f < kinds::kFirstWeapon) {
    // The gain is worked out once, from the first kind, and added whatever the damage: with maxima
    // of 40 and 60, a piece at 25 rises to 45.
    const int gain = kinds::MaxHitPoints(f + d) - kinds::MaxHitPoints(f);
    // The guard ends the walk after kPieceSlots steps even if the links form a ring.
    for (uint8_t i = r.pieceHead, guard = 0; i < kPieceSlots && guard < kPieceSlots;
         i = r.pieces[i].next, ++guard) {
      CastlePiece& c = r.pieces[i];
      const int k = PlacementKind(c.placement);
      if (k < f || k > l) continue;
      int32_t wx, wz;
      Castle_CellToWorld(p, PlacementX(c.placement), PlacementZ(c.placement), kinds::Footprint(k),
                         &wx, &wz);
      const uint32_t id = PieceObjectId(p, i);
      // The old entry has to be removed under the old kind, before the placement changes; the new
      // one keeps the same object id.
      Collision_Remove(wx, r.baseHeight, wz, k, 0, id);
      Collision_Insert(wx, r.baseHeight, wz, k + d, ((c.state >> 12) + r.rotation) & 3, id);
      Model_RemoveBuilding(p, i);
      // A piece keeps its work bits (still under construction, under repair) and its count
      // moves to the new kind's category, in the column its state gives.
      const uint16_t work = c.state & 0xC000;
      const int column = (work == 0x4000) ? 1 : 0;
      --r.categories[kinds::CountCategory(k)][column];
      ++r.categories[kinds::CountCategory(k + d)][column];
      c.placement = MakePlacement(k + d, PlacementX(c.placement), PlacementZ(c.placement));
      // The model is built twice, first as under construction and then as finished, with the real
      // work bits set aside until both are done.
      c.state = static_cast<uint16_t>((c.state & 0x3FFF) | 0x4000);
      Model_RebuildBuilding(p, i);
      c.state &= 0x3FFF;
      Model_RebuildBuilding(p, i);
      c.state = static_cast<uint16_t>(c.state | work);
      c.hitPoints = static_cast<uint8_t>(c.hitPoints + gain);
      const int idx = Castle_GridIndex(PlacementX(c.placement), PlacementZ(c.placement));
      // A value below kWeaponSlots is a weapon standing on the piece. Its model is renewed after
      // the piece's, in the same two steps and with its busy bits restored.
      if (idx >= 0 && r.ruinWeaponGrid[idx] < kWeaponSlots) {
        const uint8_t w = r.ruinWeaponGrid[idx];
        WeaponSlot& s = r.weapons[w];
        const uint16_t busy = s.state & 0xC000;
        Model_RemoveWeapon(p, w);
        s.state = static_cast<uint16_t>((s.state & 0x3FFF) | 0x4000);
        Model_CreateWeapon(p, w);
        s.state &= 0x3FFF;
        Model_CreateWeapon(p, w);
        s.state = static_cast<uint16_t>(s.state | busy);
      }
    }
    return;
  }
  for (uint8_t i = r.weaponHead, guard = 0; i < kWeaponSlots && guard < kWeaponSlots;
       i = r.weapons[i].next, ++guard) {
    WeaponSlot& s = r.weapons[i];
    const int k = PlacementKind(s.placement);
    if (k < f || k > l) continue;
    Model_RemoveWeapon(p, i);
    s.placement = MakePlacement(k + d, PlacementX(s.placement), PlacementZ(s.placement));
    s.state = static_cast<uint16_t>((s.state & 0x3000) | 0x4000);
    Model_CreateWeapon(p, i);
    s.state &= 0x3000;
    Model_CreateWeapon(p, i);
    // Subtracting 0x800 x 16 sets bit 15 in 16-bit arithmetic, and the reload time x 16 lands in
    // the tick field. Reload 20 on state 0x1000 gives 0x9140; a reload of 256 or more would spill
    // into the rotation.
    s.state = static_cast<uint16_t>(s.state + (kinds::Reload(k + d) - 0x800) * 16);
  }
}

// The starting tick already counts towards the first hit point.
void Repair_Start(int action) { ++Rec(action).p.repair.counter; }

void Repair_Update(int action) {
  RepairParams& rp = Rec(action).p.repair;
  if (rp.piece < 0 || rp.piece >= kPieceSlots) return;
  CastlePiece& c = g_Players[rp.player & 3].pieces[rp.piece];
  ++rp.counter;
  // A keep regains a hit point every 8 counts, other pieces every 16.
  const int every = PlacementKind(c.placement) == kinds::kKeep ? 8 : 16;
  if (rp.counter >= every) {
    rp.counter = 0;
    if (c.hitPoints < kinds::MaxHitPoints(rp.kind)) ++c.hitPoints;
  }
}

void Repair_Finish(int action) {
  const RepairParams& rp = Rec(action).p.repair;
  if (rp.piece < 0 || rp.piece >= kPieceSlots) return;
  g_Players[rp.player & 3].pieces[rp.piece].state &= 0x3FFF;
}

void Demolish_Start(int action) {
  const TimedAction& a = Rec(action);
  // The owner must be set before the destruction, because Piece_LossConsequences reads it to tell
  // who caused the loss.
  g_ShotContext.owner = a.owner;
  const DemolishParams& dp = a.p.demolish;
  if (dp.kind < kinds::kFirstWeapon) {
    Piece_Destroy(dp.player & 3, dp.index, 1);
  } else {
    Weapon_Destroy(dp.player & 3, dp.index);
  }
}
