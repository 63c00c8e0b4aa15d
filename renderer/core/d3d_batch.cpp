/*
 * Collects triangles, lines and state changes for Direct3D and draws them later in one go. Append
 * functions put vertices into a locked vertex buffer, indices into an array and commands into a
 * byte stream; AfterAppend decides when to commit or flush. Flush swaps the two batches, has
 * Replay walk the full one's stream, then locks the other for new work. Batch_CommitVertices has
 * to reach each vertex once before drawing, as it applies fog and converts depth. Without a
 * successful Batch_Create the append calls do nothing.
 */
#include "renderer/core/d3d_batch.h"

#include <cstring>

#include "renderer/core/back_buffer.h"
#include "renderer/core/render_state.h"
#include "renderer/core/texture_cache.h"
#include "renderer/core/texture_table.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/fog.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/vertex_buffer.h"

namespace prs {
namespace {

using zw::display::VertexBuffer;

// lastTriangle and lastLine hold the stream offset just past the latest command of their kind, or
// -1, so its count byte sits one below. Vertices from committed up to vertexCount still await
// conversion. A null locked means the buffer cannot be written.
struct Batch {
  VertexBuffer* buffer = nullptr;
  int lastTriangle = -1;
  int lastLine = -1;
  BatchVertex* write = nullptr;
  BatchVertex* locked = nullptr;
  int vertexCount = 0;
  int streamLength = 0;
  int committed = 0;
  int indexCount = 0;
  uint8_t stream[kBatchStreamBytes];
  uint16_t indices[kBatchIndices];
};

Batch* g_current = nullptr;
Batch* g_other = nullptr;
// Vertex count at which AfterAppend next takes action; it never exceeds 2048.
unsigned g_flushCounter = 2048;
// The start value lies outside the ids Batch_SetTexture compares, so the first texture of a batch
// is always written.
int g_lastTexture = static_cast<int>(0xEEEEEEEE);
// State last put into the stream, with -1 for unknown. The fog and z-write shadows hold the opcode
// itself, the z mode shadow holds the mode byte.
int g_fogShadow = -1;
int g_zModeShadow = -1;
int g_zWriteShadow = -1;
int g_replays = 0;
bool g_inFlush = false;
// A destroy asked for while a batch is replayed waits for the replay's end.
bool g_destroyPending = false;
BatchEmitter g_strip = Batch_EmitStrip;
BatchEmitter g_fan = Batch_EmitFan;

BatchVertex g_quad[4];
BatchVertex g_line2d[2];
BatchVertex g_line3d[2];

// Row i joins corners i, i + 1 and i + 2 of a zigzag strip; odd rows swap the last two so that the
// winding stays the same.
constexpr uint8_t kStripTable[8][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4},
                                       {4, 5, 6}, {5, 7, 6}, {6, 7, 8}, {7, 9, 8}};

void Lock(Batch* b) {
  if (!b->buffer || b->locked) return;
  void* data = nullptr;
  uint32_t size = 0;
  // A failed lock leaves locked null, and Ready then refuses appends.
  if (b->buffer->Lock(1, &data, &size) != zw::display::DD_OK) return;
  b->locked = static_cast<BatchVertex*>(data);
  b->write = b->locked;
}

void Unlock(Batch* b) {
  if (!b->buffer || !b->locked) return;
  b->buffer->Unlock();
  b->locked = nullptr;
}

// A batch takes appends only while its vertex buffer is locked.
Batch* Ready() {
  if (!g_current || !g_other || !g_current->locked || g_inFlush) return nullptr;
  return g_current;
}

// PutByte and the index writes do not check bounds, so callers ask here first with their worst
// case, such as two stream bytes for a primitive command.
bool Room(const Batch* b, int vertices, int indices, int bytes) {
  return b->vertexCount + vertices <= kBatchVertices && b->indexCount + indices <= kBatchIndices &&
         b->streamLength + bytes <= kBatchStreamBytes;
}

void PutByte(Batch* b, uint8_t v) { b->stream[b->streamLength++] = v; }

// One more primitive command: raises the count of the last one when it ends the stream.
void CountPrimitives(Batch* b, uint8_t opcode, int& last, int n) {
  // The offsets match only when nothing was written since, so merging cannot move a primitive
  // across a state change. The count is a single byte: 254 plus 2 would pass 255, so a new command
  // is opened.
  if (last >= 0 && last == b->streamLength && b->stream[last - 1] + n <= 255) {
    b->stream[last - 1] = static_cast<uint8_t>(b->stream[last - 1] + n);
    return;
  }
  PutByte(b, opcode);
  PutByte(b, static_cast<uint8_t>(n));
  last = b->streamLength;
}

void Flush();

// Has to be the last step of an append, because Flush may swap or delete the batch behind the
// caller's pointer. After a flush the threshold is 32: eight quads reach it, are committed, and
// raise it to 64. At 2048 vertices or 2048 stream bytes the batch is flushed.
void AfterAppend() {
  Batch* b = g_current;
  if (!b) return;
  const unsigned v = static_cast<unsigned>(b->vertexCount);
  if (v < g_flushCounter) {
    if (b->streamLength >= 2048 && g_other) Flush();
  } else if (v < 2048) {
    Batch_CommitVertices();
  } else if (g_other) {
    Flush();
  }
}

void CopyVertices(Batch* b, BatchVertex* const* corners, int count) {
  float depth = 0.0f, rhw = 0.0f;
  if (Pipeline_ShadowDepth(&depth, &rhw)) {
    // Shadow vertices take the current light's shadow depth.
    for (int i = 0; i < count; ++i) {
      // Depth is replaced before the commit, so shadow vertices go through the same depth
      // conversion as the others.
      BatchVertex v = *corners[i];
      v.z = depth;
      v.rhw = rhw;
      v.specular = 0xFF000000u;
      b->write[i] = v;
    }
  } else {
    for (int i = 0; i < count; ++i) b->write[i] = *corners[i];
  }
  b->write += count;
  b->vertexCount += count;
}

void Replay(Batch* b) {
  CVideoOffscreenTexture* back = BackBuffer_Current();
  if (!back || !back->BeginScene()) return;
  ++g_replays;
  // Counts the indices consumed so far. Draw commands store only a primitive count, so triangles
  // and lines must take their indices in the order they were appended.
  int p = 0;
  int pos = 0;
  const int end = b->streamLength;
  while (pos < end) {
    zw::display::Device* device = D3D().device;
    const uint8_t op = b->stream[pos];
    switch (op) {
      case 1:
      case 2:
      case kOpTexture: {
        if (pos + 3 > end) {
          pos = end;
          break;
        }
        // High byte first and sign-extended: 01 2C reads as 300 and FF FF as -1.
        const int id = static_cast<int16_t>((b->stream[pos + 1] << 8) | b->stream[pos + 2]);
        pos += 3;
        // When another texture command follows directly, nothing is drawn with this one, so its
        // bind is skipped.
        if (pos < end && b->stream[pos] == kOpTexture) break;
        CMemoryTexture* t = TextureId_IsValid(id) ? TextureTable_Get(id) : nullptr;
        // Only a texture the cache does not report as ready costs a suspended scene; a ready one
        // is bound inside it.
        if (TextureCache().IsReady(t)) {
          TextureCache().Bind(t);
        } else {
          back->SuspendScene();
          TextureCache().Bind(t);
          back->ResumeScene();
        }
        back->ApplyBinding();
        break;
      }
      case kOpTriangles:
      case kOpLines: {
        if (pos + 2 > end) {
          pos = end;
          break;
        }
        const int n = b->stream[pos + 1];
        // With a one-byte count, a command covers at most 765 triangle indices.
        const int count = op == kOpTriangles ? 3 * n : 2 * n;
        pos += 2;
        // Stops when a command claims more indices than were appended, rather than draw entries
        // left from an earlier use of the array.
        if (p + count > b->indexCount) {
          pos = end;
          break;
        }
        if (device) {
          device->DrawIndexedPrimitiveVB(
              op == kOpTriangles ? zw::display::D3DPT_TRIANGLELIST : zw::display::D3DPT_LINELIST,
              b->buffer, b->indices + p, static_cast<uint32_t>(count), 0x1C);
        }
        p += count;
        break;
      }
      case kOpFogOn:
        back->SetFogEnable(1);
        ++pos;
        break;
      case kOpFogOff:
        back->SetFogEnable(0);
        ++pos;
        break;
      case kOpZModeLessEqual:
        back->SetZMode(0);
        ++pos;
        break;
      case kOpZModeAlways:
        back->SetZMode(1);
        ++pos;
        break;
      case kOpZWriteOn:
        back->SetZWriteEnable(1);
        ++pos;
        break;
      case kOpZWriteOff:
        back->SetZWriteEnable(0);
        ++pos;
        break;
      case 13:
      case 14: ++pos; break;
      case kOpZMode:
        if (pos + 2 > end) {
          pos = end;
          break;
        }
        back->SetZMode(b->stream[pos + 1]);
        pos += 2;
        break;
      case kOpLastPixelOn:
        back->SetLastPixel(1);
        ++pos;
        break;
      case kOpLastPixelOff:
        back->SetLastPixel(0);
        ++pos;
        break;
      case kOpClear: {
        if (pos + 10 > end) {
          pos = end;
          break;
        }
        const uint8_t flags = b->stream[pos + 1] & 3;
        uint32_t color;
        // Copied bytewise because the stream offset need not be aligned; Batch_Clear stored the
        // colour in the same native byte order.
        std::memcpy(&color, b->stream + pos + 2, 4);
        // Steps over the whole command before the early exits below, so the next one is read from
        // its start.
        pos += 10;
        if (!device || !flags) break;
        zw::display::Viewport* viewport = nullptr;
        if (device->GetCurrentViewport(&viewport) != zw::display::DD_OK || !viewport) break;
        const ProjectionState& s = Projection_State();
        const zw::display::Rect rect{0, 0, s.screenWidth, s.screenHeight};
        // The depth value is fixed: 0.9999 (bits 0x3F7FF972).
        uint32_t bits = 0x3F7FF972u;
        float depth;
        std::memcpy(&depth, &bits, sizeof depth);
        // When the clear with the requested flags fails, the colour target alone is cleared.
        if (viewport->Clear2(1, &rect, flags, color, depth, 0) != zw::display::DD_OK) {
          viewport->Clear2(1, &rect, zw::display::D3DCLEAR_TARGET, color, depth, 0);
        }
        // Gives back the reference that GetCurrentViewport handed out.
        viewport->Release();
        break;
      }
      default:
        // Nothing else is ever written; stop rather than misread the rest.
        pos = end;
        break;
    }
  }
  back->EndScene();
}

// Runs after Lock, because write starts from locked. A batch coming back into use still has the
// counts of its last replay, which are cleared here. The texture is forgotten so that the new
// batch names its own, while the fog and z shadows carry over.
void ResetCurrent() {
  Batch* b = g_current;
  b->committed = b->streamLength = b->vertexCount = b->indexCount = 0;
  b->lastTriangle = b->lastLine = -1;
  b->write = b->locked;
  g_flushCounter = 32;
  VertexBuffer_Invalidate();
  g_lastTexture = static_cast<int>(0xEEEEEEEE);
}

void Flush() {
  if (!g_current || !g_other || g_inFlush) return;
  // Without commands there is nothing to replay: the batch is not swapped, and vertices or indices
  // that no command refers to are dropped.
  if (g_current->streamLength > 0) {
    // The commit writes through the locked pointer, so it comes before Unlock; the buffer in turn
    // has to be unlocked before Direct3D draws from it.
    Batch_CommitVertices();
    g_inFlush = true;
    Unlock(g_current);
    Batch* full = g_current;
    g_current = g_other;
    g_other = full;
    Replay(full);
    g_inFlush = false;
    // Runs the postponed destroy now that g_inFlush is false again. The return is needed because
    // g_current is null afterwards and ResetCurrent would dereference it.
    if (g_destroyPending) {
      g_destroyPending = false;
      Batch_Destroy();
      return;
    }
    Lock(g_current);
  }
  ResetCurrent();
}

}  // namespace

