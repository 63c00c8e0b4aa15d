// The wizard's spells (timed action type 8) and the spell state they share with the rest of
// the rules.
#pragma once

#include <cstdint>

struct SpellParams {
  int16_t caster;
  int16_t target;
  int16_t kind;  // 110-125
  int16_t count;
  int16_t cellX;  // spell 114: the chosen weapon's cell at its end
  int16_t cellZ;
  int16_t random;  // the order's random value; a working value of spells 114, 115 and 119
  int16_t accumulator;
  int16_t interval;  // spell 119
  uint8_t bytes[24];
};
static_assert(sizeof(SpellParams) <= 44);

struct SpellState {
  uint8_t stormCount;
  uint8_t goldSpellCount[4];
  uint8_t iceCount[4];
  uint8_t lastSpellKind;  // the local player's (the narrator keeps the tick)
};
extern SpellState g_Spells;

// Duration of a spell kind in units of 16 ticks (0 outside 110-125).
int Spell_Duration(int kind);
void Spell_ResetState();
void Spell_Start(int action);
void Spell_Update(int action);
void Spell_Finish(int action);
