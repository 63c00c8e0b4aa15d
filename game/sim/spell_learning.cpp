#include "game/sim/spell_learning.h"

#include <bit>
#include <cstdint>

#include "game/sim/event_writers.h"
#include "game/sim/game_events.h"
#include "game/sim/level_record.h"
#include "game/sim/order_listener.h"
#include "game/sim/order_loopback.h"
#include "game/sim/player_records.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"

namespace {

constexpr int16_t kLearningTicks = 30;

bool ValidPlayer(int player) { return player >= 0 && player < kPlayers; }

}  // namespace

unsigned Spell_ChapterMask(int chapter, int learnt) {
  if ((chapter >= 1 && chapter <= 4) || chapter == 6) return 0xFFFu;
  if (learnt == 1) return 0x4Fu;   // below 7, neither 4 nor 5
  if (learnt == 2) return 0xFB0u;  // at least 4, not 6
  return 0xFFFu;
}

void Spell_BeginLearning(int player) {
  if (!ValidPlayer(player)) return;
  PlayerRecord& r = g_Players[player];
  const int learnt = std::popcount(r.spellsLearnt);
  const uint32_t offered = Level_Current().spellsOffered[player];
  // The candidates: offered, not yet learnt and allowed by the chapter. The pick is the
  // (draw mod count)-th of them, so one draw always ends the choice.
  const uint32_t candidates =
      offered & 0xFFFu & ~r.spellsLearnt & Spell_ChapterMask(g_Sim.chapter, learnt);
  int k = 12 + (r.researchScript & 3);
  if (learnt < 4 && candidates != 0) {
    int pick = static_cast<int>(static_cast<uint32_t>(Rng_Next()) % std::popcount(candidates));
    for (int bit = 0; bit < 12; ++bit) {
      if (!(candidates & (1u << bit))) continue;
      if (pick-- == 0) {
        k = bit;
        break;
      }
    }
  }
  r.spellCountdown = kLearningTicks;
  r.spellItem = static_cast<uint8_t>(110 + k);
}

void Spell_CancelLearning(int player) {
  if (!ValidPlayer(player)) return;
  g_Players[player].spellCountdown = 0;
  g_Players[player].spellItem = 0;
}

void Spell_ApplyLearningOrder(int player, int cancel) {
  if (cancel) {
    Spell_CancelLearning(player);
  } else {
    Spell_BeginLearning(player);
  }
}

// Every peer carries the order out at its stamped tick; a local game at once.
void Cmd_LearnSpell(int player) {
  const OrderNote note(player, "learnspell", {});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteLearnSpell(e, player, 0));
}

void Cmd_CancelSpellLearning(int player) {
  const OrderNote note(player, "cancelspell", {});
  uint8_t e[kMaxEventSize];
  Order_Submit(e, Event_WriteLearnSpell(e, player, 1));
}
