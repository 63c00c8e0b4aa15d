#include "game/sim/sim_snapshot.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "game/sim/sim_state_list.h"

struct SimSnapshotData {
  std::vector<uint8_t> bytes;  // every listed value, in the list's order
};

namespace {

template <class T>
void Put(std::vector<uint8_t>& out, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

template <class T>
void Get(const uint8_t*& in, T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(&v, in, sizeof(T));
  in += sizeof(T);
}

// One listed value, as its kind of value is copied: the action pool with its bookkeeping, the
// generator through its seed, everything else as its bytes.
template <sim_state::How H, class T>
void SaveValue(std::vector<uint8_t>& out, T& v) {
  if constexpr (H == sim_state::kActions) {
    ActionPoolCopy copy;
    Action_SavePool(&copy);
    Put(out, copy);
  } else if constexpr (H == sim_state::kSeed) {
    Put(out, v());
  } else {
    Put(out, v);
  }
}

template <sim_state::How H, class T>
void RestoreValue(const uint8_t*& in, T& v) {
  if constexpr (H == sim_state::kActions) {
    ActionPoolCopy copy;
    Get(in, copy);
    Action_RestorePool(copy);
  } else if constexpr (H == sim_state::kSeed) {
    uint32_t seed = 0;
    Get(in, seed);
    Rng_Seed(seed);
  } else {
    Get(in, v);
  }
}

// The values the program starts with, taken before main runs: every listed value is
// initialised by then, as all of them are constants or zero.
const SimSnapshot& StartValues() {
  static SimSnapshot start;
  static const bool taken = (start.Take(), true);
  (void)taken;
  return start;
}
[[maybe_unused]] const bool kStartTaken = (StartValues(), true);

}  // namespace

SimSnapshot::SimSnapshot() : data_(std::make_unique<SimSnapshotData>()) {}
SimSnapshot::~SimSnapshot() = default;

void SimSnapshot::Take() {
  std::vector<uint8_t>& out = data_->bytes;
  out.clear();
#define ZW_SAVE(kind, how, record, field) SaveValue<sim_state::how>(out, record field);
  ZW_SIM_STATE(ZW_SAVE)
#undef ZW_SAVE
}

void SimSnapshot::Restore() const {
  if (data_->bytes.empty()) return;  // never taken
  const uint8_t* in = data_->bytes.data();
#define ZW_RESTORE(kind, how, record, field) RestoreValue<sim_state::how>(in, record field);
  ZW_SIM_STATE(ZW_RESTORE)
#undef ZW_RESTORE
}

void Sim_ResetState() { StartValues().Restore(); }
