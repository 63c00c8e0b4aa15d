// Sample art of the front end, drawn here: the options panel sheet, the loading glow, the
// sixteen coats of arms, the level screenshots of the loading screen, the picture shows, the
// weapon pictures, the minimaps and the game-type pictures. (The new-player page's button sheet
// is the briefing's.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using namespace menupictures;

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

// The maps' screenshots and minimaps are drawn from their ground (map_previews.cpp); these are
// the tutorial's screenshots and the random map's minimap.
const char* const kTutorialScreenshots[3] = {"t01", "t02", "t03"};

const char* const kWeapons[10] = {
    "AtlantischeBallista", "DickeLuise",  "Doppelkanone",   "Feuerballista", "HeisseGina",
    "Hoellenorgel",        "LangerFritz", "Raketenwerfer2", "Trebuchet",     "Zeppelin"};

// The logo and the title picture are drawn (title_art.cpp); the feature pictures follow them.
const char* const kFeatures[3] = {"Features1", "Features2", "Features3"};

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
  for (int i = 0; i < 3; ++i) {
    a[std::string("images/MenuItems/levelscreenshots/") + kTutorialScreenshots[i] + ".jpg"] =
        Jpeg(Landscape(128 + i, 800, 600));
  }
  for (int i = 0; i < 3; ++i) {
    a[std::string("Images/Demo/") + kFeatures[i] + ".jpg"] = Jpeg(Landscape(202 + i, 800, 600));
  }
  for (int i = 0; i < 10; ++i) {
    a[std::string("images/MenuItems/Genie/") + kWeapons[i] + ".jpg"] =
        Jpeg(Landscape(300 + i, 800, 600));
  }
  a["images/minikarten/zufall.jpg"] = Jpeg(Landscape(0, 128, 128));
  for (int i = 0; i < 4; ++i) {
    a[std::string("images/menuitems/multiplayer_") + kModes[i] + ".jpg"] =
        Jpeg(Landscape(400 + i, 745, 242));
  }
}

}  // namespace sampledata
