/*
 * Paints medals, ribbons, crests and landscapes by working out a colour for each pixel and mixing
 * it into an ARGB canvas. Hashed lattice noise feeds layered noise, which shapes clouds, hills and
 * surface grain, so equal arguments repeat the same picture. Polygons are filled with soft edges
 * and double as masks; the medal and the crest turn such masks into a height field and light it
 * from its slopes. For landscapes a look is chosen first and then painted strictly from back to
 * front, since later layers cover earlier ones. Nothing is remembered between calls except
 * constant colour tables.
 */
#include "tools/sampledata/art_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/sampledata/map_looks.h"
#include "tools/sampledata/menu_pictures.h"

namespace sampledata::art {

int Red(uint32_t c) { return static_cast<int>(c >> 16 & 255); }
int Green(uint32_t c) { return static_cast<int>(c >> 8 & 255); }
int Blue(uint32_t c) { return static_cast<int>(c & 255); }

// Moves each channel of b towards a by alpha / 255: 100 towards 200 at alpha 128 gives 100 + 12800
// / 255 = 150. The alpha byte of a is ignored; the result keeps the larger of b's alpha and the
// given one, so painting on an empty layer records the coverage there.
uint32_t Mix(uint32_t b, uint32_t a, int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  auto m = [alpha](int x, int y) { return x + (y - x) * alpha / 255; };
  const int outAlpha = std::max(static_cast<int>(b >> 24), alpha);
  return Argb(outAlpha, m(Red(b), Red(a)), m(Green(b), Green(a)), m(Blue(b), Blue(a)));
}

// Pixels off the canvas are dropped, so the painters can run over its edges without clipping
// first.
void Blend(Canvas& c, int x, int y, uint32_t argb, int alpha) {
  if (x < 0 || y < 0 || x >= c.width || y >= c.height) return;
  uint32_t& p = c.px[static_cast<size_t>(y) * c.width + x];
  p = Mix(p, argb, alpha);
}

// Alpha is kept. Percentages above 100 brighten, and the products go to Argb without a limit
// applied here.
uint32_t Scale(uint32_t argb, int percent) {
  return Argb(static_cast<int>(argb >> 24), Red(argb) * percent / 100, Green(argb) * percent / 100,
              Blue(argb) * percent / 100);
}

namespace {

// Hashes a grid corner to a value from 0 to 65535 / 65536. The arithmetic is unsigned, so it wraps
// by definition, and negative coordinates work too. A corner gives the same value whichever cell
// asks for it, which is what makes neighbouring cells join.
float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFF) / 65536.0f;
}

// The slope is zero at 0 and at 1, so noise crosses cell borders without a visible crease.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// A height field's light: the surface normal from its slopes against a light from the upper
// left; gives diffuse and specular parts.
struct Lit {
  float diffuse, specular;
};
// dx and dy are the height's change per pixel to the right and downwards. A flat spot gives
// diffuse about 0.62 and specular about 0.08; ground rising to the right or downwards faces the
// light and gets brighter.
Lit Light(float dx, float dy) {
  const float nx = -dx, ny = -dy, nz = 1.0f;
  const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
  // This vector is almost of length one, so the diffuse part is divided by the normal's length
  // alone. Changing it calls for keeping that length.
  const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
  const float d = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / len);
  // Half vector between the light and a viewer straight above.
  const float hx = lx, hy = ly, hz = lz + 1.0f;
  const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  const float s = std::max(0.0f, (nx * hx + ny * hy + nz * hz) / (len * hl));
  // The high power confines the highlight to slopes that nearly face the half vector.
  return {d, std::pow(s, 24.0f)};
}

}  // namespace

