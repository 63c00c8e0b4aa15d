// Render state shared by the CPU and the 3D paths: the constant colour (with the blitters'
// copy of its bytes), the constant Z, and the hook through which the exports flush the 3D
// batch before they change what it depends on.
#pragma once

#include <cstdint>

namespace prs {

struct BlitColor {
  uint8_t b = 0xFF, g = 0xFF, r = 0xFF, a = 0xFF;
};

uint32_t& Render_ConstantColor();
BlitColor& Render_BlitColor();
float& Render_ConstantZ();
// The global blend mode: the null texture's blend byte.
int Render_GlobalBlendMode();
void Render_SetGlobalBlendMode(int mode);

// The back-face culling switch (prs_EnableBackfaceCulling; 0 off).
uint8_t Render_Culling();

// Flushes the 3D batch; nothing until a device's batch is installed.
void Batch_Flush();
using BatchFlushFunction = void (*)();
void Batch_SetFlushFunction(BatchFlushFunction function);

// The 2D templates of the batch are refreshed after a change of the constant colour or Z; the
// 3D layer installs the function.
using TemplateRefreshFunction = void (*)();
void Render_SetTemplateRefreshFunction(TemplateRefreshFunction function);
void Render_RefreshTemplates();
int Render_TemplateRefreshCount();

}  // namespace prs
