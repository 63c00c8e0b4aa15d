/*
 * Supplies the sizes and shapes that objects have in the collision grid. Tables indexed by kind
 * give the height, the half-extent and the shape number, which for pieces depends on hit points.
 * The shapes are boxes, from which ShapeTable builds five faces for each of four rotations on
 * first use. A caller gets a shape from Collision_ShapeFor, its first face from
 * Shape_FirstPolygon, and follows next through Shape_Polygon until -1.
 */
#include "game/sim/collision_shapes.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "game/sim/kind_tables.h"

namespace {

// Length of the plane normals in fixed point; plane distances carry the same factor, so dividing
// by it gives world units.
constexpr int16_t kUnit = 16384;

struct KindExtent {
  int16_t height;
  int16_t half;
};
// Rows are in kind order; the assert below catches a missing row but not a swapped one.
// Half-extents must stay below 512, because the grid enters an object in at most one neighbour
// cell per axis.
constexpr KindExtent kExtents[] = {
    {865, 150},  {865, 150},  {865, 150},  {865, 150},  {865, 150},  {865, 150},  {1120, 150},
    {1120, 150}, {1120, 150}, {1120, 150}, {1120, 150}, {1120, 150}, {1280, 150}, {1690, 150},
    {1290, 290}, {1690, 290}, {100, 150},  {250, 250},  {310, 250},  {310, 250},  {360, 200},
    {320, 240},  {390, 255},  {0, 0},      {230, 240},  {880, 270},  {400, 240},  {1110, 220},
    {470, 100},  {1030, 511}, {5114, 511}, {260, 240},  {260, 240},  {5114, 511},
};
static_assert(std::size(kExtents) == kinds::kPieceKindCount);

// Hit points below threshold select the damaged shape; a threshold of 0 keeps the intact one for
// hit points of 0 or more.
struct ShapeChoice {
  uint8_t intact;
  uint8_t damaged;
  uint8_t threshold;
};
// Kinds 14 and 23 carry 255 in place of a shape number.
constexpr ShapeChoice kChoice[] = {
    {16, 17, 10}, {16, 17, 10}, {16, 17, 10},  {20, 21, 10}, {18, 19, 10}, {22, 23, 10},
    {8, 9, 15},   {8, 9, 15},   {8, 9, 15},    {12, 13, 15}, {10, 11, 15}, {14, 15, 15},
    {38, 39, 18}, {36, 37, 24}, {255, 255, 0}, {2, 3, 48},   {6, 6, 0},    {35, 35, 0},
    {0, 0, 0},    {5, 5, 0},    {34, 34, 0},   {27, 27, 0},  {30, 30, 0},  {255, 255, 0},
    {28, 28, 0},  {40, 40, 0},  {4, 4, 0},     {7, 7, 0},    {32, 32, 0},  {25, 26, 80},
    {29, 29, 0},  {31, 31, 0},  {1, 1, 0},     {41, 41, 0},
};
static_assert(std::size(kChoice) == kinds::kPieceKindCount);

// The box each shape spans at rotation 0 (x0, x1, y0, y1, z0, z1).
struct Box {
  int16_t x0, x1, y0, y1, z0, z1;
};
// y grows downward, so y0 is the top and a taller shape has a more negative y0. Rows 16 and 17 do
// not feed the polygons, since ShapeTable builds the wall from its own numbers.
constexpr Box kBoxes[kShapeCount] = {
    {-181, 181, -291, 0, -219, 219},  {-160, 160, -217, 0, -198, 215},
    {-323, 323, -1356, 0, -281, 281}, {-281, 281, -864, 0, -281, 281},
    {-228, 223, -375, 0, -216, 216},  {-160, 160, -294, 0, -186, 267},
    {-135, 135, -26, 5, -137, 137},   {-505, 505, -1259, 29, -464, 335},
    {-140, 140, -1078, 0, -140, 140}, {-131, 131, -480, 0, -131, 131},
    {-140, 140, -1078, 0, -140, 140}, {-140, 140, -479, 0, -140, 140},
    {-140, 140, -1078, 0, -140, 140}, {-140, 140, -468, 0, -140, 140},
    {-140, 140, -1078, 0, -140, 140}, {-140, 140, -467, 0, -140, 140},
    {-140, 140, -805, 0, -140, 140},  {-140, 140, -457, 0, -140, 140},
    {-140, 140, -805, 0, -139, 139},  {-140, 140, -447, 0, -139, 139},
    {-140, 140, -805, 0, -140, 140},  {-140, 140, -441, 0, -140, 140},
    {-140, 140, -805, 0, -112, 112},  {-140, 140, -414, 0, -112, 112},
    {-246, 247, -111, 0, -246, 247},  {-520, 437, -1342, 0, -381, 594},
    {-417, 437, -936, 0, -381, 490},  {-202, 194, -305, 8, -212, 216},
    {-228, 228, -166, 0, -228, 228},  {-248, 250, -877, 4, -248, 249},
    {-241, 241, -363, 0, -219, 223},  {-90, 90, -136, 0, -90, 90},
    {-143, 143, -532, 4, -123, 124},  {-27, 27, -3, 26, -27, 27},
    {-210, 210, -341, 8, -269, 270},  {-137, 143, -246, 18, -145, 145},
    {-140, 140, -1325, 0, -140, 140}, {-140, 140, -565, 0, -140, 140},
    {-140, 140, -1000, 0, -140, 140}, {-140, 140, -535, 0, -140, 140},
    {-251, 252, -912, 0, -220, 222},  {-178, 179, -420, -1, -384, 370},
};

constexpr int kFaces = 5;  // top and four sides
constexpr int kPolygons = kShapeCount * 4 * kFaces;

struct Vec {
  int32_t x, y, z;
};

// A quarter turn of the castle takes (x, z) to (z, -x).
Vec Turn(Vec v, int r) {
  // Only swaps and sign changes, so turned coordinates stay exact: (10, 20) becomes (20, -10),
  // then (-10, -20).
  for (int i = 0; i < (r & 3); ++i) v = Vec{v.z, v.y, -v.x};
  return v;
}

// With d = -(n . p), n . q + d is 0 for q on the plane and positive on the side the normal points
// to. A top at y = -1356 with normal y -16384 gives d = -22216704, which is why d needs 32 bits.
ShapePlane PlaneThrough(Vec n, Vec p) {
  const int32_t d = -(n.x * p.x + n.y * p.y + n.z * p.z);
  return ShapePlane{static_cast<int16_t>(n.x), static_cast<int16_t>(n.y), static_cast<int16_t>(n.z),
                    d};
}

// An axis-aligned rectangle: face normal along axis a (0 x, 1 y, 2 z) with sign s at coordinate
// c, spanning [u0, u1] and [v0, v1] on the two other axes in order.
ShapePolygon Rectangle(int a, int s, int32_t c, int32_t u0, int32_t u1, int32_t v0, int32_t v1,
                       int rotation) {
  // The other two axes follow cyclically: y, z for an x face; z, x for a y face; x, y for a z
  // face. Callers must pass their ranges in that order, or the rectangle comes out transposed.
  const int ua = (a + 1) % 3;
  const int va = (a + 2) % 3;
  // The base is taken by value, so each call returns a changed copy and leaves its argument alone.
  auto make = [](int axis, int32_t value, Vec base) {
    int32_t* f[3] = {&base.x, &base.y, &base.z};
    *f[axis] = value;
    return base;
  };
  ShapePolygon poly{};
  poly.corners = 4;
  // A placeholder; ShapeTable sets the link once the face has its index.
  poly.next = -1;
  Vec n = make(a, s * kUnit, Vec{0, 0, 0});
  Vec onFace = make(a, c, Vec{0, 0, 0});
  poly.face = PlaneThrough(Turn(n, rotation), Turn(onFace, rotation));
  // The corners run round the rectangle, so neighbours in the arrays share an edge.
  const int32_t us[4] = {u0, u1, u1, u0};
  const int32_t vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    Vec corner = make(va, vs[i], make(ua, us[i], onFace));
    corner = Turn(corner, rotation);
    poly.cx[i] = static_cast<int16_t>(corner.x);
    poly.cy[i] = static_cast<int16_t>(corner.y);
    poly.cz[i] = static_cast<int16_t>(corner.z);
  }
  // Edge planes: u <= u1, v <= v1, u >= u0, v >= v0.
  const Vec en[4] = {make(ua, kUnit, Vec{0, 0, 0}), make(va, kUnit, Vec{0, 0, 0}),
                     make(ua, -kUnit, Vec{0, 0, 0}), make(va, -kUnit, Vec{0, 0, 0})};
  // Edge normals point outward, so a point lies within the face when all four planes give 0 or
  // less: for u1 = 140, u = 100 gives 16384 * (100 - 140) = -655360. One coordinate per point is
  // enough, as the normal is 0 along the other axes.
  const Vec ep[4] = {make(ua, u1, Vec{0, 0, 0}), make(va, v1, Vec{0, 0, 0}),
                     make(ua, u0, Vec{0, 0, 0}), make(va, v0, Vec{0, 0, 0})};
  for (int i = 0; i < 4; ++i)
    poly.edges[i] = PlaneThrough(Turn(en[i], rotation), Turn(ep[i], rotation));
  return poly;
}