int Batch_Create() {
  // Asking for the batches again cancels a destroy that is still waiting for a replay to end.
  g_destroyPending = false;
  if (!g_current && !g_other) {
    zw::display::Direct3D* d3d = D3D().d3d;
    if (!d3d) return 0;
    Batch* records[2] = {new Batch(), new Batch()};
    for (Batch* b : records) {
      zw::display::VertexBufferDesc desc;
      desc.caps = zw::display::D3DVBCAPS_SYSTEMMEMORY;
      desc.fvf = zw::display::D3DFVF_TLVERTEX;
      desc.numVertices = kBatchVertices;
      // A failure is only noted here and checked once both records are in place, so that
      // Batch_Destroy can release whichever buffer was made.
      if (d3d->CreateVertexBuffer(desc, &b->buffer, 0) != zw::display::DD_OK) b->buffer = nullptr;
    }
    g_current = records[0];
    g_other = records[1];
    Lock(g_current);
    ResetCurrent();
    // Replaces the 32 set by ResetCurrent, so the first batch is not committed in steps of 32 but
    // at a state change or its flush.
    g_flushCounter = 2048;
  }
  if (!g_current->buffer || !g_other->buffer) {
    Batch_Destroy();
    return 0;
  }
  return 1;
}

void Batch_Destroy() {
  if (g_inFlush) {
    g_destroyPending = true;
    return;
  }
  for (Batch* b : {g_current, g_other}) {
    if (!b) continue;
    Unlock(b);
    if (b->buffer) b->buffer->Release();
    delete b;
  }
  g_current = g_other = nullptr;
  g_flushCounter = 2048;
  g_lastTexture = static_cast<int>(0xEEEEEEEE);
}

