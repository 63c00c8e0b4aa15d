#include "renderer/scene/sort_table.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "renderer/include/prismara.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/scene_memory.h"

namespace prs {
namespace {

// Entries link by pool offset + 1 (0 ends a bucket), which keeps the head at 16 bytes.
struct SortEntry {
  uint32_t tag;
  uint32_t next;
  uint32_t n;
  int32_t texture;
  // n batch vertices follow
};
constexpr size_t kEntryHead = sizeof(SortEntry);
static_assert(kEntryHead == 16, "an entry's head is 16 bytes");
// The pool's budget is counted as if each corner took a whole pipeline corner, so the table
// holds as many polygons as before; only the vertex each corner draws with is stored.
constexpr size_t kCornerBytes = sizeof(PolygonVertex);
constexpr size_t kStoredCornerBytes = sizeof(BatchVertex);

SortSettings g_settings;
uint32_t* g_buckets = nullptr;
int g_bucketCount = 0;
uint8_t* g_pool = nullptr;
size_t g_poolSize = 0;  // the requested size at the last growth
uint8_t* g_cursor = nullptr;
size_t g_charged = 0;  // the budget taken by the entries filed since the last prepare
int g_entries = 0;
// The buckets filed into since the last clear, a bit each, and the range of their words
// (empty while low > high): a scene files into few of the 32768 buckets, and only these are
// walked and cleared.
constexpr int kMaxBuckets = 1 << 16;
uint64_t g_filled[kMaxBuckets / 64] = {};
int g_low = 0, g_high = -1;

void ForgetFilled() {
  if (g_low <= g_high) {
    std::memset(g_filled + g_low, 0, sizeof(uint64_t) * static_cast<size_t>(g_high - g_low + 1));
  }
  g_low = 0;
  g_high = -1;
}

int Mask() { return g_bucketCount > 0 ? g_bucketCount - 1 : 0; }

void Insert(uint32_t tag, int n, PolygonVertex* const* list) {
  if (!g_buckets || !g_pool || n < 3 || n > kMaxPolygonCorners) return;
  const size_t charge = kEntryHead + kCornerBytes * static_cast<size_t>(n);
  // The whole entry must fit before the pool's end, not only its start before the limit.
  if (g_charged + charge > g_poolSize) return;
  g_charged += charge;
  auto* e = reinterpret_cast<SortEntry*>(g_cursor);
  const uint32_t link = static_cast<uint32_t>(g_cursor - g_pool) + 1;
  g_cursor += kEntryHead + kStoredCornerBytes * static_cast<size_t>(n);
  e->tag = tag;
  e->n = static_cast<uint32_t>(n);
  e->texture = Pipeline_Buffer().texture;
  auto* slots = reinterpret_cast<BatchVertex*>(e + 1);
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    std::memcpy(&slots[i], &list[i]->b, sizeof(BatchVertex));
    sum += list[i]->b.z;
  }
  const int bucket = Sort_BucketOf(sum / static_cast<float>(n));
  e->next = g_buckets[bucket];
  g_buckets[bucket] = link;
  const int word = bucket >> 6;
  g_filled[word] |= uint64_t{1} << (bucket & 63);
  if (g_low > g_high) {
    g_low = g_high = word;
  } else if (word < g_low) {
    g_low = word;
  } else if (word > g_high) {
    g_high = word;
  }
  ++g_entries;
}

// One bucket's entries in their chain's order (the last filed first).
void DrawBucket(uint32_t link, PolygonBuffer& p) {
  while (link) {
    auto* e = reinterpret_cast<SortEntry*>(g_pool + link - 1);
    link = e->next;
    if (e->texture != p.lastTexture) {
      p.lastTexture = e->texture;
      Batch_SetTexture(e->texture);
    }
    auto* slots = reinterpret_cast<BatchVertex*>(e + 1);
    BatchVertex* list[kMaxPolygonCorners];
    const int n = static_cast<int>(e->n);
    for (int i = 0; i < n; ++i) list[i] = &slots[i];
    if (e->tag == kSortFan) Batch_FanEmitter()(n, list);
    else Batch_StripEmitter()(n, list);
  }
}

}  // namespace