float Noise(int x, int y, int cell, uint32_t seed) {
  // Rounds down for negative coordinates as well: x = -1 with cell 8 gives -8 / 8 = -1, and the
  // offset inside the cell is 7. Plain division would give 0 and a negative offset. The cell must
  // be at least 1.
  const int gx = x >= 0 ? x / cell : (x - cell + 1) / cell;
  const int gy = y >= 0 ? y / cell : (y - cell + 1) / cell;
  const float fx = Smooth(static_cast<float>(x - gx * cell) / static_cast<float>(cell));
  const float fy = Smooth(static_cast<float>(y - gy * cell) / static_cast<float>(cell));
  const float a = Lattice(gx, gy, seed), b = Lattice(gx + 1, gy, seed);
  const float c = Lattice(gx, gy + 1, seed), d = Lattice(gx + 1, gy + 1, seed);
  // Interpolates along x on the cell's upper and lower edges, then between those two results along
  // y.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave halves both the cell and the weight, and shifts the seed so the layers don't repeat
// one lattice. Cell 8 with three octaves uses cells 8, 4 and 2 with weights 0.5, 0.25 and 0.125;
// dividing by their sum, 0.875, brings the result back below 1. The loop ends once the cell
// reaches 0, which Noise could not divide by, and a starting cell of 0 yields 0.
float Fbm(int x, int y, int cell, int octaves, uint32_t seed) {
  float sum = 0.0f, weight = 0.5f, total = 0.0f;
  for (int o = 0; o < octaves && cell >= 1; ++o) {
    sum += weight * Noise(x, y, cell, seed + static_cast<uint32_t>(o) * 101u);
    total += weight;
    weight *= 0.5f;
    cell /= 2;
  }
  return total > 0.0f ? sum / total : 0.0f;
}

void VerticalGradient(Canvas& c, int y0, int y1, uint32_t top, uint32_t bottom) {
  for (int y = y0; y < y1; ++y) {
    // The divisor is one less than the row count so that the last row gets exactly the bottom
    // colour; a band of one row divides by 1 and gets the top colour.
    c.Fill(0, y, c.width, y + 1, Mix(top, bottom, (y - y0) * 255 / std::max(1, y1 - y0 - 1)));
  }
}

// Gathers the covered share of each pixel in a row before blending, so a pixel is blended once per
// polygon. The last point joins the first by itself, and fewer than three points draw nothing.
void FillPolygon(Canvas& c, const Polygon& p, uint32_t argb) {
  if (p.size() < 3) return;
  float minY = p[0].second, maxY = p[0].second;
  for (const auto& v : p) {
    minY = std::min(minY, v.second);
    maxY = std::max(maxY, v.second);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(c.height - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<float> cover(static_cast<size_t>(c.width));
  std::vector<float> xs;
  for (int y = y0; y <= y1; ++y) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    for (int sub = 0; sub < 4; ++sub) {
      // Sub-rows are sampled at their centres: 0.125, 0.375, 0.625 and 0.875 into the pixel row.
      const float sy = static_cast<float>(y) + (static_cast<float>(sub) + 0.5f) / 4.0f;
      xs.clear();
      for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        // An edge counts only if its ends lie on different sides of the scan line, with a point on
        // the line belonging to one fixed side. A corner is thus not counted twice by edges
        // passing through it, crossings come in pairs, and level edges never reach the division
        // below.
        if ((a.second <= sy) == (b.second <= sy)) continue;
        xs.push_back(a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        const float l = std::max(0.0f, xs[i]), r = std::min(static_cast<float>(c.width), xs[i + 1]);
        for (int x = static_cast<int>(l); x < c.width && static_cast<float>(x) < r; ++x) {
          const float from = std::max(l, static_cast<float>(x));
          const float to = std::min(r, static_cast<float>(x + 1));
          // Each sub-row adds up to a quarter. A span from 2.5 to 4.25 adds 0.125 to pixel 2, 0.25
          // to pixel 3 and 0.0625 to pixel 4.
          if (to > from) cover[static_cast<size_t>(x)] += (to - from) / 4.0f;
        }
      }
    }
    for (int x = 0; x < c.width; ++x) {
      const float a = cover[static_cast<size_t>(x)];
      // The colour's own alpha scales the coverage: alpha 80 on a half covered pixel blends at 40.
      if (a > 0.0f) Blend(c, x, y, argb, static_cast<int>(a * static_cast<float>(argb >> 24)));
    }
  }
}

// Works in three steps on a local square: a star mask, a height for each pixel, then the lighting
// of those heights onto the canvas. The heights must be complete before lighting, because each
// pixel reads its four neighbours.
void MedalDisc(Canvas& c, int cx, int cy, int r, int rim, uint32_t metal) {
  // An odd size with the centre at r + 2 leaves two spare pixels on each side, so the slopes at
  // the disc's edge have neighbours to read. With r = 40 the square is 85 wide and the disc spans
  // 2 to 82.
  const int n = 2 * r + 5;
  // The star embossed in the field, as a soft mask.
  Canvas star(n, n);
  Polygon points;
  const float inner = static_cast<float>(r - rim) * 0.62f;
  for (int k = 0; k < 10; ++k) {
    // Ten points 36 degrees apart, alternating between the outer and inner radius. The start at
    // -90 degrees puts a tip at the top, as y grows downwards.
    const float angle = -1.5707964f + static_cast<float>(k) * 0.62831855f;
    const float radius = k % 2 == 0 ? inner : inner * 0.42f;
    points.emplace_back(static_cast<float>(n / 2) + radius * std::cos(angle),
                        static_cast<float>(n / 2) + radius * std::sin(angle));
  }
  FillPolygon(star, points, 0xFFFFFFFFu);
  std::vector<float> h(static_cast<size_t>(n) * n, 0.0f);
  const float rf = static_cast<float>(r), rimf = static_cast<float>(rim);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const float dx = static_cast<float>(x - n / 2), dy = static_cast<float>(y - n / 2);
      const float d = std::sqrt(dx * dx + dy * dy);
      float v = 0.0f;
      if (d <= rf) {
        if (d > rf - rimf) {
          // t runs from -1 to 1 across the rim, giving it a half-round section. With r = 50 and
          // rim = 10 the height is 8 at distance 45 and 2 at distances 40 and 50.
          const float t = (d - (rf - rimf / 2.0f)) / (rimf / 2.0f);
          v = rimf * 0.6f * std::sqrt(std::max(0.0f, 1.0f - t * t)) + rimf * 0.2f;
        } else {
          // The field is a shallow dome, highest in the centre, and the star mask lifts it by up
          // to 0.35 of the rim width.
          v = rimf * 0.25f * (1.0f - d * d / (rf * rf));
          v += rimf * 0.35f * static_cast<float>(Red(star.px[static_cast<size_t>(y) * n + x])) /
               255.0f;
        }
        // A ring of beads inside the rim.
        const float ring = rf - rimf - 4.0f;
        if (std::fabs(d - ring) < 2.0f) {
          // The angle times the ring's radius is the arc length, so a bead is 2 pi, about 6.3
          // pixels, long at any medal size. The radius is a whole number, so a whole number of
          // beads goes round.
          v += 1.5f * (0.5f + 0.5f * std::cos(std::atan2(dy, dx) * ring));
        }
      }
      h[static_cast<size_t>(y) * n + x] = v;
    }
  }
  for (int y = 1; y < n - 1; ++y) {
    for (int x = 1; x < n - 1; ++x) {
      const float dx = static_cast<float>(x - n / 2), dy = static_cast<float>(y - n / 2);
      const float d = std::sqrt(dx * dx + dy * dy);
      // Fades the outline over one pixel: at distance r the alpha is 0.5.
      const float alpha = std::clamp(rf + 0.5f - d, 0.0f, 1.0f);
      if (alpha <= 0.0f) continue;
      const size_t i = static_cast<size_t>(y) * n + x;
      // Slopes are the difference between the neighbours on either side, which are two pixels
      // apart.
      const Lit l = Light((h[i + 1] - h[i - 1]) / 2.0f, (h[i + n] - h[i - n]) / 2.0f);
      // The constant part keeps faces turned from the light from going black. A flat spot gets
      // about 0.88 of the metal's colour, and the specular part adds the same amount to all
      // channels, so highlights tend to white.
      const float k = 0.35f + 0.85f * l.diffuse;
      const int s = static_cast<int>(230.0f * l.specular);
      const uint32_t col = Argb(255, static_cast<int>(static_cast<float>(Red(metal)) * k) + s,
                                static_cast<int>(static_cast<float>(Green(metal)) * k) + s,
                                static_cast<int>(static_cast<float>(Blue(metal)) * k) + s);
      Blend(c, cx - n / 2 + x, cy - n / 2 + y, col, static_cast<int>(alpha * 255.0f));
    }
  }
}

