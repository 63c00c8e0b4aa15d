// The TextureId table: 18432 texture entries (0..2047 chosen by callers, 2048..18431 handed
// out to memory textures and tiles) and two entries before them that hold the null texture.
#pragma once

#include "renderer/core/texture.h"

namespace prs {

inline constexpr int kTextureIds = 18432;
inline constexpr int kCallerTextureIds = 2048;

bool TextureId_IsCallerId(int id);
bool TextureId_IsValid(int id);  // -2..18431
CMemoryTexture* TextureTable_Get(int id);
void TextureTable_Set(int id, CMemoryTexture* texture);
// A free id from 2048 on; -1 (and message 5) when every one is taken.
int TextureId_Allocate();
void TextureId_ResetCursor();

// Start-up and shutdown of the texture system.
void Texture_InitSystem();
void Texture_ShutdownSystem();

// Frees a texture the caller owns (batch flushed first; never the null texture).
void Texture_Destroy(CMemoryTexture* texture);

}  // namespace prs
