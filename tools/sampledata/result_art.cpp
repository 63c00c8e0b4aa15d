// Sample art of the screens after a match and of the main menu's pages, drawn here: the
// statistics background, the won and lost pictures, the medal pictures and the medal sheet, the
// credits pictures, the medals and high-score backgrounds and the level-record thumbnails.
#include <cstdio>
#include <string>

#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/setup_art.h"

namespace sampledata {

namespace {

using namespace menupictures;

// A parchment page with a darker frame and ruled lines, tinted by the number.
Picture Parchment(int n) {
  Picture p(800, 600);
  for (int y = 0; y < 600; ++y) {
    const int shade = (y * 7 + n * 13) % 23;
    p.Fill(0, y, 800, y + 1, Rgb(205 - shade + n * 3, 185 - shade, 140 - shade - n * 4));
  }
  p.Fill(0, 0, 800, 16, Rgb(90, 60, 40));
  p.Fill(0, 584, 800, 600, Rgb(90, 60, 40));
  p.Fill(0, 0, 16, 600, Rgb(90, 60, 40));
  p.Fill(784, 0, 800, 600, Rgb(90, 60, 40));
  for (int y = 80; y < 560; y += 41) p.Fill(30, y, 770, y + 1, Rgb(150, 120, 90));
  return p;
}

// A picture of the outcome: a landscape in daylight (won) or darkened under smoke (lost).
Picture Outcome(int n, bool won) {
  Picture p = Landscape(500 + n + (won ? 0 : 10), 800, 600);
  if (!won) {
    for (uint32_t& c : p.px) {
      const uint32_t r = (c >> 16 & 255) / 3, g = (c >> 8 & 255) / 3, b = (c & 255) / 3;
      c = 0xFF000000u | r << 16 | g << 8 | b;
    }
    for (int i = 0; i < 6; ++i) p.Disc(150 + i * 110, 200 - (i % 3) * 40, 50, Rgb(70, 70, 75));
  } else {
    p.Disc(400, 120, 60, Rgb(250, 220, 90));
  }
  return p;
}

uint32_t MetalColour(int grade) {
  switch (grade) {
    case 1: return Rgb(180, 110, 50);
    case 2: return Rgb(200, 200, 210);
    default: return Rgb(240, 200, 60);
  }
}

// A medal on a dark cloth.
Picture MedalPicture(int grade) {
  Picture p(800, 600, Rgb(30, 20, 50));
  for (int y = 0; y < 600; y += 4) p.Fill(0, y, 800, y + 1, Rgb(40, 28, 62));
  p.Fill(370, 0, 430, 260, Rgb(150, 20, 30));
  p.Disc(400, 330, 140, MetalColour(grade));
  p.Disc(400, 330, 100, Rgb(60 + grade * 40, 50 + grade * 35, 30));
  return p;
}

// The sheet of the start button and the medals: the set-up screens' start button at the left,
// three medals at the sprite rows of the medals page, and eight rank emblems 34 pixels apart.
Picture MedalSheet() {
  Picture p(256, 256, 0);
  // The set-up screens' start button shares the sheet, at its left.
  const Canvas start = SetupStartSheet();
  for (int y = 0; y < start.height && y < p.height; ++y) {
    for (int x = 0; x < start.width && x < 111; ++x) {
      p.Set(x, y, start.px[static_cast<size_t>(y) * start.width + x]);
    }
  }
  const int tops[3] = {155, 77, 0};
  const int heights[3] = {76, 78, 77};
  for (int g = 1; g <= 3; ++g) {
    const int top = tops[g - 1];
    p.Fill(111 + 28, top, 111 + 40, top + 20, Rgb(150, 20, 30));
    p.Disc(111 + 34, top + heights[g - 1] / 2 + 6, 30, MetalColour(g));
    p.Disc(111 + 34, top + heights[g - 1] / 2 + 6, 20, Rgb(80 + g * 30, 60 + g * 30, 30));
  }
  for (int r = 0; r < 7; ++r) {
    const int y = 34 * r;
    p.Block(181, y, 253, y + 34, 80 + r * 20, 70 + r * 15, 60);
    for (int s = 0; s <= r; ++s) p.Disc(190 + s * 9, y + 17, 3, Rgb(250, 230, 120));
  }
  return p;
}

// A page background: stone with a lighter panel.
Picture PageBackground(int n) {
  Picture p(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; x += 40) {
      const int s = ((x / 40 + y / 30 + n) % 5) * 6;
      p.Fill(x, y, x + 40, y + 1, Rgb(100 + s, 95 + s, 90 + s));
    }
  }
  p.Fill(20, 40, 780, 470, Rgb(210, 195, 160));
  p.Fill(20, 40, 780, 68, Rgb(170, 150, 120));
  return p;
}

// Fifteen landscape thumbnails of 76 x 50 in three columns and five rows.
Picture Thumbnails(int first) {
  Picture p(228, 250);
  for (int i = 0; i < 15; ++i) {
    const Picture t = Landscape(600 + first + i, 76, 50);
    const int x0 = (i % 3) * 76, y0 = (i / 3) * 50;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 76; ++x) p.Set(x0 + x, y0 + y, t.px[static_cast<size_t>(y) * 76 + x]);
    }
  }
  return p;
}

}  // namespace

void AddResultArt(SampleSet& set) {
  auto& a = set.archive;
  a["images/MenuItems/statistik_bck.jpg"] = Jpeg(Parchment(0));
  for (int n = 0; n < 4; ++n) {
    a["images/MenuItems/gewonnen" + std::to_string(n) + ".jpg"] = Jpeg(Outcome(n, true));
    a["images/MenuItems/verloren" + std::to_string(n) + ".jpg"] = Jpeg(Outcome(n, false));
  }
  a["images/MenuItems/medaille_bronze.jpg"] = Jpeg(MedalPicture(1));
  a["images/MenuItems/medaille_silber.jpg"] = Jpeg(MedalPicture(2));
  a["images/MenuItems/medaille_gold.jpg"] = Jpeg(MedalPicture(3));
  for (const char* depth : {"16Bit", "32Bit"}) {
    a[std::string("images/MenuItems/") + depth + "/mainbuttons04.tga"] = Tga(MedalSheet());
  }
  for (int n = 1; n <= 5; ++n) {
    a["images/MenuItems/Credits" + std::to_string(n) + ".jpg"] = Jpeg(Landscape(700 + n, 800, 600));
  }
  a["images/MenuItems/medaillen_bck.jpg"] = Jpeg(PageBackground(1));
  a["images/MenuItems/highscore_bck.jpg"] = Jpeg(PageBackground(2));
  a["images/MenuItems/rekorde_level.jpg"] = Jpeg(Thumbnails(0));
  a["images/MenuItems/rekorde_level2.jpg"] = Jpeg(Thumbnails(15));
}

}  // namespace sampledata
