/*
 * Loads, draws and frees the two screens after a match and works out which medal grades rose. A
 * screen's load must run before its draw, because drawing only reads the interface slots, fonts
 * and statistics prepared there; its free releases the slots and fonts. Each draw call sets up the
 * view anew and presents one whole frame. The medal screen compares the profile's medal word with
 * the earlier one kept in g_MedalResult, through the same two-bit grades that the public helpers
 * unpack.
 */
#include "game/frontend/result_screens.h"

#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/presentation_units.h"
#include "game/frontend/match_stats.h"
#include "game/frontend/menu_frame.h"
#include "game/frontend/text_helpers.h"
#include "game/sim/level_record.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/victory_statistics.h"
#include "game/widgets/interface_art.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/rich_text.h"
#include "renderer/include/prismara.h"

namespace fe {

namespace {

using widgets::g_InterfaceTextures;
using widgets::g_MenuFonts;

// At two bits each, 15 categories take the low 30 bits of a medal word; a 32-bit word has room for
// 16 at most.
constexpr int kMedalCategories = 15;

void FreeSlot(int slot) { widgets::Art_FreeSlot(slot); }

void LoadSlot(int slot, const char* name, uint32_t flags) {
  widgets::Art_LoadSlot(slot, name, flags);
}

void LoadDepthSlot(int slot, const char* name) {
  char path[160];
  DepthArtName(path, sizeof path, name);
  LoadSlot(slot, path, ArtFlagsByDepth());
}

void ViewSetUp() {
  prs_SetScreenDimensions(0, 0, g_Display.width, g_Display.height, 1.0f, 3500.0f);
  Render_Reset2D();
  prs_SetZWrite(1);
  prs_SetConstantZVal(2.0f);
}

// In a hotseat match every human player sits at this machine: a win of any of them is won here.
bool LocalPlayerWon() {
  const LevelRecord& lv = Level_Current();
  if (g_Players[lv.localPlayer & 3].outcome == 1) return true;
  // Other players' wins count only in chapter 5 above level 8. There a seat is taken as human when
  // its platform is not 255 and its skill is 0.
  if (g_Sim.chapter != 5 || g_Sim.level <= 8) return false;
  for (int q = 0; q < kPlayers; ++q) {
    if (lv.platform[q] != 255 && lv.skill[q] == 0 && g_Players[q].outcome == 1) return true;
  }
  return false;
}

// screenValue packs the profile above bit 3 and the picture's grade in the low two bits: 0x23
// means profile 2 and grade 3, gold. A profile past the slots falls back to 0.
int MedalProfile() {
  const int p = g_MedalResult.screenValue >> 4;
  return p < kProfileSlots ? p : 0;
}

}  // namespace

// Word 0x24 is binary 10 01 00, so category 0 has grade 0, category 1 grade 1 and category 2 grade
// 2. A category out of range gives 0.
int Medal_GradeOf(uint32_t word, int category) {
  if (category < 0 || category >= kMedalCategories) return 0;
  return static_cast<int>((word >> (2 * category)) & 3u);
}

// Stores the new grade, not the difference: category 1 going from 1 to 3 adds 3 << 2 = 12. Equal
// or lower grades leave their bits 0. count may be null.
uint32_t Medal_RaisedWord(uint32_t now, uint32_t before, int* count) {
  uint32_t raised = 0;
  int n = 0;
  for (int c = 0; c < kMedalCategories; ++c) {
    const int grade = Medal_GradeOf(now, c);
    if (grade - Medal_GradeOf(before, c) > 0) {
      raised |= static_cast<uint32_t>(grade) << (2 * c);
      ++n;
    }
  }
  if (count) *count = n;
  return raised;
}

int ResultScreen_Load() {
  Game_RestartResultTimer();
  widgets::MenuFont_Load(widgets::MenuFont::kMedium, "images/Fonts/1024Font_12.tga", true, 1);
  widgets::MenuFont_Load(widgets::MenuFont::kLarge, "images/Fonts/1024Font_14.tga", true, 1);
  widgets::MenuFont_Load(widgets::MenuFont::kSmall, "images/Fonts/Font640.tga", false, 1);
  LoadSlot(widgets::kResultBackground, "images/MenuItems/statistik_bck.jpg", 0x1000003u);
  LoadDepthSlot(widgets::kResultButtons2, "mainbuttons02.tga");
  LoadDepthSlot(widgets::kResultButtons3, "mainbuttons03.tga");
  LoadDepthSlot(widgets::kResultButtons5, "mainbuttons05.tga");
  char path[96];
  // The picture's name joins the outcome with the local player's researchScript number, as in
  // gewonnen2.jpg.
  std::snprintf(path, sizeof path, "images/MenuItems/%s%d.jpg",
                LocalPlayerWon() ? "gewonnen" : "verloren",
                Level_Current().researchScript[Level_Current().localPlayer & 3]);
  LoadSlot(widgets::kResultPicture, path, 0x1000000u);
  Screen_SetType(kScreenMainMenu);
  MatchStats_Build();
  return 0;
}

int ResultScreen_DrawOutcome() {
  const int w = g_Display.width;
  const int h = g_Display.height;
  ViewSetUp();
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kResultPicture]);
  const float t = g_Game.resultScreenTime * 255.0f;
  // The limits are tested before the cast because converting a negative or too large float to an
  // unsigned integer is undefined. A time of 0.5 gives a = 127 and g = 128, so the ground darkens
  // from white to black while the picture gains opacity over it.
  const uint32_t a = t >= 255.0f ? 255u : t <= 0.0f ? 0u : static_cast<uint32_t>(t);
  const uint32_t g = 255u - a;
  const uint32_t grey = g << 16 | g << 8 | g;
  prs_SetConstantColor(0xFF000000u | grey);
  prs_FillSolidRect(0, 0, 800, 600);
  prs_SetConstantColor(a << 24 | 0xFFFFFFu);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  prs_SetFont(widgets::g_MenuFonts.small);
  prs_SetConstantColor(0xC0F5F5FFu);
  prs_SetTextMode(2);
  prs_DrawText(w - 8, h - 24, Phrase_Get(635));
  prs_SetConstantColor(0xC0000000u | grey);
  prs_FillSolidRect(140, 31, 520, 60);
  prs_SetFont(widgets::g_MenuFonts.large);
  prs_SetConstantColor(0xE0F5F5FFu);
  prs_SetTextMode(3);
  prs_DrawText(w / 2, 50, Phrase_Get(LocalPlayerWon() ? 466 : 467));
  prs_Wait();
  prs_SwapBuffer(8);
  return 0;
}