// Tests each pixel in a box around the ribbon by its distance along the axis and across it, so any
// direction works. The across distance is divided by half, which must not be zero; -1 and 1 are
// the two edges.
void Ribbon(Canvas& c, float x0, float y0, float x1, float y1, float half, uint32_t a, uint32_t b) {
  const float ax = x1 - x0, ay = y1 - y0;
  const float len = std::sqrt(ax * ax + ay * ay);
  // Without a length there is no direction to divide out.
  if (len <= 0.0f) return;
  const float ux = ax / len, uy = ay / len;
  const int minX = static_cast<int>(std::min(x0, x1) - half - 2);
  const int maxX = static_cast<int>(std::max(x0, x1) + half + 2);
  const int minY = static_cast<int>(std::min(y0, y1) - half - 2);
  const int maxY = static_cast<int>(std::max(y0, y1) + half + 2);
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      const float px = static_cast<float>(x) - x0, py = static_cast<float>(y) - y0;
      const float along = px * ux + py * uy;
      const float across = (-px * uy + py * ux) / half;
      if (along < 0.0f || std::fabs(across) > 1.0f) continue;
      // The swallowtail cut at the lower end.
      if (along > len - half * (1.0f - std::fabs(across))) continue;
      // The middle third or so takes the second colour.
      const uint32_t base = std::fabs(across) < 0.34f ? b : a;
      // Brightness is 1.0 along the middle at the top and about 0.59 at the edges, and loses up to
      // 0.12 more towards the lower end.
      const float fold = 0.78f + 0.22f * std::cos(across * 2.6f) - 0.12f * along / len;
      Blend(c, x, y, Scale(base, static_cast<int>(fold * 100.0f)), 255);
    }
  }
}

