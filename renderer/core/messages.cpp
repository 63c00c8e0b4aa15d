/*
 * Turns message indices and DirectDraw result codes into text and sends that text to a message
 * box. Table lookups and bounded formatting come first, and the finished string then passes
 * through prs_MessageBox, which consults three file-level settings: an on/off flag, an optional
 * screen function and an optional box function. The flag is tested first, then the screen function
 * gets the box if one is set, and otherwise Msg_RunBox picks the installed box function or the
 * window layer's default. The settings have usable initial values, so messages can be shown before
 * any setter has been called.
 */
#include "renderer/core/messages.h"

#include <cstdio>
#include <utility>

#include "platform/window/message_box.h"
#include "renderer/include/prismara.h"

namespace prs {
namespace {

// The position of a string is its message index, so inserting or removing one in the middle
// renumbers those after it. Too many strings for kMessageCount fail to compile, but too few leave
// null pointers at the end that Msg_Text would hand out. The conversions inside an entry must
// agree in type and order with the helper that formats it. Umlauts are single-byte codes, not
// UTF-8, and a literal is split after such an escape when the next letter is a hex digit: unsplit,
// \xdf followed by "er" would be read as the one escape \xdfe.
const char* const kMessages[kMessageCount] = {
    "",
    "Loading texture %d from image %s failed",
    "prs_LoadTextureImage\nInvalid TextureID\nImage %s ID %d",
    "prs_LoadTextureFromMem\nInvalid TextureID\n ID %d",
    "prs_LoadTexture\nInvalid TextureID\nName %s ID %d",
    "Out of TextureHandles\n",
    "pszAdapterString is invalid",
    "Unable to Enumerate DDraw - DDrawDevice",
    "DX5 : Could not query IID_IDirectDraw2",
    "DX6 : Could not query IID_IDirectDraw4",
    "Error enumerating d3d-Devices",
    "Set Cooperative Level Failed",
    "SetDisplayMode failed",
    "DDSetModeFullscreen failed",
    "The current resolution and color depth\nyou selected is invalid.\nNothing can be displayed",
    "Es wurden %d Fonts nicht freigegeben",
    "Font wurde nicht freigegeben\n%s",
    "Es wurden %d Texturen nicht freigegeben",
    "Textur wurde nicht freigegeben\n%s",
    "Error in gl.cfg\nBEGIN without matching END",
    "CMemoryTexture::Unlock\n\nLockCount is ZERO\n\n%s",
    "CMemoryTexture::Unlock\n\nReferenzing uncached texture\n\n%s",
    "CMemoryTexture::Lock\n\nReferenzing uncached texture\n\n%s",
    "Die Maximaldistanz des Objektes, an das das ZObjekt angekettet werden soll,ist gr\xf6\xdf"
    "er als die des ZObjektes \n",
    "In dem Objekt, an das das ZObjekt angekettet werden soll, hat schon ZObjekte mit gr\xf6\xdf"
    "erer maximaldistanz\n",
    "Das ZObjekt kann nicht im angegebenen Objekt gefunden werden\n",
    "Ung\xfcltige Nullpointer\xfc"
    "bergabe\n",
    "Hardwarebeschleunigtes D3D ist unter WindowsNT4 nicht m\xf6glich\nBitte benutzen Sie die "
    "OpenGL oder spielen Sie ohne 3D-Beschleunigung",
    "Es konnte kein Z-Buffer angefordert werden.\nDies kann daran liegen, da\xdf Ihre "
    "Grafikkarte keine 3D-Beschleunigerkarte ist.\nBitte starten sie erneut ohne aktivierte "
    "3D-Beschleunigung",
    "Sie haben nicht gen\xfcgend Grafikspeicher.\nBitte schalten Sie die Aufl\xf6sung herunter "
    "und die Farbtiefe auf 16Bit (HICOLOR) oder starten sie im Vollbildmodus.\n",
    "Sie haben nicht gen\xfcgend Grafikspeicher.\nBitte starten sie das Programm ohne 3D - "
    "Beschleunigung\n",
    "Es kann kein 3D-Modus initialisiert werden.\nEs kann sein, da\xdf Ihre Grafikkarte bei "
    "32Bit Farbtiefe kein 3D beschleunigen kann.\nBitte schalten Sie Ihre Farbtiefe auf 16Bit "
    "herunter\n",
    "Es kann kein 3D-Modus initialisiert werden.\nBitte starten Sie ohne 3D-Beschleunigung",
};

// One row of the result table that Msg_DDErrorText searches.
struct DDError {
  // The full 32-bit result code, compared for exact equality; the severity and facility bits are
  // part of it.
  uint32_t code;
  // Symbolic name and description in one literal ending in a space, which is carried into the
  // formatted report. It points to static storage and is not to be freed.
  const char* text;
};

// Builds a DirectDraw failure code from its decimal number: the high bit marks failure, 0x876 is
// the facility and n fills the low 16 bits. H(450) is 0x88760000 + 0x1C2 = 0x887601C2, the
// lost-surface code. Rows written as plain hex, such as 0x80004005 or 0x8007000E, are general COM
// codes outside this facility, so H cannot be used for them.
constexpr uint32_t H(uint32_t n) { return 0x88760000u + n; }

// Result codes of the display layer with their names and a one-sentence description.
const DDError kDDErrors[] = {
    {0, "DD_OK "},
    {H(5), "DDERR_ALREADYINITIALIZED The object has already been initialized. "},
    {H(574),
     "DDERR_BLTFASTCANTCLIP A clipper is attached to the source surface of a BltFast call. "},
    {H(10), "DDERR_CANNOTATTACHSURFACE The surface cannot be attached to the requested surface. "},
    {H(20),
     "DDERR_CANNOTDETACHSURFACE The surface cannot be detached from the requested surface. "},
    {H(585), "DDERR_CANTCREATEDC Windows cannot create any more device contexts. "},
    {H(583),
     "DDERR_CANTDUPLICATE Primary and 3D surfaces, or surfaces that are implicitly created, cannot "
     "be duplicated. "},
    {H(435),
     "DDERR_CANTLOCKSURFACE Access to this surface is refused because an attempt was made to lock "
     "the primary surface without display memory access. "},
    {H(640), "DDERR_CANTPAGELOCK An attempt to page lock a surface failed. "},
    {H(660), "DDERR_CANTPAGEUNLOCK An attempt to page unlock a surface failed. "},
    {H(567),
     "DDERR_CLIPPERISUSINGHWND An attempt was made to set a clip list for a clipper that is "
     "already monitoring a window. "},
    {H(400), "DDERR_COLORKEYNOTSET No source color key is specified for this operation. "},
    {H(40), "DDERR_CURRENTLYNOTAVAIL No support is currently available. "},
    {H(620),
     "DDERR_DCALREADYCREATED A device context has already been returned for this surface. "},
    {H(699),
     "DDERR_DEVICEDOESNTOWNSURFACE Surfaces created by one device cannot be used directly by "
     "another device. "},
    {H(562),
     "DDERR_DIRECTDRAWALREADYCREATED A DirectDraw object representing this driver has already been "
     "created for this process. "},
    {H(55),
     "DDERR_EXCEPTION An exception was encountered while performing the requested operation. "},
    {H(581),
     "DDERR_EXCLUSIVEMODEALREADYSET An attempt was made to set the cooperative level when it was "
     "already set to exclusive. "},
    {0x80004005u, "DDERR_GENERIC There is an undefined error condition. "},
    {H(90),
     "DDERR_HEIGHTALIGN The height of the provided rectangle is not a multiple of the required "
     "alignment. "},
    {H(571), "DDERR_HWNDALREADYSET The cooperative level window handle has already been set. "},
    {H(570),
     "DDERR_HWNDSUBCLASSED DirectDraw is prevented from restoring state because the window handle "
     "has been subclassed. "},
    {H(588),
     "DDERR_IMPLICITLYCREATED The surface cannot be restored because it is an implicitly created "
     "surface. "},
    {H(95),
     "DDERR_INCOMPATIBLEPRIMARY The primary surface creation request does not match the existing "
     "primary surface. "},
    {H(100),
     "DDERR_INVALIDCAPS One or more of the capability bits passed to the callback function are "
     "incorrect. "},
    {H(110), "DDERR_INVALIDCLIPLIST DirectDraw does not support the provided clip list. "},
    {H(561),
     "DDERR_INVALIDDIRECTDRAWGUID The GUID passed to DirectDrawCreate is not a valid DirectDraw "
     "driver identifier. "},
    {H(120), "DDERR_INVALIDMODE DirectDraw does not support the requested mode. "},
    {H(130),
     "DDERR_INVALIDOBJECT DirectDraw received a pointer that was an invalid DirectDraw object. "},
    {0x80070057u,
     "DDERR_INVALIDPARAMS One or more of the parameters passed to the method are incorrect. "},
    {H(145), "DDERR_INVALIDPIXELFORMAT The pixel format was invalid as specified. "},
    {H(579),
     "DDERR_INVALIDPOSITION The position of the overlay on the destination is no longer legal. "},
    {H(150), "DDERR_INVALIDRECT The provided rectangle was invalid. "},
    {H(592),
     "DDERR_INVALIDSURFACETYPE The requested operation could not be performed because the surface "
     "was of the wrong type. "},
    {H(160), "DDERR_LOCKEDSURFACES One or more surfaces are locked, preventing the operation. "},
    {H(690),
     "DDERR_MOREDATA There is more data available than the specified buffer size can hold. "},
    {H(170), "DDERR_NO3D No 3D hardware or emulation is present. "},
    {H(180), "DDERR_NOALPHAHW No alpha acceleration hardware is present or available. "},
    {H(575), "DDERR_NOBLTHW No blitter hardware is present. "},
    {H(205), "DDERR_NOCLIPLIST No clip list is available. "},
    {H(568),
     "DDERR_NOCLIPPERATTACHED No DirectDrawClipper object is attached to the surface object. "},
    {H(210), "DDERR_NOCOLORCONVHW No color-conversion hardware is present or available. "},
    {H(215), "DDERR_NOCOLORKEY The surface does not currently have a color key. "},
    {H(220), "DDERR_NOCOLORKEYHW There is no hardware support for the destination color key. "},
    {H(212),
     "DDERR_NOCOOPERATIVELEVELSET A create function was called without the cooperative level being "
     "set. "},
    {H(586), "DDERR_NODC No device context has ever been created for this surface. "},
    {H(576), "DDERR_NODDROPSHW No DirectDraw raster operation hardware is available. "},
    {H(563),
     "DDERR_NODIRECTDRAWHW Hardware-only DirectDraw object creation is not possible; the driver "
     "does not support any hardware. "},
    {H(222),
     "DDERR_NODIRECTDRAWSUPPORT DirectDraw support is not possible with the current display "
     "driver. "},
    {H(565), "DDERR_NOEMULATION Software emulation is not available. "},
    {H(225),
     "DDERR_NOEXCLUSIVEMODE The operation requires the application to have exclusive mode. "},
    {H(230), "DDERR_NOFLIPHW Flipping visible surfaces is not supported. "},
    {H(240), "DDERR_NOGDI No GDI is present. "},
    {H(569),
     "DDERR_NOHWND Clipper notification requires a window handle, or no window handle has been set "
     "as the cooperative level window. "},
    {H(591),
     "DDERR_NOMIPMAPHW No mipmap-capable texture mapping hardware is present or available. "},
    {H(250), "DDERR_NOMIRRORHW No mirroring hardware is present or available. "},
    {H(630),
     "DDERR_NONONLOCALVIDMEM An attempt was made to allocate non-local video memory from a device "
     "that does not support it. "},
    {H(600), "DDERR_NOOPTIMIZEHW The device does not support optimized surfaces. "},
    {H(578), "DDERR_NOOVERLAYDEST The overlay destination has not been set. "},
    {H(260), "DDERR_NOOVERLAYHW No overlay hardware is present or available. "},
    {H(572), "DDERR_NOPALETTEATTACHED No palette object is attached to this surface. "},
    {H(573), "DDERR_NOPALETTEHW There is no hardware support for 16- or 256-color palettes. "},
    {H(280),
     "DDERR_NORASTEROPHW No appropriate raster operation hardware is present or available. "},
    {H(290), "DDERR_NOROTATIONHW No rotation hardware is present or available. "},
    {H(310), "DDERR_NOSTRETCHHW There is no hardware support for stretching. "},
    {H(316),
     "DDERR_NOT4BITCOLOR The surface does not use a 4-bit color palette and the requested "
     "operation requires one. "},
    {H(317),
     "DDERR_NOT4BITCOLORINDEX The surface does not use a 4-bit color index palette and the "
     "requested operation requires one. "},
    {H(320),
     "DDERR_NOT8BITCOLOR The surface does not use an 8-bit color palette and the requested "
     "operation requires one. "},
    {H(580), "DDERR_NOTAOVERLAYSURFACE An overlay component is called for a non-overlay surface. "},
    {H(330), "DDERR_NOTEXTUREHW No texture-mapping hardware is present or available. "},
    {H(582), "DDERR_NOTFLIPPABLE An attempt was made to flip a surface that cannot be flipped. "},
    {H(255), "DDERR_NOTFOUND The requested item was not found. "},
    {0x800401F0u,
     "DDERR_NOTINITIALIZED An attempt was made to call an interface method of an object before it "
     "was initialized. "},
    {H(601),
     "DDERR_NOTLOADED The surface is an optimized surface, but it has not yet been allocated any "
     "memory. "},
    {H(584), "DDERR_NOTLOCKED An attempt was made to unlock a surface that was not locked. "},
    {H(680),
     "DDERR_NOTPAGELOCKED An attempt was made to page unlock a surface with no outstanding page "
     "locks. "},
    {H(589), "DDERR_NOTPALETTIZED The surface being used is not a palette-based surface. "},
    {H(335),
     "DDERR_NOVSYNCHW There is no hardware support for vertical blank synchronized operations. "},
    {H(340), "DDERR_NOZBUFFERHW There is no hardware support for depth buffers. "},
    {H(350),
     "DDERR_NOZOVERLAYHW The overlay surfaces cannot be z-layered because the hardware does not "
     "support it. "},
    {H(360),
     "DDERR_OUTOFCAPS The hardware needed for the requested operation has already been "
     "allocated. "},
    {0x8007000Eu,
     "DDERR_OUTOFMEMORY DirectDraw does not have enough memory to perform the operation. "},
    {H(380),
     "DDERR_OUTOFVIDEOMEMORY DirectDraw does not have enough display memory to perform the "
     "operation. "},
    {H(382), "DDERR_OVERLAYCANTCLIP The hardware does not support clipped overlays. "},
    {H(384),
     "DDERR_OVERLAYCOLORKEYONLYONEACTIVE An attempt was made to have more than one color key "
     "active on an overlay. "},
    {H(577),
     "DDERR_OVERLAYNOTVISIBLE The overlay position was queried while the overlay is hidden. "},
    {H(387),
     "DDERR_PALETTEBUSY Access to this palette is refused because the palette is locked by another "
     "thread. "},
    {H(564),
     "DDERR_PRIMARYSURFACEALREADYEXISTS This process has already created a primary surface. "},
    {H(566), "DDERR_REGIONTOOSMALL The region passed to the clip list is too small. "},
    {H(410),
     "DDERR_SURFACEALREADYATTACHED An attempt was made to attach a surface to another surface to "
     "which it is already attached. "},
    {H(420),
     "DDERR_SURFACEALREADYDEPENDENT An attempt was made to make a surface a dependency of another "
     "surface on which it is already dependent. "},
    {H(430),
     "DDERR_SURFACEBUSY Access to the surface is refused because the surface is locked by another "
     "thread. "},
    {H(440),
     "DDERR_SURFACEISOBSCURED Access to the surface is refused because the surface is obscured. "},
    {H(450),
     "DDERR_SURFACELOST Access to the surface is refused because the surface memory is gone. Call "
     "the IDirectDrawSurface4::Restore method on this surface to restore the memory associated "
     "with it. "},
    {H(460), "DDERR_SURFACENOTATTACHED The requested surface is not attached. "},
    {H(470), "DDERR_TOOBIGHEIGHT The height requested by DirectDraw is too large. "},
    {H(480), "DDERR_TOOBIGSIZE The size requested by DirectDraw is too large. "},
    {H(490), "DDERR_TOOBIGWIDTH The width requested by DirectDraw is too large. "},
    {0x80004001u, "DDERR_UNSUPPORTED The operation is not supported. "},
    {H(510), "DDERR_UNSUPPORTEDFORMAT The pixel format requested is not supported by DirectDraw. "},
    {H(520),
     "DDERR_UNSUPPORTEDMASK The bitmask in the pixel format requested is not supported by "
     "DirectDraw. "},
    {H(590), "DDERR_UNSUPPORTEDMODE The display is currently in an unsupported mode. "},
    {H(537), "DDERR_VERTICALBLANKINPROGRESS A vertical blank is in progress. "},
    {H(695), "DDERR_VIDEONOTACTIVE The video port is not active. "},
    {H(540),
     "DDERR_WASSTILLDRAWING The previous blit operation that is transferring information to or "
     "from this surface is incomplete. "},
    {H(587),
     "DDERR_WRONGMODE This surface cannot be restored because it was created in a different "
     "mode. "},
    {H(560),
     "DDERR_XALIGN The provided rectangle was not horizontally aligned on a required boundary. "},
};
// Stops the build when a row is dropped or added without updating the number. It checks the count
// alone: a mistyped or duplicated code passes, and with a duplicate the later row is never reached
// by the search.
static_assert(sizeof(kDDErrors) / sizeof(kDDErrors[0]) == 107, "107 result codes");

// Tested in prs_MessageBox and nowhere else, so a direct call of Msg_RunBox shows its box even
// while this is false.
bool g_boxesEnabled = true;
// Starts empty, which Msg_RunBox takes as the request for DefaultBox.
MessageBoxFunction g_boxFunction;
// While set, it takes precedence over g_boxFunction in prs_MessageBox; null selects the direct
// route through Msg_RunBox.
ScreenMessageFunction g_screenMessage = nullptr;

// The window layer's box: an SDL box with a display, standard error when headless.
int DefaultBox(const char* text, const char* caption, int) {
  // The box type is dropped on this route, so a value such as kMbIconError reaches an installed
  // box or screen function but not the default box.
  return win_MessageBox(nullptr, text, caption);
}

}  // namespace

// Clamps rather than reports a bad index, so a wrong number shows up as an unrelated message: 40
// becomes 32, the last entry. The result points into the static table and stays valid for the life
// of the program.
const char* Msg_Text(int index) {
  if (index < 0) index = 0;
  if (index > kMessageCount - 1) index = kMessageCount - 1;
  return kMessages[index];
}

// Shows the entry exactly as stored, without formatting, so it suits entries that have no %s or
// %d; in others the conversion would appear literally.
int Msg_Show(int index) { return prs_MessageBox(Msg_Text(index)); }

// For entries whose single conversion is %s, such as 16 and 18. The text lives in a local buffer,
// so a box or screen function must copy it if it needs it after returning.
int Msg_ShowFormatted(int index, const char* text) {
  char buffer[1024];
  // The format comes from the table at run time, so the compiler cannot check the argument against
  // it. A null text is replaced because passing null to %s is undefined. Output longer than 1023
  // characters is cut and still terminated.
  std::snprintf(buffer, sizeof buffer, Msg_Text(index), text ? text : "");
  return prs_MessageBox(buffer);
}

// For entries whose single conversion is %d, such as 3, 15 and 17. Index 17 with value 3 gives "Es
// wurden 3 Texturen nicht freigegeben".
int Msg_ShowFormattedInt(int index, int value) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, Msg_Text(index), value);
  return prs_MessageBox(buffer);
}

