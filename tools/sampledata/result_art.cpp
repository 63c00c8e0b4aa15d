// Sample art of the screens after a match and of the main menu's pages, drawn here: the
// statistics background, the won and lost pictures, the struck medals on their ribbons and the
// medal sheet, the medals and high-score backgrounds and the level-record thumbnails.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/setup_art.h"

namespace sampledata {

namespace {

using namespace menupictures;

// The statistics page: dark oiled wood with a grain, a bronze frame and faint ruled lines, so
// that the players' light colours read on it.
Picture Parchment(int n) {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const float grain = art::Fbm(x / 6, y * 2, 24, 4, 80u + static_cast<uint32_t>(n));
      const int l = static_cast<int>(grain * 26.0f);
      c.Set(x, y, Argb(255, 46 + l, 32 + l * 3 / 4, 24 + l / 2));
    }
  }
  const uint32_t frame = 0xFF8A6A2Au;
  c.Bevel(0, 0, 800, 16, frame, 3);
  c.Bevel(0, 584, 800, 600, frame, 3);
  c.Bevel(0, 0, 16, 600, frame, 3);
  c.Bevel(784, 0, 800, 600, frame, 3);
  for (int y = 80; y < 560; y += 41) c.Fill(30, y, 770, y + 1, Argb(255, 84, 64, 46));
  // The tab row under the table: a mid tone for the black labels and the chosen tab's white.
  c.Bevel(20, 333, 780, 360, Argb(255, 154, 122, 80), 1);
  Picture p(800, 600);
  p.px = c.px;
  return p;
}

// A picture of the outcome: the castle by day under a clear sky with rays of light (won), or
// at dusk under columns of smoke lit by fire from below (lost).
Picture Outcome(int n, bool won) {
  Canvas c(800, 600);
  art::CastleView(c, 20u + static_cast<uint32_t>(n), !won);
  if (won) {
    for (int y = 0; y < 360; ++y) {
      for (int x = 0; x < 800; ++x) {
        const float a = std::atan2(static_cast<float>(y - 320), static_cast<float>(x - 600));
        const int ray = static_cast<int>(std::fabs(std::sin(a * 9.0f)) * 50.0f) * (360 - y) / 360;
        art::Blend(c, x, y, 0xFFFFF4C0u, ray);
      }
    }
  } else {
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        // Smoke rising from three fires, widening as it climbs.
        float smoke = 0.0f;
        for (int k = 0; k < 3; ++k) {
          const float fx = 240.0f + 90.0f * static_cast<float>(k) + 20.0f * static_cast<float>(n);
          const float spread = 20.0f + static_cast<float>(440 - std::min(y, 440)) * 0.35f;
          const float dx =
              (static_cast<float>(x) - fx - static_cast<float>(440 - std::min(y, 440)) * 0.3f) /
              spread;
          smoke = std::max(smoke, 1.0f - dx * dx);
        }
        smoke *= art::Fbm(x, y + n * 97, 48, 4, 61u) * 1.6f;
        if (smoke > 0.0f && y < 460)
          art::Blend(c, x, y, 0xFF24201Eu, static_cast<int>(std::min(1.0f, smoke) * 230.0f));
        const float glow = std::max(0.0f, 1.0f - std::fabs(static_cast<float>(y) - 440.0f) / 80.0f);
        art::Blend(c, x, y, 0xFFFF5A14u,
                   static_cast<int>(glow * 70.0f * art::Fbm(x, 0, 40, 2, 62u)));
      }
    }
  }
  Picture p(800, 600);
  p.px = c.px;
  return p;
}

uint32_t MetalColour(int grade) {
  switch (grade) {
    case 1: return Rgb(196, 120, 60);
    case 2: return Rgb(206, 210, 220);
    default: return Rgb(240, 196, 70);
  }
}

// A medal on a dark velvet cloth, hanging from its ribbon.
Picture MedalPicture(int grade) {
  Canvas c(800, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const float v = art::Fbm(x, y, 96, 4, 70u + static_cast<uint32_t>(grade));
      const float dx = static_cast<float>(x - 400) / 500.0f,
                  dy = static_cast<float>(y - 300) / 400.0f;
      const int l = static_cast<int>(v * 30.0f + 40.0f * std::max(0.0f, 1.0f - dx * dx - dy * dy));
      c.Set(x, y, Argb(255, 26 + l / 2, 18 + l / 3, 42 + l));
    }
  }
  const uint32_t stripes[3] = {0xFF1C48A0u, 0xFFA01C24u, 0xFF1C7A30u};
  art::Ribbon(c, 330, -10, 392, 240, 44, stripes[grade - 1], 0xFFE8E0D0u);
  art::Ribbon(c, 470, -10, 408, 240, 44, stripes[grade - 1], 0xFFE8E0D0u);
  c.Disc(400, 200, 16, 0xFF8A6A2Au);
  // A shadow under the medal, then the medal itself.
  for (int y = 190; y < 500; ++y) {
    for (int x = 250; x < 570; ++x) {
      const float d = std::hypot(static_cast<float>(x - 412), static_cast<float>(y - 352)) / 150.0f;
      if (d < 1.0f) art::Blend(c, x, y, 0xFF000000u, static_cast<int>((1.0f - d) * 140.0f));
    }
  }
  art::MedalDisc(c, 400, 340, 140, 20, MetalColour(grade));
  Picture p(800, 600);
  p.px = c.px;
  return p;
}

