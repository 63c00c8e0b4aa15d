/*
 * Hands out equal, zeroed blocks from calloc'd chunks, reusing freed blocks before carving new
 * ones. Setup fixes the stride that all carving offsets depend on, so it has to come before the
 * first Alloc. Free only returns a block to the list; memory goes back to the system in FreeAll,
 * which the destructor also calls.
 */
#include "renderer/core/block_pool.h"

#include <cstdlib>
#include <cstring>

namespace prs {
namespace {
constexpr size_t kChunkLink = sizeof(void*);
constexpr size_t kBlockLinks = 2 * sizeof(void*);
}  // namespace

CFixedMemBlockManager::~CFixedMemBlockManager() { FreeAll(); }

void CFixedMemBlockManager::Setup(int blocksPerChunk, int blockSize) {
  blocksPerChunk_ = blocksPerChunk > 0 ? blocksPerChunk : 1;
  blockSize_ = blockSize > 0 ? blockSize : 1;
  // Links in front of the user area; the stride keeps every block pointer-aligned.
  stride_ =
      (kBlockLinks + static_cast<size_t>(blockSize_) + alignof(void*) - 1) & ~(alignof(void*) - 1);
}

void* CFixedMemBlockManager::Alloc() {
  if (!IsSetUp()) return nullptr;
  BlockHeader* block = nullptr;
  if (freeHead_) {
    block = freeHead_;
    freeHead_ = block->nextFree;
    if (freeHead_) {
      freeHead_->prevFree = nullptr;
    } else {
      freeTail_ = nullptr;
    }
    --freeCount_;
  } else {
    const size_t chunkSize = kChunkLink + static_cast<size_t>(blocksPerChunk_) * stride_;
    if (!current_ || nextOffset_ + stride_ > chunkSize) {
      auto* chunk = static_cast<uint8_t*>(std::calloc(1, chunkSize));
      // Nothing has been changed yet, so a later Alloc can simply try again.
      if (!chunk) return nullptr;
      if (current_) {
        std::memcpy(current_, &chunk, sizeof chunk);  // link behind the current chunk
      } else {
        chunks_ = chunk;
      }
      current_ = chunk;
      nextOffset_ = kChunkLink;
    }
    block = reinterpret_cast<BlockHeader*>(current_ + nextOffset_);
    nextOffset_ += stride_;
  }
  ++used_;
  block->nextFree = block->prevFree = nullptr;
  void* user = reinterpret_cast<uint8_t*>(block) + kBlockLinks;
  // A reused block still holds its former user's data.
  std::memset(user, 0, static_cast<size_t>(blockSize_));
  return user;
}

void CFixedMemBlockManager::Free(void* user) {
  if (!user) return;
  // The links sit directly before the user pointer, so it must be one that Alloc returned, freed
  // once.
  auto* block = reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(user) - kBlockLinks);
  block->prevFree = nullptr;
  block->nextFree = freeHead_;
  if (freeHead_) {
    freeHead_->prevFree = block;
  } else {
    freeTail_ = block;
  }
  freeHead_ = block;
  ++freeCount_;
  --used_;
}

void CFixedMemBlockManager::FreeAll() {
  uint8_t* chunk = chunks_;
  while (chunk) {
    uint8_t* next = nullptr;
    // The link lies inside the chunk and must be read before the free. calloc left it null in the
    // last chunk.
    std::memcpy(&next, chunk, sizeof next);
    std::free(chunk);
    chunk = next;
  }
  chunks_ = current_ = nullptr;
  nextOffset_ = 0;
  freeHead_ = freeTail_ = nullptr;
  freeCount_ = used_ = 0;
}

int CFixedMemBlockManager::ChunkCount() const {
  int n = 0;
  for (uint8_t* chunk = chunks_; chunk;) {
    ++n;
    uint8_t* next = nullptr;
    std::memcpy(&next, chunk, sizeof next);
    chunk = next;
  }
  return n;
}

}  // namespace prs
