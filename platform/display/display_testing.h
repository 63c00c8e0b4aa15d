// Controls of the display layer for tests: which adapters and modes exist, and faults to
// cause (a lost surface, a refused mode, a failing call) so that restore and fall-back paths
// can be exercised. Nothing here is used by the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/display.h"

namespace zw::display::testing {

struct ModeConfig {
  uint32_t width = 0, height = 0, bits = 0;
  std::vector<uint32_t> refreshRates;  // in enumeration order
};

struct AdapterConfig {
  std::string description = "Zinnwacht software display";
  std::string driverName = "display";
  bool hasIdentifier = false;  // false: the primary display driver (no identifier)
  std::string identifierDescription = "Zinnwacht software display";
  std::vector<ModeConfig> modes;
  bool canRenderWindowed = true;
  bool squareTexturesOnly = false;
  bool modulate2x = true;
  uint32_t minTextureSize = 1, maxTextureSize = 2048;
  std::vector<uint32_t> zBufferDepths = {16, 32};
  bool createFails = false;  // DirectDrawCreate for this adapter fails
};

// The adapter the layer offers by default: the usual sizes at 16 and 32 bits (60 and 75 Hz)
// and the desktop's mode.
std::vector<AdapterConfig> DefaultAdapters();
void SetAdapters(const std::vector<AdapterConfig>& adapters);
void SetDesktopMode(uint32_t width, uint32_t height, uint32_t bits);
// Back to the default adapters and desktop, no faults, no refused modes, the device's thread
// count and bands chosen automatically.
void Reset();

enum class Op {
  DirectDrawCreate,
  QueryDirectDraw4,
  QueryDirect3D,
  SetCooperativeLevel,
  SetDisplayMode,
  CreateSurface,
  CreateClipper,
  Lock,
  Blt,
  Flip,
  Restore,
  AddAttachedSurface,
  CreateDevice,
  CreateVertexBuffer,
  CreateViewport,
  AddViewport,
  SetCurrentViewport,
  CreateMaterial,
  BeginScene,
  EndScene,
  Clear,
  DrawPrimitive,
};

// The next `count` calls of op return `result` and do nothing. For CreateSurface, capsMask
// limits the fault to descriptions that have all of those caps.
void InjectFailure(Op op, DdResult result, int count = 1, uint32_t capsMask = 0);
void ClearFailures();

// Makes set modes fail with DDERR_INVALIDMODE (the mode stays enumerated).
void RefuseDisplayMode(uint32_t width, uint32_t height, uint32_t bits);

// Marks a surface (or every surface) lost: blits, locks and flips return DDERR_SURFACELOST
// until it is restored.
void LoseSurface(Surface* surface);
void LoseAllSurfaces();

// Rows per band of the device's threaded drawing (0: chosen from the target and thread count).
void SetDeviceBandRows(int rows);
// Columns per tile of each band (0: whole rows). Every pixel must come out the same whatever
// the tiles, since each row of a triangle is set up from its whole run.
void SetDeviceBandColumns(int columns);
// Draws each primitive at once on the caller's thread instead of through the bands (the
// reference the banded drawing must match).
void SetDeviceDirect(bool on);
// Switches the device's AVX2 pixel paths off (or on again where the processor has AVX2).
void SetDeviceAvx2(bool on);
// How many times the device has started its worker threads on queued work, since the start.
uint64_t DeviceWorkerStarts();
// How many of those starts began while the work before them was still being drawn.
uint64_t DeviceFollowingStarts();

// Frames shown so far (blits onto the primary, flips, unlocks of the primary).
uint64_t PresentCount();

}  // namespace zw::display::testing
