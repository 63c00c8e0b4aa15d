// The computer opponent: money, decisions, research and production; castle building, repair
// and automatic maintenance; target choice and assignment; aiming and the turret steps.
// Every order goes through the player commands, like a human's.
#pragma once

#include <cstdint>

// Decisions, economy, research and production.
void AI_Decide(int player);
void AI_DistributeBudgets(int player);
void AI_SetTaxAndDistress(int player);
int AI_Research(int player);  // 0 ordered or waiting for money, 1 nothing to do
int AI_Produce(int player);
int AI_NextWeaponKind(int player);  // 34-53, or 17 when the production list is done
int Castle_BestHealthOfKind(int player, int kind);
// The cost of a spell as the computer opponent reckons it: (skill + 20) x cost / 20.
int32_t AI_SpellPrice(int player, int spell);

// Castle building, repair and maintenance.
int AI_BuildBuilding(int player);
int AI_BuildFortification(int player);
int AI_Repair(int player);  // 0 repair ordered, 1 none
void Maintenance_Repair(int player);
// Sector test of the builders: whether cell (cx, cz) lies in sector d (0-7) of centre (x, z).
bool AI_InSector(int d, int cx, int cz, int x, int z, int ratio);
// The kind multipliers of a repair priority in 8-bit arithmetic (keep x 2, farmhouse x 3,
// stonemason x 5).
uint8_t AI_KindPriority(int kind, uint8_t priority);
// The repair weight of a piece as the opponent sees it (8-bit, before the tie test); -1 when the
// piece is not a candidate.
int AI_RepairPriority(int player, int piece);

// Target choice and assignment.
void AI_ChooseTargetPlayer(int player);
void AI_UpdateTargetList(int player);
void AI_AssignTargets(int player);
void AI_RateTargetPiece(int player, int enemy, int piece);
int AI_InsertTarget(int player, int enemy, int piece, int value);
int AI_PickTargetSlot(int player, int weaponKind);
void AI_AssignWeapon(int player, int enemy, int weaponSlot, int targetSlot);
int AI_WeaponTargetSlot(int player, int weaponSlot);
void AI_ForgetPiece(int enemy, int piece);

// What the local viewer faces: kept apart from the player records, because each peer has its own
// viewer and camera and the shared world must not differ by them.
struct FacedView {
  uint8_t facedPlayer;   // the player the view faces; the viewer itself when none; 255 before the
                         // first look
  uint8_t scanCursor;    // the faced player's next piece to test, 255 = start over
  uint8_t covered[200];  // the faced player's buildings: 0 covered, 1 visible (one entry per piece
                         // index)
};
extern FacedView g_FacedView;
// Clears the view state (at every level start).
void View_Reset();
void View_UpdateFacedPlayer(int player);
void View_TestCover(int player, int enemy, int piece);
// Whether the piece of enemy q is covered by q's own walls and buildings as p sees it.
bool AI_PieceCovered(int player, int enemy, int piece);

// Aiming and turret steps.
void AI_Aim(int player, int weaponSlot);
void AI_PrepareShot(int player, int weaponSlot);
// Whether the player's weapons prepare their shots (measure the miss of a simulated shot before
// firing): computer skills above 4. Only a prepared shot's miss corrects the next aim.
bool AI_PreparesShots(int player);
// The miss correction of a computer weapon: its current aim is simulated again and the miss of
// that shot against the remembered target is stored in the weapon's unit word.
void AI_UpdateMissCorrection(int player, int weaponSlot);
void Weapon_TurnStep(int player, int weaponSlot);
// Angle conversions: 12-bit angle to half degrees (0-719) and back.
int AI_AngleToHalfDegrees(int32_t angle);
int32_t AI_HalfDegreesToAngle(int halfDegrees);
