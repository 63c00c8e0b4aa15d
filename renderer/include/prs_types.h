// Handles and records that cross the renderer library's interface. Declared once, here, with
// native pointers; both sides use the fields by name. Records that leave memory (files, the
// network) are written field by field elsewhere, never by copying these structs.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ArcContainer;  // the archive container (platform/archive/archive.h)

// ---- Handles -------------------------------------------------------------------------------

// A texture object, or one of the pseudo-handles below.
typedef struct PrsTexture* TextureHandle;
// Pseudo-handles: 0 the null texture, -1 and -3 the current screen's 3D back buffer, -2 the
// current screen, -4 the null target. Values below -4 resolve to the null texture.
#define PRS_TEXTURE_NULL ((TextureHandle)0)
#define PRS_TEXTURE_BACK_BUFFER ((TextureHandle)(intptr_t)-1)
#define PRS_TEXTURE_SCREEN ((TextureHandle)(intptr_t)-2)
#define PRS_TEXTURE_BACK_BUFFER_3D ((TextureHandle)(intptr_t)-3)
#define PRS_TEXTURE_NULL_TARGET ((TextureHandle)(intptr_t)-4)

// A slot of the texture table: 0..2047 chosen by the caller; 2048..18431 handed out by the
// renderer to memory textures and tiles.
typedef int TextureId;
#define PRS_TEXTURE_ID_CALLER_COUNT 2048
#define PRS_TEXTURE_ID_COUNT 18432

typedef struct PrsFont* FontHandle;        // a bitmap font
typedef struct PrsClipper* ClipperHandle;  // a clip region
typedef struct PrsScreen* ScreenHandle;    // a screen opened by prs_InitScreen
typedef struct TrueTypeFont TrueTypeFont;  // a TrueType font file
typedef struct TrueTypeFace TrueTypeFace;  // a TrueType font at one size
typedef void* TalvarMesh;                  // a mesh file held in memory

struct SceneObject;
struct SceneLight;
struct ZChainNode;
typedef struct SceneObject* ObjectHandle;
typedef struct SceneObject* WorldHandle;
typedef struct ZChainNode* ZObjectHandle;
typedef struct SceneLight* LightHandle;

// ---- Texture flags (the 32-bit flags word of every texture) ---------------------------------

#define PRS_TF_COLOR_KEY 0x00000001u
#define PRS_TF_ALPHA 0x00000003u
#define PRS_TF_KEY_TO_ALPHA 0x00000007u
#define PRS_TF_MIPMAPS 0x00000008u
#define PRS_TF_FILTERED 0x00000010u
#define PRS_TF_PALETTISED 0x00000020u
#define PRS_TF_NOT_RELOADABLE 0x00000040u
#define PRS_TF_CLAMP_U 0x00000080u
#define PRS_TF_CLAMP_V 0x00000100u
#define PRS_TF_DETAIL_HALF 0x00000200u
#define PRS_TF_DETAIL_QUARTER 0x00000400u
#define PRS_TF_ONE_BIT_ALPHA 0x00008000u
#define PRS_TF_PREFER_32BIT 0x00010000u
#define PRS_TF_OWN_COLOR_KEY 0x00020000u
#define PRS_TF_PAD 0x00040000u
#define PRS_TF_RESCALED 0x00080000u
#define PRS_TF_NOT_CACHEABLE 0x00100000u
// The blend mode in the top byte: 0 none, 1 normal, 2 modulate, 3 additive, 5 modulate twice.
#define PRS_TF_BLEND(mode) ((uint32_t)(mode) << 24)

// ---- Records -------------------------------------------------------------------------------

// right and bottom are exclusive; empty when right <= left or bottom <= top.
typedef struct ClipRect {
  int left;
  int top;
  int right;
  int bottom;
} ClipRect;

typedef struct ClipperInfo {
  int addCount;
  int subtractCount;
  int nodeCount;
  int selectedCount;
  int reserved;
} ClipperInfo;

// Pixel format codes of TextureLockInfo.format.
#define PRS_PIXEL_P8 1         // 8-bit palette indices
#define PRS_PIXEL_ABGR8888 3   // 32-bit, alpha 0xFF000000, red 0x000000FF
#define PRS_PIXEL_ARGB8888 4   // 32-bit, alpha 0xFF000000, red 0x00FF0000
#define PRS_PIXEL_BGR888 5     // 24-bit, red 0x000000FF
#define PRS_PIXEL_RGB888 6     // 24-bit, red 0xFF0000
#define PRS_PIXEL_RGB565 7     // 16-bit, green 0x07E0, no alpha
#define PRS_PIXEL_RGB555 8     // 16-bit, green 0x03E0, no alpha
#define PRS_PIXEL_ARGB4444 9   // 16-bit, alpha 0xF000
#define PRS_PIXEL_ARGB1555 10  // 16-bit, alpha 0x8000

// Filled by prs_LockTexture. palette is a 256-entry ARGB copy, null for 32-bit textures.
// bytesPerPixel and format (a PRS_PIXEL_ code) say how to read a row of pitch bytes; both are
// 0 when the renderer does not know the format.
typedef struct TextureLockInfo {
  uint8_t* pixels;
  uint32_t* palette;
  int width;
  int height;
  int pitch;
  int bytesPerPixel;
  int format;
} TextureLockInfo;

// Lock flags of prs_LockTexture.
#define PRS_LOCK_READ 0x01
#define PRS_LOCK_WRITE 0x02  // the pixels will change: prepared again at the last unlock

