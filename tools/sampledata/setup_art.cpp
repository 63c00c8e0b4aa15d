// Sample art of the set-up screens, drawn here: the pieces of the main menu's button sheet that
// the option panel and the player rows use, the start button's sheet and the screens'
// background.
#include "tools/sampledata/setup_art.h"

#include <string>
#include <vector>

#include "tools/sampledata/menu_pictures.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

constexpr uint32_t kBronze = 0xFF8A6A2Au;
constexpr uint32_t kGold = 0xFFD8B048u;
// A mid tone: the fields carry black headings and white names alike.
constexpr uint32_t kParchment = 0xFF8E7E5Au;
constexpr uint32_t kDisabledGrey = 0xFF6A6A6Au;

// Normal, hover, pressed and disabled looks of a piece.
uint32_t Look(uint32_t base, int state) {
  switch (state) {
    case 1: return Shade(base, 35);
    case 2: return Shade(base, -30);
    case 3: return kDisabledGrey;
    default: return base;
  }
}

datakit::Bytes Jpeg(const Canvas& c) { return menupictures::Jpeg(c.width, c.height, c.px); }

// A switch box 22 x 22 at (x, y); on shows a gold mark.
void SwitchBox(Canvas& c, int x, int y, bool on, uint32_t frame) {
  c.Bevel(x, y, x + 22, y + 22, frame, 2);
  c.Fill(x + 4, y + 4, x + 18, y + 18, Argb(255, 40, 32, 24));
  if (on) c.Fill(x + 7, y + 7, x + 15, y + 15, kGold);
}

// The start button's sheet: four looks 109 x 64 below each other.
Canvas StartSheet() {
  Canvas c(128, 256);
  for (int s = 0; s < 4; ++s) {
    const int y = 64 * s;
    c.Bevel(0, y, 109, y + 64, Look(kBronze, s), 3);
    c.Stone(6, y + 6, 103, y + 58, Shade(Look(kBronze, s), -20));
  }
  return c;
}

// The set-up screens' background: a parchment field with darker bands behind the player rows,
// the option panel and the tooltip box.
Canvas Background() {
  Canvas c(800, 600);
  c.Stone(0, 0, 800, 600, Argb(255, 74, 66, 54));
  c.Stone(20, 40, 780, 190, kParchment);
  c.Stone(20, 218, 780, 462, kParchment);
  c.Bevel(20, 40, 780, 44, kBronze, 1);
  c.Bevel(20, 458, 780, 462, kBronze, 1);
  c.Stone(640, 44, 774, 170, Shade(kParchment, -30));
  // The tab row between the two fields: a mid tone, so that both the black labels and the
  // chosen tab's white one read on it.
  c.Stone(20, 192, 780, 218, Argb(255, 138, 122, 88));
  return c;
}

}  // namespace

uint32_t SetupPieceLook(uint32_t base, int state) { return Look(base, state); }

Canvas SetupStartSheet() { return StartSheet(); }

void DrawSetupSheetPieces(Canvas& c) {
  // Switch boxes: on at 0, 22, 44; off at 66, 88, 110; disabled looks at 132 and 154; the
  // picture of a switch without a control at 176.
  for (int s = 0; s < 3; ++s) {
    SwitchBox(c, 232, 22 * s, true, Look(kBronze, s));
    SwitchBox(c, 232, 66 + 22 * s, false, Look(kBronze, s));
  }
  SwitchBox(c, 232, 132, true, kDisabledGrey);
  SwitchBox(c, 232, 154, false, kDisabledGrey);
  SwitchBox(c, 232, 176, false, Argb(255, 200, 200, 200));
  // Minus and plus buttons 19 x 22 in four looks, the value field's middle between them.
  for (int s = 0; s < 4; ++s) {
    const int y = 22 * s;
    const uint32_t look = Look(kBronze, s);
    c.Bevel(123, y, 142, y + 22, look, 2);
    c.Fill(127, y + 10, 138, y + 12, kGold);
    c.Bevel(144, y, 163, y + 22, look, 2);
    c.Fill(148, y + 10, 159, y + 12, kGold);
    c.Fill(152, y + 6, 155, y + 16, kGold);
  }
  c.Fill(142, 0, 144, 22, Argb(255, 40, 32, 24));
  // The preview frame and the tab edges: corners 4 x 4, edges 3 thick, in a 20 x 20 square.
  c.Fill(116, 104, 136, 124, Shade(kBronze, -10));
  c.Fill(119, 107, 133, 121, 0);
  for (int x : {116, 132}) {
    for (int y : {104, 120}) c.Fill(x, y, x + 4, y + 4, kGold);
  }
  // The back button: left cap, middle and right cap, 30 high, four looks 30 apart.
  for (int s = 0; s < 4; ++s) {
    const int y = 104 + 30 * s;
    const uint32_t look = Look(kBronze, s);
    c.Bevel(0, y, 17, y + 30, look, 2);
    c.Fill(16, y, 18, y + 30, look);
    c.Fill(16, y, 18, y + 2, Shade(look, 50));
    c.Fill(16, y + 28, 18, y + 30, Shade(look, -60));
    c.Bevel(18, y, 34, y + 30, look, 2);
  }
  // The colour box: a white fill to be tinted (inside the frame's border), and the frame with a
  // clear middle.
  c.Fill(73, 107, 93, 127, 0xFFFFFFFFu);
  c.Bevel(70, 208, 96, 234, kBronze, 3);
  c.Fill(73, 211, 93, 231, 0);
}

void AddSetupArt(SampleSet& set) {
  auto& a = set.archive;
  a["images/MenuItems/multiplayer_bck.jpg"] = Jpeg(Background());
}

}  // namespace sampledata
