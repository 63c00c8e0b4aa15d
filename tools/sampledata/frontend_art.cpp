// Sample art of the front end, drawn here: the options panel sheet, the loading glow, the
// sixteen coats of arms, the level screenshots of the loading screen, the picture shows, the
// weapon pictures, the minimaps and the game-type pictures. (The new-player page's button sheet
// is the briefing's.)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/art_text.h"
#include "tools/sampledata/map_looks.h"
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

// A view of a landscape at a time of day; `seed` varies its hills and clouds.
Canvas View(Landscape land, int time, uint32_t seed, int width, int height, int castleAt = 40) {
  Canvas c(width, height);
  art::ViewLook look = art::LandLook(land, time);
  look.castleAt = castleAt;
  art::LandView(c, look, seed);
  return c;
}

// The random map's minimap: hill-shaded ground of no map in particular under a question mark.
Canvas RandomMinimap() {
  Canvas c(128, 128);
  const uint32_t* ground = LandscapeGround(kGrass);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float h = art::Fbm(x, y, 40, 4, 17u);
      const float e = art::Fbm(x + 1, y + 1, 40, 4, 17u) - h;
      uint32_t col = h < 0.32f   ? ground[4]
                     : h < 0.36f ? ground[3]
                     : h > 0.68f
                         ? ground[2]
                         : art::Mix(ground[1], ground[0], static_cast<int>(h * 300.0f) % 256);
      c.Set(x, y, art::Scale(col, std::clamp(100 - static_cast<int>(e * 4000.0f), 60, 130)));
    }
  }
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const int dx = x - 64, dy = y - 64;
      if (dx * dx + dy * dy <= 36 * 36) art::Blend(c, x, y, 0xFF101010u, 120);
    }
  }
  art::DrawCentred(c, art::Face::kSerifBold, 60, 64, 84, "?", 0xFFF0D070u, 2);
  return c;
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
  // The tutorial's fields by day, the feature pictures of the landscapes at dusk and dawn.
  for (int i = 0; i < 3; ++i) {
    a[std::string("images/MenuItems/levelscreenshots/") + kTutorialScreenshots[i] + ".jpg"] =
        art::Jpeg(View(kGrass, i == 2 ? 1 : 0, 128u + static_cast<uint32_t>(i), 800, 600));
  }
  for (int i = 0; i < 3; ++i) {
    a[std::string("Images/Demo/") + kFeatures[i] + ".jpg"] =
        art::Jpeg(View(static_cast<Landscape>(i + 1), 2 - i % 2, 202u + static_cast<uint32_t>(i),
                       800, 600, 30 + 20 * i));
  }
  for (int i = 0; i < 10; ++i) {
    a[std::string("images/MenuItems/Genie/") + kWeapons[i] + ".jpg"] =
        art::Jpeg(View(static_cast<Landscape>(i % kLandscapes), i / kLandscapes,
                       300u + static_cast<uint32_t>(i), 800, 600, 25 + 5 * i));
  }
  a["images/minikarten/zufall.jpg"] = art::Jpeg(RandomMinimap());
  for (int i = 0; i < 4; ++i) {
    a[std::string("images/menuitems/multiplayer_") + kModes[i] + ".jpg"] = art::Jpeg(View(
        static_cast<Landscape>(i), i % 3, 400u + static_cast<uint32_t>(i), 745, 242, 20 + 20 * i));
  }
}

}  // namespace sampledata
