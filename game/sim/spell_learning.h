// Learning a spell is a player order like the others: the interface asks for it, and the
// learning, with its draw from the shared generator, is carried out by the simulation, in a
// network game on every peer at the tick the session stamped.
#pragma once

// The orders (players 0-3; others are ignored).
void Cmd_LearnSpell(int player);
void Cmd_CancelSpellLearning(int player);

// What the orders do when they are carried out; the session calls Spell_ApplyLearningOrder for
// the game event at its tick (cancel 0 learns, 1 cancels).
void Spell_BeginLearning(int player);
void Spell_CancelLearning(int player);
void Spell_ApplyLearningOrder(int player, int cancel);

// The spells the chapter allows as the next one to learn, with n spells learnt (bit k: spell
// 110 + k).
unsigned Spell_ChapterMask(int chapter, int learnt);