bool Batch_Exists() { return g_current && g_other; }

void Batch_CommitVertices() {
  Batch* b = g_current;
  if (!b || !b->locked || b->committed == b->vertexCount) return;
  BatchVertex* v = b->locked + b->committed;
  const int n = b->vertexCount - b->committed;
  // Fog comes first, while z still has the value the vertex was appended with, and follows the fog
  // shadow as it stands at this moment.
  Fog_SetVertexFog(v, n, g_fogShadow == kOpFogOn);
  const ProjectionState& s = Projection_State();
  // For rhw = 1 / z this yields q + qNear / z. A second pass over the same vertex would spoil its
  // depth, which the committed count prevents.
  for (int i = 0; i < n; ++i) v[i].z = (s.qNear + s.q * v[i].z) * v[i].rhw;
  b->committed = b->vertexCount;
  g_flushCounter = g_flushCounter + 32 > 2048 ? 2048 : g_flushCounter + 32;
}

void Batch_SetTexture(int id) {
  if (id < -1 || id >= kTextureIds) id = -1;
  Batch* b = Ready();
  if (!b || id == g_lastTexture || !Room(b, 0, 0, 3)) return;
  PutByte(b, kOpTexture);
  PutByte(b, static_cast<uint8_t>((id >> 8) & 0xFF));
  PutByte(b, static_cast<uint8_t>(id & 0xFF));
  // Set before AfterAppend, since a flush in there resets it for the new batch.
  g_lastTexture = id;
  AfterAppend();
}

