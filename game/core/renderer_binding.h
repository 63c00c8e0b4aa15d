// The game's binding to the renderer library. The game never links against libprismara.so: it
// loads it from its own folder at start-up and looks every export up by name into a slot of
// its own. The prs_ functions of the game (declared in prismara.h) are call-throughs to these
// slots, so the rest of the game calls the renderer as if it were linked.
#pragma once

#include "renderer/include/prismara.h"
#include "renderer/include/prs_binding_tables.h"

// The library's file name (the game's own folder is searched, never the search path).
inline constexpr const char* kRendererLibraryName = "libprismara.so";

constexpr int kRendererExportCount = kPrsGameBindingCount;

struct RendererSlots {
#define PRS_SLOT(name) decltype(&::name) name;
  PRS_GAME_BINDINGS(PRS_SLOT)
#undef PRS_SLOT
};

extern RendererSlots g_RendererSlots;
// In table order: the order of the lookups and of the error messages.
extern RendererBinding g_RendererBindings[kRendererExportCount];

// Loads the library and binds every export; the module handle, or null when the library
// cannot be loaded (no message) or an export is missing (one box per missing name; the
// library is released again).
void* Renderer_Load(const char* fileName);
// Looks every name up in table order, storing each result (also a null one) in its slot.
// Returns the module when all were found, else null.
void* Renderer_BindExports(void* module);
// When bound: prs_ShotDown, then the library is freed. Always forgets the module handle.
void Renderer_Unload();

void* Renderer_ModuleHandle();
void* Renderer_BoundHandle();
