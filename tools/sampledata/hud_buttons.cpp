// Sample head-up display buttons, drawn here: bevelled bronze buttons with an arrow, a sign or a
// target, and the plain plates of the side column, the weapon bar and the context buttons, each
// in its four frames (normal, hovered, pressed, disabled) at the places the interface cuts them.
#include <algorithm>
#include <cstdlib>

#include "game/widgets/hud_button_art.h"
#include "tools/sampledata/hud_art.h"

namespace sampledata {

namespace {

constexpr uint32_t kBronze = 0xFF8A6A2Au;
constexpr uint32_t kPlateStone = 0xFFC8B890u;
constexpr uint32_t kGold = 0xFFF0D469u;
constexpr uint32_t kGrey = 0xFF707070u;
constexpr uint32_t kDarkGrey = 0xFF9A9A9Au;

// A triangle pointing left or right, its tip at the cell's side.
void SideTriangle(Canvas& c, int l, int t, int r, int b, bool right, uint32_t colour) {
  const int w = r - l;
  // Kept doubled so that a middle falling between two rows stays a whole number.
  const int mid2 = t + b;  // twice the middle row
  for (int x = 0; x < w; ++x) {
    // Half the column's height, shrinking towards the tip. For a right-pointing box 10 wide and 10
    // high, x = 0 gives 5 and fills all ten rows, while x = 8 gives 1 and fills the two middle
    // ones.
    const int reach = (right ? w - x : x + 1) * (b - t) / (2 * w);
    const int px = l + x;
    for (int y = t; y < b; ++y) {
      // 2 * y + 1 is twice the pixel's centre, which keeps the triangle symmetric about the
      // middle.
      if (std::abs(2 * y + 1 - mid2) <= 2 * reach) c.Set(px, y, colour);
    }
  }
}

void Symbol(Canvas& c, widgets::ButtonSymbol s, int l, int t, int r, int b, uint32_t colour) {
  const int w = r - l, h = b - t;
  const int m = std::max(2, std::min(w, h) / 4);  // margin
  const int bar = std::max(2, std::min(w, h) / 6);
  const int cx = (l + r) / 2, cy = (t + b) / 2;
  switch (s) {
    case widgets::ButtonSymbol::kPlate: break;
    case widgets::ButtonSymbol::kTarget:
      // Painted from the outside in, each disc over the last, so the order matters. A box of 20 x
      // 16 has m = 4 and bar = 2, giving radii 6, 4 and 2.
      c.Disc(cx, cy, std::min(w, h) / 2 - m / 2, colour);
      c.Disc(cx, cy, std::min(w, h) / 2 - m / 2 - bar, Shade(kBronze, -30));
      c.Disc(cx, cy, bar, colour);
      break;
    case widgets::ButtonSymbol::kLeft:
      SideTriangle(c, l + m, t + m, r - m, b - m, false, colour);
      break;
    case widgets::ButtonSymbol::kRight:
      SideTriangle(c, l + m, t + m, r - m, b - m, true, colour);
      break;
    case widgets::ButtonSymbol::kUp:
    case widgets::ButtonSymbol::kDown: {
      const int height = h - 2 * m;
      c.Triangle(cx, t + m, std::min(height, w / 2 - m), height, s == widgets::ButtonSymbol::kDown,
                 colour);
      break;
    }
    case widgets::ButtonSymbol::kPlus:
      // Only the upright is drawn here; the fall through to the minus adds the crossbar. Adding
      // bar after halving keeps the full thickness when bar is odd.
      c.Fill(cx - bar / 2, t + m, cx - bar / 2 + bar, b - m, colour);
      [[fallthrough]];
    case widgets::ButtonSymbol::kMinus:
      c.Fill(l + m, cy - bar / 2, r - m, cy - bar / 2 + bar, colour);
      break;
    case widgets::ButtonSymbol::kGrip:
      // Strips two pixels wide, two apart; the x + 1 test keeps a strip's second column inside the
      // margin.
      for (int x = l + m; x + 1 < r - m; x += 4)
        c.Fill(x, t + m / 2 + 1, x + 2, b - m / 2 - 1, colour);
      break;
  }
}

// The rectangle r is the first frame alone, and the others follow directly below it at the same
// height: with top 10 and bottom 32, the pressed frame (f = 2) starts at 54.
void Button(Canvas& c, const widgets::ButtonArt& art, const widgets::ButtonArtRect& r, bool large) {
  const int h = r.bottom - r.top;
  const bool plate = art.symbol == widgets::ButtonSymbol::kPlate;
  const uint32_t base = plate ? kPlateStone : kBronze;
  // Indexed by frame in the order normal, hovered, pressed, disabled; the push below relies on
  // pressed being 2.
  const uint32_t ground[widgets::kButtonArtFrames] = {base, Shade(base, 30), Shade(base, -25),
                                                      kGrey};
  const uint32_t sign[widgets::kButtonArtFrames] = {kGold, Shade(kGold, 15), Shade(kGold, -20),
                                                    kDarkGrey};
  const int depth = large ? 3 : 2;
  for (int f = 0; f < widgets::kButtonArtFrames; ++f) {
    const int t = r.top + f * h, b = t + h;
    if (plate) {
      c.Stone(r.left, t, r.right, b, ground[f]);
      // Each pass draws a one-pixel border one step further in, light above and left, dark below
      // and right. The sides come after the top and bottom and so own the corners. The border is
      // the same in every frame; only the stone changes.
      for (int d = 0; d < depth; ++d) {
        c.Fill(r.left + d, t + d, r.right - d, t + d + 1, Shade(kBronze, 40));
        c.Fill(r.left + d, b - 1 - d, r.right - d, b - d, Shade(kBronze, -50));
        c.Fill(r.left + d, t + d, r.left + d + 1, b - d, Shade(kBronze, 30));
        c.Fill(r.right - 1 - d, t + d, r.right - d, b - d, Shade(kBronze, -40));
      }
      continue;
    }
    c.Bevel(r.left, t, r.right, b, ground[f], depth);
    const int push = f == 2 ? 1 : 0;  // the pressed frame's sign sits lower right
    Symbol(c, art.symbol, r.left + push, t + push, r.right + push, b + push, sign[f]);
  }
}

}  // namespace

// The slot is read from the rectangle of the chosen size, so a button is matched separately for
// large and small art. Nothing is cleared first: the buttons go over what the sheet already holds.
void DrawHudButtons(Canvas& c, bool large, int slot) {
  for (const widgets::ButtonArt& art : widgets::kButtonArt) {
    const widgets::ButtonArtRect& r = large ? art.large : art.small;
    if (r.slot == slot) Button(c, art, r, large);
  }
}

}  // namespace sampledata
