// The simulation's state list: every listed value, changed in turn, moves the state hash exactly
// when it is shared, and both a snapshot and the reset bring it back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/sim/sim_snapshot.h"
#include "game/sim/sim_state_list.h"
#include "game/sim/state_hash.h"

namespace {

template <class T>
std::vector<uint8_t> BytesOf(const T& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  return std::vector<uint8_t>(p, p + sizeof(T));
}

// Every byte of the value turned over (the generator through its seed).
template <sim_state::How H, class T>
void Invert(T& v) {
  if constexpr (H == sim_state::kSeed) {
    Rng_Seed(~v());
  } else {
    auto* p = reinterpret_cast<uint8_t*>(&v);
    for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(~p[i]);
  }
}

template <sim_state::How H, class T>
std::vector<uint8_t> Value(T& v) {
  if constexpr (H == sim_state::kSeed) return BytesOf(v());
  else return BytesOf(v);
}

struct Entry {
  const char* name;
  sim_state::Kind kind;
  void (*invert)();
  std::vector<uint8_t> (*value)();
};

#define ZW_TEST_ENTRY(kind, how, record, field) \
  Entry{#record #field, sim_state::kind, [] { Invert<sim_state::how>(record field); }, \
        [] { return Value<sim_state::how>(record field); }},
const Entry kEntries[] = {ZW_SIM_STATE(ZW_TEST_ENTRY)};
#undef ZW_TEST_ENTRY

TEST(StateList, EveryValueMovesTheHashExactlyWhenSharedAndComesBack) {
  Sim_ResetState();
  int shared = 0;
  for (const Entry& e : kEntries) {
    SCOPED_TRACE(e.name);
    const uint64_t hash = Sim_StateHash();
    const std::vector<uint8_t> before = e.value();
    SimSnapshot snapshot;
    snapshot.Take();

    e.invert();
    ASSERT_NE(e.value(), before);
    EXPECT_EQ(Sim_StateHash() != hash, e.kind == sim_state::kShared);
    shared += e.kind == sim_state::kShared;

    snapshot.Restore();
    EXPECT_EQ(e.value(), before);
    EXPECT_EQ(Sim_StateHash(), hash);

    e.invert();
    Sim_ResetState();
    EXPECT_EQ(e.value(), before);
    EXPECT_EQ(Sim_StateHash(), hash);
  }
  EXPECT_GT(shared, 0);
}

// The statistics screen's spell spending is kept from tick to tick with the rest of the history:
// a peer whose spell history differs must be told by the hash, and a snapshot must bring it back.
TEST(StateList, TheSpellHistoryIsSharedAndComesBack) {
  Sim_ResetState();
  const uint64_t hash = Sim_StateHash();
  SimSnapshot snapshot;
  snapshot.Take();
  g_SpellHistory[2][7] = static_cast<uint16_t>(~g_SpellHistory[2][7]);
  EXPECT_EQ(Stats_SpellSample(2, 7), 0xFFFF);
  EXPECT_NE(Sim_StateHash(), hash);
  snapshot.Restore();
  EXPECT_EQ(Stats_SpellSample(2, 7), 0);
  EXPECT_EQ(Sim_StateHash(), hash);
  g_SpellHistory[0][49] = 300;
  Sim_ResetState();
  EXPECT_EQ(Stats_SpellSample(0, 49), 0);
  EXPECT_EQ(Sim_StateHash(), hash);

  bool listed = false;
  for (const Entry& e : kEntries)
    if (std::strcmp(e.name, "g_SpellHistory") == 0) listed = e.kind == sim_state::kShared;
  EXPECT_TRUE(listed);
}

}  // namespace