// Points run along the top, down the right side to the tip and up the left side. The sides are
// straight to 0.42 of the height, where the curves begin.
Polygon ShieldOutline(float x, float y, float w, float h) {
  Polygon p = {{x, y}, {x + w, y}};
  for (int i = 0; i <= 16; ++i) {
    const float t = static_cast<float>(i) / 16.0f;
    // Quadratic curves from the sides' lower ends to the point.
    const float bx = (1 - t) * (1 - t) * (x + w) + 2 * (1 - t) * t * (x + w) + t * t * (x + w / 2);
    const float by =
        (1 - t) * (1 - t) * (y + 0.42f * h) + 2 * (1 - t) * t * (y + 0.82f * h) + t * t * (y + h);
    p.emplace_back(bx, by);
  }
  // Starts at 15 because the first loop has already added the tip, and runs backwards to keep the
  // outline in one direction.
  for (int i = 15; i >= 0; --i) {
    const float t = static_cast<float>(i) / 16.0f;
    const float bx = (1 - t) * (1 - t) * x + 2 * (1 - t) * t * x + t * t * (x + w / 2);
    const float by =
        (1 - t) * (1 - t) * (y + 0.42f * h) + 2 * (1 - t) * t * (y + 0.82f * h) + t * t * (y + h);
    p.emplace_back(bx, by);
  }
  return p;
}

