// The renderer's tunable options with their built-in defaults. A reader for the "gl.cfg"
// text format exists, but the library never opens that file: it runs on the defaults, changed
// only at run time (texture detail, device capabilities, the processor feature query).
#pragma once

#include <string>

namespace prs {

struct RendererSettings {
  bool Filtering = true;
  bool Textures = true;
  bool Blending = true;
  bool DepthBuffer = true;
  bool WindowSizing = true;
  bool NoHardwareScroll = false;
  bool NoMMX = false;
  bool NoISSE = false;
  bool WindowModification = true;
  bool DebugOutput = false;
  int pixelformat = -1;
  int forcewindow = 0;
  int forcefullscreen = 0;
  int TrippleBuffer = 0;
  bool WaitVBL = false;
  bool Use32BitTextures = false;
  bool Allow8BitTextures = false;
  int TextureDetail = 0;
  char CompressedTextureFormat[5] = "DXT1";
  bool CompressedTextures = false;
  int MipMapMode = 1;
  int VideoMemorySize = 16777216;
  int TextureCacheSize = 16777216;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int ScreenDepth = 0;
  int RefreshRate = 0;
  bool ForceSquareTextures = false;
  bool EnumerateDevices = true;
  bool ShowMemWatch = false;
  bool AllowTextureTiling = true;
  bool Use32BitZBuffer = false;
  bool FullscreenRedraw = false;
  int nMinTextureSizeX = 0;
  int nMinTextureSizeY = 0;
  int nMaxTextureSizeX = 0;
  int nMaxTextureSizeY = 0;
  bool DisableFog = false;
  std::string Driver;
  bool BansheeWorkaround = false;
  float TexelCenter = 0.0f;
};

// The library's settings record.
RendererSettings& Settings();
// Puts every setting back to its default (tests).
void Settings_Reset();

// The hardware start-up's configuration step: nothing is read.
void Config_Apply();

// Reads the gl.cfg text format into settings. Returns false when it stopped at a "BEGIN"
// without its "END" (message 19 is shown then).
bool Config_ParseText(const std::string& text, RendererSettings& settings);

}  // namespace prs
