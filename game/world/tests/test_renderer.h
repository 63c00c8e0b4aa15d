// A recording renderer for the presentation's tests: it takes over the game's renderer slots
// for its lifetime, records the calls the tests look at with their arguments, and answers
// from values a test sets. Slots it does not take stay empty (the call does nothing, gives 0).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/core/renderer_binding.h"

struct IndexedBuffer {
  std::vector<PolyVertexCOL> positions;
  std::vector<float> coords;
  std::vector<uint8_t> corners;  // 3 bytes a vertex
};

struct TriangleRun {
  TextureHandle texture;
  int firstIndex;  // offset of its first triangle's indices in the cached list
  int count;
};

class TestRenderer {
 public:
  TestRenderer();
  ~TestRenderer();
  TestRenderer(const TestRenderer&) = delete;
  TestRenderer& operator=(const TestRenderer&) = delete;

  static TestRenderer& Current();

  // Answers.
  ProjectionData projection{};
  int boxVisible = 1;
  std::map<int, TextureHandle> textures;  // by id
  std::map<TextureHandle, int> widths;
  int containerCount = 0;

  // Records.
  std::vector<std::string> calls;  // name and arguments, one line a call
  std::vector<IndexedBuffer> buffers;
  std::vector<TriangleRun> runs;
  std::vector<std::vector<PolyVertexCOL>> polygons;
  std::vector<std::vector<PolyVertexCOLUV>> spriteQuads;
  std::vector<std::vector<PolyVertexUV>> flakes;
  TextureHandle source = nullptr;
  const uint8_t* triangleBase = nullptr;  // the first triangle list handed over

  // A handle for a made texture (distinct, never dereferenced).
  TextureHandle NewHandle();
  int Count(const std::string& prefix) const;

 private:
  RendererSlots saved_;
  TestRenderer* previous_ = nullptr;
  intptr_t nextHandle_ = 0x1000;
};
