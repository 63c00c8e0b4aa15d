/*
 * Serves blocks of varying size from a linked list of malloc'd chunks. Alloc tries a few free
 * blocks and then carves from the current chunk, while Free puts the block back at the head of the
 * list. When the last block handed out is freed, all chunks are released at once.
 */
#include "renderer/core/chunk_arena.h"

#include <cstdlib>

namespace prs {
namespace {
constexpr size_t kAlign = alignof(std::max_align_t);
size_t RoundUp(size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }
}  // namespace

ChunkArena::ChunkArena(int blocksPerChunk, int blockSize)
    : payload_(((static_cast<size_t>(blockSize > 0 ? blockSize : 0) + 15) & ~size_t{3}) *
                   static_cast<size_t>(blocksPerChunk > 0 ? blocksPerChunk : 1) +
               8) {}

ChunkArena::ChunkArena() : payload_(8) {}

ChunkArena::~ChunkArena() { FreeChunks(); }

void ChunkArena::Unlink(Block* b) {
  if (b->prev) b->prev->next = b->next;
  else freeHead_ = b->next;
  if (b->next) b->next->prev = b->prev;
  else freeTail_ = b->prev;
  b->next = b->prev = nullptr;
  --freeCount_;
}

void ChunkArena::PushHead(Block* b) {
  b->prev = nullptr;
  b->next = freeHead_;
  if (freeHead_) freeHead_->prev = b;
  else freeTail_ = b;
  freeHead_ = b;
  ++freeCount_;
}

void ChunkArena::PushTail(Block* b) {
  b->next = nullptr;
  b->prev = freeTail_;
  if (freeTail_) freeTail_->next = b;
  else freeHead_ = b;
  freeTail_ = b;
  ++freeCount_;
}

void ChunkArena::FreeChunks() {
  for (Chunk* c = chunks_; c;) {
    Chunk* next = c->next;
    std::free(c);
    c = next;
  }
  chunks_ = current_ = nullptr;
  fill_ = 0;
  freeHead_ = freeTail_ = nullptr;
  freeCount_ = 0;
  handedOut_ = 0;
}

ChunkArena::Block* ChunkArena::CarveFromChunk(size_t rounded) {
  const size_t header = RoundUp(sizeof(Chunk));
  // size excludes the chunk header, and fill_ counts from behind it.
  if (current_ && fill_ + rounded <= current_->size) {
    auto* b = reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(current_) + header + fill_);
    fill_ += rounded;
    return b;
  }
  if (current_) {
    // A large rest of the old chunk becomes a free block first.
    const size_t rest = current_->size - fill_;
    if (rest > 1052) {
      auto* b = reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(current_) + header + fill_);
      b->size = rest;
      PushHead(b);
      // Marking the chunk full keeps the same rest from being listed twice if the malloc below
      // fails and Alloc is called again.
      fill_ = current_->size;
    }
  }
  size_t size = RoundUp(payload_ + 8);
  // A request larger than the usual payload gets a chunk big enough for itself plus a normal
  // payload.
  if (rounded > payload_) size = RoundUp(payload_ + rounded + 8);
  auto* chunk = static_cast<Chunk*>(std::malloc(header + size));
  if (!chunk) return nullptr;
  chunk->next = nullptr;
  chunk->size = size;
  if (current_) current_->next = chunk;
  else chunks_ = chunk;
  current_ = chunk;
  fill_ = rounded;
  return reinterpret_cast<Block*>(reinterpret_cast<uint8_t*>(chunk) + header);
}

void* ChunkArena::Alloc(size_t n) {
  // Keeps the additions and rounding below from wrapping around.
  if (n > SIZE_MAX / 2) return nullptr;
  const size_t rounded = RoundUp(RoundUp(sizeof(Block)) + n);
  // At most the first four free blocks are looked at; smaller ones move to the back.
  const int looks = freeCount_ < 4 ? freeCount_ : 4;
  for (int i = 0; i < looks && freeHead_; ++i) {
    Block* b = freeHead_;
    // A fitting block is handed out whole and keeps its size, so a small request can occupy a
    // large block.
    if (b->size >= rounded) {
      Unlink(b);
      ++handedOut_;
      return reinterpret_cast<uint8_t*>(b) + RoundUp(sizeof(Block));
    }
    Unlink(b);
    PushTail(b);
  }
  Block* b = CarveFromChunk(rounded);
  if (!b) return nullptr;
  b->size = rounded;
  b->next = b->prev = nullptr;
  ++handedOut_;
  return reinterpret_cast<uint8_t*>(b) + RoundUp(sizeof(Block));
}

void ChunkArena::Free(void* pointer) {
  if (!pointer) return;
  auto* b = reinterpret_cast<Block*>(static_cast<uint8_t*>(pointer) - RoundUp(sizeof(Block)));
  PushHead(b);
  // The count must match the live blocks exactly, since reaching zero invalidates every chunk and
  // empties the free list.
  if (--handedOut_ == 0) FreeChunks();
}

int ChunkArena::ChunkCount() const {
  int n = 0;
  for (Chunk* c = chunks_; c; c = c->next) ++n;
  return n;
}

}  // namespace prs
