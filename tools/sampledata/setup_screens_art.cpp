// Sample art of the scenario select page, drawn here: its background and the four large mode
// pictures. (The start-button sheet and the set-up background are the set-up screens'.)
#include <string>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

datakit::Bytes Jpeg(const Canvas& c) {
  menupictures::Picture p(c.width, c.height);
  p.px = c.px;
  return menupictures::Jpeg(p);
}

// A stone hall with a dark panel across the middle, where the page's controls stand.
Canvas Background(uint32_t stone, uint32_t panel) {
  Canvas c(800, 600);
  c.Stone(0, 0, 800, 600, stone);
  c.Bevel(20, 40, 780, 460, panel, 3);
  c.Bevel(20, 464, 780, 580, Shade(panel, -20), 2);
  return c;
}

// A mode picture: a sky by the mode, hills, and as many towers as the mode is slow.
Canvas ModePicture(int mode) {
  Canvas c(551, 395);
  for (int y = 0; y < 395; ++y) {
    c.Fill(0, y, 551, y + 1, Argb(255, 60 + 40 * mode, 90 + y / 4, 200 - 30 * mode));
  }
  for (int x = 0; x < 551; ++x) {
    const int top = 280 + ((x * (mode + 2)) % 61) - 30;
    c.Fill(x, top, x + 1, 395, Argb(255, 60, 110 - 10 * mode, 40));
  }
  for (int t = 0; t <= mode; ++t) {
    const int x = 120 + 90 * t;
    c.Bevel(x, 160 - 10 * t, x + 50, 290, Argb(255, 150, 140, 130), 3);
  }
  return c;
}

const char* const kModes[4] = {"arcade", "schnellspiel", "taktik", "strategie"};

}  // namespace

void AddSetupScreensArt(SampleSet& set) {
  auto& a = set.archive;
  a["images/MenuItems/szenario_bck.jpg"] =
      Jpeg(Background(Argb(255, 96, 90, 84), Argb(255, 60, 52, 46)));
  for (int m = 0; m < 4; ++m) {
    a[std::string("images/menuitems/szenario_") + kModes[m] + ".jpg"] = Jpeg(ModePicture(m));
  }
}

}  // namespace sampledata