// The entry must have %s first and %d second, as 2 and 4 do, because the arguments are passed in
// that order. Index 4 with "wall" and 7 ends in "Name wall ID 7".
int Msg_ShowFormattedTextInt(int index, const char* text, int value) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, Msg_Text(index), text ? text : "", value);
  return prs_MessageBox(buffer);
}

// Linear search in table order, which needs no sorting of the rows. Code 0 is a row of its own and
// yields the DD_OK text, so null means an unlisted code, not success.
const char* Msg_DDErrorText(uint32_t code) {
  for (const DDError& e : kDDErrors) {
    if (e.code == code) return e.text;
  }
  return nullptr;
}

// Chooses one of four layouts by whether the code is listed and whether what is given. Code
// 0x887601C2 with what "Flip" gives "Flip returned  DDERR_SURFACELOST Access to the surface...".
std::string Msg_FormatDDError(uint32_t code, const char* what) {
  char buffer[1024];
  const char* text = Msg_DDErrorText(code);
  if (text) {
    if (what) {
      std::snprintf(buffer, sizeof buffer, "%s returned  %s", what, text);
    } else {
      // The description is passed as an argument, not as the format, so a percent sign in a row
      // would be printed as it stands.
      std::snprintf(buffer, sizeof buffer, "%s", text);
    }
  } else if (what) {
    // Unlisted codes are printed as signed decimals, so failure codes come out negative:
    // 0x88760001 appears as -2005532671. Convert back to 32-bit hex before comparing with the
    // table.
    std::snprintf(buffer, sizeof buffer, "%s returned undefined error %d", what,
                  static_cast<int>(code));
  } else {
    std::snprintf(buffer, sizeof buffer, "undefined error %d", static_cast<int>(code));
  }
  // The return value is a std::string built from the buffer, so the characters are copied before
  // the local array goes away.
  return buffer;
}