namespace {
void StateCommand(int& shadow, int value) {
  Batch* b = Ready();
  if (!b || shadow == value || !Room(b, 0, 0, 1)) return;
  // Pending vertices belong to the old fog state, and the commit reads that state from the shadow,
  // so they are converted before the shadow changes.
  Batch_CommitVertices();
  PutByte(b, static_cast<uint8_t>(value));
  shadow = value;
  AfterAppend();
}
}  // namespace

void Batch_FogOn() { StateCommand(g_fogShadow, kOpFogOn); }
void Batch_FogOff() { StateCommand(g_fogShadow, kOpFogOff); }
void Batch_ZWriteOn() { StateCommand(g_zWriteShadow, kOpZWriteOn); }
void Batch_ZWriteOff() { StateCommand(g_zWriteShadow, kOpZWriteOff); }

// Written even when the mode is unchanged. No commit is needed, because the z mode plays no part
// in converting vertices.
void Batch_SetZMode(uint8_t mode) {
  Batch* b = Ready();
  if (!b || !Room(b, 0, 0, 2)) return;
  PutByte(b, kOpZMode);
  PutByte(b, mode);
  g_zModeShadow = mode;
  AfterAppend();
}

void Batch_ResetZMode() { Batch_SetZMode(0); }

// Takes ten stream bytes: opcode, flags, then four each for the colour and the value.
void Batch_Clear(uint8_t flags, uint32_t color, uint32_t value) {
  Batch* b = Ready();
  if (!b || !Room(b, 0, 0, 10)) return;
  PutByte(b, kOpClear);
  PutByte(b, flags);
  std::memcpy(b->stream + b->streamLength, &color, 4);
  std::memcpy(b->stream + b->streamLength + 4, &value, 4);
  b->streamLength += 8;
  AfterAppend();
}

