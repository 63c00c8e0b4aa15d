// The title show's pictures and the credits pages, drawn here: the logo (the crest over the
// game's name), the title (the name over a dusk view of a castle, with the crest) and five
// credits pages naming the project, its programs, the libraries, the fonts and the tools.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/art_text.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using art::Face;

// GameName both measures and draws this string; the first credits page spells the name out again
// in kPages, so a new name has to be changed in both places.
constexpr char kName[] = "Zinnwacht";

// The name in gold, lit from above, with a dark outline and a drop shadow.
void GameName(Canvas& c, int pixels, int cx, int baseline) {
  // Half the measured width left of cx, so the name is centred on cx. Each pass below starts from
  // this x, which keeps shadow, outline and gold aligned.
  const int x = cx - art::TextWidth(Face::kSerifBold, pixels, kName) / 2;
  // The shadow goes down first so that the later passes cover it. Its offset grows with the size:
  // 4 pixels at 96, 5 at 116.
  art::DrawText(c, Face::kSerifBold, pixels, x + pixels / 20, baseline + pixels / 20, kName,
                0xB0000000u);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      // Skips just the four corner offsets (4 + 4 = 8), leaving 21 copies that form a rounded
      // outline. It stays 2 pixels wide at any text size.
      if (dx * dx + dy * dy > 5) continue;
      art::DrawText(c, Face::kSerifBold, pixels, x + dx, baseline + dy, kName, 0xFF2A1A08u);
    }
  }
  // Three quarters of the size stands in for the letter height: size 96 on baseline 430 gives 358.
  const int top = baseline - pixels * 3 / 4;
  art::DrawText(c, Face::kSerifBold, pixels, x, baseline, kName, [=](int px, int py) {
    const int t = (py - top) * 255 / (pixels * 3 / 4);
    const uint32_t light = 0xFFFFF2B0u, deep = 0xFFB07A1Cu;
    // The weight climbs from 0 to 127 over the upper half, jumps to 255 at the middle and eases
    // back to 192 at the baseline. That jump makes the hard edge of polished metal.
    uint32_t col = art::Mix(light, deep, t < 128 ? t : 255 - (t - 128) / 2);
    // Diagonal glints, two pixels wide and repeating every 32.
    if (((px + py) & 31) < 2) col = art::Scale(col, 108);
    return col;
  });
}

Canvas Logo() {
  Canvas c(800, 600, 0xFF101018u);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const float dx = static_cast<float>(x - 400) / 400.0f,
                  dy = static_cast<float>(y - 260) / 300.0f;
      // The glow is 70 at (400, 260) and reaches 0 on an ellipse 400 by 300 in radius. The clamp
      // holds it at 0 beyond that, where the colour equals the canvas fill.
      const int v = static_cast<int>(70.0f * std::max(0.0f, 1.0f - (dx * dx + dy * dy)));
      c.Set(x, y, Argb(255, 16 + v / 2, 16 + v / 2, 24 + v));
    }
  }
  art::Crest(c, 320, 90, 160, 200, 0xFF1E3C8Cu, 0xFFA82020u);
  GameName(c, 96, 400, 430);
  return c;
}

Canvas Title() {
  Canvas c(800, 600);
  art::CastleView(c, 5u, true);
  // A darker band behind the name so it reads over the sky.
  for (int y = 100; y < 230; ++y) {
    // Opacity peaks at 90 of 255 on row 165 and fades to 0 at row 100 and 2 at row 229, so the
    // band shows no edge.
    const int a = 90 - std::abs(y - 165) * 90 / 65;
    for (int x = 0; x < 800; ++x) art::Blend(c, x, y, 0xFF000000u, std::max(0, a));
  }
  // Drawn after the band, which would otherwise darken the crest's lowest rows.
  art::Crest(c, 362, 14, 76, 94, 0xFF1E3C8Cu, 0xFFA82020u);
  GameName(c, 116, 400, 206);
  return c;
}

struct Page {
  const char* heading;
  std::vector<std::string> lines;
};

