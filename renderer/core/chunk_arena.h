// ChunkArena: a chunked allocator of the renderer's support code. Blocks carry a small header
// (size and free links); freed blocks are reused first, and when every block handed out is
// free again all chunks go back to the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace prs {

class ChunkArena {
 public:
  // Chunks of ((blockSize + 15) & ~3) x blocksPerChunk + 8 payload bytes.
  ChunkArena(int blocksPerChunk, int blockSize);
  // Chunks of 8 payload bytes (each allocation then gets a chunk of its own size).
  ChunkArena();
  ~ChunkArena();
  ChunkArena(const ChunkArena&) = delete;
  ChunkArena& operator=(const ChunkArena&) = delete;

  void* Alloc(size_t n);
  void Free(void* pointer);

  int ChunkCount() const;
  int HandedOut() const { return handedOut_; }
  int FreeBlocks() const { return freeCount_; }

 private:
  struct Block {
    size_t size;
    Block* next;
    Block* prev;
  };
  struct Chunk {
    Chunk* next;
    size_t size;
  };
  void Unlink(Block* b);
  void PushHead(Block* b);
  void PushTail(Block* b);
  void FreeChunks();
  Block* CarveFromChunk(size_t rounded);

  Chunk* chunks_ = nullptr;
  Chunk* current_ = nullptr;
  size_t fill_ = 0;
  Block* freeHead_ = nullptr;
  Block* freeTail_ = nullptr;
  int freeCount_ = 0;
  int handedOut_ = 0;
  size_t payload_;
};

}  // namespace prs
