/*
 * Loads what one level needs on top of the shared assets and releases it again at the end of the
 * match. LevelAssets_Load clears the terrain, resets the day and camera state, then fills
 * g_LevelHandles, g_SceneRoots and g_LevelTerrain, ending with 1 or 0.
 * LevelAssets_ScatterDecorations and Level_AfterCastlesPlaced run later, once heights and castles
 * exist. LevelAssets_Free undoes the load through the stored handles and, for textures without a
 * handle, through ranges of texture ids. A load drops the old handles without freeing them, so
 * LevelAssets_Free has to run before the next one.
 */
#include "game/world/level_assets.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_state.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/sim/int_math.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/terrain_scatter.h"
#include "game/world/day_cycle.h"
#include "game/world/game_frame.h"
#include "game/world/landscape.h"
#include "game/world/level_terrain.h"
#include "game/world/shared_assets.h"
#include "game/world/world_files.h"
#include "renderer/include/prismara.h"

namespace world {

// A row's first four colours are equal; the fifth is given apart.
#define ZW_ROW2(first, fifth) \
  { \
    { first, first, first, first, fifth } \
  }

// Rows are picked by the colour number in the level record, so their order is fixed. Rows 13, 15
// and 16 repeat rows 0, 2 and 3; they are still separate numbers a level may use. The values are
// ARGB with full alpha.
const PlayerColour kPlayerColourTable[kPlayerColourRows] = {
    ZW_ROW2(0xFFFF3237, 0xFF800000), ZW_ROW2(0xFF46AAF0, 0xFF1E5274),
    ZW_ROW2(0xFF00C80F, 0xFF004000), ZW_ROW2(0xFFFFFF05, 0xFFE0E000),
    ZW_ROW2(0xFF80E080, 0xFF80E080), ZW_ROW2(0xFF008000, 0xFF008000),
    ZW_ROW2(0xFFBDBD54, 0xFFBDBD54), ZW_ROW2(0xFF606000, 0xFF606000),
    ZW_ROW2(0xFF96DCF4, 0xFF466E78), ZW_ROW2(0xFF46DCD2, 0xFF236E69),
    ZW_ROW2(0xFFE08000, 0xFFE08000), ZW_ROW2(0xFF800000, 0xFF800000),
    ZW_ROW2(0xFF465AFA, 0xFF232A78), ZW_ROW2(0xFFFF3237, 0xFF800000),
    ZW_ROW2(0xFF00B4FA, 0xFF002060), ZW_ROW2(0xFF00C80F, 0xFF004000),
    ZW_ROW2(0xFFFFFF05, 0xFFE0E000)};

CameraOrbit g_CameraOrbit;
// Owns the textures, fonts and lights it points to. LevelAssets_Load zeroes it and
// LevelAssets_Free frees and nulls the entries.
LevelHandles g_LevelHandles;

namespace {

// Indexed by map number. Each name is used twice, for the stage object's .6qm file and for its
// .tex container, so a new name needs both files.
const char* const kStageNames[28] = {
    "b_ga_01", "b_ga_01", "b_ga_01", "b_ga_01", "b_ga_01", "b_ga_01", "b_a_01",
    "b_wi_01", "b_wi_02", "b_wi_02", "b_wi_02", "b_wi_02", "b_wi_03", "b_a_01",
    "b_s_01",  "b_s_01",  "b_s_01",  "b_s_01",  "b_s_03",  "b_s_02",  "b_a_01",
    "b_v_01",  "b_v_01",  "b_v_01",  "b_v_01",  "b_v_01",  "b_v_01",  "b_a_01"};

// In the game's 8-bit code page.
const char kDigitSet[] = "0123456789";
// The literal is split so that the hexadecimal escapes stand apart. An escape takes in all
// hexadecimal digits that follow it, so \xDF needs the space or another non-digit after it.
const char kMainSet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;_+-*/=()[]<>\"'$%&#"
    "\xC4\xD6\xDC\xE4\xF6\xFC\xDF ";

// Builds the character set of the small kerning font: the 94 codes 33 to 126 with two of them
// swapped, then six umlauts, 100 characters in all. The umlauts come in another order than in
// kMainSet and there is no sharp s or space, so the two sets cannot stand in for each other.
std::string KerningSet() {
  std::string s;
  for (int c = 33; c <= 126; ++c) {
    // The apostrophe's place holds a backtick and the backtick's place an acute accent (0xB4), so
    // the finished set contains no plain apostrophe.
    if (c == '\'') {
      s += '`';
    } else if (c == '`') {
      s += '\xB4';
    } else {
      s += static_cast<char>(c);
    }
  }
  s += "\xF6\xE4\xFC\xD6\xC4\xDC";
  return s;
}

// The pattern must hold exactly one int conversion. A result longer than 159 characters is cut off
// by snprintf. With "Level/Level%.2d" and 7 it gives "Level/Level07".
std::string Format(const char* pattern, int value) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Like the three loaders below, passes the name to Assets_NoteName before loading, so the name is
// noted even when the load fails. New loads should go through these helpers to keep that true.
TextureHandle LoadMemoryTexture(const std::string& name, uint32_t flags) {
  Assets_NoteName(name);
  return prs_LoadMemoryTexture(name.c_str(), flags);
}

TextureHandle LoadTexture(const std::string& name, TextureId id, uint32_t flags) {
  Assets_NoteName(name);
  return prs_LoadTexture(name.c_str(), id, flags);
}

int LoadContainer(const std::string& name) {
  Assets_NoteName(name);
  return prs_LoadTextureImage(name.c_str());
}

ObjectHandle LoadObject(const std::string& name, int value) {
  Assets_NoteName(name);
  return prs_LoadObject(name.c_str(), value, 10000.0);
}

// Takes the handle by reference and nulls it, so freeing the same slot twice does nothing the
// second time.
void FreeTexture(TextureHandle& t) {
  if (t) prs_FreeMemoryTexture(t);
  t = nullptr;
}

// Not the same test as LargeArt: at a width of 800 this is true and LargeArt is false, so the
// fonts, talking head and talk frame are the large ones while the interface art is the 0640 set.
bool Wide() { return g_Display.width != 640; }
// The interface draws its small art set up to 800 wide and the large one above: the pictures
// its records cut from are those of the same set.
bool LargeArt() { return g_Display.width >= 1024; }
bool Deep() { return g_Settings.screenDepth == 32; }

// A kerning font whose advances come from a second font made from the same picture with the
// first further value 0.
FontHandle KerningWithOwnAdvances(const std::string& name, TextureHandle texture, int cw, int ch,
                                  int spacing, int empty) {
  // The returned font keeps using the caller's texture, which must therefore outlive it. The
  // second font and its texture are only needed for the copy and are freed here. If the second
  // font cannot be made, the first is returned with its own advances.
  FontHandle kept = prs_MemoryFont_CreateKerning(kMainSet, texture, cw, ch, spacing, empty);
  TextureHandle second = LoadMemoryTexture(name, 0x1000003);
  FontHandle other = prs_MemoryFont_CreateKerning(kMainSet, second, cw, ch, 0, empty);
  if (kept && other) {
    // Copies the values of all 255 x 255 character pairs. Code 0 is left out because it ends a
    // string. The get and set calls name no font, so the current font is switched before each of
    // them; swapping the order would write a font's values back into itself.
    for (int a = 1; a <= 255; ++a) {
      for (int b = 1; b <= 255; ++b) {
        FontCharInfo info{};
        info.size = 8;
        info.character = static_cast<uint8_t>(a);
        info.following = static_cast<uint8_t>(b);
        prs_SetFont(other);
        prs_GetCharInfo(&info);
        prs_SetFont(kept);
        prs_SetCharInfo(&info);
      }
    }
  }
  if (other) prs_FreeFont(other);
  FreeTexture(second);
  return kept;
}

// Fills the same four slots in either branch, so users pick a font by its index and need not know
// the screen width. Slot 3 is a digits-only font of fixed width in both.
void LoadFonts() {
  LevelHandles& h = g_LevelHandles;
  // Static, so the set is built once and the pointer handed to the font stays valid after this
  // function returns.
  static const std::string kKerning = KerningSet();
  if (!Wide()) {
    h.fontTextures[0] =
        LoadMemoryTexture("images/Fonts/font_verdana_6_white_outline.tga", 0x1000003);
    h.fonts[0] = prs_MemoryFont_CreateProportional(kMainSet, h.fontTextures[0], 18, 20, 0, 5);
    h.fontTextures[1] = LoadMemoryTexture("images/Fonts/font_verdana_8_blackborder.tga", 0x1000003);
    h.fonts[1] = prs_MemoryFont_CreateProportional(kMainSet, h.fontTextures[1], 18, 20, 0, 5);
    h.fontTextures[2] = LoadMemoryTexture("images/Fonts/font_verdana_4_white.tga", 0x1000003);
    h.fonts[2] = prs_MemoryFont_CreateKerning(kKerning.c_str(), h.fontTextures[2], 12, 12, 1, 3);
    h.fontTextures[3] = LoadMemoryTexture("images/Fonts/0640FontNumber.tga", 0x1000003);
    h.fonts[3] = prs_MemoryFont_CreateFixed(kDigitSet, h.fontTextures[3], 17, 24, 17);
    return;
  }
  const std::string f0 = "images/Fonts/1024Font_14_outline.tga";
  const std::string f1 = "images/Fonts/1024Font_18_outline.tga";
  h.fontTextures[0] = LoadMemoryTexture(f0, 0x1000003);
  h.fonts[0] = KerningWithOwnAdvances(f0, h.fontTextures[0], 20, 20, 0, 7);
  h.fontTextures[1] = LoadMemoryTexture(f1, 0x1000003);
  // The spacing of 1 goes to the first font only; its pair values are then replaced by those of a
  // font made with spacing 0.
  h.fonts[1] = KerningWithOwnAdvances(f1, h.fontTextures[1], 25, 25, 1, 8);
  h.fontTextures[2] = LoadMemoryTexture("images/Fonts/1024Font_12.tga", 0x1000003);
  h.fonts[2] = prs_MemoryFont_CreateKerning(kMainSet, h.fontTextures[2], 20, 20, 1, 7);
  h.fontTextures[3] = LoadMemoryTexture("images/Fonts/1024FontNumber.tga", 0x1000003);
  h.fonts[3] = prs_MemoryFont_CreateFixed(kDigitSet, h.fontTextures[3], 28, 40, 28);
}

// Fills slots 0 to 7 of hudArt. Pictures come from a folder chosen by colour depth and carry a
// prefix chosen by width: map 0 at 1024 wide and 32 bits loads
// "images/MenuItems/32Bit/1024Steinblende_Grass.tga" into slot 0.
void LoadHudArt(int mapNumber) {
  LevelHandles& h = g_LevelHandles;
  const int depth = Deep() ? 32 : 16;
  const uint32_t flags = Deep() ? 0x1010003 : 0x1000003;
  const char* width = LargeArt() ? "1024" : "0640";
  auto art = [&](const std::string& stem) {
    char name[160];
    std::snprintf(name, sizeof name, "images/MenuItems/%dBit/%s%s.tga", depth, width, stem.c_str());
    return LoadMemoryTexture(name, flags);
  };
  h.hudArt[0] = art(std::string("Steinblende_") + Level_LandscapeName(mapNumber));
  h.hudArt[1] = art("Mittelblende");
  h.hudArt[2] = art("Karte");
  // Below 1024 wide the slot gets a second copy of "Karte". It is a texture of its own, not a
  // shared handle, so LevelAssets_Free can free slots 2 and 3 separately.
  h.hudArt[3] = LargeArt() ? art("Kompass") : art("Karte");
  h.hudArt[4] = art("Buttons1");
  h.hudArt[5] = art("Buttons2");
  h.hudArt[6] = art("Magieblende");
  h.hudArt[7] = art("Zeppelinblende");
  h.countDown = LoadMemoryTexture(
      LargeArt() ? "images/MenuItems/1024CountDown.tga" : "images/MenuItems/0640CountDown.tga",
      0x1000003);
  h.helpPicture = LoadMemoryTexture("images/Demo/Spielhilfe.jpg", 0);
}

// Hangs the stage, three cloud layers, the star field and the players' nodes under skyRoot.
// Missing stage or cloud models are tolerated and leave a null handle. A missing root or a node
// that cannot be created returns false; nodes made before that stay in g_SceneRoots for
// LevelAssets_Free.
bool LoadSkyObjects(int mapNumber) {
  SceneRoots& s = g_SceneRoots;
  if (!s.skyRoot) return false;
  s.stageObject =
      LoadObject(std::string("Objects/Buehnen/") + Level_StageName(mapNumber) + ".6qm", 5000);
  if (s.stageObject) prs_AddChildObject(s.stageObject, s.skyRoot, 0, 0, 0, 0, 10000.0f);
  static const int kValues[3] = {5001, 5002, 5001};
  for (int i = 0; i < 3; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Objects/Wolken/WolkenLayer%.2d_%.2d.6qm", 1, i + 1);
    s.cloudLayer[i] = LoadObject(name, kValues[i]);
    if (s.cloudLayer[i]) prs_AddChildObject(s.cloudLayer[i], s.skyRoot, 0, -100.0f, 0, 0, 10000.0f);
  }
  for (ObjectHandle o : {s.stageObject, s.cloudLayer[0], s.cloudLayer[1], s.cloudLayer[2]}) {
    if (!o) continue;
    o->groupRadius = 10000.0f;
    o->flags |= PRS_OBJ_FOG;
  }
  // The star field hangs below a tilted parent, so the tilt stays fixed while the field's own
  // rotation can change.
  s.starTilt = prs_AddNullObject(s.skyRoot, 0, 0, 0, 0, 10000.0f);
  if (!s.starTilt) return false;
  s.starTilt->rotations[0].angle = 0.5854f;
  s.starField = prs_AddNullObject(s.starTilt, 0, 0, 0, 0, 10000.0f);
  if (!s.starField) return false;
  static int32_t kStarTextures[7] = {50, 51, 52, 53, 54, 55, -1};
  // Turns the empty node into a drawable object by hand. Its texture list, ended by -1, and its
  // nodes are static data the object does not own, which is why LevelAssets_Free takes them away
  // again before freeing it.
  ObjectHandle f = s.starField;
  f->type = PRS_OBJECT_6QM_E;
  f->groupRadius = f->ownRadius = 1000000.0f;
  f->flags |= 4u | PRS_OBJ_Z_WRITE_OFF;
  f->flags = (f->flags & ~PRS_OBJ_Z_COMPARE_MASK) | 0x40u;
  f->flags |= PRS_OBJ_FOG;
  f->textureList = kStarTextures;
  // The limit is a squared distance: 100000000 is 10000 squared.
  f->chain.maxDistanceSquared = 100000000.0f;
  f->nodes = &g_StarField[0];
  for (int p = 0; p < 4; ++p) {
    s.castleNode[p] = prs_AddNullObject(s.skyRoot, 0, 0, 0, 0, 10000.0f);
    if (!s.castleNode[p]) return false;
  }
  for (int p = 0; p < 4; ++p) {
    s.groundNode[p] = prs_AddNullObject(s.skyRoot, 0, 0, 0, 0, 10000.0f);
    if (!s.groundNode[p]) return false;
  }
  return true;
}

// The light picture is unpacked into the 256 terrain light maps.
void LoadLightMaps(const std::string& name) {
  TextureHandle picture = LoadMemoryTexture(name, 0x1000003);
  if (!picture) return;
  TextureLockInfo lock{};
  // If the picture is missing or cannot be locked, the light maps keep the zeros from
  // LevelTerrain_Clear and the level still loads. The picture is freed on either path once it was
  // loaded.
  if (prs_LockTexture(picture, &lock, PRS_LOCK_READ) == 1) {
    Terrain_UnpackLightMaps(lock, g_DoubleBlendAvailable == 1);
    prs_UnlockTexture(picture);
  }
  prs_FreeMemoryTexture(picture);
}

// Paints one 128 x 64 flag per player, then loads the crests. The background is drawn tinted with
// the player's first colour, and the crest picture is scaled from 64 x 64 to 48 x 48 and set at
// (34, 8), leaving 8 pixels above and below. The flags take texture ids 60 to 63, which
// mesh_drawing.cpp relies on.
void BuildFlags() {
  LevelHandles& h = g_LevelHandles;
  TextureHandle background = LoadMemoryTexture("images/Special/FlaggeBackground.bmp", 1);
  for (int p = 0; p < 4; ++p) {
    // Only the low four bits count, giving crest 1 to 16: a value of 0x13 gives 3 + 1 = 4 and so
    // "Wappen04.tga".
    const int crest = (g_Players[p].coatOfArms & 0x0F) + 1;
    TextureHandle picture =
        LoadMemoryTexture(Format("images/Wappen/Wappen%.2d.tga", crest), 0x1000003);
    // A colour number past the table falls back to row 0.
    const int colour =
        Level_Current().colour[p] < kPlayerColourRows ? Level_Current().colour[p] : 0;
    prs_SetConstantColor(kPlayerColourTable[colour].colours[0]);
    prs_SetRenderSource(background);
    prs_SetBlendMode(1);
    h.flags[p] = prs_CreateTexture(128, 64, 0x4000018, 60 + p);
    if (h.flags[p]) {
      prs_SetRenderDest(h.flags[p]);
      prs_DrawBitmapRect(0, 0, 0, 0, 128, 64);
      // Back to white before the crest is drawn, or the crest would take on the player's tint as
      // well. The reset after this block covers the case where the flag texture was not created.
      prs_SetConstantColor(0xFFFFFFFFu);
      prs_SetRenderSource(picture);
      prs_StretchBitmapRect(0, 0, 34, 8, 64, 64, 48, 48);
      prs_SetMaxMipMapCount(h.flags[p], 3);
    }
    prs_SetConstantColor(0xFFFFFFFFu);
    FreeTexture(picture);
  }
  FreeTexture(background);
  // The pictures above were freed after painting, so the crests are loaded afresh and kept.
  for (int p = 0; p < 4; ++p) {
    const int crest = (g_Players[p].coatOfArms & 0x0F) + 1;
    h.crests[p] = LoadMemoryTexture(Format("images/Wappen/Wappen%.2d.tga", crest), 0x1000003);
  }
}

// The fixed ids must not overlap: trees take 40 to 48, flags 60 to 63, the crater 64 and the
// shields 65 to 68. Textures loaded here without a kept handle, such as 1599, are released by id
// range in LevelAssets_Free.
void LoadLevelTextures(int mapNumber) {
  LevelHandles& h = g_LevelHandles;
  static const char* const kTrees[9] = {"1_1", "2_1", "3_1", "1_2", "2_2",
                                        "3_2", "1_3", "2_3", "3_3"};
  for (int i = 0; i < 9; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "images/Trees/Level%.2d_%s.tga", mapNumber, kTrees[i]);
    h.trees[i] = LoadTexture(name, 40 + i, 0x400001B);
  }
  BuildFlags();
  h.crater = LoadTexture("images/PartikelTextures/BodenKrater.tga", 64, Deep() ? 0x1019B : 0x19B);
  for (int i = 0; i < 4; ++i) {
    h.shields[i] =
        LoadTexture(Format("images/Special/Shield%d.tga", i + 1), 65 + i, Deep() ? 0x1001B : 0x1B);
  }
  h.talkFrame = LoadMemoryTexture(
      Wide() ? "images/MenuItems/1024TalkBlende.tga" : "images/MenuItems/0640TalkBlende.tga", 0x1B);
  const std::string land = Level_LandscapeName(mapNumber);
  LoadContainer("Graphics/GebaeudeSet_" + land + ".tex");
  LoadContainer("Graphics/BodenSet_" + land + ".tex");
  LoadTexture("images/Special/Beleuchtung.bmp", 1599, 0x3000010);
  LoadContainer("Graphics/Waffen.tex");
  LoadContainer("Graphics/Schatten.tex");
  if (TextureHandle t = prs_GetTexture(520)) {
    // The first call sets the flags to 0 merely to learn the old ones, which it returns; the
    // second puts them back with 0x8000 added.
    const uint32_t old = prs_ChangeTextureFlags(t, 0);
    prs_ChangeTextureFlags(t, old | 0x8000);
  }
}

// The row order is a contract with LightSlot in mesh_drawing.cpp: two sun lights, two cloud
// lights, two interface lights. The sun lights start on and the other four off.
void MakeLights() {
  LevelHandles& h = g_LevelHandles;
  prs_SetLightColorAmbient(0xFF3C3C3Cu);
  struct LightRow {
    float x, y, z;
    uint32_t colour;
    int value;
  };
  // The renderer reads the value word's bits as a float.
  auto bits = [](float f) {
    int v;
    // memcpy keeps the bit pattern, where a cast would convert the number: 2000.0f becomes
    // 0x44FA0000, not 2000.
    std::memcpy(&v, &f, sizeof v);
    return v;
  };
  const LightRow rows[6] = {
      {1, 1, 1, 0xFFA0A0A0u, bits(2000.0f)}, {1, 1, 1, 0xFFA0A0A0u, bits(2800.0f)},
      {0, 1, 0, 0xFFFFFFFFu, bits(2000.0f)}, {0, -1, 0, 0xFFFFFFFFu, bits(2000.0f)},
      {1, 1, 1, 0xFFFFFFFFu, bits(4.0f)},    {0, 1, 0, 0xFFFFFFFFu, bits(2900.0f)}};
  for (int i = 0; i < 6; ++i) {
    h.lights[i] =
        prs_AddDirectionalLight(rows[i].x, rows[i].y, rows[i].z, rows[i].colour, rows[i].value);
    if (i >= 2 && h.lights[i]) h.lights[i]->flags |= PRS_LIGHT_FLAG_OFF;
  }
}

// Unlinks the object from its parent before freeing it, so the parent's child list does not keep a
// dangling pointer, then nulls the caller's handle.
void FreeIfSet(ObjectHandle& o) {
  if (!o) return;
  prs_RemoveChildObject(o);
  prs_FreeObject(o);
  o = nullptr;
}

}  // namespace