// Takes its corners from the quad template, which the caller fills beforehand, and splits them
// along the diagonal from 0 to 2. With 8 vertices already present the indices are 8, 9, 10 and 8,
// 10, 11.
void Batch_AddQuad() {
  Batch* b = Ready();
  if (!b || !Room(b, 4, 6, 2)) return;
  const uint16_t base = static_cast<uint16_t>(b->vertexCount);
  const uint16_t idx[6] = {base, uint16_t(base + 1), uint16_t(base + 2),
                           base, uint16_t(base + 2), uint16_t(base + 3)};
  std::memcpy(b->indices + b->indexCount, idx, sizeof idx);
  b->indexCount += 6;
  CountPrimitives(b, kOpTriangles, b->lastTriangle, 2);
  std::memcpy(b->write, g_quad, sizeof g_quad);
  b->write += 4;
  b->vertexCount += 4;
  AfterAppend();
}

namespace {
// Consecutive lines share one command through lastLine; a command of another kind in between ends
// the run.
void AddLine(const BatchVertex* line) {
  Batch* b = Ready();
  if (!b || !Room(b, 2, 2, 2)) return;
  const uint16_t base = static_cast<uint16_t>(b->vertexCount);
  b->indices[b->indexCount++] = base;
  b->indices[b->indexCount++] = static_cast<uint16_t>(base + 1);
  CountPrimitives(b, kOpLines, b->lastLine, 1);
  b->write[0] = line[0];
  b->write[1] = line[1];
  b->write += 2;
  b->vertexCount += 2;
  AfterAppend();
}
}  // namespace

void Batch_AddLine2D() { AddLine(g_line2d); }
void Batch_AddLine3D() { AddLine(g_line3d); }

void Batch_EmitStrip(int count, BatchVertex* const* corners) {
  Batch* b = Ready();
  // More corners than the strip table holds are refused, never written past it.
  if (!b || !corners || count < 3 || count > kMaxPolygonCorners) return;
  // Reserves for the worst case, in which each triangle needs a two-byte command of its own.
  if (!Room(b, count, 3 * (count - 2), 2 * (count - 2))) return;
  // Taken before CopyVertices raises vertexCount, so the indices point at the corners about to be
  // copied.
  const int base = b->vertexCount;
  auto tri = [&](int i0, int i1, int i2) {
    b->indices[b->indexCount++] = static_cast<uint16_t>(base + i0);
    b->indices[b->indexCount++] = static_cast<uint16_t>(base + i1);
    b->indices[b->indexCount++] = static_cast<uint16_t>(base + i2);
    CountPrimitives(b, kOpTriangles, b->lastTriangle, 1);
  };
  if (count == 3) {
    tri(0, 1, 2);
  } else if (count == 4) {
    tri(0, 1, 2);
    tri(1, 3, 2);
  } else {
    for (int i = 0; i < count - 2; ++i) {
      tri(kStripTable[i][0], kStripTable[i][1], kStripTable[i][2]);
    }
  }
  CopyVertices(b, corners, count);
  AfterAppend();
}

