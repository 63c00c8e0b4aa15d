// The Direct3D batch: everything drawn into the 3D back buffer is appended here (vertices into
// a vertex buffer, indices into a list, state changes into a byte-coded command stream) and
// replayed on the device when the batch is flushed. Two batches alternate.
#pragma once

#include <cstdint>

namespace prs {

// The transformed-and-lit vertex (32 bytes, the device's vertex layout).
struct BatchVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};
static_assert(sizeof(BatchVertex) == 32, "BatchVertex is the device's 32-byte vertex");

enum BatchOpcode : uint8_t {
  kOpTriangles = 3,
  kOpTexture = 4,
  kOpLines = 5,
  kOpFogOn = 7,
  kOpFogOff = 8,
  kOpZModeLessEqual = 9,
  kOpZModeAlways = 10,
  kOpZWriteOn = 11,
  kOpZWriteOff = 12,
  kOpZMode = 15,
  kOpLastPixelOn = 17,
  kOpLastPixelOff = 18,
  kOpClear = 19,
};

inline constexpr int kBatchVertices = 2064;
inline constexpr int kBatchStreamBytes = 4128;
inline constexpr int kBatchIndices = 6 * 2064;
inline constexpr int kMaxPolygonCorners = 10;

// 1 when both batches exist (0: no Direct3D object or vertex buffer).
int Batch_Create();
void Batch_Destroy();
bool Batch_Exists();
void Batch_CommitVertices();
void Batch_SetTexture(int textureId);
void Batch_FogOn();
void Batch_FogOff();
void Batch_ZWriteOn();
void Batch_ZWriteOff();
void Batch_SetZMode(uint8_t mode);
void Batch_ResetZMode();
void Batch_Clear(uint8_t flags, uint32_t color, uint32_t value);
void Batch_AddQuad();
void Batch_AddLine2D();
void Batch_AddLine3D();
void Batch_EmitStrip(int count, BatchVertex* const* corners);
void Batch_EmitFan(int count, BatchVertex* const* corners);
// The emitter pair the polygon code calls (draw mode 0: strip and fan; 1: nothing).
using BatchEmitter = void (*)(int count, BatchVertex* const* corners);
BatchEmitter Batch_StripEmitter();
BatchEmitter Batch_FanEmitter();
void Batch_SetDrawMode(int mode);

// Low-level access of the mesh and vertex-buffer paths, which write vertices straight into
// the locked buffer. Whether the batch takes appends now:
bool Batch_Ready();
int Batch_VertexCount();
int Batch_IndexCount();
int Batch_StreamLength();
// The first vertex slot after the counted ones (room for kBatchVertices in all).
BatchVertex* Batch_VertexWrite();
// Counts n vertices written at Batch_VertexWrite (they are committed separately).
void Batch_AddVertices(int n);
void Batch_AppendIndex(int index);
// Indexed-triangle commands for count triangles whose indices were appended: the last
// command grows when it ends the stream, up to 255; the rest go into new commands.
void Batch_AppendTriangles(int count);
// The next triangles start a command of their own.
void Batch_CloseTriangles();

// The shadows of the batched states (-1 unknown).
int Batch_FogShadow();
int Batch_ZModeShadow();
int Batch_ZWriteShadow();
void Batch_ResetShadows();
// The shadows travel with each screen's render context (three values).
void Batch_SaveShadows(int* out);
void Batch_LoadShadows(const int* in);

// The 2D templates filled by the back buffer's 2D drawing.
BatchVertex* Batch_QuadTemplate();    // four vertices
BatchVertex* Batch_Line2DTemplate();  // two vertices
BatchVertex* Batch_Line3DTemplate();  // two vertices
void Batch_RefreshTemplates();

// What the current batch holds (tests).
struct BatchView {
  const uint8_t* stream = nullptr;
  int streamLength = 0;
  int vertexCount = 0;
  int indexCount = 0;
  const uint16_t* indices = nullptr;
  const BatchVertex* vertices = nullptr;
  unsigned flushCounter = 0;
};
BatchView Batch_View();
// Flushes that replayed a non-empty stream (tests).
int Batch_ReplayCount();

}  // namespace prs