// Six maps of one landscape are followed by one Alien map: 6, 13, 20 and 27. Numbers outside 0 to
// 27 also give Alien. The word becomes part of file names, so changing it means renaming files.
const char* Level_LandscapeName(int mapNumber) {
  if (mapNumber >= 0 && mapNumber <= 5) return "Grass";
  if (mapNumber >= 7 && mapNumber <= 12) return "Wueste";
  if (mapNumber >= 14 && mapNumber <= 19) return "Schnee";
  if (mapNumber >= 21 && mapNumber <= 26) return "Vulkan";
  return "Alien";
}

const char* Level_StageName(int mapNumber) {
  return mapNumber >= 0 && mapNumber < 28 ? kStageNames[mapNumber] : kStageNames[0];
}

// Missing files do not stop the load; the result is gathered and returned at the end. An
// out-of-range number returns early, with the terrain cleared but the handles untouched. When only
// the scene nodes fail, the result is 0 and *unreadFile stays empty.
int LevelAssets_Load(int mapNumber, std::string* unreadFile) {
  LevelTerrain_Clear();
  const std::string stem = Format("Level/Level%.2d", mapNumber);
  // Only the first failure is kept: once a name is set, later ones are ignored.
  auto unread = [&](const std::string& name) {
    if (unreadFile != nullptr && unreadFile->empty()) *unreadFile = name;
  };
  if (unreadFile != nullptr) unreadFile->clear();
  if (mapNumber < 0 || mapNumber > 27) {
    unread(stem + ".pln");
    return 0;
  }
  Game_SetPause(false);
  g_DayCycle.shadingPhase = 0;
  g_DayCycle.phaseTimeLeft = 512;
  g_DayCycle.lastDrawnDay = 0;
  DayCycle_ResetEffectColours();
  // Pitch and distance start with current and previous values apart, yaw with both equal.
  // Level_AfterCastlesPlaced sets the yaw again when the local castle's place is known.
  g_CameraOrbit.pitch = 0.5f;
  g_CameraOrbit.previousPitch = 0.8f;
  g_CameraOrbit.distance = 150.0f;
  g_CameraOrbit.previousDistance = 600.0f;
  g_CameraOrbit.yaw = g_CameraOrbit.previousYaw = 0.0f;
  // The shop's preview of an earlier match (its item, its model in the earlier local player's
  // colours) would otherwise stand when the same item is highlighted again.
  ShopPreview_Release();
  Shading_Load(mapNumber);
  // Without the doubling blend the brightness has to be in the data itself; LoadLightMaps follows
  // the same rule for the light maps.
  if (g_DoubleBlendAvailable == 0) Shading_DoubleLightColumns();
  prs_SetYAxis(1);

  LevelHandles& h = g_LevelHandles;
  std::memset(&h, 0, sizeof h);
  const int talk = Wide() ? 128 : 80;
  h.talkingHead = prs_CreateMemoryTexture(talk, talk, 0x1000043);
  LoadFonts();
  LoadHudArt(mapNumber);
  const bool nodes = LoadSkyObjects(mapNumber);

  // One buffer serves all level files, and the parsers judge the read by its size alone. The five
  // sizes differ (65540, 16384, 6144, 12288 and 4096 bytes), so one file's bytes cannot pass for
  // another's.
  std::vector<uint8_t> bytes;
  int terrainOk = 1;
  World_ReadWholeFile(stem + ".pln", kPlnBytes, &bytes);
  terrainOk &= Terrain_ParsePln(bytes.data(), bytes.size());
  if (!terrainOk) unread(stem + ".pln");
  World_ReadWholeFile(stem + ".alp", kAlpBytes, &bytes);
  Terrain_ParseExact(bytes.data(), bytes.size(), g_LevelTerrain.alpha, kAlpBytes);
  LoadLightMaps(stem + ".jpg");
  World_ReadWholeFile(stem + ".him", kHimBytes, &bytes);
  Terrain_ParseExact(bytes.data(), bytes.size(), g_LevelTerrain.skyColours, kHimBytes);

  prs_SetScreenDimensions(0, 0, 640, 480, 1.0f, 10000.0f);
  LoadContainer(std::string("Graphics/") + Level_StageName(mapNumber) + ".tex");
  LoadContainer("Graphics/Wolken.tex");
  // The container's return value is used as the number of ground textures, so it must be loaded
  // before Terrain_BuildMaterials, which looks them up from id 1000 on.
  const int groundTextures = LoadContainer(Format("Graphics/Level%.2d.tex", mapNumber));
  if (g_RendererState.maxTextureWidth > 1024) g_RendererState.maxTextureWidth = 1024;
  Terrain_BuildMaterials(groundTextures, g_RendererState.maxTextureWidth);
  LoadLevelTextures(mapNumber);
  prs_InitSorttable(15, 0x100000);
  prs_SetSortScaleValue(25.0f);
  if (g_SceneRoots.landSpriteObject) g_SceneRoots.landSpriteObject->flags |= PRS_OBJ_HIDDEN;

  World_ReadWholeFile(stem + ".tre", kTreBytes, &bytes);
  Terrain_ParseExact(bytes.data(), bytes.size(), g_LevelTerrain.decorationWeights, kTreBytes);
  World_ReadWholeFile(stem + ".hmm", kHmmBytes, &bytes);
  // Like .pln, this file is required. The .alp, .him and .tre files are not: their grids are just
  // left at zero.
  if (!Terrain_ParseExact(bytes.data(), bytes.size(), g_LevelTerrain.flagMap, kHmmBytes)) {
    terrainOk = 0;
    unread(stem + ".hmm");
  }
  MakeLights();
  Landscape_ClearTiles();
  // A lesson (chapter 6) shows the tutorial button and its sheets from the first frame on.
  if (g_Sim.chapter == 6) Hud_LoadButtonSheets();
  // One bad required file clears the whole terrain, including grids that were read well, so no
  // half-loaded level remains.
  if (!terrainOk) LevelTerrain_Clear();
  g_FrameState.startMessageTime = 0.0f;  // every match opens with its message
  return nodes && terrainOk ? 1 : 0;
}