void Crest(Canvas& c, int x, int y, int w, int h, uint32_t field, uint32_t second) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // A fourteenth of the width, so 10 for a crest 140 wide, but at least 3 pixels so a small crest
  // still shows a bevel.
  const float rim = std::max(3.0f, fw / 14.0f);
  // Drawn on a layer of its own, then lit as relief from its alpha.
  Canvas layer(c.width, c.height, 0);
  // The whole shield is filled in the rim's colour; the field then covers its inside and leaves
  // the rim showing.
  FillPolygon(layer, ShieldOutline(fx, fy, fw, fh), 0xFFD8B048u);
  Canvas inner(c.width, c.height, 0);
  // The inner shield serves as a mask for the field and later for the relief. Its smaller height
  // leaves the metal 1.2 rims deep below the tip.
  FillPolygon(inner, ShieldOutline(fx + rim, fy + rim, fw - 2 * rim, fh - 2.2f * rim), 0xFFFFFFFFu);
  const int mid = x + w / 2;
  for (int py = y; py < y + h; ++py) {
    for (int px = x; px < x + w; ++px) {
      const size_t i = static_cast<size_t>(py) * c.width + px;
      if (px < 0 || py < 0 || px >= c.width || py >= c.height) continue;
      const int a = static_cast<int>(inner.px[i] >> 24);
      if (a == 0) continue;
      const uint32_t f = px < mid ? field : second;
      // The seed is fixed, so the grain depends on the position alone. It scales the field colour
      // by 88 to 111 percent.
      const float grain = Fbm(px, py, 8, 3, 77u);
      // Mixing by the mask's alpha keeps the border between field and rim smooth.
      layer.px[i] = Mix(layer.px[i], Scale(f, 88 + static_cast<int>(grain * 24.0f)), a);
    }
  }
  // The tower on the field.
  const int tw = w / 4, th = h * 2 / 5;
  const int tx = mid - tw / 2, ty = y + h / 4;
  const uint32_t stone = 0xFFEDE6D6u;
  layer.Fill(tx, ty, tx + tw, ty + th, stone);
  for (int k = 0; k < 3; ++k) {
    layer.Fill(tx - tw / 8 + k * (tw * 5 / 12), ty - tw / 5,
               tx - tw / 8 + k * (tw * 5 / 12) + tw / 4, ty + 1, stone);
  }
  layer.Fill(tx - tw / 8, ty, tx + tw + tw / 8, ty + tw / 8, stone);
  layer.Fill(mid - tw / 6, ty + th - tw / 2, mid + tw / 6, ty + th, 0xFF2A1E14u);
  // The disc sits on the top edge of the gate's rectangle and rounds it into an arch.
  layer.Disc(mid, ty + th - tw / 2, tw / 6, 0xFF2A1E14u);
  layer.Fill(mid - tw / 14, ty + th / 4, mid + tw / 14 + 1, ty + th / 4 + tw / 4, 0xFF2A1E14u);
  // Relief: the rim is raised, the tower stands out of the field.
  auto height = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= c.width || py >= c.height) return 0.0f;
    const size_t i = static_cast<size_t>(py) * c.width + px;
    const float outer = static_cast<float>(layer.px[i] >> 24) / 255.0f;
    const float in = static_cast<float>(inner.px[i] >> 24) / 255.0f;
    // The tower is recognised by its exact colour, so whatever belongs to it must be filled with
    // stone unchanged. The dark gate and window don't match, stay at field height and so look cut
    // in.
    const bool tower = layer.px[i] == stone;
    // Gives a height of 4 on the rim, 1.5 on the field and 3 on the tower; part coverage at the
    // edges gives the bevel its slope.
    return outer * 4.0f - in * 2.5f + (tower ? 1.5f : 0.0f);
  };
  for (int py = y - 1; py <= y + h; ++py) {
    for (int px = x - 1; px <= x + w; ++px) {
      if (px < 0 || py < 0 || px >= c.width || py >= c.height) continue;
      const uint32_t p = layer.px[static_cast<size_t>(py) * c.width + px];
      const int a = static_cast<int>(p >> 24);
      if (a == 0) continue;
      // Dividing by 1.5 instead of the true distance of 2 makes slopes a third steeper, which
      // strengthens the relief.
      const Lit l = Light((height(px + 1, py) - height(px - 1, py)) / 1.5f,
                          (height(px, py + 1) - height(px, py - 1)) / 1.5f);
      const float k = 0.45f + 0.7f * l.diffuse;
      const int s = static_cast<int>(160.0f * l.specular);
      // The colour is opaque and the layer's alpha sets the blend, so the shield's soft edge
      // carries over to the canvas.
      Blend(c, px, py,
            Argb(255, static_cast<int>(static_cast<float>(Red(p)) * k) + s,
                 static_cast<int>(static_cast<float>(Green(p)) * k) + s,
                 static_cast<int>(static_cast<float>(Blue(p)) * k) + s),
            a);
    }
  }
}

// Fields not set here keep the defaults of ViewLook: no trees, and a castle with its keep.
ViewLook DayOrDusk(bool dusk) {
  ViewLook l;
  l.skyTop = dusk ? 0xFF1C2450u : 0xFF3C6CB4u;
  l.skyLow = dusk ? 0xFFE8965Au : 0xFFBCD8ECu;
  l.glow = dusk ? 0xFFFFD890u : 0xFFFFFFF0u;
  l.glowStrength = dusk ? 150 : 90;
  l.cloud = dusk ? 0xFFB86A70u : 0xFFFFFFFFu;
  l.sun = dusk ? 0xFFFFE2A0u : 0xFFFFFCE8u;
  const uint32_t ranges[3][2] = {
      {0xFF6A7898u, 0xFF8C98B0u}, {0xFF3E5E48u, 0xFF56745Au}, {0xFF2A4426u, 0xFF3E5E30u}};
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 2; ++k) l.hills[r][k] = ranges[r][k];
  }
  l.shade = 0xFF2A2238u;
  // Zero makes LandView skip the shading by day.
  l.shadeAlpha = dusk ? 70 : 0;
  l.stone = dusk ? 0xFF6C6470u : 0xFFA49C90u;
  l.roof = dusk ? 0xFF6A2A26u : 0xFF9C3A2Eu;
  l.window = dusk ? 0xFFFFC860u : 0xFF2A2420u;
  return l;
}

