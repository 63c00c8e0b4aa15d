// The depth sort table: polygons of sorted objects are filed by mean depth into 2^bits
// buckets and drawn after the object walk, farthest bucket first.
#pragma once

#include <cstdint>

namespace prs {

struct PolygonVertex;

inline constexpr uint32_t kSortStrip = 0x97;
inline constexpr uint32_t kSortFan = 0x96;

struct SortSettings {
  int bits = 0;
  int size = 0;
  float scale = 1.0f;
};
SortSettings& Sort_Settings();

// Grows the buckets and the pool to the settings and resets the pool cursor.
void Sort_PrepareBuffers();
void Sort_FreeBuffers();
void Sort_ClearBuckets();
void Sort_InsertPolygon(int n, PolygonVertex* const* list);
void Sort_InsertClippedPolygon(int n, PolygonVertex* const* list);
void Sort_DrawBuckets();

// The bucket of a mean depth with the current settings.
int Sort_BucketOf(float meanDepth);
// Entries filed since the last prepare, and the bytes they took (tests).
int Sort_EntryCount();
int Sort_PoolUsed();

}  // namespace prs