// The triangles share corner 0: five corners give 0 1 2, 0 2 3 and 0 3 4.
void Batch_EmitFan(int count, BatchVertex* const* corners) {
  Batch* b = Ready();
  if (!b || !corners || count < 3 || count > kMaxPolygonCorners) return;
  if (!Room(b, count, 3 * (count - 2), 2 * (count - 2))) return;
  const int base = b->vertexCount;
  for (int i = 0; i < count - 2; ++i) {
    b->indices[b->indexCount++] = static_cast<uint16_t>(base);
    b->indices[b->indexCount++] = static_cast<uint16_t>(base + i + 1);
    b->indices[b->indexCount++] = static_cast<uint16_t>(base + i + 2);
    CountPrimitives(b, kOpTriangles, b->lastTriangle, 1);
  }
  CopyVertices(b, corners, count);
  AfterAppend();
}

namespace {
void EmitNothing(int, BatchVertex* const*) {}
}  // namespace

BatchEmitter Batch_StripEmitter() { return g_strip; }
BatchEmitter Batch_FanEmitter() { return g_fan; }
// Mode 1 makes the emitters handed out by the two getters drop their polygons; quads, lines and
// direct calls still reach the batch. Other values leave the setting as it is.
void Batch_SetDrawMode(int mode) {
  if (mode == 0) {
    g_strip = Batch_EmitStrip;
    g_fan = Batch_EmitFan;
  } else if (mode == 1) {
    g_strip = g_fan = EmitNothing;
  }
}

bool Batch_Ready() { return Ready() != nullptr; }
int Batch_VertexCount() { return g_current ? g_current->vertexCount : 0; }
int Batch_IndexCount() { return g_current ? g_current->indexCount : 0; }
int Batch_StreamLength() { return g_current ? g_current->streamLength : 0; }
// For callers that write vertices in place, then report them with Batch_AddVertices and add
// indices and triangle counts. These steps do not call AfterAppend, so they cannot flush halfway
// through. The pointer carries no limit: the caller has to check the remaining room before
// writing.
BatchVertex* Batch_VertexWrite() {
  Batch* b = Ready();
  return b ? b->locked + b->vertexCount : nullptr;
}
void Batch_AddVertices(int n) {
  Batch* b = Ready();
  if (!b || n <= 0 || b->vertexCount + n > kBatchVertices) return;
  b->vertexCount += n;
  b->write = b->locked + b->vertexCount;
}
void Batch_AppendIndex(int index) {
  Batch* b = Ready();
  if (!b || b->indexCount >= kBatchIndices) return;
  b->indices[b->indexCount++] = static_cast<uint16_t>(index);
}
// Counts triangles whose indices the caller appends itself, three for each. Adding 10 to a last
// command that stands at 250 fills it to 255 and opens another with 5.
void Batch_AppendTriangles(int count) {
  Batch* b = Ready();
  if (!b) return;
  while (count > 0) {
    if (b->lastTriangle >= 0 && b->lastTriangle == b->streamLength &&
        b->stream[b->lastTriangle - 1] < 255) {
      const int room = 255 - b->stream[b->lastTriangle - 1];
      const int take = count < room ? count : room;
      b->stream[b->lastTriangle - 1] = static_cast<uint8_t>(b->stream[b->lastTriangle - 1] + take);
      count -= take;
      continue;
    }
    if (!Room(b, 0, 0, 2)) return;
    const int take = count < 255 ? count : 255;
    PutByte(b, kOpTriangles);
    PutByte(b, static_cast<uint8_t>(take));
    b->lastTriangle = b->streamLength;
    count -= take;
  }
}
// Makes the next triangles open a command of their own instead of raising the last count.
void Batch_CloseTriangles() {
  if (g_current) g_current->lastTriangle = -1;
}

