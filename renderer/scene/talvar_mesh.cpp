/*
 * Checks, loads and draws chunked meshes straight from their file bytes. ChunkWalk steps along the
 * chain and Select folds a chunk into a DrawState, so a draw chunk (type 10) uses whatever was
 * selected before it. Loading runs this walk with full range checks, copies the bytes to the heap
 * and files their size in g_loaded, where the free, draw and texture list calls look a handle up.
 * When drawing, a box chunk sets g_visibility, which starts as hidden, and its flags send later
 * draws either to DirectPath, which indexes transformed vertices in the batch, or to ClippedPath,
 * which hands single triangles to the polygon pipeline.
 */
#include "renderer/scene/talvar_mesh.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/core/resource_stream.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/float_convert.h"
#include "renderer/scene/polygon_pipeline.h"
#include "renderer/scene/projection.h"
#include "renderer/scene/vertex_stages.h"

namespace prs {
namespace {

MeshStats g_stats;
// Byte sizes of the live meshes, keyed by address. The public calls treat a pointer that is not a
// key here as no mesh at all.
std::unordered_map<const void*, size_t> g_loaded;

// Goes through memcpy because p may have any alignment; the bytes are taken in the machine's own
// order.
uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
float F32(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

// A view into the mesh bytes, valid as long as they are. For the end marker Next fills in the type
// alone, so length and payload must not be read then.
struct Chunk {
  uint32_t type;
  uint32_t length;
  const uint8_t* payload;
};

// Steps through the chunk chain without leaving the bytes; false at the end marker or on a
// chain that runs out.
class ChunkWalk {
 public:
  // The walk starts at byte 4: the first four bytes of a mesh are stepped over, not read.
  ChunkWalk(const uint8_t* mesh, size_t size) : mesh_(mesh), size_(size), pos_(4) {}
  // 1 a chunk, 0 the end marker, -1 a broken chain.
  int Next(Chunk* c) {
    // The size test comes first, since size_ - 4 would wrap around for a shorter mesh.
    if (size_ < 4 || pos_ > size_ - 4) return -1;
    c->type = U32(mesh_ + pos_);
    if (c->type == kMeshEnd) return 0;
    // An end marker needs just 4 bytes, so the room for a full 8-byte header is tested after it.
    if (pos_ > size_ - 8) return -1;
    c->length = U32(mesh_ + pos_ + 4);
    // Payloads fill up to a multiple of 4: a length of 5 takes 8 bytes, and the next chunk starts
    // 16 bytes after this one.
    const size_t padded = (static_cast<size_t>(c->length) + 3) & ~size_t{3};
    // Compared with the bytes left rather than added to pos_, so a huge length cannot wrap the
    // sum. The test keeps pos_ at or below size_ for the next call.
    if (padded > size_ - pos_ - 8) return -1;
    c->payload = mesh_ + pos_ + 8;
    pos_ += 8 + padded;
    return 1;
  }

 private:
  const uint8_t* mesh_;
  size_t size_;
  size_t pos_;
};

// The selections gathered since the mesh start (a later chunk of a group replaces them).
struct DrawState {
  float box[6] = {};
  // 0 means nothing selected. A draw may go without lighting, texture coordinates or colours, but
  // Drawable demands a position format.
  int positionFormat = 0, lightingFormat = 0, streamKind = 0, colorFormat = 0;
  int n = 0;
  const uint8_t* positions = nullptr;
  uint32_t positionLength = 0;
  float scale = 1.0f;
  const uint8_t* lighting = nullptr;
  uint32_t lightingLength = 0;
  const uint8_t* stream = nullptr;
  uint32_t streamLength = 0;
  const uint8_t* colors = nullptr;
  uint32_t colorLength = 0;
  const uint8_t* indices = nullptr;
  uint32_t indexLength = 0;
  const uint8_t* primitives = nullptr;
  uint32_t primitiveLength = 0;
  uint32_t palette[256] = {};
};

// Records what a chunk selects; false for a chunk whose own layout is broken.
bool Select(DrawState& s, const Chunk& c) {
  switch (c.type) {
    case 1:
      s.positionFormat = 1;
      s.n = static_cast<int>(c.length / 36);
      s.positions = c.payload;
      s.positionLength = c.length;
      return true;
    case 2:
      s.positionFormat = 2;
      s.n = static_cast<int>(c.length / 12);
      s.positions = c.payload;
      s.positionLength = c.length;
      return true;
    // The payload opens with a float scale, followed by 6 bytes per vertex. The 4 scale bytes do
    // not add a vertex to n in a whole list: three vertices make a length of 22, and 22 / 6 is 3.
    case 17:
      if (c.length < 4) return false;
      s.positionFormat = 3;
      s.n = static_cast<int>(c.length / 6);
      s.scale = F32(c.payload);
      s.positions = c.payload + 4;
      s.positionLength = c.length - 4;
      return true;
    case 3:
    case 16:
    case 18:
    case 19:
    case 22:
    case 20:
    case 21: {
      // Indexed by chunk type: 3 gives kind 1, 18 gives 2, 19 gives 3, 22 gives 4, 20 gives 5 and
      // 21 gives 6. Type 16 gives 0, which turns texture coordinates off again for later draws.
      static const int kKind[23] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 2, 3, 5, 6, 4};
      s.streamKind = kKind[c.type];
      s.stream = c.payload;
      s.streamLength = c.type == 16 ? 0 : c.length;
      return true;
    }
    // No chunk sets the lighting format back to 0, so once selected, lighting holds for the rest
    // of the mesh.
    case 4:
    case 13:
    case 14:
      s.lightingFormat = c.type == 4 ? 1 : c.type == 13 ? 2 : 3;
      s.lighting = c.payload;
      s.lightingLength = c.length;
      return true;
    case 5:
    case 11:
    case 15:
      s.colorFormat = c.type == 5 ? 1 : c.type == 11 ? 2 : 3;
      s.colors = c.payload;
      s.colorLength = c.length;
      return true;
    case 12: {
      if (c.length < 4) return false;
      const uint32_t count = U32(c.payload);
      // The count is bounded before it is multiplied, so 4 + 4 * count cannot overflow.
      if (count < 1 || count > 256 || c.length < 4 + 4 * count) return false;
      for (uint32_t i = 0; i < 256; ++i) {
        // Slots past the count take the last colour, so that all 256 are set and a byte used as an
        // index always finds an entry.
        s.palette[i] = U32(c.payload + 4 + 4 * (i < count ? i : count - 1));
      }
      return true;
    }
    case 6:
      s.indices = c.payload;
      s.indexLength = c.length;
      return true;
    case 7:
      s.primitives = c.payload;
      s.primitiveLength = c.length;
      return true;
    case 9:
      if (c.length < 24) return false;
      for (int i = 0; i < 6; ++i) s.box[i] = F32(c.payload + 4 * i);
      return true;
    // Four floats, a vector and a limit, which Mesh_Draw reads from the payload; nothing of them
    // is kept in the state.
    case 23: return c.length >= 16;
    default: return true;
  }
}

// Whether a draw chunk has what it needs (formats in the table, both lists); a draw that
// lacks it draws nothing.
bool Drawable(const DrawState& s) {
  return s.positionFormat >= 1 && s.positionFormat <= 3 && s.streamKind >= 0 && s.streamKind <= 6 &&
         s.colorFormat >= 0 && s.colorFormat <= 3 && s.indices && s.primitives;
}

// True for an empty range. A limit of 256 or more always passes, as the entries are bytes.
bool IndexesBelow(const uint8_t* p, uint32_t n, int limit) {
  for (uint32_t i = 0; i < n; ++i) {
    if (p[i] >= limit) return false;
  }
  return true;
}

// Whether a drawable state stays inside its streams and tables.
bool DrawInRange(const DrawState& s, int textures) {
  const int n = s.n;
  // Both drawing paths keep per-vertex arrays of kMeshMaxVertices entries, so a larger count would
  // write past them.
  if (n > kMeshMaxVertices) return false;
  const uint32_t un = static_cast<uint32_t>(n);
  const uint32_t positionStride = s.positionFormat == 1 ? 36 : s.positionFormat == 2 ? 12 : 6;
  // This matters for format 3, where n was counted with the scale included: a length of 6 gives n
  // = 1 but leaves 2 bytes of positions, less than the 6 needed.
  if (s.positionLength < un * positionStride) return false;
  const int ts = Stage_TextureStride(s.streamKind);
  if (ts && s.streamLength < un * ts) return false;
  // Stream kind 6 holds one normal table index per vertex, so the values need checking as well as
  // the length.
  if (s.streamKind == 6 && !IndexesBelow(s.stream, un, kNormalTableSize)) return false;
  if (s.colorFormat) {
    // Colour format 3 is a single 4-byte colour for the whole draw, so its size does not grow with
    // n.
    const uint32_t need = s.colorFormat == 3 ? 4 : un * Stage_ColorStride(s.colorFormat);
    if (s.colorLength < need) return false;
  }
  if (s.lightingFormat) {
    if (s.lightingLength < un * Stage_LightingStride(s.lightingFormat)) return false;
    if (s.lightingFormat == 2 && !IndexesBelow(s.lighting, un, kNormalTableSize)) return false;
  }
  uint32_t triangles = 0;
  // The primitive list is made of byte pairs, a texture slot and a triangle count; an odd last
  // byte is ignored. Without a texture list (-1) slots go unchecked, because DrawChunk then draws
  // with a count of 0 and TextureOf never reads a list.
  for (uint32_t i = 0; 2 * i + 1 < s.primitiveLength; ++i) {
    if (textures >= 0 && s.primitives[2 * i] >= textures) return false;
    triangles += s.primitives[2 * i + 1];
  }
  if (3 * triangles > s.indexLength) return false;
  // Just the indexes that the primitives consume are checked, three to a triangle. Spare bytes
  // after them are never used.
  return IndexesBelow(s.indices, 3 * triangles, n);
}

// -1 for a mesh without a list and 0 for an empty list differ: with an empty list DrawInRange
// refuses every slot, with none it accepts them.
int TextureCount(const uint8_t* mesh, size_t size) {
  const uint8_t* p = nullptr;
  uint32_t length = 0;
  return Mesh_FindTextureList(mesh, size, &p, &length) ? static_cast<int>(length / 4) : -1;
}

// ---- drawing ----

int g_visibility = kMeshHidden;

// Bit 2 is nearer than near and bit 1 beyond far; both return early, so such a corner carries no
// screen bits and a depth below near is never divided by. Bits 4, 8, 0x10 and 0x20 mean off the
// screen, and 0x40 to 0x200 are added outside the guard band. With a width of 640 and a right
// guard edge of 2048, X = 700 gives 8 and X = 3000 gives 0x88.
int BoxCornerFlags(float x, float y, float z) {
  const ProjectionState& s = Projection_State();
  if (z < s.nearZ) return 2;
  if (z > s.farZ) return 1;
  const int X = Float_ToInt(s.ox + s.zx * x / z);
  const int Y = Float_ToInt(s.oy + s.zy * y / z);
  const int* g = D3D().guardBand;
  int f = 0;
  if (X < 1) f |= X < g[0] + 1 ? 0x44 : 4;
  if (X > s.screenWidth - 1) f |= X > g[2] - 1 ? 0x88 : 8;
  if (Y < 1) f |= Y < g[1] + 1 ? 0x110 : 0x10;
  if (Y > s.screenHeight - 1) f |= Y > g[3] - 1 ? 0x220 : 0x20;
  return f;
}

// The screen side tests without the division, so they work at any depth, zero included. Each
// expression is the projected distance times |z|: with ox 320, zx 256, x -10 and z 5, 1600 - 2560
// = -960 is 5 times the projected -192, and sets bit 4.
int SideFlags(float x, float y, float z) {
  const ProjectionState& s = Projection_State();
  const float sign = z < 0.0f ? -1.0f : 1.0f;
  int f = 0;
  if (sign * (s.ox * z + s.zx * x) < 0) f |= 4;
  if (sign * ((s.screenWidthF - s.ox) * z - s.zx * x) < 0) f |= 8;
  if (sign * (s.oy * z + s.zy * y) < 0) f |= 0x10;
  if (sign * ((s.screenHeightF - s.oy) * z - s.zy * y) < 0) f |= 0x20;
  return f;
}

// Slots come from bytes, so the upper bound is enough. The callers' casts turn the missing value
// into -1.
uint32_t TextureOf(const uint32_t* list, int textures, int slot) {
  if (!list || slot >= textures) return 0xFFFFFFFFu;
  return list[slot];
}

// Attributes (texture coordinates, colour, lighting) of vertices first..first+n-1.
void Attributes(const DrawState& s, BatchVertex* out, int first, int n) {
  // out already points at vertex first, while the streams start at vertex 0 and are advanced here.
  if (s.streamKind) {
    Stage_Texture(s.streamKind, out, s.stream + first * Stage_TextureStride(s.streamKind), n);
  }
  if (s.colorFormat) {
    Stage_Color(s.colorFormat, out, s.colors + first * Stage_ColorStride(s.colorFormat), s.palette,
                n);
  } else {
    // Cleared explicitly because ClippedPath's static array still holds the colours of an earlier
    // draw.
    for (int i = 0; i < n; ++i) out[i].diffuse = 0;
  }
  if (s.lightingFormat) {
    Stage_Lighting(s.lightingFormat, out,
                   s.lighting + first * Stage_LightingStride(s.lightingFormat), n);
    g_stats.litVertices += static_cast<uint32_t>(n);
  }
}

// Transforms all positions into the batch, emits the indices, and only then works out attributes,
// so that vertices used solely by culled triangles can be spared lighting and colouring. DrawChunk
// must have made room in the batch first.
void DirectPath(const DrawState& s, const uint32_t* list, int textures) {
  const int n = s.n;
  BatchVertex* v = Batch_VertexWrite();
  if (!v) return;
  // Taken before any vertex is added, since the mesh's indexes count from its own first vertex.
  const int base = Batch_VertexCount();
  const bool culling = Render_Culling() != 0;
  bool used[kMeshMaxVertices];
  // Without culling every vertex counts as used and the loop below has nothing to mark.
  for (int i = 0; i < n; ++i) used[i] = !culling;
  if (s.positionFormat == 3) Stage_PositionsDirectShort(v, s.positions, s.scale, n);
  else Stage_PositionsDirect(v, s.positions, s.positionFormat == 1 ? 36 : 12, n);
  const float yAxis = Projection_State().yAxis;
  const uint8_t* idx = s.indices;
  for (uint32_t p = 0; 2 * p + 1 < s.primitiveLength; ++p) {
    Batch_SetTexture(static_cast<int>(TextureOf(list, textures, s.primitives[2 * p])));
    const int t = s.primitives[2 * p + 1];
    int appended = 0;
    for (int k = 0; k < t; ++k, idx += 3) {
      if (culling) {
        const BatchVertex& a = v[idx[0]];
        const BatchVertex& b = v[idx[1]];
        const BatchVertex& c = v[idx[2]];
        // Twice the signed screen area. Corners (0,0), (10,0), (0,10) give 100 and the reverse
        // order -100; the sign of yAxis decides which of the two is kept. The negated test below
        // also drops zero areas and NaN.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (!(area * yAxis > 0.0f)) continue;
        used[idx[0]] = used[idx[1]] = used[idx[2]] = true;
      }
      Batch_AppendIndex(base + idx[0]);
      Batch_AppendIndex(base + idx[1]);
      Batch_AppendIndex(base + idx[2]);
      ++appended;
    }
    // A primitive whose triangles were all culled leaves its texture command but no triangle
    // command.
    if (appended) Batch_AppendTriangles(appended);
  }
  for (int g = 0; g < n; g += 32) {
    const int end = g + 32 < n ? g + 32 : n;
    // Cuts the group into runs of equal used flags. With 1 0 0 1 the middle two are filled as
    // well, but an unused run that ends the group is left with positions only.
    for (int r = g; r < end;) {
      int e = r + 1;
      while (e < end && used[e] == used[r]) ++e;
      // Short unused runs are given their attributes anyway; a skip costs more.
      if (used[r] || (e - r <= 3 && e < end)) Attributes(s, v + r, r, e - r);
      r = e;
    }
    // The whole group is added, unused vertices too, because the indices already written count on
    // every vertex keeping its place.
    Batch_AddVertices(end - g);
    Batch_CommitVertices();
  }
}

// Prepares attributes once per vertex but leaves positions in object space, and has the pipeline
// transform and clip each triangle on its own. The static array makes this unfit for more than one
// thread.
void ClippedPath(const DrawState& s, const uint32_t* list, int textures) {
  static BatchVertex local[kMeshMaxVertices];
  const int n = s.n;
  for (int g = 0; g < n; g += 32) {
    const int count = g + 32 < n ? 32 : n - g;
    if (s.positionFormat == 3) {
      Stage_PositionsCopyShort(local + g, s.positions + 6 * g, s.scale, count);
    } else {
      const int stride = s.positionFormat == 1 ? 36 : 12;
      Stage_PositionsCopy(local + g, s.positions + stride * g, stride, count);
    }
    Attributes(s, local + g, g, count);
  }
  PolygonBuffer& pb = Pipeline_Buffer();
  const uint8_t* idx = s.indices;
  for (uint32_t p = 0; 2 * p + 1 < s.primitiveLength; ++p) {
    Batch_SetTexture(static_cast<int>(TextureOf(list, textures, s.primitives[2 * p])));
    const int t = s.primitives[2 * p + 1];
    for (int k = 0; k < t; ++k, idx += 3) {
      for (int c = 0; c < 3; ++c) {
        const BatchVertex& src = local[idx[c]];
        // All three corners and n are filled in again for every triangle, since clipping can
        // change the corner count, as when a near cut makes a quadrilateral.
        PolygonVertex& dst = pb.v[c];
        dst.obj[0] = src.x;
        dst.obj[1] = src.y;
        dst.obj[2] = src.z;
        dst.b.diffuse = src.diffuse;
        dst.b.specular = 0;
        dst.b.u = src.u;
        dst.b.v = src.v;
      }
      pb.n = 3;
      Pipeline_TransformPolygon();
    }
  }
}

// own: the length of the mesh's own texture list (-1 none); the list drawn with is read only
// below it.
void DrawChunk(const DrawState& s, const uint32_t* list, int own) {
  // The same test that Mesh_Validate applies, made again for the state at this draw. A draw that
  // fails it counts as neither drawn nor skipped.
  if (!Drawable(s) || !DrawInRange(s, own)) return;
  // When the mesh has no list of its own, even a caller's list goes unread and the primitives get
  // no texture.
  const int textures = own < 0 ? 0 : own;
  if (g_visibility == kMeshHidden) {
    ++g_stats.skipped;
    return;
  }
  ++g_stats.drawn;
  // Flushes first if the worst case, with nothing culled, might not fit. A primitive pair can add
  // a 3-word texture command and a 2-word triangle command: 5 words for 2 bytes, hence 2.5.
  if (Batch_IndexCount() + static_cast<int>(s.indexLength) >= 6144 ||
      Batch_VertexCount() + s.n >= 2048 || Batch_StreamLength() + 2.5 * s.primitiveLength >= 2048) {
    Batch_Flush();
  }
  Batch_CommitVertices();
  // kClipMask covers near, far and the guard band bits. A box that is merely off the screen edge,
  // such as flag 8, still goes direct. Hidden is -1, with all bits set, so it has to be ruled out
  // before this test.
  if (g_visibility & kClipMask) ClippedPath(s, list, textures);
  else DirectPath(s, list, textures);
}

}  // namespace

bool Mesh_Validate(const uint8_t* mesh, size_t size) {
  if (!mesh || size < 4) return false;
  // Found by a separate walk because the list may come after the draws that refer to it.
  const int textures = TextureCount(mesh, size);
  ChunkWalk walk(mesh, size);
  static DrawState s;  // large; validation runs on the one thread
  s = DrawState{};
  Chunk c;
  for (;;) {
    const int r = walk.Next(&c);
    if (r == 0) return true;
    if (r < 0 || !Select(s, c)) return false;
    // Checked at each draw, as a later chunk may replace a stream. A draw with streams missing is
    // accepted, since drawing ignores it.
    if (c.type == 10 && Drawable(s) && !DrawInRange(s, textures)) return false;
  }
}

// Yields the first list in the chain, as a pointer into the mesh with its length in bytes. When it
// returns false the outputs are left untouched.
bool Mesh_FindTextureList(const uint8_t* mesh, size_t size, const uint8_t** payload,
                          uint32_t* length) {
  ChunkWalk walk(mesh, size);
  Chunk c;
  while (walk.Next(&c) > 0) {
    if (c.type == 8) {
      *payload = c.payload;
      *length = c.length;
      return true;
    }
  }
  return false;
}

// The first complete box wins; without one the result is all zeros.
void Mesh_FindBoundingBox(const uint8_t* mesh, size_t size, float box[6]) {
  for (int i = 0; i < 6; ++i) box[i] = 0.0f;
  ChunkWalk walk(mesh, size);
  Chunk c;
  while (walk.Next(&c) > 0) {
    if (c.type == 9 && c.length >= 24) {
      for (int i = 0; i < 6; ++i) box[i] = F32(c.payload + 4 * i);
      return;
    }
  }
}

// 0 can stand for an unknown pointer because an empty file is never loaded.
size_t Mesh_LoadedSize(const void* mesh) {
  auto it = g_loaded.find(mesh);
  return it == g_loaded.end() ? 0 : it->second;
}

int BoundingBox_Test(const float* box) {
  const ObjectTransform& t = Transform_Current();
  float cam[8][3];
  int all = ~0, any = 0;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the minimum or maximum per axis: corner 5 is at max x, min y, max z.
    const float p[3] = {box[0] + ((i & 1) ? box[3] : 0.0f), box[1] + ((i & 2) ? box[4] : 0.0f),
                        box[2] + ((i & 4) ? box[5] : 0.0f)};
    for (int r = 0; r < 3; ++r) {
      cam[i][r] = t.r[3 * r] * p[0] + t.r[3 * r + 1] * p[1] + t.r[3 * r + 2] * p[2] + t.offset[r];
    }
    const int f = BoxCornerFlags(cam[i][0], cam[i][1], cam[i][2]);
    all &= f;
    any |= f;
  }
  // A bit shared by all eight corners means the whole box lies beyond that one side.
  if (all) return kMeshHidden;
  // Corners outside near or far carry no screen bits, so a box left of the screen that also
  // crosses near shares no flag above. SideFlags gives those corners their side bits for a second
  // try.
  if (any & 3) {
    ++g_stats.refinements;
    int shared = ~0;
    for (int i = 0; i < 8; ++i) shared &= SideFlags(cam[i][0], cam[i][1], cam[i][2]);
    if (shared) return kMeshHidden;
  }
  return any;
}

