#include "renderer/scene/fog.h"

#include <cmath>
#include <cstring>

#include "renderer/core/back_buffer.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/include/prismara.h"
#include "renderer/scene/projection.h"

namespace prs {
namespace {
FogParameters g_fog;
uint8_t g_table[4096];
bool g_disabled = true;
bool g_built = false;

void BuildLinear(float s, float e, float f) {
  const float step = f * (1.0f / 4096.0f);
  int i = 0;
  float d = 0.0f;
  if (s > 0.0f) {
    do {
      if (i >= 4096) break;
      d += step;
      g_table[i++] = 255;
    } while (d < s);
  }
  // An end at or before the start has no fog range: the entries from the start on stay 255.
  if (!(e > s)) {
    while (i < 4096) g_table[i++] = 255;
    return;
  }
  const float scale = 255.0f / (e - s);
  while (i < 4096) {
    const int v = static_cast<int>((d - s) * scale);
    if (v > 255) {
      std::memset(g_table + i, 0, static_cast<size_t>(4096 - i));
      break;
    }
    g_table[i] = static_cast<uint8_t>((255 - v) & 255);
    d += step;
    ++i;
  }
}
}  // namespace

FogParameters& Fog_Parameters() { return g_fog; }
const uint8_t* Fog_Table() {
  if (!g_built) Fog_BuildTable();
  return g_table;
}
bool Fog_Disabled() { return g_disabled; }

void Fog_BuildTable() {
  g_built = true;
  const float f = Projection_State().farZ;
  if (g_fog.mode == 1) {
    BuildLinear(g_fog.start, g_fog.end, f);
    g_disabled = g_fog.end < 0.0f || g_fog.start > f || !(g_fog.end > g_fog.start);
  } else {
    std::memset(g_table, 255, sizeof g_table);
    g_disabled = true;
  }
  if (CVideoOffscreenTexture* back = BackBuffer_Current()) back->SetFogColor(g_fog.color);
}

void Fog_SetVertexFog(BatchVertex* v, int count, bool fogOn) {
  if (fogOn && !g_disabled) {
    const uint8_t* table = Fog_Table();
    const float k = Projection_State().invFar * 4095.0f;
    for (int i = 0; i < count; ++i) {
      // Adding 2^23 leaves the integer part in the low mantissa bits, rounded to the nearest
      // (ties to even) by the default floating-point mode; the index is that, masked to the
      // table, so even a negative or huge depth stays inside it.
      float t = k * v[i].z + 8388608.0f;
      uint32_t bits;
      std::memcpy(&bits, &t, sizeof bits);
      v[i].specular = static_cast<uint32_t>(table[bits & 0xFFF]) << 24;
    }
  } else {
    for (int i = 0; i < count; ++i) v[i].specular = 0xFF000000u;
  }
}

}  // namespace prs

using namespace prs;

extern "C" {

int prs_EnableFog(int on) {
  const int was = Batch_FogShadow() == 7 ? 1 : 0;
  if (on) Batch_FogOn();
  else Batch_FogOff();
  return was;
}

void prs_SetFogColor(uint32_t argb) {
  Batch_Flush();
  g_fog.color = argb;
  Fog_BuildTable();
}

void prs_SetFogLinear(float start, float end) {
  Batch_Flush();
  g_fog.mode = 1;
  g_fog.start = start;
  g_fog.end = end;
  Fog_BuildTable();
}

void prs_SetFogExp(float density) {
  Batch_Flush();
  g_fog.mode = 2;
  g_fog.density = density;
  Fog_BuildTable();
}

void prs_SetFogExp2(float density) {
  Batch_Flush();
  g_fog.mode = 3;
  g_fog.density = density;
  Fog_BuildTable();
}

}  // extern "C"
