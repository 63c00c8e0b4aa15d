// Sample art of the briefing and tutorial screens, drawn here: the tutorial sheet with the
// tutorial button and its book icon, the fifth button sheet with the briefing's button and the
// tutorial's title banner, and a picture for every step of the three lessons. The help picture
// comes with the level art.
#include <cstdint>
#include <string>

#include "tools/sampledata/art_paint.h"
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

// The briefing's button (154 x 30, four frames) and the title banner (246 x 30 at 0, 128).
Picture ButtonSheet5() {
  Picture p(256, 160);
  ButtonFrames(p, 0, 0, 154, 30, Rgb(200, 170, 100));
  p.Fill(0, 128, 246, 158, Rgb(110, 30, 30));
  p.Frame(0, 128, 246, 158, Rgb(220, 170, 80), Rgb(60, 20, 10));
  return p;
}

// A lesson's step: a sky, a hill, a castle that grows with the step, and the step's marks.
Picture StepPicture(int lesson, int step) {
  Picture p(200, 384, Rgb(90 + 30 * lesson, 140, 200 - 20 * lesson));
  p.Fill(0, 260, 200, 384, Rgb(70, 120 - 10 * lesson, 50));
  const int towers = 1 + step % 4;
  for (int t = 0; t < towers; ++t) {
    const int x = 30 + t * 38;
    p.Fill(x, 180 - 6 * step, x + 24, 262, Rgb(150, 140, 130));
    p.Frame(x, 180 - 6 * step, x + 24, 262, Rgb(200, 190, 180), Rgb(80, 75, 70));
  }
  for (int s = 0; s <= step; ++s) p.Fill(12 + s * 16, 20, 22 + s * 16, 34, Rgb(250, 230, 120));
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
