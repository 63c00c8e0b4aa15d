// Painting for the sample pictures beyond canvas.h's blocks: blending, smooth value noise,
// filled polygons, lit relief (domes, rims, ribbons) and the landscape views the menus share.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/datakit/byte_writer.h"
#include "tools/sampledata/canvas.h"

namespace sampledata::art {

int Red(uint32_t c);
int Green(uint32_t c);
int Blue(uint32_t c);
// a over b, alpha 0-255.
uint32_t Mix(uint32_t b, uint32_t a, int alpha);
void Blend(Canvas& c, int x, int y, uint32_t argb, int alpha);
// Multiplies a colour's RGB by percent / 100.
uint32_t Scale(uint32_t argb, int percent);

// Smooth noise in [0, 1) on a lattice of `cell` pixels; Fbm sums octaves of it.
float Noise(int x, int y, int cell, uint32_t seed);
float Fbm(int x, int y, int cell, int octaves, uint32_t seed);

void VerticalGradient(Canvas& c, int y0, int y1, uint32_t top, uint32_t bottom);

using Polygon = std::vector<std::pair<float, float>>;
// Fills a polygon (even-odd rule) with edges smoothed by four sub-rows per pixel row.
void FillPolygon(Canvas& c, const Polygon& p, uint32_t argb);

// A struck medal of radius r in `metal`, lit from the upper left: a raised rim `rim` wide, a
// ring of beads and a star in relief on the field.
void MedalDisc(Canvas& c, int cx, int cy, int r, int rim, uint32_t metal);
// A ribbon hanging from (x0, y0) to (x1, y1), `half` wide on each side, striped in two colours
// and shaded across its folds.
void Ribbon(Canvas& c, float x0, float y0, float x1, float y1, float half, uint32_t a, uint32_t b);
// A heater shield of width w and height h at (x, y): its outline as a polygon.
Polygon ShieldOutline(float x, float y, float w, float h);
// A shield with a bevelled gold rim, the field split in two colours and a tower on it.
void Crest(Canvas& c, int x, int y, int w, int h, uint32_t field, uint32_t second);

// The colours and the content of a landscape view.
struct ViewLook {
  uint32_t skyTop, skyLow, glow, cloud, sun;
  int glowStrength;
  uint32_t hills[3][2];  // far to near, two colours each
  uint32_t shade;        // mixed into the hills by shadeAlpha (dusk)
  int shadeAlpha;
  uint32_t stone, roof, window;
  uint32_t tree = 0xFF1E3A1Cu;
  bool trees = false;
  bool castle = true;
  int castleSize = 2;  // 0 the wall and gate, 1 with the towers, 2 with the keep
  int castleAt = 40;   // percent of the width
  int sunAt = 75;
};
// The title's day or dusk look.
ViewLook DayOrDusk(bool dusk);
// The look of a landscape (map_looks.h) at a time of day (0 day, 1 morning, 2 evening), its
// ground from the maps' own colours.
ViewLook LandLook(int landscape, int time);
// Rolling hills under a sky with clouds and a low sun, trees and a castle on the nearest hill;
// `seed` varies the hills and clouds.
void LandView(Canvas& c, const ViewLook& look, uint32_t seed);
// A dusk or daylight view of rolling hills with a castle on the nearest one, for the title and
// the outcome pictures.
void CastleView(Canvas& c, uint32_t seed, bool dusk);
// The canvas shrunk by a whole factor, each pixel the mean of its block.
Canvas Shrink(const Canvas& big, int factor);

// The canvas as the sample set's JPEG (quality 90).
datakit::Bytes Jpeg(const Canvas& c);

}  // namespace sampledata::art
