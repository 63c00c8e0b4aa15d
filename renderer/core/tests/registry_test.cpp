/*
 * Exercises the object registry's insertion-order walk, lookup and removal, then block reuse in
 * the fixed-size pool and the chunk arena. The registry tests use made-up addresses that serve
 * only as keys and are not dereferenced here. Each test builds its own container, so none relies
 * on another's state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "renderer/core/block_pool.h"
#include "renderer/core/chunk_arena.h"
#include "renderer/core/registry.h"

namespace {

void* P(uintptr_t v) { return reinterpret_cast<void*>(v); }

// Follows First and Next until null, so the keys come out in link order and an empty registry
// gives an empty vector.
std::vector<void*> Walk(prs::CObjectRegistry& r) {
  std::vector<void*> out;
  for (auto* n = r.First(); n; n = r.Next(n)) out.push_back(n->key);
  return out;
}

TEST(RegistryTest, OrderedWalkFollowsInsertion) {
  prs::CObjectRegistry r("test");
  r.Add(P(0x3000));
  r.Add(P(0x1000));
  r.Add(P(0x2000));
  EXPECT_EQ(Walk(r), (std::vector<void*>{P(0x3000), P(0x1000), P(0x2000)}));
  EXPECT_EQ(r.At(1), P(0x1000));
  // Three entries end at index 2, so 3 and -1 test both sides of the range.
  EXPECT_EQ(r.At(3), nullptr);
  EXPECT_EQ(r.At(-1), nullptr);
}

TEST(RegistryTest, EqualByteSumsShareABucketAndAreBothFound) {
  // 0x0102 and 0x0201 have the same byte sum.
  ASSERT_EQ(prs::CObjectRegistry::BucketOf(P(0x0102)), prs::CObjectRegistry::BucketOf(P(0x0201)));
  prs::CObjectRegistry r("test");
  r.Add(P(0x0102));
  r.Add(P(0x0201));
  EXPECT_TRUE(r.Contains(P(0x0102)));
  EXPECT_TRUE(r.Contains(P(0x0201)));
  EXPECT_EQ(r.Remove(P(0x0102)), 1);
  EXPECT_FALSE(r.Contains(P(0x0102)));
  EXPECT_TRUE(r.Contains(P(0x0201)));
}

TEST(RegistryTest, RemovingAnAbsentObjectChangesNothing) {
  prs::CObjectRegistry r("test");
  r.Add(P(0x10));
  EXPECT_EQ(r.Remove(P(0x20)), 0);
  EXPECT_EQ(r.Count(), 1);
}

TEST(RegistryTest, AnObjectAddedTwiceMustBeRemovedTwice) {
  prs::CObjectRegistry r("test");
  r.Add(P(0x10));
  r.Add(P(0x10));
  // Duplicates are kept as separate entries: each Remove takes out one and returns 1, so the key
  // is still found after the first.
  EXPECT_EQ(r.Remove(P(0x10)), 1);
  EXPECT_TRUE(r.Contains(P(0x10)));
  EXPECT_EQ(r.Remove(P(0x10)), 1);
  EXPECT_FALSE(r.Contains(P(0x10)));
  r.Add(P(1));
  r.Add(P(2));
  r.Clear();
  EXPECT_EQ(r.Count(), 0);
  EXPECT_EQ(r.First(), nullptr);
}

TEST(BlockPoolTest, ReusesFreedBlocksAndGrowsByChunks) {
  prs::CFixedMemBlockManager pool;
  pool.Setup(2, 24);
  void* a = pool.Alloc();
  void* b = pool.Alloc();
  // The pool was set up with 2, so the third block needs a second chunk.
  void* c = pool.Alloc();
  EXPECT_EQ(pool.ChunkCount(), 2);
  pool.Free(b);
  EXPECT_EQ(pool.Alloc(), b);
  EXPECT_EQ(pool.UsedCount(), 3);
  pool.Free(a);
  pool.Free(c);
}

TEST(ChunkArenaTest, AllBlocksFreedReturnsTheChunks) {
  prs::ChunkArena arena(4, 32);
  void* a = arena.Alloc(32);
  void* b = arena.Alloc(2000);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(arena.ChunkCount(), 1);
  arena.Free(a);
  // Block b is still handed out, so freeing a must not give back every chunk.
  EXPECT_GE(arena.ChunkCount(), 1);
  void* again = arena.Alloc(16);
  EXPECT_EQ(again, a);  // the freed block is reused first
  arena.Free(again);
  arena.Free(b);
  EXPECT_EQ(arena.ChunkCount(), 0);
  EXPECT_EQ(arena.HandedOut(), 0);
}

}  // namespace
