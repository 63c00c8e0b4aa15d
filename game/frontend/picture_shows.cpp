/*
 * Shows full-screen pictures with timed fades, plays films through an external program, and draws
 * the weapon picture that a film number selects. A slide show blocks its caller: it draws,
 * presents and sleeps in its own loops until it ends, and polls a non-local session while fading
 * and holding. A film runs as a separate process that is waited for, and a failure leaves a text
 * for Movie_Unavailable instead of stopping the game. The weapon show has no loop; its caller
 * loads it, draws it frame by frame with a fade value and frees it.
 */
#include "game/frontend/picture_shows.h"

#include <cstdio>
#include <cstdlib>

#include "game/core/display_modes.h"
#include "game/core/game_loop.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/session_services.h"
#include "game/core/ui_services.h"
#include "game/frontend/menu_frame.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "platform/archive/path_resolver.h"
#include "platform/process/film_player.h"
#include "platform/window/clock.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;

// The weapon show's picture takes the slot of the menu's map sheet.
constexpr int kWeaponPictureSlot = widgets::kMenuMap;

// Why the last film asked for did not show; empty when it did or none was asked for.
std::string g_MovieUnavailable;

// Indexed by video number. ClosingFilm reaches the campaign films at 10 to 13 by adding 9, and
// kChapterFilms names the weapon films from 20 on by number, so moving an entry breaks both.
const char* const kVideoNames[kVideoCount] = {"Intro",       "Intro",        "Intro",
                                              "Intro",       "Intro",        "Intro",
                                              "Intro",       "Intro",        "Intro",
                                              "Intro",       "Kampagne1",    "Kampagne2",
                                              "Kampagne3",   "Kampagne4",    "Intro",
                                              "Intro",       "Intro",        "Intro",
                                              "Intro",       "Intro",        "AtlantischeBallista",
                                              "DickeLuise",  "Doppelkanone", "Feuerballista",
                                              "Intro",       "HeisseGina",   "Hoellenorgel",
                                              "LangerFritz", "Intro",        "Raketenwerfer2",
                                              "Superwaffe",  "Trebuchet",    "Zeppelin",
                                              "Intro"};

// Gives "" where the film table holds "Intro", as at 24 or 28: such a number has a film stem but
// no weapon picture.
const char* WeaponStem(int index) {
  switch (index) {
    case 20: return "AtlantischeBallista";
    case 21: return "DickeLuise";
    case 22: return "Doppelkanone";
    case 23: return "Feuerballista";
    case 25: return "HeisseGina";
    case 26: return "Hoellenorgel";
    case 27: return "LangerFritz";
    case 29: return "Raketenwerfer2";
    case 31: return "Trebuchet";
    case 32: return "Zeppelin";
    default: return "";
  }
}

// Read at chapter x 8 + level.
constexpr uint8_t kChapterFilms[48] = {
    0, 0,  0,  0,  0, 0,  0,  0,  // chapter 0
    0, 0,  27, 0,  0, 0,  31, 0,  // chapter 1: levels 2 and 6
    0, 20, 23, 32, 0, 25, 0,  0,  // chapter 2
    0, 22, 21, 0,  0, 0,  0,  0,  // chapter 3
    0, 26, 29, 0,  0, 0,  0,  0,  // chapter 4
    0, 0,  0,  0,  0, 0,  0,  1,  // chapter 5 (never read)
};

constexpr uint32_t kShowFlags = 0x1010003u;

void Picture(TextureHandle picture) {
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(picture);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
}

// The clamped alpha goes into the top byte over a zero colour, so 128 gives 0x80000000,
// half-transparent black. Unclamped, a value above 255 would lose its high bits in the shift.
void Black(int alpha) {
  prs_SetConstantColor(static_cast<uint32_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha) << 24);
  prs_FillSolidRect(0, 0, 800, 600);
}

void Present() {
  prs_Wait();
  prs_SwapBuffer(8);
}