// Does not test for success: code 0 produces a DD_OK box, so a caller that wants failures alone
// must check first. The temporary string lives until the full expression ends, which keeps the
// pointer valid while the box is up.
int Msg_ReportDDError(uint32_t code, const char* what) {
  return prs_MessageBox(Msg_FormatDDError(code, what).c_str());
}

// Replaces the previous function completely; there is no stack of handlers and the old one is not
// returned. Anything the callable refers to must outlive its installation, since it is kept until
// the next call here.
void Msg_SetBoxFunction(MessageBoxFunction function) { g_boxFunction = std::move(function); }

// Consults neither the enable flag nor the screen function. That lets a screen function, itself
// called from prs_MessageBox, show the box through here; calling prs_MessageBox instead would lead
// straight back into the screen function.
int Msg_RunBox(const char* text, const char* caption, int type) {
  // An empty std::function tests false, and calling one would throw, so this check must come
  // before the call.
  if (g_boxFunction) return g_boxFunction(text, caption, type);
  return DefaultBox(text, caption, type);
}

// Takes effect with the next prs_MessageBox. The pointer is kept until replaced, so a screen layer
// that shuts down has to pass null before its function stops being usable.
void Msg_SetScreenMessageFunction(ScreenMessageFunction function) { g_screenMessage = function; }

}  // namespace prs

extern "C" {

// The text is taken as finished, not as a format, so the formatting helpers do their work before
// calling here.
int prs_MessageBox(const char* text) {
  // Tested first, so disabling boxes also silences the screen function. The 0 returned here cannot
  // be told apart from a box function that itself returns 0.
  if (!prs::g_boxesEnabled) return 0;
  // The screen function replaces the direct box rather than preceding it, and its result becomes
  // the result of this call.
  if (prs::g_screenMessage) return prs::g_screenMessage(text, "PRS", prs::kMbIconError);
  return prs::Msg_RunBox(text, "PRS", prs::kMbIconError);
}

// Any nonzero value enables boxes, including negative ones. The return value is the argument
// unchanged, not the former setting, so it cannot be used to save and later restore the state.
int prs_EnableMessageBoxes(int on) {
  prs::g_boxesEnabled = on != 0;
  return on;
}

}  // extern "C"
