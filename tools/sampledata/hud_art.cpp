// Sample head-up display art, drawn here: the stone frame of the bottom bar, the centre plates
// with the digit strip, the bar and arrow sheet, the compass sheet, the magic and zeppelin
// plates and the countdown dials, at both art sizes and both colour depths.
#include "tools/sampledata/hud_art.h"

#include <cmath>
#include <string>

#include "game/widgets/hud_button_art.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

constexpr uint32_t kBronze = 0xFF8A6A2Au;
constexpr uint32_t kGold = 0xFFD8B048u;
constexpr uint32_t kStone = 0xFF6E6A62u;
constexpr uint32_t kDark = 0xFF2A2622u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void Frame(Canvas& c, int l, int t, int r, int b, int thickness, uint32_t colour) {
  c.Bevel(l, t, r, t + thickness, colour, 1);
  c.Bevel(l, b - thickness, r, b, colour, 1);
  c.Bevel(l, t, l + thickness, b, colour, 1);
  c.Bevel(r - thickness, t, r, b, colour, 1);
}

void Ring(Canvas& c, int cx, int cy, int outer, int inner, uint32_t colour) {
  for (int y = -outer; y <= outer; ++y) {
    for (int x = -outer; x <= outer; ++x) {
      const int d = x * x + y * y;
      if (d <= outer * outer && d >= inner * inner) c.Set(cx + x, cy + y, colour);
    }
  }
}

// A seven-segment digit in a cell of w x h at (x, y).
void Digit(Canvas& c, int x, int y, int w, int h, int d, uint32_t colour) {
  static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const int s = kSegments[d % 10];
  const int t = w > 14 ? 3 : 2;
  const int l = x + 2, r = x + w - 2, top = y + 1, mid = y + h / 2, bottom = y + h - 1;
  if (s & 0x01) c.Fill(l, top, r, top + t, colour);
  if (s & 0x02) c.Fill(r - t, top, r, mid, colour);
  if (s & 0x04) c.Fill(r - t, mid, r, bottom, colour);
  if (s & 0x08) c.Fill(l, bottom - t, r, bottom, colour);
  if (s & 0x10) c.Fill(l, mid, l + t, bottom, colour);
  if (s & 0x20) c.Fill(l, top, l + t, mid, colour);
  if (s & 0x40) c.Fill(l, mid - t / 2, r, mid - t / 2 + t, colour);
}

// The digit strip: eleven cells 0-9 and 0 again, so the rolling drum wraps.
void DigitStrip(Canvas& c, int x, int y, int w, int h) {
  for (int d = 0; d < 11; ++d) {
    c.Fill(x, y + d * h, x + w, y + (d + 1) * h, 0xFF1A1A1Au);
    Digit(c, x, y + d * h, w, h, d, kWhite);
  }
}

// An arrow pointing in octant o (0 up, clockwise) in a cell of side s at (x, y).
void ArrowCell(Canvas& c, int x, int y, int s, int o) {
  const double a = o * 3.14159265358979 / 4;
  const double dx = std::sin(a), dy = -std::cos(a);
  const double cx = x + s / 2.0, cy = y + s / 2.0;
  for (int py = 0; py < s; ++py) {
    for (int px = 0; px < s; ++px) {
      const double u = (x + px + 0.5 - cx) * dx + (y + py + 0.5 - cy) * dy;   // along
      const double v = -(x + px + 0.5 - cx) * dy + (y + py + 0.5 - cy) * dx;  // across
      const double half = s / 2.0 - 1;
      if (u > -half && u < half && std::fabs(v) < (half - u) / 2) c.Set(x + px, y + py, kWhite);
    }
  }
}

Canvas Plate(int w, int h, uint32_t colour) {
  Canvas c(w, h);
  c.Stone(0, 0, w, h, colour);
  Frame(c, 0, 0, w, h, 3, kBronze);
  return c;
}

// The in-game popup's row button, one frame per state (normal, hovered, pressed, greyed) stacked
// downwards, and below it the wide buttons.
Canvas RowButtons(bool large) {
  const int w = large ? 208 : 140;
  const int h = large ? 33 : 22;
  static const int kShade[4] = {0, 25, -20, -40};
  const int(&sheet)[2] = large ? widgets::kButtonSheetLarge[1] : widgets::kButtonSheetSmall[1];
  Canvas c(sheet[0], sheet[1]);
  for (int f = 0; f < 4; ++f) {
    c.Stone(0, f * h, w, (f + 1) * h, Shade(0xFFC8B890u, kShade[f]));
    Frame(c, 0, f * h, w, (f + 1) * h, large ? 3 : 2, kBronze);
  }
  DrawHudButtons(c, large, 5);
  return c;
}

