// The drawers of node-list entries: vertex blocks transformed into the work buffer, block
// and indexed polygons lit with the scene's lights, and sprites; each fills the polygon
// buffer and hands it to the emit stage.
#pragma once

#include <cstdint>

#include "renderer/include/prs_scene_types.h"

namespace prs {

inline constexpr int kWorkSlots = 128;

// The work buffer: 128 vertex slots of each region.
struct WorkBuffer {
  float sx[kWorkSlots], sy[kWorkSlots], rhw[kWorkSlots];  // screen
  float cx[kWorkSlots], cy[kWorkSlots], cz[kWorkSlots];   // camera space
  float nx[kWorkSlots], ny[kWorkSlots], nz[kWorkSlots];   // camera-space normal
  int32_t key[kWorkSlots];                                // indexed-polygon vertex cache
  uint32_t tag[kWorkSlots], lit[kWorkSlots];              // lighting cache
  bool tagValid[kWorkSlots];                              // false: the slot matches no colour
  float px[kWorkSlots], py[kWorkSlots], pz[kWorkSlots];   // camera space for the shadow pass
  float u[kWorkSlots], v[kWorkSlots];                     // generated texture coordinates
};
WorkBuffer& Work();

// What the drawers need of the object being drawn.
struct ObjectFrame {
  SceneObject* object = nullptr;
  const SceneObject* level = nullptr;  // the record whose chain node was chosen
  const uint32_t* colors = nullptr;    // 256 entries
  int textures = 0;                    // entries in the object's texture list
  float eye[3] = {};
  float planes[6][4] = {};
  bool shadow = false;
  uint32_t shadowColor = 0;
  bool reverseFacing = false;
};

// Camera-space position of a slot into regions 1 and 2 (screen only from near on).
void Slot_Project(int slot, float x, float y, float z);
void Block_TransformProject(const SceneObject* o, const uint8_t* positions, int count);
void Block_TransformNormals(const SceneObject* o, const uint8_t* normals, int count);
// The facing product of the camera positions of three slots.
float Slot_Facing(int a, int b, int c);

void Node_DrawBlockPolygon(const NodeEntry* e, const ObjectFrame& f);
void Node_DrawSprite(const NodeEntry* e, const ObjectFrame& f);
void Node_DrawIndexedPolygon(const NodeEntry* e, const ObjectFrame& f);
// Every cache key -1 and colour tag 0.
void Bsp_ResetVertexCache();

// The lit colour of a corner colour for a camera-space normal (lights with bit 0 of their
// flags clear, ambient lanes added, saturated per channel, then modulated).
uint32_t Light_Corner(uint32_t color, float nx, float ny, float nz);
// The ambient lanes the lighting adds (copied at the start of every traversal).
void Pipeline_UnpackAmbient();

}  // namespace prs
