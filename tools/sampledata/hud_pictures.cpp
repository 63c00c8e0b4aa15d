// Small pictures of the head-up display, drawn here: the tax plate's coin, the maintenance
// groups' icons (keep, walls, workshop, economy, weapons) and the placement screen's turning
// arrows, one per direction of the piece.
#include <cmath>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/hud_art.h"

namespace sampledata {

namespace {

using art::Polygon;

constexpr uint32_t kInk = 0xFF2A2018u;
constexpr uint32_t kPale = 0xFFF0E8D8u;

// A shape given in a unit square, mapped onto the box (l, t)-(r, b).
Polygon InBox(const Polygon& unit, int l, int t, int r, int b) {
  Polygon out;
  for (const auto& [x, y] : unit) {
    out.emplace_back(static_cast<float>(l) + x * static_cast<float>(r - l),
                     static_cast<float>(t) + y * static_cast<float>(b - t));
  }
  return out;
}

void Shape(Canvas& c, const Polygon& unit, int l, int t, int r, int b, uint32_t colour) {
  art::FillPolygon(c, InBox(unit, l, t, r, b), colour);
}

}  // namespace

void DrawTaxCoin(Canvas& c, int cx, int cy, int r) {
  art::MedalDisc(c, cx, cy, r, std::max(2, r / 6), 0xFFE8C050u);
}

void DrawGroupIcon(Canvas& c, int group, int l, int t, int r, int b) {
  c.Fill(l, t, r, b, 0);
  switch (group) {
    case 0:  // the keep: a tower with battlements and a gate
      Shape(c, {{0.2f, 0.25f}, {0.8f, 0.25f}, {0.8f, 1}, {0.2f, 1}}, l, t, r, b, kPale);
      for (float x : {0.12f, 0.44f, 0.76f}) {
        Shape(c, {{x, 0}, {x + 0.12f, 0}, {x + 0.12f, 0.3f}, {x, 0.3f}}, l, t, r, b, kPale);
      }
      Shape(c, {{0.4f, 0.62f}, {0.6f, 0.62f}, {0.6f, 1}, {0.4f, 1}}, l, t, r, b, kInk);
      break;
    case 1:  // walls and towers: a crenellated wall between two towers
      Shape(c, {{0, 0.1f}, {0.28f, 0.1f}, {0.28f, 1}, {0, 1}}, l, t, r, b, kPale);
      Shape(c, {{0.72f, 0.1f}, {1, 0.1f}, {1, 1}, {0.72f, 1}}, l, t, r, b, kPale);
      Shape(c, {{0.28f, 0.45f}, {0.72f, 0.45f}, {0.72f, 1}, {0.28f, 1}}, l, t, r, b, 0xFFC8C0B0u);
      Shape(c, {{0.42f, 0.3f}, {0.58f, 0.3f}, {0.58f, 0.46f}, {0.42f, 0.46f}}, l, t, r, b,
            0xFFC8C0B0u);
      break;
    case 2:  // workshops: a hammer over an anvil
      Shape(c, {{0.1f, 0.7f}, {0.9f, 0.7f}, {0.75f, 0.82f}, {0.7f, 1}, {0.3f, 1}, {0.25f, 0.82f}},
            l, t, r, b, 0xFF9CA0A8u);
      Shape(c, {{0.45f, 0.05f}, {0.9f, 0.05f}, {0.9f, 0.28f}, {0.45f, 0.28f}}, l, t, r, b, kPale);
      Shape(c, {{0.58f, 0.28f}, {0.72f, 0.28f}, {0.4f, 0.68f}, {0.28f, 0.6f}}, l, t, r, b,
            0xFFB08850u);
      break;
    case 3:  // economy: a sheaf of corn
      for (float x : {0.3f, 0.5f, 0.7f}) {
        Shape(c, {{x - 0.08f, 0.05f}, {x + 0.08f, 0.05f}, {x + 0.06f, 0.45f}, {x - 0.06f, 0.45f}},
              l, t, r, b, 0xFFE8C860u);
      }
      Shape(c, {{0.3f, 0.45f}, {0.7f, 0.45f}, {0.85f, 1}, {0.15f, 1}}, l, t, r, b, 0xFFC8A040u);
      Shape(c, {{0.2f, 0.55f}, {0.8f, 0.55f}, {0.8f, 0.65f}, {0.2f, 0.65f}}, l, t, r, b,
            0xFF8A5A20u);
      break;
    default:  // weapons: a cannon on its wheel
      Shape(c, {{0.05f, 0.35f}, {0.9f, 0.1f}, {0.98f, 0.35f}, {0.15f, 0.65f}}, l, t, r, b, kPale);
      c.Disc((l + r) / 2 - (r - l) / 10, t + (b - t) * 7 / 10, std::max(2, (b - t) * 3 / 10),
             0xFFB08850u);
      c.Disc((l + r) / 2 - (r - l) / 10, t + (b - t) * 7 / 10, std::max(1, (b - t) / 10), kInk);
      break;
  }
}

void DrawTurningArrow(Canvas& c, int rotation, int l, int t, int size) {
  // Pointing up; turned a quarter per rotation step (0 up, 1 right, 2 down, 3 left).
  const Polygon up = {{0.5f, 0.04f},  {0.94f, 0.5f}, {0.66f, 0.5f}, {0.66f, 0.94f},
                      {0.34f, 0.94f}, {0.34f, 0.5f}, {0.06f, 0.5f}};
  auto turned = [rotation](const Polygon& p, float grow) {
    Polygon out;
    for (auto [x, y] : p) {
      x = 0.5f + (x - 0.5f) * grow;
      y = 0.5f + (y - 0.5f) * grow;
      for (int k = 0; k < (rotation & 3); ++k) {
        const float nx = 1.0f - y, ny = x;
        x = nx;
        y = ny;
      }
      out.emplace_back(x, y);
    }
    return out;
  };
  const int r = l + size, b = t + size;
  c.Fill(l, t, r, b, 0);
  // A dark edge, then the arrow lit from the upper left.
  Shape(c, turned(up, 1.0f), l, t, r, b, 0xFF202020u);
  Canvas inner(c.width, c.height, 0);
  Shape(inner, turned(up, 0.8f), l, t, r, b, 0xFFFFFFFFu);
  for (int y = t; y < b; ++y) {
    for (int x = l; x < r; ++x) {
      if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
      const int a = static_cast<int>(inner.px[static_cast<size_t>(y) * c.width + x] >> 24);
      const int shade = 255 - ((x - l) + (y - t)) * 70 / (2 * size);
      art::Blend(c, x, y, Argb(255, shade, shade, shade), a);
    }
  }
}

}  // namespace sampledata
