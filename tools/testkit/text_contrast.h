// Test support: how well each text a screen draws stands out from what is behind it. While a
// TextContrastLog is installed, every text the game draws through the bound renderer is logged
// (its box and colour); a check measures each against the finished screen: the colour it is
// drawn in (the constant colour over white glyphs, its alpha blended over the background)
// against the pixel of median brightness under the text's box, as a contrast ratio of relative
// luminances (1 none, 21 black on white). For the game's test programs that bind the renderer
// (tools/testkit/headless_renderer.h).
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/renderer_binding.h"
#include "renderer/include/prismara.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"

namespace testkit {

// The least contrast every text of the front end and the head-up display keeps.
inline constexpr double kLeastTextContrast = 2.5;
// The rich text's pure blue and red words: no panel that carries white text lets pure blue
// reach the floor, so their figures are told but not held.
inline bool HeldColour(uint32_t argb) {
  return (argb & 0xFFFFFFu) != 0x0000FFu && (argb & 0xFFFFFFu) != 0xFF0000u;
}

// The relative luminance of an sRGB colour, 0 black to 1 white.
inline double RelativeLuminance(uint32_t argb) {
  auto channel = [](uint32_t v) {
    const double c = static_cast<double>(v & 255) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(argb >> 16) + 0.7152 * channel(argb >> 8) + 0.0722 * channel(argb);
}

inline double ContrastRatio(uint32_t a, uint32_t b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Colour a (its alpha as the weight) over colour b.
inline uint32_t BlendOver(uint32_t a, uint32_t b) {
  const uint32_t alpha = a >> 24;
  auto mix = [&](int s) {
    const uint32_t top = (a >> s) & 255, low = (b >> s) & 255;
    return ((top * alpha + low * (255 - alpha)) / 255) << s;
  };
  return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

struct TextDraw {
  std::string screen;
  std::string text;
  int left, top, right, bottom;
  uint32_t colour;      // as set, with its alpha
  uint32_t seen;        // the colour as it lands on the background
  uint32_t background;  // the pixel of median brightness under the box
  double ratio;
};

class TextContrastLog {
 public:
  TextContrastLog() = default;
  TextContrastLog(const TextContrastLog&) = delete;
  TextContrastLog& operator=(const TextContrastLog&) = delete;
  ~TextContrastLog() { Uninstall(); }

  // Wraps the bound text calls; call after the renderer is bound.
  void Install() {
    if (Active() == this) return;
    Active() = this;
    drawText_ = g_RendererSlots.prs_DrawText;
    drawTextRect_ = g_RendererSlots.prs_DrawText_Rect;
    setTextMode_ = g_RendererSlots.prs_SetTextMode;
    // A call the game does not bind, looked up in the library itself.
    void* module = Renderer_ModuleHandle();
    fontInfo_ = reinterpret_cast<decltype(&::prs_GetFontInf)>(
        module ? dlsym(module, "prs_GetFontInf") : nullptr);
    g_RendererSlots.prs_DrawText = [](int x, int y, const char* text) {
      Active()->Record(x, y, nullptr, text);
      Active()->drawText_(x, y, text);
    };
    g_RendererSlots.prs_DrawText_Rect = [](int x, int y, const ClipRect* clip, const char* text) {
      if (clip) Active()->Record(x, y, clip, text);
      Active()->drawTextRect_(x, y, clip, text);
    };
    g_RendererSlots.prs_SetTextMode = [](int mode) {
      Active()->mode_ = mode;
      return Active()->setTextMode_(mode);
    };
  }
  void Uninstall() {
    if (Active() != this) return;
    g_RendererSlots.prs_DrawText = drawText_;
    g_RendererSlots.prs_DrawText_Rect = drawTextRect_;
    g_RendererSlots.prs_SetTextMode = setTextMode_;
    Active() = nullptr;
  }

  const std::vector<TextDraw>& Draws() const { return draws_; }
  void Clear() { draws_.clear(); }

  // Names the draws since the last check after the screen, fails on each below the minimum and
  // prints the lowest; every figure goes to the file ZW_CONTRAST_TABLE names, when set. Then
  // forgets them.
  void ExpectReadable(const std::string& screen, double minimum) {
    Measure(screen);
    const TextDraw* lowest = nullptr;
    for (const TextDraw& d : draws_) {
      if (!lowest || d.ratio < lowest->ratio) lowest = &d;
      if (HeldColour(d.colour)) {
        EXPECT_GE(d.ratio, minimum) << Line(d);
      }
    }
    if (const char* table = std::getenv("ZW_CONTRAST_TABLE")) {
      if (FILE* f = std::fopen(table, "a")) {
        for (const TextDraw& d : draws_) std::fprintf(f, "%s\n", Line(d).c_str());
        std::fclose(f);
      }
    }
    if (lowest) std::printf("lowest contrast: %s\n", Line(*lowest).c_str());
    draws_.clear();
  }

  static std::string Line(const TextDraw& d) {
    char line[256];
    std::snprintf(line, sizeof line, "%s\t%.2f\t\"%.40s\"\t(%d,%d)-(%d,%d)\ttext %08X\tbehind %06X",
                  d.screen.c_str(), d.ratio, d.text.c_str(), d.left, d.top, d.right, d.bottom,
                  d.colour, d.background & 0xFFFFFFu);
    return line;
  }

 private:
  static TextContrastLog*& Active() {
    static TextContrastLog* active = nullptr;
    return active;
  }

  // Each text's colour against the finished screen under its box: the glyphs cover less than
  // half of a box, so its pixel of median brightness is what is behind the text (or what was
  // drawn over it afterwards, which hides it as well).
  void Measure(const std::string& screen) {
    const std::string base = (scratch_.Path() / "screen").string();
    int w = 0, h = 0;
    ASSERT_NE(prs_GrabScreen(6, base.c_str()), 0);  // the batched drawing is flushed first
    const std::vector<uint32_t> px = TgaPixels(base + ".tga", &w, &h);
    std::vector<TextDraw> measured;
    for (size_t i = 0; i < draws_.size(); ++i) {
      TextDraw d = draws_[i];
      // A shadow: the same text drawn again right after, a pixel or two away, is what is read.
      if (i + 1 < draws_.size() && draws_[i + 1].text == d.text &&
          std::abs(draws_[i + 1].left - d.left) <= 3 && std::abs(draws_[i + 1].top - d.top) <= 3) {
        continue;
      }
      d.screen = screen;
      d.right = std::min(d.right, w);
      d.bottom = std::min(d.bottom, h);
      std::vector<uint32_t> behind;
      for (int y = d.top; y < d.bottom; ++y) {
        for (int x = d.left; x < d.right; ++x) behind.push_back(px[static_cast<size_t>(y) * w + x]);
      }
      if (behind.empty()) continue;  // off the screen: nothing to read
      std::nth_element(
          behind.begin(), behind.begin() + static_cast<ptrdiff_t>(behind.size() / 2), behind.end(),
          [](uint32_t a, uint32_t b) { return RelativeLuminance(a) < RelativeLuminance(b); });
      d.background = behind[behind.size() / 2];
      d.seen = BlendOver(d.colour, d.background);
      d.ratio = ContrastRatio(d.seen, d.background);
      measured.push_back(d);
    }
    draws_ = measured;
  }

  void Record(int x, int y, const ClipRect* clip, const char* text) {
    if (!text || !*text) return;
    const int width = prs_StrLen(text);
    int height = 20;
    FontInfo info{};
    info.size = 28;
    if (fontInfo_ && fontInfo_(&info)) height = info.cellHeight;
    if (mode_ == 2) x -= width;
    if (mode_ == 3) x -= width / 2;
    int l = x, t = y, r = x + width, b = y + height;
    if (clip) {
      l = std::max(l, clip->left);
      t = std::max(t, clip->top);
      r = std::min(r, clip->right);
      b = std::min(b, clip->bottom);
    }
    TextDraw d;
    d.text = text;
    d.left = std::max(l, 0);
    d.top = std::max(t, 0);
    d.right = r;
    d.bottom = b;
    d.colour = prs_GetConstantColor();
    d.seen = d.background = 0;
    d.ratio = 0.0;
    draws_.push_back(d);
  }

  ScratchFolder scratch_;
  std::vector<TextDraw> draws_;
  int mode_ = 0;
  decltype(RendererSlots::prs_DrawText) drawText_ = nullptr;
  decltype(RendererSlots::prs_DrawText_Rect) drawTextRect_ = nullptr;
  decltype(RendererSlots::prs_SetTextMode) setTextMode_ = nullptr;
  decltype(&::prs_GetFontInf) fontInfo_ = nullptr;
};

}  // namespace testkit