typedef struct TextureInfo {
  int width;
  int height;
  TextureHandle handle;
} TextureInfo;

// The picture handed to prs_LoadTextureFromMem: 8-bit indices with palette, or 32-bit ARGB.
typedef struct TextureMemoryImage {
  const void* pixels;
  const uint32_t* palette;  // 256 ARGB values, or null for 32-bit pixels
  int width;
  int height;
  int pitch;
  uint32_t flags;
  TextureId textureId;
} TextureMemoryImage;

// prs_GetFontInf and the font data file's FNIF chunk; size must be 28.
typedef struct FontInfo {
  int size;
  int glyphCount;
  int cellHeight;
  int cellWidth;
  int textureWidth;
  int textureHeight;
  int kerningPresent;
} FontInfo;

// prs_GetCharInfo / prs_SetCharInfo; size must be 8.
typedef struct FontCharInfo {
  int size;
  uint8_t character;
  uint8_t following;
  uint8_t advance;
  uint8_t pairAdvance;
} FontCharInfo;

typedef struct DisplayModeInfo {
  int width;
  int height;
  int bitsPerPixel;
  uint8_t refreshCount;
  int* refreshRates;
} DisplayModeInfo;

typedef struct AdapterInfo {
  char description[4096];  // "driver description - driver name"; selects it in prs_InitScreen
  int modeCount;
  DisplayModeInfo* modes;
} AdapterInfo;

typedef struct ScreenMode {
  int width;
  int height;
  int bitsPerPixel;
  int refreshRate;
} ScreenMode;

typedef struct ScreenModeSize {
  int width;
  int height;
  int bitsPerPixel;
} ScreenModeSize;

typedef struct CursorData {
  int x;
  int y;
  int valid;  // always 1 when filled
} CursorData;

// prs_GetState: the caller sets size to one of the layout codes 28, 36, 56 or 64 and passes
// the matching record; any other code leaves the record unchanged.
#define PRS_STATE_INFO_SIZE_28 28
#define PRS_STATE_INFO_SIZE_36 36
#define PRS_STATE_INFO_SIZE_56 56
#define PRS_STATE_INFO_SIZE_64 64

typedef struct RendererStateInfo28 {
  int size;
  const char* apiName;  // "D3D"
  int width;
  int height;
  int bitsPerPixel;
  int secondaryAdapter;
  int reserved;
} RendererStateInfo28;

typedef struct RendererStateInfo36 {
  int size;
  const char* apiName;
  const char* adapterName;
  int width;
  int height;
  int bitsPerPixel;
  int secondaryAdapter;
  int reserved;
  int fullscreenRedraw;
} RendererStateInfo36;

typedef struct RendererStateInfo56 {
  int size;
  const char* apiName;
  const char* adapterName;
  int width;
  int height;
  int bitsPerPixel;
  int secondaryAdapter;
  int reserved;
  int fullscreenRedraw;
  int minTextureWidth;
  int minTextureHeight;
  int maxTextureWidth;
  int maxTextureHeight;
  int forceSquareTextures;
} RendererStateInfo56;

// The layout the game uses (size 64).
typedef struct RendererStateInfo {
  int size;
  const char* apiName;
  const char* adapterName;
  int width;
  int height;
  int bitsPerPixel;
  int refreshRate;  // 60 when the display cannot tell
  int secondaryAdapter;
  int reserved;
  int fullscreenRedraw;
  int minTextureWidth;
  int minTextureHeight;
  int maxTextureWidth;
  int maxTextureHeight;
  int forceSquareTextures;
  int modulateTwiceSupported;
} RendererStateInfo;

// Vertices of the polygon and vertex-buffer exports.
typedef struct PolyVertex {
  float x, y, z;
} PolyVertex;

typedef struct PolyVertexUV {
  float x, y, z;
  float u, v;
} PolyVertexUV;

typedef struct PolyVertexCOL {
  float x, y, z;
  uint32_t color;  // ARGB
} PolyVertexCOL;

typedef struct PolyVertexCOLUV {
  float x, y, z;
  uint32_t color;
  float u, v;
} PolyVertexCOLUV;

// Minimum corner and size.
typedef struct BoundingBox {
  float minX, minY, minZ;
  float sizeX, sizeY, sizeZ;
} BoundingBox;

// prs_GetProjectionData: zx / sx, zy / sy, their reciprocals, ox / sx, oy / sy (logical
// values), then zx, zy, 1 / zx, 1 / zy, ox, oy (pixel values).
typedef struct ProjectionData {
  float zoomX, zoomY;
  float invZoomX, invZoomY;
  float originX, originY;
  float pixelZoomX, pixelZoomY;
  float pixelInvZoomX, pixelInvZoomY;
  float pixelOriginX, pixelOriginY;
} ProjectionData;

// prs_DrawScene adds the pipeline's three statistics counters.
typedef struct SceneStats {
  uint32_t counters[3];
} SceneStats;

// One entry of a binding table of the game or the video library: the slot that receives the
// export's address and the export's name.
typedef struct RendererBinding {
  void** slot;
  char name[64];
} RendererBinding;

#ifdef __cplusplus
}  // extern "C"

static_assert(sizeof(FontInfo) == 28, "FontInfo is the FNIF chunk's 28 bytes");
static_assert(sizeof(FontCharInfo) == 8, "FontCharInfo has size 8");
static_assert(sizeof(PolyVertexCOL) == 16 && sizeof(PolyVertexCOLUV) == 24,
              "vertex records are read with these strides");
static_assert(sizeof(ProjectionData) == 48, "twelve floats");
#endif
