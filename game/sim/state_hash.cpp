#include "game/sim/state_hash.h"

#include <bit>
#include <cstddef>
#include <type_traits>

#include "game/sim/sim_state_list.h"

namespace {

// Records hashed as raw bytes must have no padding and be laid out little-endian, so that their
// bytes are their fields in order on every peer.
static_assert(std::endian::native == std::endian::little);

struct Fnv64 {
  uint64_t h = 14695981039346656037ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 1099511628211ull;
    }
  }
  // One integer, least significant byte first.
  template <typename T>
  requires std::is_integral_v<T>
  void Int(T v) {
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(v);
    for (size_t i = 0; i < sizeof(T); ++i) {
      const uint8_t b = static_cast<uint8_t>(u & 0xFF);
      Bytes(&b, 1);
      if constexpr (sizeof(T) > 1) u = static_cast<U>(u >> 8);
    }
  }
  template <typename T, size_t N>
  void Ints(const T (&a)[N]) {
    for (const T& v : a) Int(v);
  }
  template <typename T>
  void Records(const T* a, size_t n) {
    static_assert(std::has_unique_object_representations_v<T>,
                  "a padded record needs field-by-field hashing");
    Bytes(a, n * sizeof(T));
  }
};

// A level record without its local-player byte: every peer's copy names its own player.
void LevelRecordFields(Fnv64& f, const LevelRecord& r) {
  LevelRecord copy = r;
  copy.localPlayer = 0;
  f.Records(&copy, 1);
}

void ProjectileFields(Fnv64& f, const ProjectileRecord& r) {
  f.Int(r.kind);
  f.Int(r.dragDenominator);
  f.Int(r.dragNumerator);
  f.Int(r.x);
  f.Int(r.y);
  f.Int(r.z);
  f.Int(r.vx);
  f.Int(r.vy);
  f.Int(r.vz);
  f.Int(r.thrustTicks);
  f.Int(r.heading);
  f.Int(r.elevation);
  f.Int(r.prevX);
  f.Int(r.prevY);
  f.Int(r.prevZ);
  f.Int(r.hitX);
  f.Int(r.hitY);
  f.Int(r.hitZ);
  f.Int(r.result);
  f.Int(r.simTicks);
}

// One listed value, as its kind of value is hashed.
template <sim_state::How H, class T>
void HashValue(Fnv64& f, T& v) {
  if constexpr (H == sim_state::kActions) {
    // Every record's common fields and its whole parameter block.
    f.Int(v.activeHead);
    f.Int(v.freeHead);
    for (const TimedAction& a : v.records) {
      f.Int(a.startTick);
      f.Int(a.endTick);
      f.Int(a.serial);
      f.Int(a.type);
      f.Int(a.subtype);
      f.Int(a.owner);
      f.Int(a.slot);
      f.Int(a.prev);
      f.Int(a.next);
      f.Bytes(a.p.raw, sizeof a.p.raw);
    }
  } else if constexpr (H == sim_state::kLevel) {
    if constexpr (std::is_array_v<T>) {
      for (const LevelRecord& r : v) LevelRecordFields(f, r);
    } else {
      LevelRecordFields(f, v);
    }
  } else if constexpr (H == sim_state::kProjectile) {
    ProjectileFields(f, v);
    f.Int(v.ticks);
  } else if constexpr (H == sim_state::kSeed) {
    f.Int(v());
  } else {
    // An integer, or a record or array of them without padding: its bytes are its values,
    // least significant byte first.
    f.Records(&v, 1);
  }
}

}  // namespace

uint64_t Sim_StateHash() {
  Fnv64 f;
#define ZW_HASH_SHARED(kind, how, record, field) \
  if (sim_state::kind == sim_state::kShared) HashValue<sim_state::how>(f, record field);
  ZW_SIM_STATE(ZW_HASH_SHARED)
#undef ZW_HASH_SHARED
  return f.h;
}