// Starts from the day or dusk look and replaces what the landscape decides; glow, sun, window and
// hill shade stay as they came. An unknown landscape is clamped into range, and times other than 1
// and 2 count as day.
ViewLook LandLook(int landscape, int time) {
  const Landscape land = static_cast<Landscape>(std::clamp(landscape, 0, kLandscapes - 1));
  // Sky top and low by landscape, as the loading views paint them.
  static const uint32_t kSkyTop[kLandscapes] = {0xFF3C64C8, 0xFF5A78C0, 0xFF8094B4, 0xFF40303C,
                                                0xFF3C2870};
  static const uint32_t kSkyLow[kLandscapes] = {0xFFB4D2EC, 0xFFEACCA0, 0xFFE0E6F0, 0xFFC06848,
                                                0xFF80C8AA};
  static const uint32_t kStone[kLandscapes] = {0xFFA49C90, 0xFFC8B08A, 0xFF9CA4B0, 0xFF5C524C,
                                               0xFF8C8CA8};
  static const uint32_t kRoof[kLandscapes] = {0xFF9C3A2E, 0xFF8C5A2A, 0xFF3A4C7C, 0xFF3A2A24,
                                              0xFF2E7C6C};
  ViewLook l = DayOrDusk(time == 2);
  const uint32_t* ground = LandscapeGround(land);
  l.skyTop = kSkyTop[land];
  l.skyLow = kSkyLow[land];
  if (time == 1) {  // morning: paler, warmer low sky
    l.skyTop = Mix(l.skyTop, 0xFFFFFFFFu, 60);
    l.skyLow = Mix(l.skyLow, 0xFFFFD8B0u, 90);
  } else if (time == 2) {  // evening
    l.skyTop = Mix(l.skyTop, 0xFF141838u, 150);
    l.skyLow = Mix(l.skyLow, 0xFFE8965Au, 150);
  }
  l.cloud = land == kVolcano ? 0xFF4A3C3Cu : time == 2 ? 0xFFB86A70u : 0xFFFFFFFFu;
  // Far ranges fade into the low sky; the near one wears the landscape's own ground.
  l.hills[2][0] = Scale(ground[1], 90);
  l.hills[2][1] = ground[0];
  // The hills must be set after the sky has been tinted for the time of day, because they mix in
  // its final low colour: more for the far range than for the middle one.
  l.hills[1][0] = Mix(Scale(ground[1], 80), l.skyLow, 90);
  l.hills[1][1] = Mix(ground[2], l.skyLow, 70);
  l.hills[0][0] = Mix(ground[2], l.skyLow, 150);
  l.hills[0][1] = Mix(ground[5], l.skyLow, 170);
  l.stone = kStone[land];
  l.roof = kRoof[land];
  l.trees = land == kGrass || land == kSnow;
  l.tree = land == kSnow ? 0xFF26402Eu : 0xFF1E3A1Cu;
  // LandView shades only the hills at dusk, so the castle's stone is darkened here.
  if (time == 2) l.stone = Mix(l.stone, 0xFF2A2238u, 90);
  return l;
}

