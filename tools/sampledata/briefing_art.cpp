// Sample art of the briefing and tutorial screens, drawn here: the tutorial sheet with the
// tutorial button and its book icon, the fifth button sheet with the briefing's, the mode and the
// pages' buttons (the tutorial's title banner is on the row sheet), and a picture for every step of
// the three lessons. The help picture comes with the level art.
#include <algorithm>
#include <cstdint>
#include <string>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using menupictures::Jpeg;
using menupictures::Picture;
using menupictures::Rgb;
using menupictures::Tga;

// Four frames of a button (normal, hover, pressed, disabled), one under the other.
void ButtonFrames(Picture& p, int x, int y, int w, int h, uint32_t base) {
  const int shade[4] = {0, 30, -25, -60};
  for (int f = 0; f < 4; ++f) {
    const uint32_t c = Rgb(static_cast<int>((base >> 16) & 255) + shade[f],
                           static_cast<int>((base >> 8) & 255) + shade[f],
                           static_cast<int>(base & 255) + shade[f]);
    const int top = y + f * h;
    p.Fill(x, top, x + w, top + h, c);
    p.Frame(x, top, x + w, top + h, Rgb(240, 220, 160), Rgb(60, 40, 20));
  }
}

// The tutorial button's frame (56 x 56, four frames: a bevelled bronze plate) and its icon
// (40 x 40 at 64, 0): an open book with ruled pages and a ribbon marker.
Picture TutorialSheet() {
  Picture p(128, 256);
  ButtonFrames(p, 0, 0, 56, 56, Rgb(120, 90, 40));
  Canvas icon(40, 40, 0);
  const uint32_t page = 0xFFF4ECD8u, edge = 0xFF6A4A24u;
  art::FillPolygon(icon, {{1, 9}, {20, 13}, {39, 9}, {39, 35}, {20, 39}, {1, 35}}, edge);
  art::FillPolygon(icon, {{3, 8}, {19, 12}, {19, 35}, {3, 31}}, page);
  art::FillPolygon(icon, {{21, 12}, {37, 8}, {37, 31}, {21, 35}}, art::Scale(page, 88));
  for (int line = 0; line < 5; ++line) {
    const float y = 15.0f + 3.6f * static_cast<float>(line);
    art::FillPolygon(icon, {{6, y - 3}, {17, y}, {17, y + 0.9f}, {6, y - 2.1f}}, 0xFF8A7A60u);
    art::FillPolygon(icon, {{23, y}, {34, y - 3}, {34, y - 2.1f}, {23, y + 0.9f}}, 0xFF8A7A60u);
  }
  art::FillPolygon(icon, {{26, 10}, {30, 9}, {30, 24}, {28, 21}, {26, 25}}, 0xFFC03028u);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) p.Set(64 + x, y, icon.px[static_cast<size_t>(y) * 40 + x]);
  }
  return p;
}

// A plate of a button w x h at (x, y): a light face with a gold rim, lit from above, in the
// look of the button's state (0 normal, 1 hovered, 2 pressed, 3 disabled), so that its dark
// caption reads.
void ButtonPlate(Canvas& c, int x, int y, int w, int h, int state) {
  static const uint32_t kFace[4] = {0xFFD8BC84u, 0xFFE8D09Cu, 0xFFB89C64u, 0xFFA49C8Cu};
  const uint32_t face = kFace[state];
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const float grain = art::Fbm(x + i, (y + j) * 3, 12, 3, 44u);
      const int light = (state == 2 ? j : h - j) * 14 / h;
      c.Set(x + i, y + j, art::Scale(face, 90 + light + static_cast<int>(grain * 10.0f)));
    }
  }
  const uint32_t rim = state == 3 ? 0xFF7A7468u : 0xFF8A6A2Au;
  c.Fill(x, y, x + w, y + 2, Shade(rim, state == 2 ? -30 : 40));
  c.Fill(x, y, x + 2, y + h, Shade(rim, state == 2 ? -30 : 30));
  c.Fill(x, y + h - 2, x + w, y + h, Shade(rim, state == 2 ? 30 : -40));
  c.Fill(x + w - 2, y, x + w, y + h, Shade(rim, state == 2 ? 30 : -40));
}

// The fifth button sheet: the briefing's and mode buttons (155 x 30 at 0, 0) and the small
// buttons of the pages (109 x 30 at 0, 120), four frames each, one under the other.
Picture ButtonSheet5() {
  Canvas c(256, 256, 0);
  for (int f = 0; f < 4; ++f) {
    ButtonPlate(c, 0, f * 30, 155, 30, f);
    ButtonPlate(c, 0, 120 + f * 30, 109, 30, f);
  }
  Picture p(256, 256);
  p.px = c.px;
  return p;
}

// A lesson's step: the learner's field in the lesson's landscape, the castle growing over the
// steps, and a gold mark for each step done.
Picture StepPicture(int lesson, int step) {
  static const Landscape kLands[3] = {kGrass, kSnow, kDesert};
  Canvas c(200, 384);
  art::ViewLook look = art::LandLook(kLands[lesson - 1], step % 3 == 2 ? 1 : 0);
  look.castleSize = std::min(2, step / 3);
  look.castleAt = 50;
  art::LandView(c, look, 900u + static_cast<uint32_t>(lesson * 16 + step));
  for (int s = 0; s <= step; ++s) {
    art::MedalDisc(c, 17 + s * 16, 27, 6, 1, 0xFFF0D070u);
  }
  Picture p(200, 384);
  p.px = c.px;
  return p;
}

}  // namespace

void AddBriefingArt(SampleSet& set) {
  auto& a = set.archive;
  for (const char* depth : {"16Bit", "32Bit"}) {
    const std::string folder = std::string("images/MenuItems/") + depth + "/";
    a[folder + "1024tutorial.tga"] = Tga(TutorialSheet());
    a[folder + "mainbuttons05.tga"] = Tga(ButtonSheet5());
  }
  for (int lesson = 1; lesson <= 3; ++lesson) {
    for (int step = 0; step <= 10; ++step) {
      char name[64];
      std::snprintf(name, sizeof name, "images/MenuItems/tutorial/%c%s%d.jpg", 'a' + lesson - 1,
                    step + 1 < 10 ? "0" : "", step + 1);
      a[name] = Jpeg(StepPicture(lesson, step));
    }
  }
}

}  // namespace sampledata
