// Sample art of the front end, drawn here: the options panel sheet, the loading glow, the
// sixteen coats of arms, the level screenshots of the loading screen, the picture shows, the
// weapon pictures, the minimaps and the game-type pictures. (The new-player page's button sheet
// is the briefing's.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "tools/datakit/tga_writer.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

uint32_t Rgb(int r, int g, int b, int a = 255) {
  auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

struct Picture {
  int width, height;
  std::vector<uint32_t> px;
  Picture(int w, int h, uint32_t fill = 0)
      : width(w), height(h), px(static_cast<size_t>(w) * h, fill) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < width && y < height) px[static_cast<size_t>(y) * width + x] = c;
  }
  void Fill(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Set(x, y, c);
    }
  }
  void Disc(int cx, int cy, int r, uint32_t c) {
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
      }
    }
  }
  // A framed block: light top and left, dark bottom and right.
  void Block(int x0, int y0, int x1, int y1, int r, int g, int b) {
    Fill(x0, y0, x1, y1, Rgb(r, g, b));
    Fill(x0, y0, x1, y0 + 2, Rgb(r + 50, g + 50, b + 50));
    Fill(x0, y0, x0 + 2, y1, Rgb(r + 40, g + 40, b + 40));
    Fill(x0, y1 - 2, x1, y1, Rgb(r - 60, g - 60, b - 60));
    Fill(x1 - 2, y0, x1, y1, Rgb(r - 50, g - 50, b - 50));
  }
};

datakit::Bytes Tga(const Picture& p) { return datakit::WriteTga32(p.width, p.height, p.px); }

datakit::Bytes Jpeg(const Picture& p) {
  zw::image::Image image;
  image.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(p.px.data()));
  image.width = p.width;
  image.height = p.height;
  image.bytesPerPixel = 4;
  image.format = zw::image::kImageArgb8888;
  image.pitch = p.width * 4;
  std::vector<uint8_t> bytes;
  if (zw::image::EncodeToMemory(image, 190, bytes) != zw::image::ImageResult::kOk) {
    std::fprintf(stderr, "sampledata: a front-end picture could not be encoded\n");
    std::exit(1);
  }
  return bytes;
}

// A landscape of its own for every number: sky, hills and a castle of towers.
Picture Landscape(int n, int width, int height) {
  Picture p(width, height);
  const int hue = (n * 53) % 200;
  for (int y = 0; y < height; ++y) {
    p.Fill(0, y, width, y + 1, Rgb(40 + hue / 2, 70 + y * 120 / height, 170 - hue / 3));
  }
  for (int x = 0; x < width; ++x) {
    const int wave = ((x * (3 + n % 5) + n * 31) % 97) - 48;
    const int top = height * 3 / 5 + wave * height / 900;
    p.Fill(x, top, x + 1, height, Rgb(50 + (n * 11) % 60, 100 + (x % 9), 40 + (n * 7) % 50));
  }
  const int towers = 2 + n % 4;
  for (int t = 0; t < towers; ++t) {
    const int x = width / 6 + t * width / (towers + 2) + (n * 17) % (width / 8 + 1);
    const int w = width / 14 + 2;
    p.Block(x, height / 3 + (t % 2) * height / 12, x + w, height * 3 / 5 + 4, 140, 130, 120);
  }
  p.Disc(width * 4 / 5, height / 6, height / 14 + 2, Rgb(250, 230, 150));
  return p;
}

// A coat of arms: a shield split by the coat's pattern in two colours of its own.
Picture Coat(int k) {
  Picture p(64, 64, 0);
  const uint32_t a = Rgb(60 + (k * 37) % 190, 40 + (k * 71) % 200, 50 + (k * 23) % 190);
  const uint32_t b = Rgb(230 - (k * 29) % 150, 200 - (k * 13) % 120, 60 + (k * 41) % 150);
  for (int y = 4; y < 60; ++y) {
    const int inset = y < 40 ? 6 : 6 + (y - 40) * 26 / 20;
    for (int x = inset; x < 64 - inset; ++x) {
      bool first = false;
      switch (k % 4) {
        case 0: first = x < 32; break;
        case 1: first = y < 30; break;
        case 2: first = (x + y) % 24 < 12; break;
        default: first = (x - 32) * (x - 32) + (y - 28) * (y - 28) < 160; break;
      }
      p.Set(x, y, first ? a : b);
    }
  }
  p.Fill(30 - k % 3, 12, 34 + k % 3, 50, Rgb(240, 240, 230));
  return p;
}

