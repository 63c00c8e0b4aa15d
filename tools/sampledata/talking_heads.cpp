// The talking heads, drawn here: for every speaker a face of its own (crown, hat, helmet or
// cap, hair and beard, robe) in clips of eight frames whose mouth opens and closes for speech
// and whose eyes blink now and then; the calm clips 1-3 and the excited 6-7 (raised brows, a
// wider mouth) that the speech lines pick from. The round masks lie beside them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "tools/datakit/tga_writer.h"
#include "tools/datakit/zlf_writer.h"
#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using art::Polygon;

// Face looks at the kind in more places than its final switch: kWizard also brings hair behind the
// head and a longer beard, and kHelmet a moustache without a beard. That switch has no default, so
// a kind without a case there leaves the head bare.
enum class Hat { kCrown, kHelmet, kGoggles, kWizard, kCap };

// Colours are 0xAARRGGBB. The hair colour also steers drawing, because Face compares it with exact
// values; changing a white or near-white hair here means changing those comparisons too.
struct Speaker {
  const char* code;
  uint32_t skin, hair, robe, trim;
  Hat hat;
  bool beard;
};

// A speaker's index feeds both the cache key and the blink timing in AddTalkingHeads, so
// reordering the rows moves the blinks.
const Speaker kSpeakers[8] = {
    {"BKG", 0xFFE0B090u, 0xFF6A4020u, 0xFF9C2020u, 0xFFD8B048u, Hat::kCrown, true},
    {"DIK", 0xFFD8A880u, 0xFF201812u, 0xFF505458u, 0xFF8A8C90u, Hat::kHelmet, false},
    {"EKG", 0xFFE8C0A0u, 0xFFE8E4DCu, 0xFF28449Cu, 0xFFC8CCD4u, Hat::kCrown, true},
    {"ERF", 0xFFE4B898u, 0xFF9C9890u, 0xFF6A4A2Cu, 0xFFB08850u, Hat::kGoggles, false},
    {"GKG", 0xFFE0AC88u, 0xFFB04A20u, 0xFF2C6C30u, 0xFFD8B048u, Hat::kCrown, true},
    {"OKG", 0xFFC89470u, 0xFF181410u, 0xFF5A2870u, 0xFF9C8040u, Hat::kCrown, true},
    {"ZAU", 0xFFE8C4A8u, 0xFFF0F0F0u, 0xFF2A3C8Cu, 0xFFE8D070u, Hat::kWizard, true},
    {"DUK", 0xFFE4B494u, 0xFF7A5030u, 0xFF8C6A20u, 0xFFC83028u, Hat::kCap, false},
};

// An ellipse lit from the upper left as a dome.
void Dome(Canvas& c, float cx, float cy, float rx, float ry, uint32_t colour, float depth = 1.0f) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y) {
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      // u and v place the pixel's centre in units of the radii, so d is 1 on the rim whatever the
      // ellipse's proportions.
      const float u = (static_cast<float>(x) + 0.5f - cx) / rx;
      const float v = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = u * u + v * v;
      if (d > 1.0f) continue;
      // z completes (u, v, z) to a unit normal; its product with the light direction, itself about
      // one long, gives at most about 1, and sides turned away are cut to 0.
      const float z = std::sqrt(1.0f - d);
      const float light = std::max(0.0f, -0.45f * u - 0.5f * v + 0.74f * z);
      // Depth sets the contrast: at 1 the brightness runs from 55 to 110 percent, at 0.3 only from
      // about 86 to 103.
      const int percent = static_cast<int>(100.0f - depth * 45.0f + depth * 55.0f * light);
      // Softens the rim: with rx 26 a pixel is fully opaque once d falls to about 0.96, roughly
      // half a pixel inside the left and right edges.
      const int alpha = static_cast<int>(std::min(1.0f, (1.0f - d) * rx) * 255.0f);
      art::Blend(c, x, y, art::Scale(colour, percent), alpha);
    }
  }
}

// Shapes are laid out on a 128 x 128 grid and brought to the picture's size here; at 80 pixels u
// is 0.625, so the point (64, 112) lands on (40, 70).
Polygon Scaled(const Polygon& p, float u) {
  Polygon out;
  for (const auto& [x, y] : p) out.emplace_back(x * u, y * u);
  return out;
}