void LevelAssets_ScatterDecorations() {
  // Scratch memory for the duration of the call only.
  std::vector<uint32_t> work(10000);
  Terrain_ScatterDecorations(g_LevelTerrain.decorationWeights, work.data(), 2000);
}

// Turns the camera by the middle of the local player's castle box. The integer angle counts 4096
// steps to a full turn, so 1024 becomes 1.571, plus half a turn: 4.712 radians.
void Level_AfterCastlesPlaced() {
  const PlayerRecord& local = g_Players[g_Sim.localPlayer & 3];
  const int cx = (local.boxXMin + local.boxXMax) >> 1;
  const int cz = (local.boxZMin + local.boxZMax) >> 1;
  const int a = Math_IntAtan2(cx, -cz);
  const float yaw = static_cast<float>(a) / 4096.0f * 6.2831853f + 3.14159265f;
  g_CameraOrbit.yaw = g_CameraOrbit.previousYaw = yaw;
  for (int p = 0; p < 4; ++p) {
    // Each plane is a direction (0, -1, 0) followed by a point at the castle's base height. The
    // factor is 5/256, so a base height of 512 gives 10.0.
    float* plane = g_LevelHandles.shadowPlanes[p];
    plane[0] = 0.0f;
    plane[1] = -1.0f;
    plane[2] = 0.0f;
    plane[3] = 0.0f;
    plane[4] = static_cast<float>(g_Players[p].baseHeight) * 0.01953125f;
    plane[5] = 0.0f;
  }
}

