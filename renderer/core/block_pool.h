// CFixedMemBlockManager: a pool of equal blocks carved from chunks, for the nodes of the clip
// regions and the registries. Blocks are handed out 8 bytes after their start (the free-list
// links live in front of the user area); freed blocks go to the head of the free list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prs {

class CFixedMemBlockManager {
 public:
  CFixedMemBlockManager() = default;
  ~CFixedMemBlockManager();
  CFixedMemBlockManager(const CFixedMemBlockManager&) = delete;
  CFixedMemBlockManager& operator=(const CFixedMemBlockManager&) = delete;

  // blocksPerChunk blocks of blockSize bytes each; may be called once, before the first Alloc.
  void Setup(int blocksPerChunk, int blockSize);
  bool IsSetUp() const { return stride_ != 0; }
  // A zero-filled block of the set-up size; null when out of memory.
  void* Alloc();
  void Free(void* block);
  // Frees every chunk; every block handed out becomes invalid.
  void FreeAll();

  int UsedCount() const { return used_; }
  int FreeCount() const { return freeCount_; }
  int ChunkCount() const;

 private:
  struct BlockHeader {
    BlockHeader* nextFree;
    BlockHeader* prevFree;
  };
  int blocksPerChunk_ = 0;
  int blockSize_ = 0;
  size_t stride_ = 0;
  uint8_t* chunks_ = nullptr;   // first chunk; each chunk's first word links the next
  uint8_t* current_ = nullptr;  // the chunk new blocks are carved from
  size_t nextOffset_ = 0;       // of the next never-used block in the current chunk
  BlockHeader* freeHead_ = nullptr;
  BlockHeader* freeTail_ = nullptr;
  int freeCount_ = 0;
  int used_ = 0;
};

}  // namespace prs
