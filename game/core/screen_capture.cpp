#include "game/core/screen_capture.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/archive/path_resolver.h"
#include "renderer/include/prismara.h"

int32_t g_FrameCaptureSwitch = 0;

namespace {

constexpr unsigned kGrabBitmap = 2;  // writes a bitmap and appends ".bmp"

// Claims the first free number by creating its file exclusively, so an existing picture is
// never written over, then lets the renderer write the picture into it.
void CaptureTo(const char* folder, const char* format, int last) {
  std::error_code ec;
  std::filesystem::create_directory(zw::ResolveWritePath(folder), ec);
  char name[64];
  for (int n = 1; n <= last; ++n) {
    std::snprintf(name, sizeof(name), format, folder, n);
    const std::string path = zw::ResolveWritePath(name);
    if (path.empty()) return;
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) continue;
    std::fclose(f);
    const std::string base = path.substr(0, path.size() - 4);  // the renderer adds ".bmp"
    if (!prs_GrabScreen(kGrabBitmap, base.c_str())) std::filesystem::remove(path, ec);
    return;
  }
}

}  // namespace

void Capture_Screenshot() { CaptureTo("Screenshots", "%s/Picture_%.3d.bmp", 998); }

void Capture_VideoFrame() {
  if (g_FrameCaptureSwitch == 0) return;
  CaptureTo("VideoStream", "%s/Picture_%.4d.bmp", 9998);
}
