/*
 * Fills batch vertices in separate passes, one each for position, texture coordinates, colour and
 * light, reading packed records whose layout a format code selects. The stride functions give the
 * record size for the same codes. Mesh_PrepareLights gathers the lights into g_slots for the
 * current transform, so it must run after the transform is set and before Stage_Lighting.
 * Stage_Lighting reads the diffuse colour and overwrites it, so the colour pass has to come first.
 */
#include "renderer/scene/vertex_stages.h"

#include <cstring>

#include "renderer/scene/projection.h"
#include "renderer/scene/scene_graph.h"

namespace prs {
namespace {

// Stored normals and texture coordinates may be a one-byte index into this table, so the order of
// the entries is part of the data format: moving one changes every mesh that refers to it.
const int8_t kNormals[kNormalTableSize][3] = {
    {0, -126, 0},     {113, -56, 0},    {35, -56, 108},   {-91, -56, 66},   {-91, -56, -66},
    {35, -56, -108},  {91, 56, 66},     {-35, 56, 108},   {-113, 56, 0},    {-35, 56, -108},
    {91, 56, -66},    {0, 126, 0},      {27, -123, 0},    {54, -114, 0},    {78, -99, 0},
    {98, -80, 0},     {8, -123, 26},    {16, -114, 51},   {24, -99, 74},    {30, -80, 93},
    {-22, -123, 16},  {-44, -114, 31},  {-63, -99, 46},   {-79, -80, 57},   {-22, -123, -16},
    {-44, -114, -31}, {-63, -99, -46},  {-79, -80, -57},  {8, -123, -26},   {16, -114, -51},
    {24, -99, -74},   {30, -80, -93},   {106, -63, 26},   {95, -66, 51},    {78, -66, 74},
    {58, -63, 93},    {7, -63, 109},    {-19, -66, 106},  {-46, -66, 97},   {-70, -63, 84},
    {-102, -63, 41},  {-107, -66, 14},  {-107, -66, -14}, {-102, -63, -41}, {-70, -63, -84},
    {-46, -66, -97},  {-19, -66, -106}, {7, -63, -109},   {58, -63, -93},   {78, -66, -74},
    {95, -66, -51},   {106, -63, -26},  {120, -35, 16},   {122, -11, 31},   {117, 11, 46},
    {107, 35, 57},    {21, -35, 120},   {7, -11, 126},    {-7, 11, 126},    {-21, 35, 120},
    {-107, -35, 57},  {-117, -11, 46},  {-122, 11, 31},   {-120, 35, 16},   {-88, -35, -84},
    {-80, -11, -97},  {-68, 11, -106},  {-52, 35, -109},  {52, -35, -109},  {68, -11, -106},
    {80, 11, -97},    {88, 35, -84},    {120, -35, -16},  {122, -11, -31},  {117, 11, -46},
    {107, 35, -57},   {52, -35, 109},   {68, -11, 106},   {80, 11, 97},     {88, 35, 84},
    {-88, -35, 84},   {-80, -11, 97},   {-68, 11, 106},   {-52, 35, 109},   {-107, -35, -57},
    {-117, -11, -46}, {-122, 11, -31},  {-120, 35, -16},  {21, -35, -120},  {7, -11, -126},
    {-7, 11, -126},   {-21, 35, -120},  {70, 63, 84},     {46, 66, 97},     {19, 66, 106},
    {-7, 63, 109},    {-58, 63, 93},    {-78, 66, 74},    {-95, 66, 51},    {-106, 63, 26},
    {-106, 63, -26},  {-95, 66, -51},   {-78, 66, -74},   {-58, 63, -93},   {-7, 63, -109},
    {19, 66, -106},   {46, 66, -97},    {70, 63, -84},    {102, 63, -41},   {107, 66, -14},
    {107, 66, 14},    {102, 63, 41},    {22, 123, 16},    {44, 114, 31},    {63, 99, 46},
    {79, 80, 57},     {-8, 123, 26},    {-16, 114, 51},   {-24, 99, 74},    {-30, 80, 93},
    {-27, 123, 0},    {-54, 114, 0},    {-78, 99, 0},     {-98, 80, 0},     {-8, 123, -26},
    {-16, 114, -51},  {-24, 99, -74},   {-30, 80, -93},   {22, 123, -16},   {44, 114, -31},
    {63, 99, -46},    {79, 80, -57},    {36, -118, 26},   {63, -106, 26},   {45, -106, 52},
    {87, -87, 27},    {72, -90, 52},    {52, -87, 75},    {-14, -118, 43},  {-5, -106, 68},
    {-35, -106, 59},  {1, -87, 91},     {-27, -90, 84},   {-55, -87, 73},   {-45, -118, 0},
    {-67, -106, 15},  {-67, -106, -15}, {-86, -87, 29},   {-89, -90, 0},    {-86, -87, -29},
    {-14, -118, -43}, {-35, -106, -59}, {-5, -106, -68},  {-55, -87, -73},  {-27, -90, -84},
    {1, -87, -91},    {36, -118, -26},  {45, -106, -52},  {63, -106, -26},  {52, -87, -75},
    {72, -90, -52},   {87, -87, -27},   {126, -12, 0},    {125, 12, -15},   {125, 12, 15},
    {117, 38, -29},   {120, 39, 0},     {117, 38, 29},    {39, -12, 120},   {53, 12, 114},
    {23, 12, 124},    {64, 38, 102},    {37, 39, 114},    {7, 38, 120},     {-102, -12, 74},
    {-92, 12, 86},    {-110, 12, 61},   {-77, 38, 93},    {-97, 39, 70},    {-112, 38, 44},
    {-102, -12, -74}, {-110, 12, -61},  {-92, 12, -86},   {-112, 38, -44},  {-97, 39, -70},
    {-77, 38, -93},   {39, -12, -120},  {23, 12, -124},   {53, 12, -114},   {7, 38, -120},
    {37, 39, -114},   {64, 38, -102},   {102, 12, 74},    {92, -12, 86},    {110, -12, 61},
    {77, -38, 93},    {97, -39, 70},    {112, -38, 44},   {-39, 12, 120},   {-53, -12, 114},
    {-23, -12, 124},  {-64, -38, 102},  {-37, -39, 114},  {-7, -38, 120},   {-126, 12, 0},
    {-125, -12, -15}, {-125, -12, 15},  {-117, -38, -29}, {-120, -39, 0},   {-117, -38, 29},
    {-39, 12, -120},  {-23, -12, -124}, {-53, -12, -114}, {-7, -38, -120},  {-37, -39, -114},
    {-64, -38, -102}, {102, 12, -74},   {110, -12, -61},  {92, -12, -86},   {112, -38, -44},
    {97, -39, -70},   {77, -38, -93},   {14, 118, 43},    {5, 106, 68},     {35, 106, 59},
    {-1, 87, 91},     {27, 90, 84},     {55, 87, 73},     {-36, 118, 26},   {-63, 106, 26},
    {-45, 106, 52},   {-87, 87, 27},    {-72, 90, 52},    {-52, 87, 75},    {-36, 118, -26},
    {-45, 106, -52},  {-63, 106, -26},  {-52, 87, -75},   {-72, 90, -52},   {-87, 87, -27},
    {14, 118, -43},   {35, 106, -59},   {5, 106, -68},    {55, 87, -73},    {27, 90, -84},
    {-1, 87, -91},    {45, 118, 0},     {67, 106, 15},    {67, 106, -15},   {86, 87, 29},
    {89, 90, 0},      {86, 87, -29},
};

// Written by Mesh_PrepareLights and read by Stage_LightColor; it stays valid for one transform and
// one set of lights.
LightSlots g_slots;

// The records are packed, so a value may start at any byte; memcpy avoids a misaligned read. The
// bytes are taken in the machine's own order.
float F32(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}
uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
int16_t I16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Turns the normal by the first two rows of the rotation and moves the result from around 0 to
// around 0.5. The normal should have length 0.5 so that u and v stay within 0 to 1: a turned x of
// 0.5 gives u = 1, and -0.5 gives 0.
void SphereMap(BatchVertex& out, float nx, float ny, float nz) {
  const float* r = Transform_Current().r;
  out.u = 0.5f + r[0] * nx + r[1] * ny + r[2] * nz;
  out.v = 0.5f + r[3] * nx + r[4] * ny + r[5] * nz;
}

// Keeps the view depth in z and its reciprocal in rhw. It divides without testing, so the caller
// must pass points whose depth is not 0; the copy stages below do no division.
void Project(BatchVertex& out, float px, float py, float pz) {
  const ObjectTransform& t = Transform_Current();
  const ProjectionState& s = Projection_State();
  const float z = t.r[6] * px + t.r[7] * py + t.r[8] * pz + t.offset[2];
  const float x = t.r[0] * px + t.r[1] * py + t.r[2] * pz + t.offset[0];
  const float y = t.r[3] * px + t.r[4] * py + t.r[5] * pz + t.offset[1];
  const float r = 1.0f / z;
  out.x = s.zx * x * r + s.ox;
  out.y = s.zy * y * r + s.oy;
  out.z = z;
  out.rhw = r;
}

// A lit channel: the float product rounded to the nearest integer and limited to 255. The
// rounding is fixed here rather than left to the caller's FPU mode: a light straight along
// the normal then gives back the stored byte exactly, which truncation would lose to the
// float error of the unit light direction (0.99999 x 128 = 127).
uint32_t Channel(float v) {
  // Written as a negated comparison so that NaN also ends up as 0 and does not reach the cast.
  if (!(v > 0.0f)) return 0;
  if (v >= 254.5f) return 255;
  return static_cast<uint32_t>(v + 0.5f);
}

}  // namespace

const int8_t (*NormalTable())[3] { return kNormals; }

// The byte range is lopsided: 127 gives 1 and -127 gives -1, but -128 would give about -1.008, so
// it is held at -1.
float SignedUnit(int8_t b) { return b == -128 ? -1.0f : static_cast<float>(b) / 127.0f; }
// The half-length form that SphereMap expects; 127 gives 0.5.
float SignedHalf(int8_t b) { return b == -128 ? -0.5f : static_cast<float>(b) * 0.5f / 127.0f; }

LightSlots& Stage_Lights() { return g_slots; }

// Moves the directional lights into the object's own space once, so the stored normals can be used
// per vertex without turning them.
void Mesh_PrepareLights() {
  LightSlots& l = g_slots;
  // Clears the slots of the previous mesh. The rounded count further down relies on unused slots
  // being zero.
  l = LightSlots{};
  const ObjectTransform& t = Transform_Current();
  int found = 0;
  for (SceneLight* light = Scene_Lights(); light && found < 8; light = light->next) {
    // Point lights and lights switched off take no slot, so they do not count towards the limit of
    // 8.
    if (light->type != PRS_LIGHT_DIRECTIONAL || (light->flags & PRS_LIGHT_FLAG_OFF)) continue;
    const uint32_t c = light->color;
    // Factors are kept in the order A, R, G, B: 0xFF804020 becomes about 1, 0.5, 0.25 and 0.125.
    l.factor[found][0] = static_cast<float>(c >> 24) / 255.0f;
    l.factor[found][1] = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    l.factor[found][2] = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    l.factor[found][3] = static_cast<float>(c & 0xFF) / 255.0f;
    const float* d = light->vector;
    const float* m = t.light;
    float md[3];
    for (int i = 0; i < 3; ++i) md[i] = m[3 * i] * d[0] + m[3 * i + 1] * d[1] + m[3 * i + 2] * d[2];
    for (int j = 0; j < 3; ++j) {
      // Multiplies by the columns of r, that is by its transpose, which undoes the turn when r is
      // a pure rotation. The division by 255 takes off the length at which light vectors are
      // stored.
      l.dir[found][j] = (t.r[j] * md[0] + t.r[3 + j] * md[1] + t.r[6 + j] * md[2]) / 255.0f;
    }
    ++found;
  }
  // Rounds up to 4 or 8 above two lights: 3 becomes 4 and 5 becomes 8. The extra slots have zero
  // factors and add nothing to the sum.
  l.count = found <= 2 ? found : found <= 4 ? 4 : 8;
  const uint32_t a = Scene_Ambient();
  l.ambient[0] = static_cast<float>(a >> 24) / 255.0f;
  l.ambient[1] = static_cast<float>((a >> 16) & 0xFF) / 255.0f;
  l.ambient[2] = static_cast<float>((a >> 8) & 0xFF) / 255.0f;
  l.ambient[3] = static_cast<float>(a & 0xFF) / 255.0f;
}

// stride is the distance in bytes between records, so the position may be followed by other data;
// just the first 12 bytes are read.
void Stage_PositionsDirect(BatchVertex* out, const uint8_t* in, int stride, int n) {
  for (int i = 0; i < n; ++i, in += stride) Project(out[i], F32(in), F32(in + 4), F32(in + 8));
}

void Stage_PositionsDirectShort(BatchVertex* out, const uint8_t* in, float scale, int n) {
  for (int i = 0; i < n; ++i, in += 6) {
    Project(out[i], I16(in) * scale, I16(in + 2) * scale, I16(in + 4) * scale);
  }
}

// Leaves the points in object space and does not touch rhw, so these vertices still have to be
// projected before they can be drawn.
void Stage_PositionsCopy(BatchVertex* out, const uint8_t* in, int stride, int n) {
  for (int i = 0; i < n; ++i, in += stride) {
    out[i].x = F32(in);
    out[i].y = F32(in + 4);
    out[i].z = F32(in + 8);
  }
}

void Stage_PositionsCopyShort(BatchVertex* out, const uint8_t* in, float scale, int n) {
  for (int i = 0; i < n; ++i, in += 6) {
    out[i].x = I16(in) * scale;
    out[i].y = I16(in + 2) * scale;
    out[i].z = I16(in + 4) * scale;
  }
}

// Must agree with what Stage_Texture reads for the same kind; an unknown kind gives 0 and is
// skipped there as well.
int Stage_TextureStride(int kind) {
  switch (kind) {
    case 1: return 8;
    case 2: return 4;
    case 3: return 2;
    case 4: return 12;
    case 5: return 3;
    case 6: return 1;
    default: return 0;
  }
}

void Stage_Texture(int kind, BatchVertex* out, const uint8_t* in, int n) {
  // 16-bit coordinates cover 0 to 8, which leaves room for tiling: 65535 gives 8 and 8192 gives
  // almost exactly 1. The 8-bit form covers just 0 to 1.
  constexpr float k16 = 8.0f / 65535.0f;
  constexpr float k8 = 1.0f / 255.0f;
  for (int i = 0; i < n; ++i) {
    BatchVertex& v = out[i];
    switch (kind) {
      case 1:
        v.u = F32(in + 8 * i);
        v.v = F32(in + 8 * i + 4);
        break;
      case 2: {
        // The low half of the word is u and the high half v.
        const uint32_t w = U32(in + 4 * i);
        v.u = static_cast<float>(w & 0xFFFF) * k16;
        v.v = static_cast<float>(w >> 16) * k16;
        break;
      }
      case 3:
        v.u = in[2 * i] * k8;
        v.v = in[2 * i + 1] * k8;
        break;
      // The float normal is used as stored, without halving, so the data must already hold it at
      // length 0.5.
      case 4: SphereMap(v, F32(in + 12 * i), F32(in + 12 * i + 4), F32(in + 12 * i + 8)); break;
      case 5: {
        const auto* b = reinterpret_cast<const int8_t*>(in + 3 * i);
        SphereMap(v, SignedHalf(b[0]), SignedHalf(b[1]), SignedHalf(b[2]));
        break;
      }
      case 6: {
        const uint8_t index = in[i];
        // The break leaves the switch, so the vertex keeps the u and v it had.
        if (index >= kNormalTableSize) break;  // refused at load; never read past the table
        const int8_t* e = kNormals[index];
        SphereMap(v, SignedHalf(e[0]), SignedHalf(e[1]), SignedHalf(e[2]));
        break;
      }
      default: break;
    }
  }
}

int Stage_ColorStride(int format) {
  switch (format) {
    case 1: return 4;
    case 2: return 1;
    // Format 3 has a single colour for the whole mesh, so the input does not advance.
    case 3: return 0;
    default: return 0;
  }
}

void Stage_Color(int format, BatchVertex* out, const uint8_t* in, const uint32_t* palette, int n) {
  for (int i = 0; i < n; ++i) {
    switch (format) {
      case 1: out[i].diffuse = U32(in + 4 * i); break;
      // The palette needs an entry for every index in the data. The other formats do not read it.
      case 2: out[i].diffuse = palette[in[i]]; break;
      case 3: out[i].diffuse = U32(in); break;
      default: break;
    }
  }
}

// The codes differ from the texture kinds: here 2 is a table index and 3 is three signed bytes,
// while Stage_Texture uses 6 and 5 for those.
int Stage_LightingStride(int format) {
  switch (format) {
    case 1: return 12;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
  }
}

// Adds the ambient light and each light's factor times the cosine, then scales the stored channels
// by the sum. With ambient 0.25, one light of factor 1 and a cosine of 0.5 the sum is 0.75, so a
// stored 200 becomes 150.
uint32_t Stage_LightColor(uint32_t s, const float* n) {
  const LightSlots& l = g_slots;
  float sum[4] = {l.ambient[0], l.ambient[1], l.ambient[2], l.ambient[3]};
  for (int k = 0; k < l.count; ++k) {
    float d = n[0] * l.dir[k][0] + n[1] * l.dir[k][1] + n[2] * l.dir[k][2];
    // A light behind the surface adds nothing; a negative value would darken what the other lights
    // gave.
    if (d < 0.0f) d = 0.0f;
    for (int c = 0; c < 4; ++c) sum[c] += l.factor[k][c] * d;
  }
  // The stored word is read lowest byte first as A, R, G, B.
  const float in[4] = {static_cast<float>(s & 0xFF), static_cast<float>((s >> 8) & 0xFF),
                       static_cast<float>((s >> 16) & 0xFF), static_cast<float>(s >> 24)};
  // The result is written with A in the top byte, the reverse of how it was read: with every sum
  // at 1, 0x40302010 becomes 0x10203040. A second pass over the same vertex would therefore mix up
  // the channels.
  return Channel(sum[0] * in[0]) << 24 | Channel(sum[1] * in[1]) << 16 |
         Channel(sum[2] * in[2]) << 8 | Channel(sum[3] * in[3]);
}

void Stage_Lighting(int format, BatchVertex* out, const uint8_t* in, int n) {
  for (int i = 0; i < n; ++i) {
    // An index past the table leaves this zero normal, so the cosine is 0 for every light and the
    // vertex gets ambient light alone.
    float normal[3] = {0, 0, 0};
    switch (format) {
      case 1:
        normal[0] = F32(in + 12 * i);
        normal[1] = F32(in + 12 * i + 4);
        normal[2] = F32(in + 12 * i + 8);
        break;
      case 2: {
        const uint8_t index = in[i];
        if (index >= kNormalTableSize) break;
        for (int j = 0; j < 3; ++j) normal[j] = SignedUnit(kNormals[index][j]);
        break;
      }
      case 3: {
        const auto* b = reinterpret_cast<const int8_t*>(in + 3 * i);
        for (int j = 0; j < 3; ++j) normal[j] = SignedUnit(b[j]);
        break;
      }
      // Skips the vertex altogether, so its diffuse keeps the stored byte order.
      default: continue;
    }
    out[i].diffuse = Stage_LightColor(out[i].diffuse, normal);
  }
}

}  // namespace prs