int Batch_FogShadow() { return g_fogShadow; }
int Batch_ZModeShadow() { return g_zModeShadow; }
int Batch_ZWriteShadow() { return g_zWriteShadow; }
void Batch_ResetShadows() { g_fogShadow = g_zModeShadow = g_zWriteShadow = -1; }
void Batch_SaveShadows(int* out) {
  out[0] = g_fogShadow;
  out[1] = g_zModeShadow;
  out[2] = g_zWriteShadow;
}
// Changes only the record and writes no command, so the caller has to load values that match the
// state in force.
void Batch_LoadShadows(const int* in) {
  g_fogShadow = in[0];
  g_zModeShadow = in[1];
  g_zWriteShadow = in[2];
}

BatchVertex* Batch_QuadTemplate() { return g_quad; }
BatchVertex* Batch_Line2DTemplate() { return g_line2d; }
BatchVertex* Batch_Line3DTemplate() { return g_line3d; }

void Batch_RefreshTemplates() {
  const ProjectionState& s = Projection_State();
  // Keeps the constant depth 1/32768 of the range inside both planes. With near 1 and far 32769
  // the limits are 2 and 32768, so a constant depth of 0 becomes 2 and rhw 0.5.
  const float e = (s.farZ - s.nearZ) / 32768.0f;
  const float lo = s.nearZ + e, hi = s.farZ - e;
  float z = Render_ConstantZ();
  if (z > hi) z = hi;
  else if (z < lo) z = lo;
  const float rhw = z != 0.0f ? 1.0f / z : 1.0f;
  const uint32_t color = Render_ConstantColor();
  for (BatchVertex& v : g_quad) {
    v.z = z;
    v.rhw = rhw;
    v.diffuse = color;
    v.specular = 0xFF000000u;
  }
  for (BatchVertex& v : g_line2d) {
    v.z = z;
    v.rhw = rhw;
    v.diffuse = color;
    v.specular = 0xFF000000u;
  }
  // Depth and diffuse colour of the 3D line template are left to whoever fills it.
  for (BatchVertex& v : g_line3d) v.specular = 0xFF000000u;
}

// The pointers lead into the current batch, so a view is out of date after the next flush; without
// a batch only the flush counter is filled in.
BatchView Batch_View() {
  BatchView view;
  view.flushCounter = g_flushCounter;
  if (!g_current) return view;
  view.stream = g_current->stream;
  view.streamLength = g_current->streamLength;
  view.vertexCount = g_current->vertexCount;
  view.indexCount = g_current->indexCount;
  view.indices = g_current->indices;
  view.vertices = g_current->locked;
  return view;
}

int Batch_ReplayCount() { return g_replays; }

// The library's flush hook and template refresh run the batch's.
namespace {
// Constructing the static object registers both hooks during static initialisation, so no setup
// call is needed.
struct Install {
  Install() {
    Batch_SetFlushFunction([] { Flush(); });
    Render_SetTemplateRefreshFunction(Batch_RefreshTemplates);
  }
} g_install;
}  // namespace

}  // namespace prs

extern "C" {

int prs_SetZWrite(int on) {
  // An unknown state, shadow -1, is reported as 0.
  const int was = prs::Batch_ZWriteShadow() == prs::kOpZWriteOn ? 1 : 0;
  if (on) prs::Batch_ZWriteOn();
  else prs::Batch_ZWriteOff();
  return was;
}

int prs_SetZBufferMode(int mode) {
  const int previous = prs::Batch_ZModeShadow();
  prs::Batch_SetZMode(static_cast<uint8_t>(mode & 0xFF));
  // An unknown mode, shadow -1, comes back as 255.
  return previous & 0xFF;
}

void prs_SetPolygonDrawMode(int mode) { prs::Batch_SetDrawMode(mode); }
void prs_Begin3D(void) {}
void prs_Finish3D(void) {}

}  // extern "C"
