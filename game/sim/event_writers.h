// The game event of each player order, written as every peer reads it (game/sim/game_events.h).
// Each writer fills `event` (at least kMaxEventSize bytes), stamped with the current tick, and
// gives its size, or 0 when the order carries nothing a peer would carry out. The writers
// change no game state but the shared generator's draws of a local spell.
#pragma once

#include <cstdint>

int Event_WriteBuild(uint8_t* event, int player, int kind, int x, int z, int rotation);
int Event_WriteRepair(uint8_t* event, int player, int piece, int hitPoints);
int Event_WriteDemolish(uint8_t* event, int player, int kind, int index);
int Event_WriteSetHeading(uint8_t* event, int player, int slot, int value);
// One range of the upgrade; the walls' range brings the gates' as an order of its own.
int Event_WriteUpgrade(uint8_t* event, int player, int fromKind, int toKind);
int Event_WriteResearch(uint8_t* event, int player, int item);
int Event_WriteCancelResearch(uint8_t* event, int player, int reason);
int Event_WriteSendGold(uint8_t* event, int player, int target, int amount);
// The random bytes come from the shared generator in a local game and from the issuer's own
// generator in a network game, where only the issuing peer writes the event.
int Event_WriteCastSpell(uint8_t* event, int player, int target, int spell, int count);
// A weapon's shot with its launch point and aim (Weapon_LaunchAim); a unit's carries none.
int Event_WriteFire(uint8_t* event, int player, int slot);
int Event_WriteLearnSpell(uint8_t* event, int player, int cancel);
int Event_WriteSetTarget(uint8_t* event, int player, int target, int index);
int Event_WritePlayerSetting(uint8_t* event, int player, int setting, int a, int b);

// Where a weapon's shot leaves the barrel and how it is aimed, from the weapon's orientation:
// the one reckoning of the direct shot and of the fire event.
struct LaunchAim {
  int16_t x, y, z;
  int16_t heading, elevation;
};
LaunchAim Weapon_LaunchAim(int player, int slot);
// World heading and elevation angle of a weapon's current orientation.
void Weapon_AimAngles(int player, int slot, int32_t* heading, int32_t* elevation);