int ResultScreen_DrawStats() {
  ViewSetUp();
  MatchStats_Draw();
  prs_Wait();
  prs_SwapBuffer(8);
  return 0;
}

// Slots go by number here but by name in the load, so a change to those constants must be followed
// here and in MedalScreen_Free.
int ResultScreen_Free() {
  for (int slot = 0; slot <= 4; ++slot) FreeSlot(slot);
  widgets::MenuFont_Free(widgets::MenuFont::kMedium);
  widgets::MenuFont_Free(widgets::MenuFont::kLarge);
  widgets::MenuFont_Free(widgets::MenuFont::kSmall);
  return 0;
}

int MedalScreen_Load() {
  static const char* const kPictures[4] = {nullptr, "images/MenuItems/medaille_bronze.jpg",
                                           "images/MenuItems/medaille_silber.jpg",
                                           "images/MenuItems/medaille_gold.jpg"};
  Game_RestartResultTimer();
  widgets::MenuFont_Load(widgets::MenuFont::kMedium, "images/Fonts/1024Font_14.tga", true, 1);
  const char* picture = kPictures[g_MedalResult.screenValue & 3];
  // Freed even when the grade is 0 and has no picture, so that the result screen's background
  // cannot stay in the slot.
  FreeSlot(widgets::kResultBackground);
  if (picture)
    widgets::Art_PutSlot(widgets::kResultBackground, prs_LoadMemoryTexture(picture, 0x1000000u));
  LoadDepthSlot(widgets::kResultButtons2, "0640Karte.tga");
  return 0;
}

int MedalScreen_Draw() {
  const int profile = MedalProfile();
  int count = 0;
  const uint32_t raised =
      Medal_RaisedWord(g_Profile.medals[profile], g_MedalResult.wordBefore, &count);
  ViewSetUp();
  prs_SetConstantColor(kWhite);
  prs_SetRenderSource(widgets::g_InterfaceTextures[widgets::kResultBackground]);
  prs_DrawBitmapRect(0, 0, 0, 0, 800, 600);
  // The panel grows with the list, which is why the count is needed first: three medals give (3 +
  // 4) * 20 = 140, with the name at 60 and the lines at 80, 100 and 120.
  widgets::Panel_DrawBackground(140, 40, 520, (count + 4) * 20);
  prs_SetFont(widgets::g_MenuFonts.medium);
  prs_SetConstantColor(0xFFF5F5FFu);
  prs_SetTextMode(3);
  const int x = g_Display.width / 2;
  char name[24];
  Text_Copy(g_Profile.names[profile], name);
  prs_DrawText(x, 60, name);
  int y = 80;
  char line[160];
  // One pass per grade lists gold first, then silver and bronze, with categories in order inside
  // each. Grades 1 to 3 take phrases 564 to 566.
  for (int grade = 3; grade >= 1; --grade) {
    for (int c = 0; c < kMedalCategories; ++c) {
      if (Medal_GradeOf(raised, c) != grade) continue;
      std::snprintf(line, sizeof line, "%s (%s)", Phrase_Get(442 + c), Phrase_Get(563 + grade));
      prs_DrawText(x, y, line);
      y += 20;
    }
  }
  prs_Wait();
  prs_Flip();
  return 0;
}

int MedalScreen_Free() {
  FreeSlot(0);
  FreeSlot(2);
  widgets::MenuFont_Free(widgets::MenuFont::kMedium);
  return 0;
}

}  // namespace fe