// Paints sky, glow and clouds, sun, hills, trees and castle in that order. Sizes follow from the
// canvas, so a larger one shows the same layout with more detail.
void LandView(Canvas& c, const ViewLook& look, uint32_t seed) {
  const int w = c.width, h = c.height;
  const int horizon = h * 62 / 100;
  VerticalGradient(c, 0, horizon, look.skyTop, look.skyLow);
  // The sun low over the hills, with its glow.
  const int sunX = w * look.sunAt / 100, sunY = horizon - h / 9;
  for (int y = 0; y < horizon; ++y) {
    for (int x = 0; x < w; ++x) {
      const float dx = static_cast<float>(x - sunX), dy = static_cast<float>(y - sunY);
      const float d = std::sqrt(dx * dx + dy * dy) / static_cast<float>(h);
      // Distance is measured in canvas heights, so the glow ends about 0.45 of the height from the
      // sun.
      const int glow =
          static_cast<int>(std::max(0.0f, 1.0f - d * 2.2f) * static_cast<float>(look.glowStrength));
      if (glow > 0) Blend(c, x, y, look.glow, glow);
      // Clouds: noise bands thinning towards the horizon.
      const float cloud = Fbm(x, y * 3, w / 5, 5, seed + 7u) - 0.55f;
      if (cloud > 0.0f && y < horizon * 4 / 5) {
        // An excess of 0.2 gives alpha 100 at the top of the sky and 50 halfway to the horizon.
        Blend(c, x, y, look.cloud, static_cast<int>(cloud * 500.0f) * (horizon - y) / horizon);
      }
    }
  }
  c.Disc(sunX, sunY, h / 22, look.sun);
  // Three ranges of hills, paler with distance.
  std::vector<int> nearTop(static_cast<size_t>(std::max(w, 1)), h);
  for (int r = 0; r < 3; ++r) {
    // Nearer ranges start lower and rise less: at height 300 the bases are 149, 179 and 209, and
    // the largest rises 60, 42 and 33.
    const int base = horizon - h / 8 + r * h / 10;
    const int amp = h / (5 + r * 2);
    for (int x = 0; x < w; ++x) {
      const int top = base - static_cast<int>(Fbm(x + static_cast<int>(seed) * 131, r * 1000,
                                                  w / (2 + r), 5, seed + static_cast<uint32_t>(r)) *
                                              static_cast<float>(amp));
      // The nearest ridge is kept for each column, because trees and castle stand on it.
      if (r == 2) nearTop[static_cast<size_t>(x)] = top;
      // Each range is filled down to the bottom and overpainted by the next, so the loop has to
      // run from far to near.
      for (int y = std::max(0, top); y < h; ++y) {
        const float n = Fbm(x, y, 16, 4, seed + 40u + static_cast<uint32_t>(r));
        uint32_t col = Mix(look.hills[r][0], look.hills[r][1], static_cast<int>(n * 255.0f));
        if (look.shadeAlpha > 0) col = Mix(col, look.shade, look.shadeAlpha);
        // Darkens from full brightness at the ridge to about 60 percent at the bottom.
        col = Scale(col, 100 - std::min(40, (y - top) * 40 / std::max(1, h - top)));
        c.Set(x, y, col);
      }
    }
  }
  // The measure for trees and castle: 4 pixels at height 600, and never below 2, so that details
  // stay visible.
  const int unit = std::max(2, h / 150);
  const int cx = w * look.castleAt / 100;
  // Trees on the nearest hill, away from the castle: dark cones with a lit side.
  if (look.trees) {
    for (int x = unit * 3; x < w - unit * 3; x += unit * 5) {
      const float n = Noise(x, 0, unit * 9, seed + 90u);
      // The noise leaves gaps in the row of trees. The clearing of 34 units is wider than the
      // castle, whose tower roofs reach 27 units from its centre.
      if (n < 0.55f || std::abs(x - cx) < unit * 34) continue;
      const int foot = nearTop[static_cast<size_t>(x)] + unit * 2 + static_cast<int>(n * unit * 6);
      const float th = static_cast<float>(unit) * (6.0f + n * 8.0f);
      const float fx = static_cast<float>(x), ff = static_cast<float>(foot);
      FillPolygon(c, {{fx - th / 3.0f, ff}, {fx, ff - th}, {fx + th / 3.0f, ff}}, look.tree);
      FillPolygon(c, {{fx, ff - th}, {fx + th / 3.0f, ff}, {fx, ff}}, Scale(look.tree, 140));
    }
  }
  if (!look.castle) return;
  // The castle on the nearest hill: a keep, two towers and the walls between them.
  const int ground = nearTop[static_cast<size_t>(std::clamp(cx, 0, w - 1))] + h / 40;
  const uint32_t stone = look.stone;
  // Fills a stone wall down to four units below ground, so that no gap shows where the hill falls
  // away beside the centre.
  auto block = [&](int x0, int x1, int top) {
    for (int y = top; y < ground + unit * 4; ++y) {
      for (int x = x0; x < x1; ++x) {
        const float n = Fbm(x, y, 6, 2, 5u);
        // Courses are unit + 1 rows high with joints two units apart, and each course is shifted
        // by one unit so joints don't line up. With unit 4 that is 5 rows, a joint every 8 pixels
        // and a shift of 4.
        const bool mortar =
            (y % (unit + 1) == 0) || ((x + (y / (unit + 1)) * unit) % (unit * 2)) == 0;
        const int side = (x - x0) * 100 / std::max(1, x1 - x0);
        // Light falls off from 115 percent at the left edge to 71 at the right, with up to 15
        // added by noise.
        uint32_t col = Scale(stone, 115 - side * 45 / 100 + static_cast<int>(n * 16.0f));
        if (mortar) col = Scale(col, 82);
        c.Set(x, y, col);
      }
    }
    // Battlements one unit wide with gaps of one unit, standing on top of the wall.
    for (int x = x0; x < x1; x += unit * 2) c.Fill(x, top - unit, x + unit, top, Scale(stone, 90));
  };
  auto roof = [&](int x0, int x1, int top) {
    const float mid = static_cast<float>(x0 + x1) / 2.0f;
    FillPolygon(c,
                {{static_cast<float>(x0 - unit), static_cast<float>(top)},
                 {mid, static_cast<float>(top - (x1 - x0) * 3 / 2)},
                 {static_cast<float>(x1 + unit), static_cast<float>(top)}},
                look.roof);
    // Translucent black over the right half gives the roof a shaded side.
    FillPolygon(c,
                {{mid, static_cast<float>(top - (x1 - x0) * 3 / 2)},
                 {static_cast<float>(x1 + unit), static_cast<float>(top)},
                 {mid, static_cast<float>(top)}},
                0x50000000u);
  };
  auto window = [&](int x, int y) { c.Fill(x, y, x + unit, y + unit * 2, look.window); };
  const int s = look.castleSize;  // towers and keep grow with it, in whole units
  // The wall goes first so that towers and keep cover it where they overlap.
  block(cx - unit * 22, cx + unit * 22, ground - unit * 8);
  if (s >= 1) {
    block(cx - unit * 26, cx - unit * 16, ground - unit * 16);
    block(cx + unit * 16, cx + unit * 26, ground - unit * 16);
  }
  if (s >= 2) block(cx - unit * 7, cx + unit * 7, ground - unit * 26);
  if (s >= 1) {
    // Roofs start one unit above the towers' tops, level with their battlements.
    roof(cx - unit * 26, cx - unit * 16, ground - unit * 17);
    roof(cx + unit * 16, cx + unit * 26, ground - unit * 17);
  }
  if (s >= 2) roof(cx - unit * 7, cx + unit * 7, ground - unit * 27);
  for (int k = -1; k <= 1; k += 2) {
    if (s >= 2) window(cx + k * unit * 3 - unit / 2, ground - unit * 20);
    if (s >= 1) window(cx + k * unit * 21 - unit / 2, ground - unit * 11);
  }
  c.Fill(cx - unit * 3, ground - unit * 4, cx + unit * 3, ground + unit * 4, 0xFF1E1812u);
  c.Disc(cx, ground - unit * 4, unit * 3, 0xFF1E1812u);
  if (s < 2) return;
  // A flag on the keep.
  c.Fill(cx, ground - unit * 48, cx + 2, ground - unit * 40, 0xFF302820u);
  // The keep's roof is 14 units wide and 21 high from 27 up, so its tip is at 48 units, level with
  // the top of the flag.
  FillPolygon(c,
              {{static_cast<float>(cx + 2), static_cast<float>(ground - unit * 48)},
               {static_cast<float>(cx + unit * 7), static_cast<float>(ground - unit * 46)},
               {static_cast<float>(cx + 2), static_cast<float>(ground - unit * 44)}},
              0xFFC83028u);
}

void CastleView(Canvas& c, uint32_t seed, bool dusk) { LandView(c, DayOrDusk(dusk), seed); }

// Rows and columns left over by the division are dropped: width 10 by factor 4 gives 2 and ignores
// the last two columns. The factor must be at least 1. Alpha is not averaged; the result is
// opaque.
Canvas Shrink(const Canvas& big, int factor) {
  Canvas small(big.width / factor, big.height / factor);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const uint32_t p =
              big.px[static_cast<size_t>(y * factor + dy) * big.width + x * factor + dx];
          r += Red(p);
          g += Green(p);
          b += Blue(p);
        }
      }
      const int n = factor * factor;
      small.Set(x, y, Argb(255, r / n, g / n, b / n));
    }
  }
  return small;
}

datakit::Bytes Jpeg(const Canvas& c) { return menupictures::Jpeg(c.width, c.height, c.px); }

}  // namespace sampledata::art