// One frame: mouth 0 shut to 3 wide open; excited raises the brows.
Canvas Face(const Speaker& s, int size, int mouth, bool blink, bool excited) {
  // Painted from back to front, so the order of the steps below decides what covers what.
  Canvas c(size, size);
  const float u = static_cast<float>(size) / 128.0f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Dividing by u goes back to grid units, so the glow behind the head looks alike at both
      // sizes. It fades from 60 at (64, 50) to nothing 75 units away.
      const float d =
          std::hypot(static_cast<float>(x) / u - 64.0f, static_cast<float>(y) / u - 50.0f);
      const int l = std::max(0, 60 - static_cast<int>(d * 0.8f));
      c.Set(x, y, Argb(255, 40 + l, 32 + l * 3 / 4, 30 + l / 2));
    }
  }
  // Shoulders and robe with a trimmed collar.
  art::FillPolygon(c, Scaled({{4, 128}, {14, 102}, {44, 90}, {84, 90}, {114, 102}, {124, 128}}, u),
                   s.robe);
  art::FillPolygon(c, Scaled({{44, 90}, {64, 112}, {84, 90}, {78, 88}, {64, 102}, {50, 88}}, u),
                   s.trim);
  art::FillPolygon(c, Scaled({{64, 98}, {124, 128}, {84, 128}}, u), 0x40000000u);
  Dome(c, 64 * u, 84 * u, 13 * u, 10 * u, s.skin, 0.6f);  // neck
  // Has to come before the head, which covers all but a fringe: 31 against 26 units of half width
  // leaves 5 showing on each side. With the present table this holds for the five bearded
  // speakers.
  if (s.hat == Hat::kWizard || s.hair == 0xFFF0F0F0u || s.beard) {
    Dome(c, 64 * u, 52 * u, 31 * u, 33 * u, s.hair, 0.7f);  // hair behind the head
  }
  Dome(c, 64 * u, 56 * u, 26 * u, 32 * u, s.skin);  // head
  // The ears sit on the head's side edges, 64 - 26 and 64 + 26; the right one is darker because
  // the light comes from the left.
  Dome(c, 38 * u, 58 * u, 4 * u, 7 * u, s.skin);    // ears
  Dome(c, 90 * u, 58 * u, 4 * u, 7 * u, art::Scale(s.skin, 85));
  // Hair on the forehead.
  art::FillPolygon(
      c,
      Scaled({{38, 44}, {44, 28}, {64, 22}, {84, 28}, {90, 44}, {80, 34}, {64, 32}, {48, 36}}, u),
      s.hair);
  // Eyes, brows, nose.
  const float browLift = excited ? 4.0f : 0.0f;
  // Side mirrors every offset: the eyes lie at x 53 and 75, and the inner brow ends at 59 and 69,
  // towards the nose.
  for (int side = -1; side <= 1; side += 2) {
    const float ex = 64.0f + static_cast<float>(side) * 11.0f;
    // A blink swaps the whole eye for a thin lid of darkened skin; the brow is still drawn.
    if (blink) {
      art::FillPolygon(c, Scaled({{ex - 6, 52}, {ex + 6, 52}, {ex + 6, 54}, {ex - 6, 54}}, u),
                       art::Scale(s.skin, 60));
    } else {
      Dome(c, ex * u, 53 * u, 6 * u, (excited ? 4.5f : 3.5f) * u, 0xFFF4F0E8u, 0.3f);
      // Disc gets whole pixels here, so the radius is cut to 2 at size 128 and to 1 at size 80.
      c.Disc(static_cast<int>(ex * u), static_cast<int>(53 * u), static_cast<int>(2.6f * u),
             0xFF3A2A1Au);
      c.Set(static_cast<int>((ex - 1) * u), static_cast<int>(52 * u), 0xFFFFFFFFu);
    }
    const float inner = ex - static_cast<float>(side) * 6.0f,
                outer = ex + static_cast<float>(side) * 7.0f;
    // Excited brows rise 4 units outside but only 2 inside, which slants them. White and
    // near-white hair gets grey brows instead, so that they stand out from the skin.
    art::FillPolygon(
        c,
        Scaled({{inner, 46 - browLift * 0.5f},
                {outer, 46 - browLift},
                {outer, 48.5f - browLift},
                {inner, 48.5f - browLift * 0.5f}},
               u),
        art::Scale(s.hair == 0xFFF0F0F0u || s.hair == 0xFFE8E4DCu ? 0xFFB0ACA4u : s.hair, 90));
  }
  art::FillPolygon(c, Scaled({{64, 54}, {60, 68}, {66, 69}}, u), art::Scale(s.skin, 78));
  // Beard or moustache under the mouth.
  if (s.beard) {
    // The y of the beard's tip. The beard goes down before the moustache and the mouth, which
    // would otherwise vanish under it.
    const float length = s.hat == Hat::kWizard ? 112.0f : 98.0f;
    art::FillPolygon(c,
                     Scaled({{38, 62},
                             {44, 84},
                             {54, 96},
                             {64, length},
                             {74, 96},
                             {84, 84},
                             {90, 62},
                             {82, 74},
                             {64, 78},
                             {46, 74}},
                            u),
                     s.hair);
  }
  // The helmet wearer has no beard but still gets the moustache.
  if (s.hat == Hat::kHelmet || s.beard) {
    art::FillPolygon(c, Scaled({{52, 75}, {64, 71}, {76, 75}, {72, 77}, {64, 75}, {56, 77}}, u),
                     art::Scale(s.hair, 85));
  }
  // The mouth: a line when shut, then ever wider with the teeth showing.
  const float open = static_cast<float>(mouth) * (excited ? 2.6f : 2.0f);
  if (mouth == 0) {
    art::FillPolygon(c, Scaled({{57, 78}, {71, 78}, {70, 79.5f}, {58, 79.5f}}, u), 0xFF6A2A20u);
  } else {
    // The upper edge stays at y 77.3 for every opening, since open / 2 cancels out; only the lower
    // edge drops, to 87.5 for an excited mouth of 3 (open 7.8).
    Dome(c, 64 * u, (78.5f + open / 2) * u, (6.5f + static_cast<float>(mouth)) * u,
         (1.2f + open / 2) * u, 0xFF401410u, 0.2f);
    // The teeth can keep a fixed place because the mouth's upper edge does not move.
    art::FillPolygon(c, Scaled({{58.5f, 77.5f}, {69.5f, 77.5f}, {68.5f, 79.0f}, {59.5f, 79.0f}}, u),
                     0xFFF0E8D8u);
  }
  // What the speaker wears on the head.
  switch (s.hat) {
    case Hat::kCrown: {
      art::FillPolygon(c,
                       Scaled({{38, 32},
                               {40, 12},
                               {48, 24},
                               {56, 8},
                               {64, 22},
                               {72, 8},
                               {80, 24},
                               {88, 12},
                               {90, 32}},
                              u),
                       s.trim);
      art::FillPolygon(c, Scaled({{38, 28}, {90, 28}, {90, 33}, {38, 33}}, u),
                       art::Scale(s.trim, 80));
      // Three jewels at x 50, 64 and 78 on the band, the middle one red.
      for (int k = 0; k < 3; ++k) {
        Dome(c, (50 + 14 * k) * u, 30.5f * u, 2.5f * u, 2 * u, k == 1 ? 0xFFC01818u : 0xFF1850C0u);
      }
      art::FillPolygon(c, Scaled({{64, 22}, {72, 8}, {80, 24}, {90, 32}, {70, 32}}, u),
                       0x30000000u);
      break;
    }
    case Hat::kHelmet:
      // The dome reaches down to y 49 in the middle and so hides part of the brows drawn earlier.
      Dome(c, 64 * u, 32 * u, 30 * u, 17 * u, s.trim, 1.2f);
      art::FillPolygon(c, Scaled({{33, 38}, {95, 38}, {95, 43}, {33, 43}}, u),
                       art::Scale(s.trim, 70));
      art::FillPolygon(c, Scaled({{62, 40}, {66, 40}, {65.5f, 60}, {62.5f, 60}}, u),
                       art::Scale(s.trim, 80));
      break;
    case Hat::kGoggles:
      // The glasses rest on the forehead at y 34, straight above the eyes at 53; the strap is
      // painted after them and crosses them.
      for (int side = -1; side <= 1; side += 2) {
        c.Disc(static_cast<int>((64 + side * 11) * u), static_cast<int>(34 * u),
               static_cast<int>(8 * u), 0xFF4A3018u);
        Dome(c, (64 + side * 11) * u, 34 * u, 6 * u, 6 * u, 0xFF80C0D8u, 0.8f);
      }
      art::FillPolygon(c, Scaled({{36, 33}, {92, 33}, {92, 36}, {36, 36}}, u), 0xFF4A3018u);
      break;
    case Hat::kWizard:
      art::FillPolygon(c, Scaled({{30, 32}, {98, 32}, {72, 0}, {56, 0}}, u), s.robe);
      art::FillPolygon(c, Scaled({{64, 0}, {72, 0}, {98, 32}, {70, 32}}, u), 0x40000000u);
      art::FillPolygon(c, Scaled({{26, 30}, {102, 30}, {98, 36}, {30, 36}}, u),
                       art::Scale(s.robe, 80));
      for (const auto& [sx, sy] :
           std::initializer_list<std::pair<int, int>>{{54, 20}, {70, 12}, {76, 25}}) {
        // The added pixel keeps the dots visible when small: the radius comes to 2 at both sizes.
        c.Disc(static_cast<int>(sx * u), static_cast<int>(sy * u), static_cast<int>(1.6f * u) + 1,
               s.trim);
      }
      break;
    case Hat::kCap:
      Dome(c, 64 * u, 30 * u, 30 * u, 12 * u, s.robe, 0.8f);
      art::FillPolygon(c, Scaled({{80, 26}, {110, 6}, {104, 14}, {86, 30}}, u), s.trim);
      break;
  }
  return c;
}