// The bottom frame of each landscape: grey field stone on grass, sandstone in the desert,
// frosted stone under a rim of snow, basalt with glowing seams by the volcano, violet rock with
// teal veins on alien ground; its top edge the landscape's ground.
Canvas StoneFrame(bool large, int variant) {
  static const uint32_t kGround[5] = {0xFF4E6A3Au, 0xFFB49A64u, 0xFFEEF2F6u, 0xFFC04818u,
                                      0xFF30C8A8u};
  static const uint32_t kRock[5] = {0xFF686460u, 0xFFA88A5Cu, 0xFF9CA4B0u, 0xFF423A38u,
                                    0xFF5E5078u};
  const int w = large ? 2048 : 800;
  const int h = large ? 224 : 140;
  const int rim = large ? 6 : 4;
  Canvas c(w, h);
  c.Stone(0, 0, w, h, kRock[variant]);
  // Seams across the stone: glowing by the volcano, veins on alien ground, cracks elsewhere.
  const uint32_t seam = variant == 3   ? 0xFFE0601Cu
                        : variant == 4 ? 0xFF30A890u
                                       : Shade(kRock[variant], -40);
  for (int x = 0; x < w; ++x) {
    const int y = h / 2 + static_cast<int>(std::sin(x * 0.013) * h * 0.2 + std::sin(x * 0.051) * 6);
    c.Fill(x, y, x + 1, y + 2, seam);
  }
  c.Fill(0, 0, w, rim, kGround[variant]);
  c.Bevel(0, rim, w, rim + 10, kBronze, 1);
  if (variant == 2) {  // snow lies in drifts over the rim
    for (int x = 0; x < w; ++x) {
      const int drift = static_cast<int>(5 + 4 * std::sin(x * 0.05) + 3 * std::sin(x * 0.21));
      c.Fill(x, rim, x + 1, rim + std::max(0, drift), kGround[variant]);
    }
  }
  return c;
}

Canvas Centre(bool large) {
  Canvas c(large ? 480 : 300, large ? 530 : 320);
  const int half = large ? 231 : 145;
  const int h = large ? 195 : 118;
  c.Stone(0, 0, 2 * half, h, kStone);
  Frame(c, 0, 0, 2 * half, h, large ? 5 : 3, kBronze);
  // The aiming and tax plates below.
  const int pw = large ? 150 : 94;
  const int ph = large ? 211 : 130;
  const int py = large ? 195 : 120;
  c.Stone(0, py, pw, py + ph, Shade(kStone, -10));
  Frame(c, 0, py, pw, py + ph, 3, kGold);
  // The aiming plate's window, where the digit drums show through.
  if (large) {
    c.Fill(14, py + 41, 136, py + 68, 0);
    Frame(c, 12, py + 39, 138, py + 70, 2, kBronze);
  } else {
    c.Fill(8, py + 25, 86, py + 43, 0);
    Frame(c, 7, py + 24, 87, py + 44, 1, kBronze);
  }
  c.Stone(pw, py, 2 * pw, py + ph, Shade(kStone, 10));
  Frame(c, pw, py, 2 * pw, py + ph, 3, kGold);
  DrawTaxCoin(c, pw + pw / 2, py + ph / 2, pw / 4);
  if (large) {
    DigitStrip(c, 352, 287, 18, 20);
    c.Fill(464, 339, 466, 365, kGold);
    for (int l = 0; l < 4; ++l) {
      c.Fill(25, 428 + l * 20, 52, 448 + l * 20, kDark);
      for (int i = 0; i < l; ++i)
        c.Fill(28 + i * 8, 432 + l * 20, 33 + i * 8, 444 + l * 20, kWhite);
    }
    // The maintenance groups' icons by group: keep, walls, workshops, economy, weapons.
    const int icons[5][4] = {{0, 408, 25, 430},
                             {0, 430, 22, 445},
                             {0, 466, 16, 485},
                             {0, 485, 22, 505},
                             {0, 445, 25, 466}};
    for (int g = 0; g < 5; ++g) {
      DrawGroupIcon(c, g, icons[g][0] + 1, icons[g][1] + 1, icons[g][2] - 1, icons[g][3] - 1);
    }
  } else {
    DigitStrip(c, 220, 180, 11, 12);
    c.Fill(292, 210, 294, 228, kGold);
  }
  return c;
}

// The bar and arrow sheet, which also holds the small buttons.
Canvas Bars(bool large) {
  const int(&sheet)[2] = large ? widgets::kButtonSheetLarge[0] : widgets::kButtonSheetSmall[0];
  Canvas c(sheet[0], sheet[1]);
  // The placement screen's turning arrows, one per rotation.
  for (int r = 0; r < 4; ++r) {
    if (large) DrawTurningArrow(c, r, r * 32, 200, 32);
    else DrawTurningArrow(c, r, r * 24, 0, 24);
  }
  if (large) {
    for (int o = 0; o < 8; ++o) ArrowCell(c, o * 20, 0, 20, o);
  } else {
    c.Fill(0, 160, 109, 172, kWhite);
    c.Fill(0, 184, 109, 185, 0x80FFFFFFu);
    c.Fill(106, 172, 112, 177, kGold);
    for (int o = 0; o < 8; ++o) ArrowCell(c, o * 12, 190, 12, o);
  }
  DrawHudButtons(c, large, 4);
  return c;
}