int LevelAssets_Free() {
  Sim_ResetTickCounter();
  g_FrameState.viewDrawn = false;  // the match's frames are over
  Game_SetPause(false);
  SceneRoots& s = g_SceneRoots;
  LevelHandles& h = g_LevelHandles;
  FreeTexture(h.talkingHead);
  for (ObjectHandle& c : s.cloudLayer) FreeIfSet(c);
  FreeIfSet(s.stageObject);
  for (int p = 0; p < 4; ++p) {
    // Both child links are cut first, so freeing the node cannot reach objects still hanging below
    // it.
    for (ObjectHandle* n : {&s.castleNode[p], &s.groundNode[p]}) {
      if (!*n) continue;
      (*n)->firstChild[0] = (*n)->firstChild[1] = nullptr;
      FreeIfSet(*n);
    }
  }
  // Made an empty node again before it is freed, so the renderer does not find the static star
  // data through it. The field goes before its parent starTilt.
  if (s.starField) {
    s.starField->type = PRS_OBJECT_NULL;
    s.starField->textureList = nullptr;
    s.starField->nodes = nullptr;
  }
  FreeIfSet(s.starField);
  FreeIfSet(s.starTilt);
  for (TextureHandle& t : h.trees) FreeTexture(t);
  FreeTexture(h.crater);
  for (TextureHandle& t : h.shields) FreeTexture(t);
  FreeTexture(h.talkFrame);
  FreeTexture(h.helpPicture);
  for (TextureHandle& t : h.flags) FreeTexture(t);
  for (TextureHandle& t : h.crests) FreeTexture(t);
  // Textures without a stored handle are found by id. 1000 to 1127 are the 128 possible ground
  // textures, 1200 onwards the atlases, and 1599 lies in the last range. Ids no longer in use
  // return null and are skipped.
  static const int kRanges[4][2] = {{500, 599}, {1000, 1127}, {1200, 1299}, {1500, 1999}};
  for (const auto& r : kRanges) {
    for (int id = r[0]; id <= r[1]; ++id) {
      if (TextureHandle t = prs_GetTexture(id)) prs_FreeMemoryTexture(t);
    }
  }
  for (TextureHandle& t : h.hudArt) FreeTexture(t);
  FreeTexture(h.countDown);
  for (TextureHandle& t : h.fontTextures) FreeTexture(t);
  for (FontHandle& f : h.fonts) {
    if (f) prs_FreeFont(f);
    f = nullptr;
  }
  for (LightHandle& l : h.lights) {
    if (l) prs_RemoveLight(l);
    l = nullptr;
  }
  return 0;
}

}  // namespace world