void Mesh_Draw(const uint8_t* mesh, size_t size, const uint32_t* textureList) {
  if (!mesh || size < 4) return;
  Mesh_PrepareLights();
  // Counted even when the caller passes a list, as this length bounds how far that list is read.
  const int own = TextureCount(mesh, size);
  const uint32_t* list = textureList;
  const uint8_t* ownList = nullptr;
  uint32_t ownLength = 0;
  static std::vector<uint32_t> ownIds;
  if (!list && Mesh_FindTextureList(mesh, size, &ownList, &ownLength)) {
    ownIds.resize(ownLength / 4);
    for (size_t i = 0; i < ownIds.size(); ++i) ownIds[i] = U32(ownList + 4 * i);
    list = ownIds.data();
  }
  static DrawState s;
  s = DrawState{};
  // A draw chunk that comes before any box chunk is therefore skipped.
  g_visibility = kMeshHidden;
  ChunkWalk walk(mesh, size);
  Chunk c;
  while (walk.Next(&c) > 0) {
    if (!Select(s, c)) return;
    if (c.type == 9) {
      g_visibility = BoundingBox_Test(s.box);
    } else if (c.type == 23) {
      if (g_visibility != kMeshHidden) {
        const float* r = Transform_Current().r;
        const float z =
            r[6] * F32(c.payload) + r[7] * F32(c.payload + 4) + r[8] * F32(c.payload + 8);
        // Compares the camera-space z of the vector with the limit; the negated form hides on NaN
        // too. It can only hide, and the next box chunk sets visibility afresh.
        if (!(z < F32(c.payload + 12))) g_visibility = kMeshHidden;
      }
    } else if (c.type == 10) {
      DrawChunk(s, list, own);
    }
  }
  Batch_CloseTriangles();
}

