// The convex collision shapes of castle pieces and units: per shape and castle rotation a list
// of polygons, each with its face plane and one edge plane per corner. Normals are scaled so
// that a unit vector is 16384; a point P lies on the outer side of a plane when n . P + d > 0.
#pragma once

#include <cstdint>

constexpr int kShapeCount = 42;
constexpr uint8_t kNoShape = 255;

struct ShapePlane {
  int16_t nx, ny, nz;
  int32_t d;
};

struct ShapePolygon {
  uint8_t corners;  // 3 or 4
  int16_t next;     // next polygon of the list, -1 at the end
  ShapePlane face;
  ShapePlane edges[4];          // inside the polygon when every e . P + d <= 0
  int16_t cx[4], cy[4], cz[4];  // the corners (object space)
};

// First polygon of the list of the shape at the castle rotation; -1 for an unknown shape.
int16_t Shape_FirstPolygon(int shape, int rotation);
const ShapePolygon& Shape_Polygon(int16_t index);

// Extents of the castle-piece and unit kinds 0-33 (0 outside).
int16_t Collision_KindHeight(int kind);
int16_t Collision_KindHalfExtent(int kind);
// The shape used by a kind at the given hit points (intact or damaged); kNoShape for none.
uint8_t Collision_ShapeFor(int kind, int hitPoints, bool isPiece);
