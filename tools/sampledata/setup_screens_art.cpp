// Sample art of the scenario select page, drawn here: its background and the four large mode
// pictures. (The start-button sheet and the set-up background are the set-up screens'.)
#include <string>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

datakit::Bytes Jpeg(const Canvas& c) {
  menupictures::Picture p(c.width, c.height);
  p.px = c.px;
  return menupictures::Jpeg(p);
}

// A stone hall with a mid-toned panel across the middle, where the page's controls stand: its
// black labels and white names both read on it.
Canvas Background(uint32_t stone, uint32_t panel) {
  Canvas c(800, 600);
  c.Stone(0, 0, 800, 600, stone);
  c.Bevel(20, 40, 780, 460, panel, 3);
  c.Bevel(20, 464, 780, 580, Shade(panel, -20), 2);
  return c;
}

// A mode picture: a landscape of its own for each mode, the castle growing as the mode is slow
// (arcade a bare wall and gate, strategy the full keep).
Canvas ModePicture(int mode) {
  static const Landscape kLands[4] = {kGrass, kDesert, kSnow, kVolcano};
  Canvas c(551, 395);
  art::ViewLook look = art::LandLook(kLands[mode], mode == 3 ? 2 : mode % 2);
  look.castleSize = mode < 2 ? mode : 2;
  look.castleAt = 35 + 8 * mode;
  art::LandView(c, look, 500u + static_cast<uint32_t>(mode));
  return c;
}

const char* const kModes[4] = {"arcade", "schnellspiel", "taktik", "strategie"};

}  // namespace

void AddSetupScreensArt(SampleSet& set) {
  auto& a = set.archive;
  a["images/MenuItems/szenario_bck.jpg"] =
      Jpeg(Background(Argb(255, 96, 90, 84), Argb(255, 138, 122, 88)));
  for (int m = 0; m < 4; ++m) {
    a[std::string("images/menuitems/szenario_") + kModes[m] + ".jpg"] = Jpeg(ModePicture(m));
  }
}

}  // namespace sampledata
