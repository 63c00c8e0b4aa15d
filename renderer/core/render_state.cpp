/*
 * Holds the drawing globals and two installable hooks, one that flushes the batch and one that
 * refreshes its templates. The exported setters compare the new value with the old one and call a
 * hook only on a change. The blend mode has no variable here: it lives in the top byte of the null
 * texture's flags. Writing through the reference accessors bypasses the hooks.
 */
#include "renderer/core/render_state.h"

#include "renderer/core/texture.h"
#include "renderer/core/texture_cache.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {
uint32_t g_constantColor = 0xFFFFFFFF;
BlitColor g_blitColor;
float g_constantZ = 0.0f;
BatchFlushFunction g_flush = nullptr;
TemplateRefreshFunction g_refresh = nullptr;
int g_refreshCount = 0;
}  // namespace

uint32_t& Render_ConstantColor() { return g_constantColor; }
BlitColor& Render_BlitColor() { return g_blitColor; }
float& Render_ConstantZ() { return g_constantZ; }

int Render_GlobalBlendMode() {
  // Without a null texture the mode reads as 0 and setting it has no effect. Flags of 0x05000000
  // give mode 5.
  CNullTexture* null = Texture_Null();
  return null ? static_cast<int>(null->flags >> 24) : 0;
}

void Render_SetGlobalBlendMode(int mode) {
  if (CNullTexture* null = Texture_Null()) null->SetBlendMode(mode & 0xFF);
}

void Batch_Flush() {
  if (g_flush) g_flush();
}
void Batch_SetFlushFunction(BatchFlushFunction function) { g_flush = function; }

void Render_SetTemplateRefreshFunction(TemplateRefreshFunction function) { g_refresh = function; }
void Render_RefreshTemplates() {
  ++g_refreshCount;
  if (g_refresh) g_refresh();
}
int Render_TemplateRefreshCount() { return g_refreshCount; }

}  // namespace prs

extern "C" {

uint32_t prs_SetConstantColor(uint32_t argb) {
  const uint32_t previous = prs::g_constantColor;
  // The byte copy is rewritten even when the colour is unchanged. 0x80FF4020 splits into a 0x80, r
  // 0xFF, g 0x40, b 0x20.
  prs::g_blitColor.b = static_cast<uint8_t>(argb);
  prs::g_blitColor.g = static_cast<uint8_t>(argb >> 8);
  prs::g_blitColor.r = static_cast<uint8_t>(argb >> 16);
  prs::g_blitColor.a = static_cast<uint8_t>(argb >> 24);
  if (argb != previous) {
    prs::g_constantColor = argb;
    // Runs after the store, so the hook can read the new colour.
    prs::Render_RefreshTemplates();
  }
  return previous;
}

uint32_t prs_GetConstantColor(void) { return prs::g_constantColor; }

float prs_SetConstantZVal(float z) {
  const float previous = prs::g_constantZ;
  if (z == previous) return z;
  prs::g_constantZ = z;
  prs::Render_RefreshTemplates();
  return previous;
}

int prs_SetBlendMode(int mode) {
  const int previous = prs::Render_GlobalBlendMode();
  if ((mode & 0xFF) != previous) {
    // The flush must come before the change, or primitives already batched would be drawn with the
    // new mode.
    prs::Batch_Flush();
    prs::Render_SetGlobalBlendMode(mode & 0xFF);
  }
  return previous;
}

}  // extern "C"
