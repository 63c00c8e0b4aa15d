// Sample interface art, drawn here: the menu backdrop, the popup panel's button and plate
// sheets, the panel frame sheets of both art sizes at both colour depths, the popup thumbnails
// and the main menu's symbol pictures.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/popup_tables.h"
#include "tools/datakit/tga_writer.h"
#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/art_text.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/hud_art.h"
#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"
#include "tools/sampledata/setup_art.h"

namespace sampledata {

namespace {

datakit::Bytes Jpeg(const Canvas& c) { return menupictures::Jpeg(c.width, c.height, c.px); }

constexpr uint32_t kBronze = 0xFF8A6A2Au;
constexpr uint32_t kGold = 0xFFD8B048u;
constexpr uint32_t kStoneGrey = 0xFF6E6A62u;
// Light enough for the rows' black captions.
constexpr uint32_t kWood = 0xFF9A7040u;

// The panel sheet of slot 2: tile, frame and border pieces at the given rectangles.
Canvas PanelSheet(bool large) {
  Canvas c(256, 256);
  DrawHudMapPieces(c, large);
  struct R {
    int l, t, r, b;
  };
  const R tile = large ? R{20, 76, 64, 120} : R{13, 49, 56, 92};
  c.Stone(tile.l, tile.t, tile.r, tile.b, Argb(255, 92, 84, 70));
  const R corners[4] = {
      large ? R{20, 19, 40, 40} : R{13, 12, 24, 24}, large ? R{58, 19, 78, 40} : R{37, 12, 49, 24},
      large ? R{20, 57, 40, 76} : R{13, 36, 24, 48}, large ? R{58, 57, 78, 76} : R{37, 36, 49, 48}};
  for (const R& r : corners) {
    c.Bevel(r.l, r.t, r.r, r.b, kBronze);
    c.Disc((r.l + r.r) / 2, (r.t + r.b) / 2, (r.r - r.l) / 5, kGold);
  }
  const R edges[4] = {
      large ? R{40, 20, 58, 38} : R{26, 13, 36, 22}, large ? R{40, 57, 58, 76} : R{26, 39, 36, 48},
      large ? R{20, 40, 40, 57} : R{14, 25, 19, 34}, large ? R{58, 40, 78, 57} : R{44, 25, 50, 34}};
  for (const R& r : edges) c.Bevel(r.l, r.t, r.r, r.b, Shade(kBronze, -15), 1);
  const R border = large ? R{64, 76, 77, 89} : R{57, 49, 66, 58};
  c.Fill(border.l, border.t, border.r, border.b, kGold);
  return c;
}

// The tutorial's title banner (246 x 30 at x, y): red cloth in a gold frame, lettered.
void TutorialBanner(Canvas& c, int x0, int y0) {
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 246; ++x) {
      const float weave = art::Fbm(x, y * 4, 6, 2, 33u);
      const int fold = static_cast<int>(12.0f * std::sin(static_cast<float>(x) / 9.0f));
      c.Set(x0 + x, y0 + y, art::Scale(0xFF8C1E22u, 80 + fold + static_cast<int>(weave * 30.0f)));
    }
  }
  c.Bevel(x0, y0, x0 + 246, y0 + 3, kGold, 1);
  c.Bevel(x0, y0 + 27, x0 + 246, y0 + 30, kGold, 1);
  c.Bevel(x0, y0, x0 + 3, y0 + 30, kGold, 1);
  c.Bevel(x0 + 243, y0, x0 + 246, y0 + 30, kGold, 1);
  art::DrawCentred(c, art::Face::kSerifBold, 19, x0 + 123, y0 + 22, "Tutorial", 0xFFF4E2A0u, 1);
}

Canvas RowSheet() {
  Canvas c(512, 256);
  // The hovered row keeps the wood's tone: its caption turns light.
  const uint32_t frames[4] = {kWood, Shade(kWood, -12), Shade(kWood, -25), 0xFF707070u};
  for (int f = 0; f < 4; ++f) {
    c.Bevel(0, f * 38, 265, f * 38 + 38, frames[f], 3);
    c.Fill(6, f * 38 + 6, 259, f * 38 + 8, Shade(kGold, f == 3 ? -80 : 0));
    c.Fill(6, f * 38 + 30, 259, f * 38 + 32, Shade(kGold, f == 3 ? -80 : 0));
  }
  c.Stone(4, 152, 245, 218, kStoneGrey);
  c.Bevel(4, 152, 245, 156, kBronze, 1);
  c.Bevel(4, 214, 245, 218, kBronze, 1);
  TutorialBanner(c, 266, 0);
  return c;
}

Canvas ButtonSheet() {
  Canvas c(256, 336);
  const uint32_t frames[4] = {kBronze, Shade(kBronze, 35), Shade(kBronze, -30), 0xFF6A6A6Au};
  for (int f = 0; f < 4; ++f) {
    c.Bevel(0, f * 49, 204, f * 49 + 49, frames[f], 3);
    c.Triangle(20, 196 + f * 33 + 6, 14, 20, false, frames[f]);
    c.Triangle(60, 196 + f * 33 + 6, 14, 20, true, frames[f]);
  }
  return c;
}