void PollSession() {
  if (g_Sim.sessionRole != kRoleLocal) Net_PollAndReleaseTurn();
}

// A fade of one second; alpha of the black rectangle by elapsed t.
template <typename Alpha>
void Fade(TextureHandle picture, Alpha alpha) {
  // t follows the clock, so slow frames mean fewer steps, not a longer fade. Each frame is drawn
  // before t advances, so the value for t = 1 is never drawn here; Slideshow_Show draws the end
  // state itself after each fade.
  float t = 0.0f;
  uint32_t last = win_TimeGetTime();
  do {
    PollSession();
    Picture(picture);
    Black(alpha(static_cast<int>(255.0f * (t > 1.0f ? 1.0f : t))));
    Present();
    win_Sleep(10);
    const uint32_t now = win_TimeGetTime();
    t += static_cast<float>(now - last) * 0.001f;
    last = now;
  } while (t < 1.0f);
}

}  // namespace

const char* VideoName(int index) {
  return index >= 0 && index < kVideoCount ? kVideoNames[index] : "";
}

const char* WeaponPictureName(int index) { return WeaponStem(index); }

// Chapter 2, level 3 reads entry 2 * 8 + 3 = 19, which holds 32, the Zeppelin film.
int ChapterFilm(int chapter, int level) {
  if (chapter < 0 || chapter > 4 || level < 0 || level > 7) return 0;
  return kChapterFilms[chapter * 8 + level];
}

// Chapters 1 to 4 give 10 to 13, the Kampagne1 to Kampagne4 entries.
int ClosingFilm(int chapter) { return chapter + 9; }

std::string FilmPath(int index) {
  if (index < 0 || index >= kVideoCount) return {};
  // The player is an outside program: it needs the film as it lies on disk, in any case.
  return zw::ResolveExistingPath(std::string("Videos/") + VideoName(index) + ".bik");
}

// The first argument stays "binkplay" even when the setting names another program; the program to
// run is passed to Process_RunAndWait separately.
std::vector<std::string> FilmPlayerArguments(const std::string& film) {
  return {"binkplay", film, "/Y60", "/R", "/C", "/U3", "/J", "/I102", "/D8"};
}

// A variable that is set but empty counts as unset.
std::string FilmPlayerSetting() {
  const char* named = std::getenv("ZINNWACHT_FILM_PLAYER");
  return named && *named ? named : "binkplay";
}

void Slideshow_Show(const char* file, float holdSeconds) {
  // A closed window or a request to end the program is not held up by pictures; the menu's own
  // quit entry still gets its closing shows.
  if (g_Game.quitFlag && !Ui_QuitRequested()) return;
  TextureHandle picture = prs_LoadMemoryTexture(file, kShowFlags);
  prs_SetScreenDimensions(0, 0, g_Display.width, g_Display.height, 1.0f, 3500.0f);
  Render_Reset2D();
  Picture(picture);
  Black(255);
  Present();
  Fade(picture, [](int f) { return 255 - f; });
  Picture(picture);
  Present();
  win_Sleep(3000);
  // Drops input that came during the fade-in or the three-second sleep, so only input during the
  // hold cuts it short.
  Input_ForgetAnyInput();
  float h = 0.0f;
  uint32_t last = win_TimeGetTime();
  // The body runs at least once, so a hold of 0, as for the logo, still shows one frame before the
  // fade-out.
  do {
    App_PumpMessages();
    PollSession();
    Picture(picture);
    Present();
    win_Sleep(10);
    const uint32_t now = win_TimeGetTime();
    h += static_cast<float>(now - last) * 0.001f;
    last = now;
  } while (g_Input.anyInput == 0 && h < holdSeconds && g_Game.quitFlag == 0);
  Fade(picture, [](int f) { return f; });
  Black(255);
  Present();
  if (picture) prs_FreeTexture(picture);
}

