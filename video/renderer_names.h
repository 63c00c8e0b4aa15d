// The renderer exports the video library binds on the module handle the game passes, and the
// two it calls.
#pragma once

#include "renderer/include/prismara.h"
#include "renderer/include/prs_binding_tables.h"

constexpr int kVideoRendererNameCount = kPrsVideoBindingCount;

struct VideoRendererSlots {
#define PRS_SLOT(name) decltype(&::name) name;
  PRS_VIDEO_BINDINGS(PRS_SLOT)
#undef PRS_SLOT
};

extern VideoRendererSlots g_VideoRendererSlots;
// In table order: the order of the lookups and of the messages.
extern RendererBinding g_VideoRendererBindings[kVideoRendererNameCount];

// The bound module handle, null before ZLV_Init and after ZLV_ShutDown.
void* Video_RendererModule();

// Calls through the slots. A name that was not found makes the call fail (0), so a video
// renders nothing instead of jumping through a null slot.
int Video_LockTexture(TextureHandle texture, TextureLockInfo* info, int flags);
int Video_UnlockTexture(TextureHandle texture);
