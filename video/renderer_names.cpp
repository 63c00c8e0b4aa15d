/*
 * Looks up the renderer's exports by name and writes each address through the binding table into
 * its slot, where the two texture calls pick it up. The module handle is kept apart from the
 * slots: it is stored only when every name was found, and forgetting it leaves the slots bound.
 */
#include "video/renderer_names.h"

#include <cstdio>

#include "platform/window/library.h"
#include "platform/window/message_box.h"
#include "video/include/zelluva.h"

namespace {

void* g_Module = nullptr;

}  // namespace

VideoRendererSlots g_VideoRendererSlots;

RendererBinding g_VideoRendererBindings[kVideoRendererNameCount] = {
#define PRS_ENTRY(name) {reinterpret_cast<void**>(&g_VideoRendererSlots.name), #name},
    PRS_VIDEO_BINDINGS(PRS_ENTRY)
#undef PRS_ENTRY
};

void* Video_RendererModule() { return g_Module; }

int Video_LockTexture(TextureHandle texture, TextureLockInfo* info, int flags) {
  if (g_VideoRendererSlots.prs_LockTexture == nullptr) return 0;
  return g_VideoRendererSlots.prs_LockTexture(texture, info, flags);
}

int Video_UnlockTexture(TextureHandle texture) {
  if (g_VideoRendererSlots.prs_UnlockTexture == nullptr) return 0;
  return g_VideoRendererSlots.prs_UnlockTexture(texture);
}

extern "C" {

ZELLUVA_API int ZLV_Init(void* rendererModule) {
  bool missing = false;
  for (RendererBinding& b : g_VideoRendererBindings) {
    *b.slot = win_GetProcAddress(rendererModule, b.name);
    // The loop goes on after a miss, so each missing name gets its own box.
    if (*b.slot == nullptr) {
      char text[96];
      std::snprintf(text, sizeof text, "Missing Dll Entry: %s", b.name);
      win_MessageBox(nullptr, text, "Zelluva");
      missing = true;
    }
  }
  // A failed call leaves g_Module as it was.
  if (missing) return 1;
  g_Module = rendererModule;
  return 0;
}

ZELLUVA_API void ZLV_ShutDown(void) { g_Module = nullptr; }

}  // extern "C"