Canvas Column(bool left) {
  Canvas c(152, 370);
  c.Stone(0, 0, 152, 370, Argb(255, 70, 76, 64));
  for (int y = 10; y < 370; y += 40) c.Disc(left ? 110 : 42, y + 10, 9, kGold);
  c.Bevel(left ? 140 : 0, 0, left ? 152 : 12, 370, kBronze, 2);
  return c;
}

// The options' minus and plus buttons 23 x 26 in their normal, hover, pressed and disabled
// looks, one row below the other, as the widget list draws a button's states.
Canvas OptionSheet() {
  Canvas c(256, 256);
  for (int s = 0; s < 4; ++s) {
    const int y = 26 * s;
    const uint32_t look = SetupPieceLook(kBronze, s);
    const uint32_t mark = s == 3 ? Shade(kGold, -80) : kGold;
    c.Bevel(74, y, 97, y + 26, look);
    c.Fill(80, y + 12, 92, y + 15, mark);
    c.Fill(97, y, 100, y + 26, Shade(kStoneGrey, 20));
    c.Bevel(100, y, 123, y + 26, look);
    c.Fill(106, y + 12, 118, y + 15, mark);
    c.Fill(110, y + 7, 113, y + 20, mark);
  }
  DrawSetupSheetPieces(c);
  return c;
}

// The main menu's backdrop: the castle on its hill at dusk, the columns and the popup before it.
Canvas Backdrop() {
  Canvas c(800, 600);
  art::ViewLook look = art::LandLook(kGrass, 2);
  look.castleAt = 50;
  look.sunAt = 80;
  art::LandView(c, look, 77u);
  return c;
}

// A small picture of a landscape (the number picks it, its time of day and its hills), drawn
// twice as large and shrunk.
Canvas Thumbnail(int n, int width, int height) {
  Canvas big(width * 2, height * 2);
  art::ViewLook look = art::LandLook(static_cast<Landscape>(n % kLandscapes), n / kLandscapes % 3);
  look.castleAt = 25 + (n * 37) % 50;
  look.castleSize = n % 3;
  art::LandView(big, look, 700u + static_cast<uint32_t>(n));
  return art::Shrink(big, 2);
}

Canvas Symbol(int n) {
  Canvas c(92, 92);
  c.Disc(46, 46, 44, Argb(255, 90 + (n * 29) % 120, 60 + (n * 53) % 140, 40 + (n * 17) % 150));
  c.Disc(46, 46, 30, Shade(kGold, (n % 5) * 8 - 16));
  c.Fill(40, 20, 52, 72, Shade(kBronze, -20));
  return c;
}

const char* const kSymbolNames[49] = {
    "JA",           "NEIN",      "NEUERSPIELER", "TUTORIALS",    "SZENARIOS", "KAMPAGNE",
    "MULTIPLAYER",  "EXTRAS",    "OPTIONEN",     "WALD",         "WÜSTE",     "EIS",
    "VULKAN",       "HOTSEAT",   "NETZWERKNEU",  "NETZWERKDAZU", "INTERNET",  "AUFLOESUNG",
    "TEXTURDETAIL", "FARBTIEFE", "SOUND",        "IP",           "MEDAILLEN", "REKORDE",
    "BESTZEITEN",   "MOVIES",    "CREDITS",      "KAMPF",        "BAUEN",     "ZAUBER",
    "LOESCHEN",     "ZURUECK",   "BEENDEN",      "WAPPEN5",      "WAPPEN1",   "WAPPEN2",
    "WAPPEN3",      "WAPPEN4",   "WAPPEN13",     "WAPPEN6",      "WAPPEN7",   "WAPPEN8",
    "WAPPEN9",      "WAPPEN10",  "WAPPEN11",     "WAPPEN12",     "WAPPEN0",   "WAPPEN14",
    "WAPPEN15"};

}  // namespace

void AddInterfaceArt(SampleSet& set) {
  auto& a = set.archive;
  for (const char* depth : {"16Bit", "32Bit"}) {
    const std::string folder = std::string("images/MenuItems/") + depth + "/";
    a[folder + "0640Karte.tga"] = Tga(PanelSheet(false));
    a[folder + "1024Karte.tga"] = Tga(PanelSheet(true));
    a[folder + "mainbuttons01.tga"] = Tga(RowSheet());
    a[folder + "mainbuttons02.tga"] = Tga(ButtonSheet());
    a[folder + "mainbuttons03.tga"] = Tga(OptionSheet());
    a[folder + "maindrachen_links.tga"] = Tga(Column(true));
    a[folder + "maindrachen_rechts.tga"] = Tga(Column(false));
  }
  a["images/MenuItems/mainmenu_bck.jpg"] = Jpeg(Backdrop());
  a["images/MenuItems/optionen_steinblende.jpg"] = Jpeg(Thumbnail(99, 326, 186));
  // The popup thumbnails that name a picture file (the others name none).
  for (int n = 1; n <= 70; ++n) {
    const std::string name = ui::kThumbnailNames[n];
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".jpg") != 0) continue;
    a["images/MenuItems/small/" + name] = Jpeg(Thumbnail(n, 320, 230));
  }
  for (int n = 0; n < 49; ++n) {
    a[std::string("images/MenuItems/symbole/") + kSymbolNames[n] + ".tga"] = Tga(Symbol(n));
  }
}

}  // namespace sampledata
