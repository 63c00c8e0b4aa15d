// A stand-in for the renderer library: exports every name the video library binds. Only the
// texture lock does something: it hands out a pixel buffer the test set, and counts.
#include "renderer/include/prs_binding_tables.h"
#include "renderer/include/prs_types.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

uint8_t* g_Pixels = nullptr;
int g_Width = 0;
int g_Height = 0;
int g_Pitch = 0;
bool g_FailLock = false;
int g_Locks = 0;
int g_Unlocks = 0;
int g_LastFlags = 0;

}  // namespace

EXPORT void fake_SetTexture(uint8_t* pixels, int width, int height, int pitch) {
  g_Pixels = pixels;
  g_Width = width;
  g_Height = height;
  g_Pitch = pitch;
  g_FailLock = false;
  g_Locks = g_Unlocks = g_LastFlags = 0;
}
EXPORT void fake_FailLock(int fail) { g_FailLock = fail != 0; }
EXPORT int fake_LockCount() { return g_Locks; }
EXPORT int fake_UnlockCount() { return g_Unlocks; }
EXPORT int fake_LastLockFlags() { return g_LastFlags; }

#if !defined(LOCK_RENDERER_OMIT_LOCK)
EXPORT int prs_LockTexture(TextureHandle, TextureLockInfo* out, int flags) {
  g_LastFlags = flags;
  if (g_FailLock || g_Pixels == nullptr || out == nullptr) return 0;
  ++g_Locks;
  *out = TextureLockInfo{g_Pixels, nullptr, g_Width, g_Height, g_Pitch, 4, PRS_PIXEL_ARGB8888};
  return 1;
}
#endif
EXPORT int prs_UnlockTexture(TextureHandle) {
  ++g_Unlocks;
  return 1;
}

// Every other name does nothing. The two above are renamed while the list is expanded, so
// their stubs get other names.
#define prs_LockTexture prs_LockTexture_unused
#define prs_UnlockTexture prs_UnlockTexture_unused
// clang-format off
#define NOOP(name) EXPORT void name() {}
// clang-format on
PRS_VIDEO_BINDINGS(NOOP)
#undef NOOP
#undef prs_LockTexture
#undef prs_UnlockTexture
