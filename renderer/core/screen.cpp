/*
 * Tracks the current screen and swaps the global drawing state when it changes. The live values
 * sit in globals of other modules; a screen's RenderContext holds them while another screen is
 * current. A switch therefore saves the outgoing screen through Deactivate, moves g_current, then
 * loads the incoming block. The null screen and its back buffer follow the same protocol but have
 * no pixels.
 */
#include "renderer/core/screen.h"

#include "renderer/core/bitmap_font.h"
#include "renderer/core/d3d_batch.h"
#include "renderer/core/render_state.h"
#include "renderer/core/texture_cache.h"
#include "renderer/scene/fog.h"

namespace prs {
namespace {
CScreen* g_current = nullptr;
}

CScreen* Screen_GetCurrent() { return g_current; }
void Screen_SetCurrent(CScreen* screen) { g_current = screen; }
CMemoryTexture* Screen_GetBackBuffer() { return g_current ? g_current->BackBuffer() : nullptr; }

RenderContext* RenderContext_Create() {
  auto* context = new RenderContext();
  // A null clipper makes the first RenderContext_Load install the default one.
  context->clip.active = nullptr;
  context->constantColor = 0;
  return context;
}

void RenderContext_Free(RenderContext* context) { delete context; }

void RenderContext_Save(RenderContext* context) {
  if (!context) return;
  context->clip = Clip_State();
  context->font = Font_Current();
  context->constantZ = Render_ConstantZ();
  context->constantColor = Render_ConstantColor();
  context->imageFilter = static_cast<uint8_t>(Texture_GlobalImageFilter());
  Batch_SaveShadows(context->batchShadows);
  const FogParameters& fog = Fog_Parameters();
  context->fogMode = fog.mode;
  context->fogStart = fog.start;
  context->fogEnd = fog.end;
  context->fogDensity = fog.density;
  context->fogColor = fog.color;
}

// A null block leaves the live globals as they are.
void RenderContext_Load(const RenderContext* context) {
  if (!context) return;
  Clip_State() = context->clip;
  if (!Clip_State().active) Clip_State().active = Clip_DefaultClipper();
  Font_Current() = context->font;
  Render_ConstantZ() = context->constantZ;
  const uint32_t c = context->constantColor;
  Render_ConstantColor() = c;
  // The blitters' byte copy is set by hand, because writing through the references skips the work
  // of prs_SetConstantColor.
  Render_BlitColor() = BlitColor{static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                 static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24)};
  Texture_GlobalImageFilter() = context->imageFilter;
  Batch_LoadShadows(context->batchShadows);
  FogParameters& fog = Fog_Parameters();
  fog = FogParameters{context->fogMode, context->fogStart, context->fogEnd, context->fogDensity,
                      context->fogColor};
  // Must follow the assignment above, so that the table is built from the loaded parameters.
  Fog_BuildTable();
}

CScreen::CScreen() {
  kind = kKindSurface;
  userTexture = 0;
}

CScreen::~CScreen() {
  // Saving has to come before the block is freed, and g_current must not keep pointing at a
  // destroyed screen.
  if (g_current == this) {
    RenderContext_Save(context);
    g_current = nullptr;
  }
  RenderContext_Free(context);
  context = nullptr;
}

// Saves the live globals without checking that this screen is current, so call it only while they
// belong to this screen.
void CScreen::Deactivate() {
  RenderContext_Save(context);
  if (g_current == this) g_current = nullptr;
}

CNullOffscreenTexture::CNullOffscreenTexture() {
  kind = kKindSurface;
  userTexture = 0;
}

// Reports success with null pixels and a pitch of 0, so callers must test the pointer before
// writing.
int CNullOffscreenTexture::Lock(TextureLockInfo* out, int) {
  if (out) {
    out->pixels = nullptr;
    out->palette = nullptr;
    out->width = width_;
    out->height = height_;
    out->pitch = 0;
    out->bytesPerPixel = 0;
    out->format = 0;
  }
  return 1;
}

CNullPrimarySurface::CNullPrimarySurface() = default;

// Runs before ~CScreen, which then finds another or no current screen and only frees the context.
// Clearing g_current first keeps Screen_GetBackBuffer from returning the deleted buffer.
CNullPrimarySurface::~CNullPrimarySurface() {
  if (g_current == this) {
    RenderContext_Save(context);
    g_current = nullptr;
  }
  delete backBuffer_;
  backBuffer_ = nullptr;
}

int CNullPrimarySurface::Lock(TextureLockInfo* out, int) {
  if (out) *out = TextureLockInfo{nullptr, nullptr, 0, 0, 0, 0, 0};
  return 1;
}

int CNullPrimarySurface::Activate() {
  if (g_current == this) return 1;
  // The old screen must save first, since the load below overwrites the globals.
  if (g_current) g_current->Deactivate();
  g_current = this;
  RenderContext_Load(context);
  return 1;
}

int CNullPrimarySurface::GetMode(ScreenModeRequest* out) {
  if (out) *out = ScreenModeRequest{};
  return 1;
}

// Can be called again: an existing buffer and context are reused. The buffer's owner is a plain
// back pointer; this screen deletes the buffer.
int CNullPrimarySurface::CreateBackBuffer() {
  if (!backBuffer_) {
    backBuffer_ = new CNullOffscreenTexture();
    backBuffer_->owner = this;
  }
  if (g_current && g_current != this) g_current->Deactivate();
  g_current = this;
  if (!context) context = RenderContext_Create();
  RenderContext_Load(context);
  TextureCache().SetSource(Texture_Null());
  TextureCache().SetTarget(backBuffer_);
  return 1;
}

}  // namespace prs