void Slideshow_ShowStartup() {
  Game_SetWidgetInput(false);
  Slideshow_Show("Images/Demo/Logo.jpg", 0.0f);
  Slideshow_Show("Images/Demo/Titelscreen.jpg", 60.0f);
  Game_SetWidgetInput(true);
}

void Slideshow_ShowIdle() {
  static const char* const kFeatures[3] = {"Images/Demo/Features1.jpg", "Images/Demo/Features2.jpg",
                                           "Images/Demo/Features3.jpg"};
  Game_SetWidgetInput(false);
  Slideshow_Show(kFeatures[Rng_Next() % 3], 27.0f);
  Game_SetWidgetInput(true);
}

// Input ends only the hold of the current picture; the next one still follows. If quitFlag is
// already set, a hold ends after one pass and each picture takes about five seconds: one for each
// fade and three of sleep.
void Slideshow_ShowExit() {
  Game_SetWidgetInput(false);
  Slideshow_Show("Images/Demo/Features1.jpg", 27.0f);
  Slideshow_Show("Images/Demo/Features2.jpg", 27.0f);
  Slideshow_Show("Images/Demo/Features3.jpg", 27.0f);
  Game_SetWidgetInput(true);
}

// The old reason is cleared first, so a number past the table leaves none behind.
void Movie_Play() {
  g_MovieUnavailable.clear();
  const int index = g_Game.videoIndex;
  if (index >= kVideoCount) return;  // no film of that number
  // Films are optional: without the film or a player the game goes on, and a page that asked
  // for the film can say why it did not show.
  const std::string film = FilmPath(index);
  if (film.empty()) {
    g_MovieUnavailable = std::string("Der Film fehlt: Videos/") + VideoName(index) +
                         ".bik liegt nicht im Spielordner.";
    return;
  }
  const std::string setting = FilmPlayerSetting();
  const std::string player = Process_ResolveFilmPlayer(setting);
  if (player.empty()) {
    g_MovieUnavailable = "Der Film kann nicht gezeigt werden: der Filmabspieler \"" + setting +
                         "\" fehlt (ZINNWACHT_FILM_PLAYER).";
    return;
  }
  // Only a negative result counts as not started; any other value passes as a film that played.
  if (Process_RunAndWait(player, FilmPlayerArguments(film)) < 0) {
    // \xdf is the single Latin-1 byte for the sharp s. The space after it ends the escape, which
    // would otherwise take in any hex digits that follow.
    g_MovieUnavailable = "Der Filmabspieler \"" + setting + "\" lie\xdf sich nicht starten.";
  }
}

// The pointer leads into g_MovieUnavailable, so it holds only until the next Movie_Play.
const char* Movie_Unavailable() {
  return g_MovieUnavailable.empty() ? nullptr : g_MovieUnavailable.c_str();
}

// The path is built from videoIndex before Game_ChooseVideo(0) chooses another number; keep that
// order. Number 27 loads LangerFritz.jpg.
void WeaponShow_Load() {
  WeaponShow_Free();
  char path[96];
  std::snprintf(path, sizeof path, "images\\MenuItems\\Genie\\%s.jpg",
                WeaponPictureName(g_Game.videoIndex));
  widgets::Art_PutSlot(kWeaponPictureSlot, prs_LoadMemoryTexture(path, 0x1000003u));
  Game_ChooseVideo(0);
}

// fade counts towards the visible picture: 0 draws it under full black, 55 leaves an alpha of 200,
// and 255 or more shows it clear.
void WeaponShow_Draw(int fade) {
  Frame_Begin();
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetRenderSource(widgets::g_InterfaceTextures[kWeaponPictureSlot]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  const int alpha = fade < 0 ? 255 : fade > 255 ? 0 : 255 - fade;
  prs_SetConstantColor(static_cast<uint32_t>(alpha) << 24);
  prs_FillSolidRect(0, 0, 800, 600);
  Frame_Present();
}

void WeaponShow_Free() { widgets::Art_FreeSlot(kWeaponPictureSlot); }

}  // namespace fe