struct ShapeTable {
  std::array<ShapePolygon, kPolygons> polygons{};
  std::array<int16_t, kShapeCount * 4> first{};

  ShapeTable() {
    int next = 0;
    for (int shape = 0; shape < kShapeCount; ++shape) {
      for (int r = 0; r < 4; ++r) {
        ShapePolygon faces[kFaces];
        if (shape == 16 || shape == 17) {
          // The wall: sides at x = -128/127 (damaged -127/128) and z = +-128 reaching 140 to
          // either side, top a little below the sides' upper end.
          const int32_t left = shape == 16 ? -128 : -127;
          const int32_t right = shape == 16 ? 127 : 128;
          const int32_t sideTop = shape == 16 ? -805 : -457;
          // 12 units below the sides' upper end at -805, since y grows downward.
          const int32_t top = shape == 16 ? -793 : -445;
          faces[0] = Rectangle(1, -1, top, -140, 140, -140, 140, r);    // (z, x)
          faces[1] = Rectangle(0, -1, left, sideTop, 0, -140, 140, r);  // (y, z)
          faces[2] = Rectangle(0, 1, right, sideTop, 0, -140, 140, r);
          faces[3] = Rectangle(2, -1, -128, -140, 140, sideTop, 0, r);  // (x, y)
          faces[4] = Rectangle(2, 1, 128, -140, 140, sideTop, 0, r);
        } else {
          const Box& b = kBoxes[shape];
          // The z range comes before the x range here, following the cyclic axis order of a y
          // face.
          faces[0] = Rectangle(1, -1, b.y0, b.z0, b.z1, b.x0, b.x1, r);
          faces[1] = Rectangle(0, -1, b.x0, b.y0, b.y1, b.z0, b.z1, r);
          faces[2] = Rectangle(0, 1, b.x1, b.y0, b.y1, b.z0, b.z1, r);
          faces[3] = Rectangle(2, -1, b.z0, b.x0, b.x1, b.y0, b.y1, r);
          faces[4] = Rectangle(2, 1, b.z1, b.x0, b.x1, b.y0, b.y1, r);
        }
        // Five faces follow each other per rotation, so shape 2 at rotation 1 starts at (2 * 4 +
        // 1) * 5 = 45.
        first[shape * 4 + r] = static_cast<int16_t>(next);
        for (int f = 0; f < kFaces; ++f) {
          // next is still this face's own index here, so next + 1 is where the following face will
          // be stored; the fifth ends the chain.
          faces[f].next = f + 1 < kFaces ? static_cast<int16_t>(next + 1) : -1;
          polygons[next++] = faces[f];
        }
      }
    }
  }
};