// The options panel's sheet: the stone plates cut by the sprite rows of slot 7.
Picture OptionsPanelSheet() {
  Picture p(256, 256, 0);
  p.Block(0, 0, 109, 64, 110, 105, 100);
  for (int f = 0; f < 3; ++f) p.Block(111, f * 77 + 1, 179, f * 77 + 77, 120 - f * 10, 110, 95);
  p.Block(181, 0, 253, 34, 130, 110, 80);
  return p;
}

Picture Glow() {
  Picture p(295, 132, 0);
  for (int y = 0; y < 132; ++y) {
    for (int x = 0; x < 295; ++x) {
      const int dx = (x - 147) * 132 / 295;
      const int dy = y - 66;
      const int d2 = dx * dx + dy * dy;
      const int alpha = d2 >= 66 * 66 ? 0 : 200 - d2 * 200 / (66 * 66);
      p.Set(x, y, Rgb(255, 220, 120, alpha));
    }
  }
  return p;
}

const char* const kScreenshots[31] = {"ga01", "ga02", "ga03", "ga04", "ga05", "ga06", "a01", "wi07",
                                      "wi08", "wi09", "wi10", "wi11", "wi12", "a02",  "s13", "s14",
                                      "s15",  "s16",  "s17",  "s18",  "a03",  "v19",  "v20", "v21",
                                      "v22",  "v23",  "v24",  "a04",  "t01",  "t02",  "t03"};

const char* const kMinimaps[29] = {"zufall", "ga01", "ga02", "ga03", "ga04", "ga05", "ga06", "a01",
                                   "wi07",   "wi08", "wi09", "wi10", "wi11", "wi12", "a02",  "s13",
                                   "s14",    "s15",  "s16",  "s17",  "s18",  "a03",  "v19",  "v20",
                                   "v21",    "v22",  "v23",  "v24",  "a04"};

const char* const kWeapons[10] = {
    "AtlantischeBallista", "DickeLuise",  "Doppelkanone",   "Feuerballista", "HeisseGina",
    "Hoellenorgel",        "LangerFritz", "Raketenwerfer2", "Trebuchet",     "Zeppelin"};

const char* const kShows[5] = {"Logo", "Titelscreen", "Features1", "Features2", "Features3"};

const char* const kModes[4] = {"arcade", "schnellspiel", "taktik", "strategie"};

}  // namespace

void AddFrontendArt(SampleSet& set) {
  auto& a = set.archive;
  for (const char* depth : {"16Bit", "32Bit"}) {
    const std::string folder = std::string("images/MenuItems/") + depth + "/";
    a[folder + "optionen_steinblende.tga"] = Tga(OptionsPanelSheet());
    a[folder + "loading_glow.tga"] = Tga(Glow());
  }
  for (int k = 0; k < 16; ++k) {
    char name[40];
    std::snprintf(name, sizeof name, "images/Wappen/Wappen%.2d.tga", k + 1);
    a[name] = Tga(Coat(k));
  }
  for (int i = 0; i < 31; ++i) {
    a[std::string("images/MenuItems/levelscreenshots/") + kScreenshots[i] + ".jpg"] =
        Jpeg(Landscape(100 + i, 800, 600));
  }
  for (int i = 0; i < 5; ++i) {
    a[std::string("Images/Demo/") + kShows[i] + ".jpg"] = Jpeg(Landscape(200 + i, 800, 600));
  }
  for (int i = 0; i < 10; ++i) {
    a[std::string("images/MenuItems/Genie/") + kWeapons[i] + ".jpg"] =
        Jpeg(Landscape(300 + i, 800, 600));
  }
  for (int i = 0; i < 29; ++i) {
    a[std::string("images/minikarten/") + kMinimaps[i] + ".jpg"] = Jpeg(Landscape(i, 128, 128));
  }
  for (int i = 0; i < 4; ++i) {
    a[std::string("images/menuitems/multiplayer_") + kModes[i] + ".jpg"] =
        Jpeg(Landscape(400 + i, 745, 242));
  }
}

}  // namespace sampledata