// The sheet of the start button and the medals: the set-up screens' start button at the left,
// three medals at the sprite rows of the medals page, and eight rank emblems 34 pixels apart.
Picture MedalSheet() {
  Canvas c(256, 256, 0);
  // The set-up screens' start button shares the sheet, at its left.
  const Canvas start = SetupStartSheet();
  for (int y = 0; y < start.height && y < c.height; ++y) {
    for (int x = 0; x < start.width && x < 111; ++x) {
      c.Set(x, y, start.px[static_cast<size_t>(y) * start.width + x]);
    }
  }
  const int tops[3] = {155, 77, 0};
  const int heights[3] = {76, 78, 77};
  const uint32_t stripes[3] = {0xFF1C48A0u, 0xFFA01C24u, 0xFF1C7A30u};
  for (int g = 1; g <= 3; ++g) {
    const int top = tops[g - 1];
    const float cy = static_cast<float>(top + heights[g - 1] / 2 + 6);
    art::Ribbon(c, 136, static_cast<float>(top), 143, cy - 20, 8, stripes[g - 1], 0xFFE8E0D0u);
    art::Ribbon(c, 154, static_cast<float>(top), 147, cy - 20, 8, stripes[g - 1], 0xFFE8E0D0u);
    art::MedalDisc(c, 145, static_cast<int>(cy), 30, 6, MetalColour(g));
  }
  for (int r = 0; r < 7; ++r) {
    const int y = 34 * r;
    c.Bevel(181, y, 253, y + 34, Argb(255, 80 + r * 20, 70 + r * 15, 60));
    for (int s = 0; s <= r; ++s) art::MedalDisc(c, 190 + s * 9, y + 17, 4, 1, 0xFFF0D070u);
  }
  Picture p(256, 256);
  p.px = c.px;
  return p;
}

// Where the medals page hangs its fifteen medals (each 68 x 77 from its left and top).
constexpr int kMedalPlaces[15][2] = {{58, 83},   {171, 83},  {284, 83},  {397, 83},  {58, 212},
                                     {171, 212}, {284, 212}, {397, 212}, {58, 341},  {171, 341},
                                     {284, 341}, {397, 341}, {598, 82},  {598, 212}, {598, 341}};

// A page background: stone round a dark cloth panel under a darker title strip; the medals page
// has a recessed socket lined in velvet wherever a medal hangs once it is won.
Picture PageBackground(int n, bool sockets) {
  Canvas c(800, 600);
  c.Stone(0, 0, 800, 600, 0xFF6A645Au);
  for (int y = 0; y < 600; y += 30) c.Fill(0, y, 800, y + 1, 0xFF4A463Eu);
  for (int y = 0; y < 600; y += 30) {
    for (int x = (y / 30) % 2 * 20; x < 800; x += 40) c.Fill(x, y, x + 1, y + 30, 0xFF4A463Eu);
  }
  const uint32_t cloth = n == 1 ? 0xFF262A3Cu : 0xFF3A2A20u;
  for (int y = 40; y < 470; ++y) {
    for (int x = 20; x < 780; ++x) {
      const float v = art::Fbm(x, y, 8, 3, 90u + static_cast<uint32_t>(n));
      c.Set(x, y, art::Scale(cloth, 88 + static_cast<int>(v * 24.0f)));
    }
  }
  c.Bevel(20, 40, 780, 68, art::Scale(cloth, 70), 2);
  c.Fill(20, 468, 780, 470, 0xFF8A6A2Au);
  if (sockets) {
    for (const auto& place : kMedalPlaces) {
      const int cx = place[0] + 34, cy = place[1] + 46;
      for (int y = -34; y <= 34; ++y) {
        for (int x = -34; x <= 34; ++x) {
          const float d = std::hypot(static_cast<float>(x), static_cast<float>(y));
          if (d > 32.0f) continue;
          // The rim catches the light at its lower right, the hollow is shaded at its top.
          const float lit = (static_cast<float>(x + y) / 45.0f);
          const uint32_t col = d > 28.0f
                                   ? art::Scale(0xFF8A6A2Au, 70 + static_cast<int>(lit * 40.0f))
                                   : art::Scale(cloth, 55 - static_cast<int>(lit * 10.0f));
          c.Set(cx + x, cy + y, col);
        }
      }
      // The hook the ribbon hangs from.
      c.Fill(cx - 6, place[1] - 2, cx + 6, place[1] + 2, 0xFF8A6A2Au);
    }
  }
  Picture p(800, 600);
  p.px = c.px;
  return p;
}

// Fifteen landscape thumbnails of 76 x 50 in three columns and five rows, drawn large and
// shrunk: every landscape by day, morning and evening.
Picture Thumbnails(int first) {
  Picture p(228, 250);
  for (int i = 0; i < 15; ++i) {
    Canvas big(304, 200);
    art::ViewLook look =
        art::LandLook(static_cast<Landscape>(i % kLandscapes), (i / 5 + first) % 3);
    look.castleAt = 30 + (i * 7 + first) % 40;
    art::LandView(big, look, 600u + static_cast<uint32_t>(first + i));
    const Canvas t = art::Shrink(big, 4);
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
  a["images/MenuItems/medaillen_bck.jpg"] = Jpeg(PageBackground(1, true));
  a["images/MenuItems/highscore_bck.jpg"] = Jpeg(PageBackground(2, false));
  a["images/MenuItems/rekorde_level.jpg"] = Jpeg(Thumbnails(0));
  a["images/MenuItems/rekorde_level2.jpg"] = Jpeg(Thumbnails(15));
}

}  // namespace sampledata
