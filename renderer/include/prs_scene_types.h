// The scene records the game and the renderer both touch. An ObjectHandle or WorldHandle is
// the address of a SceneObject, and the game sets fields such as the flags, the translation
// and the draw callbacks directly; the next hierarchy pass or scene drawing picks them up.
// The field order follows the scene object file's record; the file reader fills the fields
// one by one (pointers in a file are presence flags only).
#pragma once

#include "renderer/include/prs_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Scene object types.
#define PRS_OBJECT_WORLD 255
#define PRS_OBJECT_NULL 254
#define PRS_OBJECT_MESH 0x67  // 'g', one mesh from a 7qm file
#define PRS_OBJECT_6QM_D 0x64
#define PRS_OBJECT_6QM_E 0x65
#define PRS_OBJECT_6QM_F 0x66  // holds a BSP tree of polygons

// SceneObject flags.
#define PRS_OBJ_ROTATION_ORDER_MASK 0x7u
#define PRS_OBJ_HIDDEN 0x10u
#define PRS_OBJ_OBJECT_SPACE_CULL 0x20u
#define PRS_OBJ_Z_COMPARE_SHIFT 6
#define PRS_OBJ_Z_COMPARE_MASK 0x1C0u
#define PRS_OBJ_Z_WRITE_OFF 0x200u
#define PRS_OBJ_DRAW_LATE 0x800u
#define PRS_OBJ_BSP_FRONT_TO_BACK 0x4000u
#define PRS_OBJ_FIXED_MATRIX 0x8000u
#define PRS_OBJ_SHADOW 0x10000u
#define PRS_OBJ_FOG 0x20000u
#define PRS_OBJ_SORTED 0x40000u
#define PRS_OBJ_CLONE 0x80000u

// One rotation: angle in radians, the angle sine and cosine belong to (1234.0 = stale).
typedef struct SceneRotation {
  float angle;
  float cachedAngle;
  float sine;
  float cosine;
} SceneRotation;

// The level-of-detail chain node embedded in every SceneObject; a ZObjectHandle points at the
// node of a z-object.
typedef struct ZChainNode {
  float maxDistanceSquared;
  struct ZChainNode* next;
} ZChainNode;

typedef struct SceneObject SceneObject;
typedef void (*SceneObjectCallback)(SceneObject* object);

// A part of a hierarchical object (its first fields follow SceneObject).
typedef struct SubObject {
  uint8_t type;
  uint8_t reserved0[3];
  uint32_t deferredLink;
  int32_t slotOffset;  // index x 80
  struct SubObject* parent;
  struct SubObject* nextSibling;
  struct SubObject* prevSibling;
  struct SubObject* firstChild;
  struct SubObject* unusedChild;
  SceneRotation rotations[3];
  float localMatrix[3][4];
  float worldMatrix[3][4];
  float worldPosition[3];
  uint32_t reserved1;
  float translation[3];
  float pivot[3];
  uint32_t flags;
  float extraMatrix[3][4];
} SubObject;

struct SceneObject {
  uint8_t type;
  uint8_t reserved0[3];
  SceneObject* deferredLink;
  int32_t value;
  SceneObject* parent;
  SceneObject* nextSibling;
  SceneObject* prevSibling;
  SceneObject* firstChild[2];
  SceneRotation rotations[3];
  float localMatrix[3][4];
  float worldMatrix[3][4];
  float worldPosition[3];
  uint32_t reserved1;
  float translation[3];
  float pivot[3];
  uint32_t flags;
  uint8_t reserved2[2];
  uint8_t visibleOwn;
  uint8_t visibleGroup;
  SceneObjectCallback preDraw;
  SceneObjectCallback postDraw;
  float cameraDistanceSquared;
  float groupRadius;
  float ownRadius;
  uint32_t reserved3[2];
  uint32_t shadowColor;
  float bspFarLimit;
  float bspCullRadius;
  float* shadowPlane;  // six floats: normal and a point on the plane
  uint32_t reserved4;
  int32_t* textureList;  // entries ended by -1, or null
  uint32_t reserved5;
  SubObject* rootSubObject;
  SubObject** subObjectTable;
  ZChainNode chain;
  uint32_t positionCount;
  void* positions;  // for 'g' objects the Talvar mesh
  uint32_t normalCount;
  void* normals;
  uint32_t arrayBytes[2];  // sizes of the position and normal arrays (set by the reader)
  void* nodes;             // node list ('d', 'e') or BSP root ('f')
  uint32_t* colorTable;    // 256 ARGB values
};

// Node-list entry kinds.
#define PRS_NODE_VERTEX_BLOCK 0x78
#define PRS_NODE_BLOCK_POLYGON 4
#define PRS_NODE_SPRITE 8
#define PRS_NODE_INDEXED_POLYGON 20

// The head every node-list entry begins with: kind, flags, a count or texture index, the
// corner count (bits 0-2) and side bit (bit 3); then the next entry. The kind's data follows.
typedef struct NodeEntry {
  uint8_t kind;
  uint8_t flags;
  uint8_t param;
  uint8_t corners;
  struct NodeEntry* next;
} NodeEntry;

// A sprite entry (kind 8; 68 bytes in a scene object file). The game's particle records
// begin with one, so the sprite drawer reads its chain directly.
typedef struct SpriteEntry {
  NodeEntry head;
  float centre[3];              // object space
  float halfWidth, halfHeight;  // camera units
  uint32_t color;
  int32_t textureIndex;  // into the object's texture list
  float uv[4][2];        // corners (x - w, y - h), (x + w, y - h), (x + w, y + h), (x - w, y + h)
} SpriteEntry;

// A BSP tree node (44 bytes in a scene object file).
typedef struct BspNode {
  struct BspNode* back;
  struct BspNode* front;
  float normal[3];
  float distance;
  float centre[3];
  float radius;
  NodeEntry* polygons;
} BspNode;

// Light types.
#define PRS_LIGHT_DIRECTIONAL 200
#define PRS_LIGHT_POINT 201
#define PRS_LIGHT_FLAG_OFF 0x1u  // kept out of the lighting and the shadows

typedef struct SceneLight {
  uint8_t type;
  struct SceneLight* next;
  uint32_t flags;
  uint32_t color;          // ARGB as passed
  uint32_t colorLanes[2];  // (G << 16) | A, (B << 16) | R
  float vector[3];         // direction scaled to 255 (directional) or position (point)
  float cameraVector[3];
  int32_t value;            // given at creation; read as a float, it is the depth of its shadows
  int32_t intensity;        // point lights
  int32_t objectIntensity;  // point lights: 0..255 for the object being drawn
} SceneLight;

#ifdef __cplusplus
}  // extern "C"
#endif