const ShapeTable& Table() {
  // Built on the first call and kept until the program ends, so references into it stay valid.
  static const ShapeTable table;
  return table;
}

}  // namespace

int16_t Shape_FirstPolygon(int shape, int rotation) {
  // -1 is also the end mark of a chain, so a loop over the faces of an unknown shape runs zero
  // times.
  if (shape < 0 || shape >= kShapeCount) return -1;
  return Table().first[shape * 4 + (rotation & 3)];
}

const ShapePolygon& Shape_Polygon(int16_t index) {
  // The modulo keeps the index within the array, but it also turns -1 into some unrelated face, so
  // callers must test for the end of the chain first.
  return Table().polygons[static_cast<std::size_t>(index) % kPolygons];
}

int16_t Collision_KindHeight(int kind) {
  return (kind >= 0 && kind < kinds::kPieceKindCount) ? kExtents[kind].height : 0;
}
int16_t Collision_KindHalfExtent(int kind) {
  // An unknown kind has extent 0 and so occupies just the cell of its centre.
  return (kind >= 0 && kind < kinds::kPieceKindCount) ? kExtents[kind].half : 0;
}

uint8_t Collision_ShapeFor(int kind, int hitPoints, bool isPiece) {
  if (kind < 0 || kind >= kinds::kPieceKindCount) return kNoShape;
  const ShapeChoice& c = kChoice[kind];
  // Kind 15 has threshold 48: a piece with 47 hit points gets shape 3, one with 48 still shape 2.
  // Anything that is not a piece keeps the intact shape whatever its hit points.
  return (isPiece && hitPoints < c.threshold) ? c.damaged : c.intact;
}
