/*
 * Connects the game to the renderer library at run time. Each row of g_RendererBindings pairs an
 * export's name with the address of its slot in g_RendererSlots, and Renderer_BindExports fills
 * the slots through these rows. Renderer_Load either binds every export or releases the library
 * and empties the slots; Renderer_Unload shuts a bound renderer down and does the same.
 */
#include "game/core/renderer_binding.h"

#include <cstdio>

#include "platform/window/library.h"
#include "platform/window/message_box.h"

namespace {

void* g_Module = nullptr;
// Set only once every export is bound; Renderer_Unload shuts down and frees by this handle, not by
// g_Module.
void* g_Bound = nullptr;

}  // namespace

RendererSlots g_RendererSlots;

RendererBinding g_RendererBindings[kRendererExportCount] = {
#define PRS_ENTRY(name) {reinterpret_cast<void**>(&g_RendererSlots.name), #name},
    PRS_GAME_BINDINGS(PRS_ENTRY)
#undef PRS_ENTRY
};

void* Renderer_Load(const char* fileName) {
  g_Module = win_LoadLibrary(fileName);
  if (!g_Module) {
    // No message box here, but a word on standard error of what failed and where.
    std::fprintf(stderr, "talvar: cannot load the renderer library %s: %s\n",
                 win_LibraryPath(fileName).c_str(), win_LastLibraryError().c_str());
    return nullptr;
  }
  if (Renderer_BindExports(g_Module)) {
    g_Bound = g_Module;
    return g_Module;
  }
  std::fprintf(stderr, "talvar: %s lacks renderer exports (see the messages before)\n",
               win_LibraryPath(fileName).c_str());
  win_FreeLibrary(g_Module);
  g_Module = nullptr;
  // The slots must not point into the released library.
  for (RendererBinding& b : g_RendererBindings) *b.slot = nullptr;
  return nullptr;
}

void* Renderer_BindExports(void* module) {
  bool missing = false;
  // Goes on after a missing name, so that one run reports all of them.
  for (RendererBinding& b : g_RendererBindings) {
    *b.slot = win_GetProcAddress(module, b.name);
    if (!*b.slot) {
      char text[128];
      std::snprintf(text, sizeof(text), "Missing Dll Entry: %s", b.name);
      win_MessageBox(nullptr, text, "Talvar");
      missing = true;
    }
  }
  return missing ? nullptr : module;
}

void Renderer_Unload() {
  if (g_Bound) {
    // Must come before the library is freed, since the function's code lies in it.
    if (g_RendererSlots.prs_ShotDown) g_RendererSlots.prs_ShotDown();
    win_FreeLibrary(g_Bound);
    g_Bound = nullptr;
    for (RendererBinding& b : g_RendererBindings) *b.slot = nullptr;
  }
  g_Module = nullptr;
}

void* Renderer_ModuleHandle() { return g_Module; }
void* Renderer_BoundHandle() { return g_Bound; }
