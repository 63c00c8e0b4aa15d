// Result codes, flags and state values of the display layer. The numbers are the ones the
// renderer was written against (the DirectDraw 6 and Direct3D 6 enumerations), written out here
// so that the renderer's code reads as it was designed.
#pragma once

#include <cstdint>

namespace zw::display {

using DdResult = uint32_t;

// ---- result codes ----
constexpr DdResult DD_OK = 0;
// DdResult is unsigned, so a failure can't be found with result < 0. As in a COM HRESULT, the top
// bit marks failure; compare with DD_OK.
constexpr DdResult DDERR_GENERIC = 0x80004005;
constexpr DdResult DDERR_UNSUPPORTED = 0x80004001;
// A switch on a result can't list both names as cases.
constexpr DdResult E_NOTIMPL_RESULT = 0x80004001;  // same value as DDERR_UNSUPPORTED
constexpr DdResult DDERR_INVALIDPARAMS = 0x80070057;
constexpr DdResult DDERR_OUTOFMEMORY = 0x8007000E;
// The DirectDraw codes are 0x88760000 plus a number: 0x78 is 120 here, 0x1C2 is 450 for
// DDERR_SURFACELOST.
constexpr DdResult DDERR_INVALIDMODE = 0x88760078;
constexpr DdResult DDERR_INVALIDOBJECT = 0x88760082;
constexpr DdResult DDERR_INVALIDPIXELFORMAT = 0x88760091;
constexpr DdResult DDERR_INVALIDRECT = 0x88760096;
constexpr DdResult DDERR_NOCLIPPERATTACHED = 0x88760238;
constexpr DdResult DDERR_NOCOOPERATIVELEVELSET = 0x887600D4;
constexpr DdResult DDERR_NOEXCLUSIVEMODE = 0x887600E1;
constexpr DdResult DDERR_NOFLIPHW = 0x887600E6;
constexpr DdResult DDERR_NOTFOUND = 0x887600FF;
constexpr DdResult DDERR_NOZBUFFERHW = 0x88760154;
constexpr DdResult DDERR_OUTOFVIDEOMEMORY = 0x8876017C;
constexpr DdResult DDERR_SURFACEALREADYATTACHED = 0x8876019A;
constexpr DdResult DDERR_SURFACEBUSY = 0x887601AE;
constexpr DdResult DDERR_CANTLOCKSURFACE = 0x887601B3;
constexpr DdResult DDERR_SURFACELOST = 0x887601C2;
constexpr DdResult DDERR_SURFACENOTATTACHED = 0x887601CC;
constexpr DdResult DDERR_NOMIPMAPHW = 0x8876024F;
constexpr DdResult DDERR_NOTFLIPPABLE = 0x88760246;
constexpr DdResult DDERR_PRIMARYSURFACEALREADYEXISTS = 0x88760234;
constexpr DdResult DDERR_HWNDALREADYSET = 0x8876023B;
constexpr DdResult DDERR_EXCLUSIVEMODEALREADYSET = 0x88760245;
constexpr DdResult DDERR_NOTLOCKED = 0x88760248;
constexpr DdResult DDERR_WRONGMODE = 0x8876024B;
constexpr DdResult DDERR_UNSUPPORTEDMODE = 0x8876024E;
constexpr DdResult D3DERR_SCENE_IN_SCENE = 0x887602EE;
constexpr DdResult D3DERR_SCENE_NOT_IN_SCENE = 0x887602EF;
constexpr DdResult D3DERR_ZBUFFER_NOTPRESENT = 0x88760301;
constexpr DdResult D3DERR_INVALIDVERTEXFORMAT = 0x88760818;

// ---- cooperative levels ----
constexpr uint32_t DDSCL_FULLSCREEN = 0x01;
constexpr uint32_t DDSCL_NORMAL = 0x08;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;

// ---- surface description fields ----
constexpr uint32_t DDSD_CAPS = 0x1;
constexpr uint32_t DDSD_HEIGHT = 0x2;
constexpr uint32_t DDSD_WIDTH = 0x4;
constexpr uint32_t DDSD_PITCH = 0x8;
constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
constexpr uint32_t DDSD_LPSURFACE = 0x800;
constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
constexpr uint32_t DDSD_CKSRCBLT = 0x10000;
constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;

// ---- surface capabilities ----
constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_FLIP = 0x10;
constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
// IsVisible (display_internal.h) wants this bit without DDSCAPS_BACKBUFFER, so a surface with both
// is not the one shown.
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_3DDEVICE = 0x2000;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
constexpr uint32_t DDSCAPS_ZBUFFER = 0x20000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
// DDSCAPS2 bits belong in caps2 only: in caps, 0x10 would read as DDSCAPS_FLIP.
constexpr uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;
constexpr uint32_t DDSCAPS2_MIPMAPSUBLEVEL = 0x10000;

// ---- palettes ----
constexpr uint32_t DDPCAPS_8BIT = 0x4;
constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;

// ---- Z-buffer depths in device descriptions ----
constexpr uint32_t DDBD_16 = 0x400;
// The deeper buffer has the smaller bit, so these are mask bits and not to be compared as depths;
// support for both is 0x500.
constexpr uint32_t DDBD_32 = 0x100;

// ---- pixel formats ----
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_PALETTEINDEXED8 = 0x20;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_ZBUFFER = 0x400;

// ---- lock, blit and flip flags ----
constexpr uint32_t DDLOCK_WAIT = 0x1;
// A caller that sets this must not write the pixels: Version() counts unlocks after writing, and
// the ARGB copy the rasteriser samples may otherwise stay stale.
constexpr uint32_t DDLOCK_READONLY = 0x10;
constexpr uint32_t DDLOCK_WRITEONLY = 0x20;
constexpr uint32_t DDBLT_ASYNC = 0x200;
// The fill value is not converted from ARGB: pure red is 0xF800 on a 565 surface and 0xFF0000 on a
// 32-bit one with the usual masks.
constexpr uint32_t DDBLT_COLORFILL = 0x400;
// Uses the key stored on the source surface by SetColorKey, where DDBLT_KEYSRCOVERRIDE brings its
// own in BltFx.
constexpr uint32_t DDBLT_KEYSRC = 0x8000;
constexpr uint32_t DDBLT_KEYSRCOVERRIDE = 0x10000;
// A different bit from DDLOCK_WAIT and DDFLIP_WAIT (both 0x1), so wait flags can't be shared
// between the calls.
constexpr uint32_t DDBLT_WAIT = 0x1000000;
constexpr uint32_t DDBLT_DEPTHFILL = 0x2000000;
constexpr uint32_t DDFLIP_WAIT = 0x1;
constexpr uint32_t DDFLIP_ODD = 0x4;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;

// ---- DirectDraw capabilities ----
constexpr uint32_t DDCAPS2_CANRENDERWINDOWED = 0x80000;

// ---- Direct3D device description bits ----
constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr uint32_t D3DTEXOPCAPS_MODULATE2X = 0x10;

// ---- vertex format and primitives ----
constexpr uint32_t D3DFVF_XYZRHW = 0x4;
constexpr uint32_t D3DFVF_DIFFUSE = 0x40;
constexpr uint32_t D3DFVF_SPECULAR = 0x80;
// A count of coordinate sets held in a bit field, not a flag: two sets would be 0x200, with this
// bit clear.
constexpr uint32_t D3DFVF_TEX1 = 0x100;
// The parts add up to the 32 bytes of TLVertex: 16 for position and rhw, 4 for each colour, 8 for
// u and v.
constexpr uint32_t D3DFVF_TLVERTEX =
    D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;  // 0x1C4
constexpr uint32_t D3DVBCAPS_SYSTEMMEMORY = 0x800;
constexpr uint32_t D3DDP_DONOTCLIP = 0x4;
constexpr uint32_t D3DDP_DONOTUPDATEEXTENTS = 0x8;
constexpr uint32_t D3DDP_DONOTLIGHT = 0x10;

// The draw calls take vertex or index counts, not primitive counts: 6 indices make 2 triangles as
// a list but 4 as a strip or fan, and 3 lines as a list but 5 as a strip.
enum PrimitiveType : uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  // Every second triangle of a strip has its winding reversed, so culling must swap sides for it.
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// ---- clear flags ----
constexpr uint32_t D3DCLEAR_TARGET = 0x1;
constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;
constexpr uint32_t D3DCLEAR_STENCIL = 0x4;

// ---- render states ----
enum RenderState : uint32_t {
  D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
  D3DRENDERSTATE_ZENABLE = 7,
  D3DRENDERSTATE_SHADEMODE = 9,
  D3DRENDERSTATE_ZWRITEENABLE = 14,
  D3DRENDERSTATE_ALPHATESTENABLE = 15,
  D3DRENDERSTATE_LASTPIXEL = 16,
  D3DRENDERSTATE_SRCBLEND = 19,
  D3DRENDERSTATE_DESTBLEND = 20,
  D3DRENDERSTATE_TEXTUREMAPBLEND = 21,
  D3DRENDERSTATE_CULLMODE = 22,
  D3DRENDERSTATE_ZFUNC = 23,
  D3DRENDERSTATE_ALPHAREF = 24,
  D3DRENDERSTATE_ALPHAFUNC = 25,
  D3DRENDERSTATE_DITHERENABLE = 26,
  D3DRENDERSTATE_ALPHABLENDENABLE = 27,
  D3DRENDERSTATE_FOGENABLE = 28,
  D3DRENDERSTATE_SPECULARENABLE = 29,
  D3DRENDERSTATE_FOGCOLOR = 34,
  D3DRENDERSTATE_FOGTABLEMODE = 35,
  D3DRENDERSTATE_TEXTUREFACTOR = 60,
};
// One more than the highest index a table of this size allows; the states above run with gaps up
// to 60, and a state numbered 64 or more needs a larger count.
constexpr uint32_t kRenderStateCount = 64;

// Blend factors.
enum BlendFactor : uint32_t {
  // Numbering starts at 1, so a zero-filled state table holds no valid factor and needs real
  // defaults.
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  // With D3DBLEND_SRCALPHA as source factor this gives ordinary transparency: source 200 over 100
  // at alpha 128 is 200*128/255 + 100*127/255, about 150.
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  // Given as the source factor, it sets both sides (source alpha, inverse source alpha) and
  // overrides the destination factor.
  D3DBLEND_BOTHSRCALPHA = 12,
  D3DBLEND_BOTHINVSRCALPHA = 13,
};

// Compare functions (Z test and alpha test).
enum CompareFunc : uint32_t {
  // The new value stands on the left, the stored depth or alpha reference on the right. Value
  // minus 1 is a mask of less (1), equal (2) and greater (4): D3DCMP_LESSEQUAL is 4, and 4 - 1 = 1
  // + 2.
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

constexpr uint32_t D3DCULL_NONE = 1;
// Names the winding that is dropped, as seen on screen with y downward: (0,0), (10,0), (0,10) is
// clockwise.
constexpr uint32_t D3DCULL_CW = 2;
constexpr uint32_t D3DCULL_CCW = 3;
constexpr uint32_t D3DSHADE_FLAT = 1;
constexpr uint32_t D3DSHADE_GOURAUD = 2;
constexpr uint32_t D3DFOG_NONE = 0;
constexpr uint32_t D3DTBLEND_MODULATEALPHA = 4;

// ---- texture-stage states ----
enum TextureStageState : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  // Stands for U and V together, so setting it has to reach both single-axis states.
  D3DTSS_ADDRESS = 12,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_MAXMIPLEVEL = 20,
};
constexpr uint32_t kStageStateCount = 24;
constexpr uint32_t kTextureStages = 8;

enum TextureOp : uint32_t {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  // The product is scaled, then clamped: 128 with 128 gives about 64 for modulate, 128 for 2x and
  // 255 for 4x.
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
};

constexpr uint32_t D3DTA_DIFFUSE = 0;
constexpr uint32_t D3DTA_CURRENT = 1;
constexpr uint32_t D3DTA_TEXTURE = 2;
constexpr uint32_t D3DTA_TFACTOR = 3;
constexpr uint32_t D3DTA_SPECULAR = 4;
// Separates the source from the modifier bits above it: 0x12 is the texture, complemented.
constexpr uint32_t D3DTA_SELECTMASK = 0x0F;
constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

// For u = 1.25, wrap samples at 0.25, mirror at 0.75 and clamp at the edge, 1.0.
constexpr uint32_t D3DTADDRESS_WRAP = 1;
constexpr uint32_t D3DTADDRESS_MIRROR = 2;
constexpr uint32_t D3DTADDRESS_CLAMP = 3;
constexpr uint32_t D3DTFG_POINT = 1;
constexpr uint32_t D3DTFG_LINEAR = 2;
constexpr uint32_t D3DTFN_POINT = 1;
constexpr uint32_t D3DTFN_LINEAR = 2;
// Mip filter values are one higher than the mag and min ones: D3DTFG_LINEAR (2) given as a mip
// filter would mean point.
constexpr uint32_t D3DTFP_NONE = 1;
constexpr uint32_t D3DTFP_POINT = 2;
constexpr uint32_t D3DTFP_LINEAR = 3;

}  // namespace zw::display