// Two literals are split after an escape because the next letter, b, is a hex digit and would be
// read as part of it. The page count is repeated in the footer text and in AddTitleArt's loop.
const Page kPages[5] = {
    {"Zinnwacht",
     {"Ein Burgbelagerungsspiel in Echtzeit-3D f\xc3\xbcr Linux", "",
      "Bis zu vier Burgen auf einem Raster von 32 x 24 Feldern:", "bauen, Gold sammeln, forschen,",
      "Waffen bauen und feuern, bis eine Seite \xc3\xbc"
      "brig ist.",
      "", "Alle Bilder, Karten, Kl\xc3\xa4nge und Texte dieses Datensatzes",
      "erzeugt das Projekt selbst."}},
    {"Die Programme",
     {"talvar \xe2\x80\x94 das Spiel", "libprismara.so \xe2\x80\x94 die Grafikbibliothek",
      "libfernwerk.so \xe2\x80\x94 die Netzwerkbibliothek",
      "libzelluva.so \xe2\x80\x94 die Filmbibliothek", "kalibra \xe2\x80\x94 die Einrichtung"}},
    {"Bibliotheken",
     {"SDL2 \xe2\x80\x94 Fenster, Eingabe", "OpenAL Soft \xe2\x80\x94 Klang",
      "libsndfile \xe2\x80\x94 Klangdateien", "libjpeg-turbo \xe2\x80\x94 JPEG-Bilder",
      "FreeType \xe2\x80\x94 Schriften", "libzip \xe2\x80\x94 Archive",
      "zlib \xe2\x80\x94 Kompression"}},
    {"Schriften",
     {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "",
      "Alle Schriften des Spiels und seiner Bilder", "sind aus den DejaVu-Schriften gezeichnet."}},
    {"Werkzeuge",
     {"CMake und Ninja \xe2\x80\x94 Bau",
      "GCC und Clang \xe2\x80\x94 \xc3\x9c"
      "bersetzer",
      "ccache \xe2\x80\x94 Zwischenspeicher", "GoogleTest \xe2\x80\x94 Tests",
      "clang-format \xe2\x80\x94 Quelltextform", "ImageMagick \xe2\x80\x94 Bildvergleich"}},
};

// n counts from 0 and indexes kPages unchecked, so it must be 0 to 4; the footer shows n + 1.
Canvas CreditsPage(int n) {
  Canvas c(800, 600);
  // Dark blue cloth with a soft weave and a gold frame.
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      // Seeding with the page number gives each page its own cloth, the same on every run.
      const float v = art::Fbm(x, y, 64, 4, 900u + static_cast<uint32_t>(n));
      const int weave = ((x + y) % 4 == 0) ? -4 : 0;
      const int l = static_cast<int>(v * 30.0f) + weave;
      c.Set(x, y, Argb(255, 22 + l, 26 + l, 52 + l));
    }
  }
  for (int d = 0; d < 6; ++d) {
    // Six nested rings, outermost first, scaled 70, 85, 100, 115, 100, 85, so the frame looks
    // rounded.
    const uint32_t gold = art::Scale(0xFFD8B048u, d < 3 ? 70 + d * 15 : 115 - (d - 3) * 15);
    c.Fill(24 + d, 24 + d, 776 - d, 25 + d, gold);
    c.Fill(24 + d, 575 - d, 776 - d, 576 - d, gold);
    c.Fill(24 + d, 24 + d, 25 + d, 576 - d, gold);
    c.Fill(775 - d, 24 + d, 776 - d, 576 - d, gold);
  }
  art::Crest(c, 372, 48, 56, 70, 0xFF1E3C8Cu, 0xFFA82020u);
  const Page& page = kPages[n];
  art::DrawCentred(c, Face::kSerifBold, 44, 400, 176, page.heading, 0xFFF0D070u, 3);
  c.Fill(250, 194, 550, 196, 0xFFB08A38u);
  int y = 246;
  for (const std::string& line : page.lines) {
    if (!line.empty()) art::DrawCentred(c, Face::kSans, 24, 400, y, line, 0xFFF2ECE0u, 2);
    // Empty lines advance too, which makes the gaps between paragraphs. Eight lines end at 512; a
    // ninth would land at 550, on the footer.
    y += 38;
  }
  art::DrawCentred(c, Face::kSans, 16, 400, 552, std::to_string(n + 1) + " / 5", 0xFFB0A890u);
  return c;
}

}  // namespace

void AddTitleArt(SampleSet& set) {
  auto& a = set.archive;
  a["Images/Demo/Logo.jpg"] = art::Jpeg(Logo());
  a["Images/Demo/Titelscreen.jpg"] = art::Jpeg(Title());
  for (int n = 0; n < 5; ++n) {
    a["images/MenuItems/Credits" + std::to_string(n + 1) + ".jpg"] = art::Jpeg(CreditsPage(n));
  }
}

}  // namespace sampledata