// The round mask of a head of `size` pixels, in a picture of 128 x 128: opaque inside the
// circle, fading over its last two pixels.
Canvas Mask(int size) {
  Canvas c(128, 128, 0);
  const float r = static_cast<float>(size) / 2.0f;
  for (int y = 0; y < size; ++y) {
    // Only the upper left size x size corner is filled; for 80 the rest of the 128 x 128 picture
    // keeps its initial 0.
    for (int x = 0; x < size; ++x) {
      const float d =
          std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      // For size 80 the radius is 40: alpha is 255 up to 38 pixels from the centre, 127 at 39 and
      // 0 from 40 on.
      const int a = static_cast<int>(std::clamp((r - d) / 2.0f, 0.0f, 1.0f) * 255.0f);
      c.Set(x, y, Argb(a, 255, 255, 255));
    }
  }
  return c;
}

}  // namespace

// Writes a file for every width, speaker and clip, 240 in all, but draws only 80 clips, because
// the widths share two head sizes.
void AddTalkingHeads(SampleSet& set) {
  // Mouth openings per frame: the calm clips talk evenly, the excited ones wide and fast.
  static const int kMouth[5][8] = {{0, 1, 2, 1, 0, 2, 1, 0},
                                   {1, 2, 1, 0, 1, 2, 2, 0},
                                   {0, 2, 1, 2, 0, 1, 2, 1},
                                   {1, 3, 2, 3, 1, 3, 2, 0},
                                   {2, 3, 1, 3, 3, 2, 1, 3}};
  // Runs parallel to the rows of kMouth; numbers from 6 up are drawn excited.
  static const int kClips[5] = {1, 2, 3, 6, 7};
  std::map<std::pair<int, int>, datakit::Bytes> drawn;  // (size, speaker x 8 + clip index)
  for (int width : {640, 800, 1024, 1280, 1600, 2048}) {
    const int size = width == 640 ? 80 : 128;
    for (int s = 0; s < 8; ++s) {
      for (int k = 0; k < 5; ++k) {
        // The lookup inserts an empty entry the first time, and empty means not drawn yet. The
        // widths from 1024 up thus reuse what 800 drew.
        datakit::Bytes& bytes = drawn[{size, s * 8 + k}];
        if (bytes.empty()) {
          datakit::ZlfClip zlf;
          zlf.framesPerSecond = 8;
          for (int f = 0; f < 8; ++f) {
            // Only clips with an even s + k blink, for a single frame: speaker 0 blinks at frame 3
            // in clip index 0 and not at all in index 1.
            const bool blink = f == (3 + s + k) % 8 && (s + k) % 2 == 0;
            const Canvas face = Face(kSpeakers[s], size, kMouth[k][f], blink, kClips[k] >= 6);
            zlf.frames.push_back(datakit::JpegFrame(size, size, face.px, 80));
          }
          bytes = datakit::WriteZlf(zlf);
        }
        char name[64];
        std::snprintf(name, sizeof name, "Videos/%.4d/%s_%.4d.zlf", width, kSpeakers[s].code,
                      kClips[k]);
        // The cached bytes must stay intact here, as later widths of the same size take them
        // again.
        set.loose[name] = bytes;
      }
    }
  }
  // One mask for each head size used above, 80 and 128; unlike the clips they go into the archive.
  set.archive["images/MenuItems/0640TalkBlende.tga"] = Tga(Mask(80));
  set.archive["images/MenuItems/1024TalkBlende.tga"] = Tga(Mask(128));
}

}  // namespace sampledata