SortSettings& Sort_Settings() { return g_settings; }

int Sort_BucketOf(float mean) {
  const float key = mean * g_settings.scale;
  const int mask = Mask();
  // Keys beyond the integer range go to the ends, as the clamp below does for the rest.
  if (!(key >= 0.0f)) return 0;
  if (key >= static_cast<float>(mask) + 1.0f) return mask;
  const int k = static_cast<int>(key);  // truncation, the rounding the game keeps
  return k > mask ? mask : k;
}

void Sort_PrepareBuffers() {
  const int wanted = 1 << (g_settings.bits < 0 ? 0 : g_settings.bits > 16 ? 16 : g_settings.bits);
  if (!g_buckets || wanted > g_bucketCount) {
    SceneMem_Free(g_buckets);
    g_buckets = static_cast<uint32_t*>(SceneMem_Alloc(sizeof(uint32_t) * wanted));
    g_bucketCount = g_buckets ? wanted : 0;
    if (g_buckets) std::memset(g_buckets, 0, sizeof(uint32_t) * wanted);
    ForgetFilled();
  }
  const size_t size = g_settings.size > 0 ? static_cast<size_t>(g_settings.size) : 0;
  if (size > g_poolSize || (!g_pool && size > 0)) {
    SceneMem_Free(g_pool);
    g_pool = static_cast<uint8_t*>(SceneMem_Alloc(size + 512));
    g_poolSize = g_pool ? size : 0;
  }
  g_cursor = g_pool;
  g_charged = 0;
  g_entries = 0;
}

void Sort_FreeBuffers() {
  SceneMem_Free(g_buckets);
  SceneMem_Free(g_pool);
  g_buckets = nullptr;
  g_pool = g_cursor = nullptr;
  g_charged = 0;
  g_bucketCount = 0;
  g_poolSize = 0;
  g_entries = 0;
  ForgetFilled();
}

void Sort_ClearBuckets() {
  if (g_buckets) {
    for (int w = g_low; w <= g_high; ++w) {
      for (uint64_t bits = g_filled[w]; bits; bits &= bits - 1)
        g_buckets[w * 64 + std::countr_zero(bits)] = 0;
    }
  }
  ForgetFilled();
}

void Sort_InsertPolygon(int n, PolygonVertex* const* list) { Insert(kSortStrip, n, list); }
void Sort_InsertClippedPolygon(int n, PolygonVertex* const* list) { Insert(kSortFan, n, list); }

void Sort_DrawBuckets() {
  if (!g_buckets) return;
  PolygonBuffer& p = Pipeline_Buffer();
  for (int w = g_high; w >= g_low; --w) {
    for (uint64_t bits = g_filled[w]; bits;) {
      const int top = 63 - std::countl_zero(bits);
      bits &= ~(uint64_t{1} << top);
      DrawBucket(g_buckets[w * 64 + top], p);
    }
  }
}

int Sort_EntryCount() { return g_entries; }
int Sort_PoolUsed() { return g_pool ? static_cast<int>(g_charged) : 0; }

}  // namespace prs

using namespace prs;

extern "C" {

int prs_InitSorttable(int bits, int size) {
  if (bits < 0 || bits > 16) return 0;
  g_settings.bits = bits;
  g_settings.size = size;
  g_settings.scale = 1.0f;
  return 1;
}

int prs_CleanupSorttable(void) {
  g_settings = SortSettings{};
  Pipeline_SortSwitch() = 0;
  return 0;
}

void prs_SetSortScaleValue(float scale) { g_settings.scale = scale; }
void prs_EnableSortFlags(int bits) { Pipeline_SortSwitch() |= static_cast<uint32_t>(bits); }
void prs_DisableSortFlags(int bits) { Pipeline_SortSwitch() &= ~static_cast<uint32_t>(bits); }

}  // extern "C"