MeshStats& Mesh_Stats() { return g_stats; }
void Mesh_ResetStats() { g_stats = MeshStats{}; }

}  // namespace prs

using namespace prs;

extern "C" {

// Returns null on a missing, empty or invalid file, or when memory runs out. A mesh is registered
// only once its bytes are validated and copied.
TalvarMesh prs_LoadTalvarMesh(const char* name) {
  if (!name) return nullptr;
  std::vector<uint8_t> bytes;
  if (!Res_ReadAll(name, bytes) || bytes.empty() || !Mesh_Validate(bytes.data(), bytes.size())) {
    return nullptr;
  }
  void* mesh = std::malloc(bytes.size());
  if (!mesh) return nullptr;
  std::memcpy(mesh, bytes.data(), bytes.size());
  g_loaded[mesh] = bytes.size();
  return mesh;
}

void prs_FreeTalvarMesh(TalvarMesh mesh) {
  auto it = g_loaded.find(mesh);
  if (it == g_loaded.end()) return;
  // Without this a later draw with the old handle would walk freed memory. A second free finds no
  // entry and does nothing.
  g_loaded.erase(it);
  std::free(mesh);
}

int prs_GetLocalTextureList(TalvarMesh mesh, void* buffer, int size) {
  const size_t bytes = Mesh_LoadedSize(mesh);
  if (!bytes || !buffer || size <= 0) return 0;
  const uint8_t* p = nullptr;
  uint32_t length = 0;
  if (!Mesh_FindTextureList(static_cast<const uint8_t*>(mesh), bytes, &p, &length)) return 0;
  // size counts bytes, not ids, so a buffer of 6 receives one id and half of the next.
  const uint32_t n = length < static_cast<uint32_t>(size) ? length : static_cast<uint32_t>(size);
  std::memcpy(buffer, p, n);
  return static_cast<int>(n);
}

int prs_DrawTalvarMesh(TalvarMesh mesh, const uint32_t* textureList) {
  // Only meshes this library loaded (and so validated) are walked.
  const size_t bytes = Mesh_LoadedSize(mesh);
  if (bytes) Mesh_Draw(static_cast<const uint8_t*>(mesh), bytes, textureList);
  return -1;
}

int prs_DrawMesh(void*) { return -3; }

// A box that needs clipping counts as visible; only the hidden result gives 0.
int prs_IsBBoxVisible(const BoundingBox* box) {
  if (!box) return 0;
  const float b[6] = {box->minX, box->minY, box->minZ, box->sizeX, box->sizeY, box->sizeZ};
  return BoundingBox_Test(b) == kMeshHidden ? 0 : 1;
}

}  // extern "C"