// The large compass sheet: ring, marks, plate, status icons and the bar frames.
Canvas Compass() {
  Canvas c(200, 260);
  Ring(c, 68, 68, 66, 54, kBronze);
  Ring(c, 68, 68, 54, 52, kGold);
  c.Triangle(150, 2, 12, 26, true, kWhite);
  c.Disc(152, 128, 15, kWhite);
  c.Bevel(137, 30, 181, 74, kDark, 2);
  c.Disc(20, 155, 17, kGold);
  c.Fill(79, 140, 90, 168, 0xFFE0C8A0u);
  c.Fill(42, 146, 73, 156, 0xFF707070u);
  Frame(c, 0, 173, 192, 211, 4, kBronze);
  Frame(c, 0, 211, 192, 249, 4, kBronze);
  return c;
}

Canvas Dial(int side) {
  Canvas c(side, side);
  Ring(c, side / 2, side / 2, side / 2 - 1, side / 2 - side / 8, kBronze);
  c.Disc(side / 2, side / 2, side / 2 - side / 8 - 1, 0xC0201810u);
  return c;
}

}  // namespace

void DrawHudMapPieces(Canvas& c, bool large) {
  if (large) {
    Frame(c, 0, 0, 205, 207, 12, kBronze);
    c.Bevel(79, 19, 109, 56, kBronze, 2);
    c.Fill(109, 19, 110, 56, Shade(kBronze, 20));
    c.Bevel(110, 19, 141, 56, kBronze, 2);
    c.Fill(0, 218, 172, 236, kWhite);
    c.Fill(0, 208, 172, 210, 0x80FFFFFFu);
    c.Fill(0, 210, 8, 218, kGold);
    return;
  }
  Frame(c, 0, 0, 125, 126, 8, kBronze);
  c.Disc(136, 98, 10, kGold);
  c.Fill(172, 88, 180, 108, 0xFFE0C8A0u);
  c.Fill(149, 90, 168, 100, 0xFF707070u);
  Ring(c, 168, 43, 42, 35, kBronze);
  Ring(c, 168, 43, 35, 33, kGold);
  c.Triangle(220, 1, 8, 20, true, kWhite);
  c.Disc(223, 61, 8, kWhite);
  c.Bevel(211, 22, 240, 50, kDark, 2);
  c.Bevel(50, 12, 69, 36, kBronze, 2);
  c.Fill(70, 12, 71, 36, Shade(kBronze, 20));
  c.Bevel(71, 12, 90, 36, kBronze, 2);
  for (int l = 0; l < 4; ++l) {
    c.Fill(90, 12 + l * 13, 106, 25 + l * 13, kDark);
    for (int i = 0; i < l; ++i) c.Fill(92 + i * 5, 15 + l * 13, 95 + i * 5, 22 + l * 13, kWhite);
  }
  // The maintenance groups' icons by group: keep, walls, workshops, economy, weapons.
  const int icons[5][4] = {
      {57, 83, 72, 96}, {57, 96, 70, 106}, {57, 70, 67, 82}, {90, 78, 105, 90}, {57, 57, 72, 70}};
  for (int g = 0; g < 5; ++g) {
    DrawGroupIcon(c, g, icons[g][0], icons[g][1], icons[g][2], icons[g][3]);
  }
  Frame(c, 0, 126, 120, 150, 3, kBronze);
  Frame(c, 0, 150, 120, 174, 3, kBronze);
}

void AddHudArt(SampleSet& set) {
  auto& a = set.archive;
  static const char* const kGrounds[5] = {"Grass", "Wueste", "Schnee", "Vulkan", "Alien"};
  for (const char* depth : {"16Bit", "32Bit"}) {
    const std::string folder = std::string("images/MenuItems/") + depth + "/";
    for (int large = 0; large < 2; ++large) {
      const std::string size = large ? "1024" : "0640";
      for (int g = 0; g < 5; ++g) {
        a[folder + size + "Steinblende_" + kGrounds[g] + ".tga"] = Tga(StoneFrame(large, g));
      }
      a[folder + size + "Mittelblende.tga"] = Tga(Centre(large));
      a[folder + size + "Buttons1.tga"] = Tga(Bars(large));
      a[folder + size + "Buttons2.tga"] = Tga(RowButtons(large));
      a[folder + size + "Magieblende.tga"] =
          Tga(Plate(large ? 150 : 94, large ? 211 : 130, 0xFF4A3A6Au));
      a[folder + size + "Zeppelinblende.tga"] =
          Tga(Plate(large ? 150 : 94, large ? 211 : 130, 0xFF5A5A4Au));
    }
    a[folder + "1024Kompass.tga"] = Tga(Compass());
  }
  a["images/MenuItems/0640CountDown.tga"] = Tga(Dial(50));
  a["images/MenuItems/1024CountDown.tga"] = Tga(Dial(80));
}

}  // namespace sampledata
