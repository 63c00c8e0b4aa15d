/*
 * Holds the static data of the popups: what each entry does, its symbol, and which entries make up
 * each menu. Build runs the group functions at compile time, each writing entries by id through
 * Set, and the macros copy the result into the plain arrays that the accessors read. kPopupMenuDef
 * is one flat list in which each menu starts with a menu number or -1, goes on with its entry ids
 * and ends with -2. For an entry of kind 1 the target is a menu number: entry 297 in menu 33 has
 * target 34, and menu 34 begins with 33. The filters in popup_rules.cpp address rows by their
 * position in these menus, so a change of order here must be made there too.
 */
#include "game/ui/popup_tables.h"

#include <array>

#include "game/sim/kind_tables.h"

namespace ui {

namespace {

// Both arrays start zeroed, so an id that no function sets reads as an entry of zeros with symbol
// 0.
struct Tables {
  std::array<PopupEntry, kPopupEntryCount> entries{};
  std::array<uint8_t, kPopupEntryCount> symbols{};
};

// A second call for the same id silently replaces the first, so id ranges must not overlap. The
// values are cut to 8 bits; only the id may exceed 255. An id past the array stops the compile,
// since the table is built in a constant expression.
constexpr void Set(Tables& t, int id, int kind, int target, int parameter, int thumbnail,
                   int symbol) {
  t.entries[id] = {static_cast<uint8_t>(kind), static_cast<uint8_t>(target),
                   static_cast<uint8_t>(parameter), static_cast<uint8_t>(thumbnail)};
  t.symbols[id] = static_cast<uint8_t>(symbol);
}

// Entry ids and parameters of the weapon, piece, spell and research menus, in row order.
struct WeaponMenuRow {
  int entry;
  kinds::WeaponKind kind;
};
// Joins entry ids to weapon kinds. The order on screen comes from menu 11 in kPopupMenuDef, which
// lists the same ids in the same order.
constexpr WeaponMenuRow kWeaponMenu[] = {
    {168, kinds::kCatapult},   {217, kinds::kLangerFritz},    {180, kinds::kFireCatapult},
    {218, kinds::kHeisseGina}, {170, kinds::kCannon},         {171, kinds::kDoubleCannon},
    {174, kinds::kZeppelin},   {173, kinds::kRocketLauncher}, {266, kinds::kRocketLauncherMk2},
    {169, kinds::kBallista},   {265, kinds::kFireBallista},   {224, kinds::kAtlanticBallista},
    {172, kinds::kDickeLuise}, {267, kinds::kHoellenorgel},   {219, kinds::kTrebuchet},
};
static_assert(sizeof(kWeaponMenu) / sizeof(kWeaponMenu[0]) == 15);
// The weapon menu's last row builds the superweapon, a castle piece.
constexpr int kSuperweaponEntry = 49;
// Matches the kind in the last row of WeaponPopup's kRows, position 15.
constexpr int kSuperweaponKind = 17;

// Castle pieces, with the gold carrier among them.
struct PieceMenuRow {
  // The target differs from row to row and is not the row number: the smithy is in row 3 with
  // target 4, the powder factory in row 4 with target 3.
  int entry;
  int kind;
  int target;
};
constexpr PieceMenuRow kPieceMenu[] = {
    {175, kinds::kFarmhouse, 0},     {176, kinds::kTavern, 1},
    {177, kinds::kStonemason, 2},    {179, kinds::kSmithy, 4},
    {178, kinds::kPowderFactory, 3}, {181, kinds::kTreasury, 6},
    {182, kinds::kWindmill, 7},      {183, kinds::kInventor, 8},
    {184, kinds::kWizardTower, 9},   {192, kinds::kCarrier, 7},
    {194, kinds::kStatue, 9},        {185, kinds::kSmallWallPost, 0},
    {186, kinds::kLargeWallPost, 1}, {187, kinds::kSmallTower, 2},
    {188, kinds::kLargeTower, 3},
};
static_assert(sizeof(kPieceMenu) / sizeof(kPieceMenu[0]) == 15);

// Every weapon and unit with a model is offered once, in the weapon menu or (the carrier) among
// the pieces; the kinds without a model nowhere.
constexpr bool EachKindOfferedOnce() {
  // Castle pieces in kPieceMenu matter here only if their kind falls into this range. A missing
  // kind, a doubled one or one without a model makes the result false and stops the build.
  for (int k = kinds::kFirstWeapon; k <= kinds::kCarrier; ++k) {
    int n = 0;
    for (const WeaponMenuRow& r : kWeaponMenu) n += r.kind == k;
    for (const PieceMenuRow& r : kPieceMenu) n += r.kind == k;
    const bool hasModel = k < kinds::kNoModel39 || k > kinds::kNoModel42;
    if (n != (hasModel ? 1 : 0)) return false;
  }
  return true;
}
static_assert(EachKindOfferedOnce(), "each weapon and unit kind needs its menu row");
// Index i is the spell's row, its target and, as 110 + i, its parameter; SpellPopup uses the same
// 110 + position for the price.
constexpr int kSpellEntries[16] = {202, 203, 204, 205, 206, 207, 208, 41,
                                   159, 193, 199, 213, 216, 249, 268, 269};
// Runs in parallel with kResearchItems: entry 211 at index 0 carries item 95. Both must be
// reordered together, along with menu 16 and kItems in ResearchPopup.
constexpr int kResearchEntries[19] = {211, 251, 210, 255, 258, 257, 231, 260, 259, 253,
                                      256, 201, 254, 261, 262, 263, 264, 209, 250};
constexpr int kResearchItems[19] = {95,  96, 92, 100, 103, 102, 93,  105, 104, 98,
                                    101, 90, 99, 106, 107, 108, 109, 91,  94};

// Root and main-menu entries, the actions without data and the option rows.
constexpr void RootEntries(Tables& t) {
  // Root and main-menu entries.
  Set(t, 0, 1, 0, 0, 0, 0);
  // Here the target is the menu number: entry 4 further down has target 6, the campaign menu with
  // entries 110 to 113 and 230.
  Set(t, 1, 1, 1, 0, 33, 0);
  Set(t, 2, 1, 13, 0, 0, 32);
  Set(t, 3, 1, 9, 0, 0, 2);
  Set(t, 4, 1, 6, 0, 33, 5);
  Set(t, 5, 5, 2, 0, 0, 23);
  Set(t, 6, 5, 4, 0, 0, 26);
  Set(t, 8, 1, 24, 0, 33, 7);
  Set(t, 21, 5, 5, 0, 33, 4);
  Set(t, 42, 1, 26, 0, 33, 3);
  Set(t, 43, 1, 27, 0, 0, 6);
  Set(t, 46, 1, 25, 0, 33, 8);
  Set(t, 47, 5, 1, 0, 0, 22);
  Set(t, 48, 5, 3, 0, 0, 24);
  Set(t, 54, 5, 7, 0, 0, 0);
  Set(t, 55, 5, 8, 0, 0, 0);
  Set(t, 56, 1, 31, 0, 0, 25);
  Set(t, 99, 1, 5, 0, 0, 30);
  // Actions without data.
  Set(t, 9, 2, 2, 0, 0, 0);
  for (int e : {14, 15, 16, 198, 245, 246, 247, 248, 252}) Set(t, e, 2, 0, 0, 0, 0);
  Set(t, 17, 2, 0, 0, 0, 1);
  Set(t, 23, 2, 0, 0, 0, 13);
  Set(t, 342, 2, 0, 0, 75, 0);
  Set(t, 349, 2, 0, 0, 75, 0);
  // Option rows.
  for (int i = 0; i < 4; ++i) Set(t, 10 + i, 3, 0, 0, 0, 17 + i);
  Set(t, 22, 3, 0, 0, 0, 21);
  Set(t, 50, 3, 0, 1, 0, 0);
  Set(t, 51, 3, 1, 0, 0, 0);
  Set(t, 52, 3, 2, 0, 0, 0);
  Set(t, 53, 3, 4, 0, 0, 0);
  Set(t, 80, 3, 3, 0, 0, 0);
  Set(t, 336, 3, 6, 1, 75, 0);
}

// Tutorial lessons, network, the profiles to delete, the videos and the profiles.
constexpr void LessonsNetworkAndProfiles(Tables& t) {
  // Tutorial lessons.
  for (int i = 0; i < 3; ++i) Set(t, 18 + i, 2, 6, 1 + i, 68 + i, 27 + i);
  // Network.
  Set(t, 44, 2, 28, 0, 0, 15);
  Set(t, 45, 2, 30, 0, 0, 14);
  // Profile to delete.
  for (int i = 0; i < 10; ++i) Set(t, 31 + i, 1, 32, i, 0, 0);
  // Videos: entry, video index, thumbnail.
  constexpr int kVideos[16][3] = {{57, 0, 34},  {58, 3, 37},  {59, 10, 44}, {60, 11, 45},
                                  {61, 12, 46}, {62, 13, 47}, {63, 20, 54}, {64, 21, 55},
                                  {65, 22, 56}, {66, 23, 57}, {67, 25, 59}, {68, 26, 60},
                                  {69, 27, 61}, {70, 29, 63}, {71, 31, 65}, {72, 32, 66}};
  for (const auto& v : kVideos) Set(t, v[0], 2, 9, v[1], v[2], 25);
  // Profiles.
  Set(t, 98, 2, 8, 0, 0, 2);
  // Profile i is entry 100 + i, listed behind entry 98 in menus 3 and 9; that is why ProfileRows
  // removes row i + 1.
  for (int i = 0; i < 10; ++i) Set(t, 100 + i, 2, 0, i, 0, 33);
}

// The campaign and its chapters' levels.
constexpr void CampaignEntries(Tables& t) {
  // Campaign.
  Set(t, 110, 1, 7, 0, 29, 9);
  Set(t, 111, 1, 17, 1, 30, 10);
  Set(t, 112, 1, 18, 2, 31, 11);
  Set(t, 113, 1, 22, 3, 32, 12);
  Set(t, 230, 1, 29, 0, 0, 0);
  // Chapter levels: first entry, chapter, thumbnails of levels 1-8, symbol, entry of level 9.
  struct Chapter {
    // A value of 0 in more means that the chapter stops at level 8.
    int first, chapter, thumbs[8], symbol, more;
  };
  constexpr Chapter kChapters[5] = {{114, 1, {1, 3, 6, 2, 16, 20, 1, 13}, 9, 122},
                                    {127, 2, {9, 13, 10, 15, 18, 19, 22, 27}, 10, 135},
                                    {271, 3, {18, 4, 16, 17, 27, 26, 22, 25}, 11, 279},
                                    {284, 4, {11, 5, 16, 24, 23, 22, 27, 25}, 12, 292},
                                    {232, 5, {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0}};
  for (const Chapter& c : kChapters) {
    // The target is the chapter and the parameter the level, counted from 1: entry 129 is 127 + 2,
    // thus chapter 2, level 3, with thumbnail 10.
    for (int l = 0; l < 8; ++l) Set(t, c.first + l, 2, c.chapter, l + 1, c.thumbs[l], c.symbol);
    if (c.more == 0) continue;
    // Levels 9 to 13 follow directly on the first eight ids (114 + 8 = 122) and share thumbnail 1.
    // No menu in kPopupMenuDef lists them.
    for (int l = 0; l < 5; ++l) Set(t, c.more + l, 2, c.chapter, 9 + l, 1, c.symbol);
  }
}

// The in-game menus: their structure, weapons, castle pieces, spells, research, send gold.
constexpr void InGameEntries(Tables& t) {
  // In-game structure.
  Set(t, 147, 1, 10, 0, 0, 0);
  Set(t, 148, 0, 0, 0, 0, 0);
  Set(t, 152, 1, 14, 0, 0, 0);
  Set(t, 153, 1, 11, 0, 0, 0);
  Set(t, 154, 1, 12, 0, 0, 0);
  Set(t, 156, 1, 15, 0, 0, 0);
  Set(t, 157, 1, 16, 0, 0, 0);
  Set(t, 158, 6, 5, 0, 0, 0);
  Set(t, 160, 6, 7, 0, 0, 0);
  Set(t, 161, 0, 0, 0, 0, 0);
  Set(t, 195, 1, 19, 0, 0, 0);
  Set(t, 197, 1, 20, 0, 0, 0);
  Set(t, 214, 6, 17, 0, 0, 0);
  // Weapons, castle pieces, spells, research, send gold.
  for (const WeaponMenuRow& r : kWeaponMenu) Set(t, r.entry, 2, 0, r.kind, 0, 0);
  Set(t, kSuperweaponEntry, 2, 0, kSuperweaponKind, 0, 0);
  for (const PieceMenuRow& r : kPieceMenu) Set(t, r.entry, 2, r.target, r.kind, 0, 0);
  Set(t, 189, 2, 4, 55, 0, 0);
  Set(t, 190, 2, 5, 56, 0, 0);
  Set(t, 191, 2, 6, 57, 0, 0);
  for (int i = 0; i < 16; ++i) Set(t, kSpellEntries[i], 2, i, 110 + i, 0, 0);
  for (int i = 0; i < 19; ++i) {
    const int e = kResearchEntries[i];
    // Three entries have a target of their own, 211, 210 and 209, which are the items 95, 92 and
    // 91; the rest have 0.
    const int target = e == 211 ? 4 : e == 210 ? 2 : e == 209 ? 1 : 0;
    Set(t, e, 2, target, kResearchItems[i], 0, 0);
  }
  // The parameter is the receiving player, in the row order that GoldPopup relies on.
  for (int i = 0; i < 4; ++i) Set(t, 225 + i, 2, 0, i, 0, 0);
}

// Menus 33-48.
constexpr void LaterMenus(Tables& t) {
  Set(t, 297, 1, 34, 0, 75, 0);
  // Entries 298 to 301 lead to menus 35 to 38 and show thumbnails 29 to 32.
  for (int i = 0; i < 4; ++i) Set(t, 298 + i, 1, 35 + i, 0, 29 + i, 0);
  Set(t, 302, 1, 39, 0, 0, 0);
  Set(t, 331, 1, 40, 0, 75, 1);
  Set(t, 337, 1, 41, 0, 75, 0);
  for (int i = 0; i < 6; ++i) Set(t, 343 + i, 1, 43 + i, 0, 75, 0);
  // The 28 entries fall into four groups of seven. Menus 35 to 38 list the first six of each, and
  // menu 39 collects the seventh: 309, 316, 323 and 330. Entry 316 is i = 13, so it gets parameter
  // 13 and thumbnail 14.
  for (int i = 0; i < 28; ++i) {
    const int e = 303 + i;
    const bool marked = e == 305 || e == 306 || e == 307 || e == 309 || e == 317 || e == 318 ||
                        e == 322 || e == 325 || e == 326;
    Set(t, e, 7, 4, i, 1 + i, marked ? 1 : 0);
  }
  for (int i = 0; i < 4; ++i) Set(t, 332 + i, 7, 0, i, 71 + i, 0);
  for (int i = 0; i < 4; ++i) Set(t, 338 + i, 7, 3, i, 29 + i, 0);
}

// The groups write separate ids, so their order does not matter.
constexpr Tables Build() {
  Tables t{};
  RootEntries(t);
  LessonsNetworkAndProfiles(t);
  CampaignEntries(t);
  InGameEntries(t);
  LaterMenus(t);
  return t;
}

// Being constexpr, the table is complete before any code runs, and other static initialisers can
// read the arrays copied from it.
constexpr Tables kTables = Build();

constexpr PopupEntry kEmptyEntry{};

}  // namespace

// A plain array cannot be initialised from a std::array, so the macros spell out each element.
// Seven blocks of 50 cover ids 0 to 349, and 349 is the highest id set above. A higher id needs a
// larger kPopupEntryCount and another block here and in the symbols, or it stays zero.
const PopupEntry kPopupEntries[kPopupEntryCount] = {
#define E(i) kTables.entries[i]
#define E10(i) \
  E(i), E(i + 1), E(i + 2), E(i + 3), E(i + 4), E(i + 5), E(i + 6), E(i + 7), E(i + 8), E(i + 9)
#define E50(i) E10(i), E10(i + 10), E10(i + 20), E10(i + 30), E10(i + 40)
    E50(0), E50(50), E50(100), E50(150), E50(200), E50(250), E50(300)};
#undef E50
#undef E10
#undef E

// Must list the same blocks as kPopupEntries, as both are read with the same id.
const uint8_t kPopupEntrySymbol[kPopupEntryCount] = {
#define S(i) kTables.symbols[i]
#define S10(i) \
  S(i), S(i + 1), S(i + 2), S(i + 3), S(i + 4), S(i + 5), S(i + 6), S(i + 7), S(i + 8), S(i + 9)
#define S50(i) S10(i), S10(i + 10), S10(i + 20), S10(i + 30), S10(i + 40)
    S50(0), S50(50), S50(100), S50(150), S50(200), S50(250), S50(300)};
#undef S50
#undef S10
#undef S

// The root also opens the campaign (entry 4), the tutorial (42) and the extras (8): their menus
// are reached from nowhere else.
// clang-format off
const int16_t kPopupMenuDef[] = {
    /* 0 */ -1, 4, 42, 21, 43, 8, 46, -2,
    /* 1 */ 0, 9, 198, -2,
    /* 2 */ -1, 10, 11, 12, 13, -2,
    /* 3 */ 0, 98, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, -2,
    /* 4 */ -1, 154, 245, 246, 247, 156, 157, 158, 214, 160, 161, 153, 248, -2,
    /* 5 */ 9, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, -2,
    /* 6 */ 0, 110, 111, 112, 113, 230, -2,
    /* 7 */ 6, 114, 115, 116, 117, 118, 119, 120, 121, -2,
    /* 8 */ 0, -2,
    /* 9 */ 25, 98, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 99, -2,
    /* 10 */ -1, 148, 152, -2,
    /* 11 */ -1, 168, 217, 180, 218, 170, 171, 174, 173, 266, 169, 265, 224, 172, 267, 219, 49, -2,
    /* 12 */ -1, 175, 176, 177, 179, 178, 181, 182, 183, 184, 192, 194, 185, 186, 187, 188, -2,
    /* 13 */ 0, 16, 17, -2,
    /* 14 */ -1, 195, 197, 198, -2,
    /* 15 */ -1, 202, 203, 204, 205, 206, 207, 208, 41, 159, 193, 199, 213, 216, 249, 268, 269, 15, 14, -2,
    /* 16 */ -1, 211, 251, 210, 255, 258, 257, 231, 260, 259, 253, 256, 201, 254, 261, 262, 263, 264, 209, 250, 14, -2,
    /* 17 */ 6, 127, 128, 129, 130, 131, 132, 133, 134, -2,
    /* 18 */ 6, 271, 272, 273, 274, 275, 276, 277, 278, -2,
    /* 19 */ 14, 16, 17, -2,
    /* 20 */ 14, 225, 226, 227, 228, -2,
    /* 21 */ 14, 16, 17, -2,
    /* 22 */ 6, 284, 285, 286, 287, 288, 289, 290, 291, -2,
    /* 23 */ -1, 156, 157, 158, 214, 160, 161, -2,
    /* 24 */ 0, 47, 5, 48, 6, 56, -2,
    /* 25 */ 0, 3, 10, 11, 13, -2,
    /* 26 */ 0, 18, 19, 20, -2,
    /* 27 */ 0, 45, 44, 23, -2,
    /* 28 */ 27, -2,
    /* 29 */ 6, 232, 233, 234, 235, 236, 237, 238, 239, -2,
    /* 30 */ 27, -2,
    /* 31 */ 24, 57, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, -2,
    /* 32 */ 9, 16, 17, -2,
    /* 33 */ -1, 297, 331, 336, 337, 342, -2,
    /* 34 */ 33, 298, 299, 300, 301, 302, -2,
    /* 35 */ 34, 303, 304, 305, 306, 307, 308, -2,
    /* 36 */ 34, 310, 311, 312, 313, 314, 315, -2,
    /* 37 */ 34, 317, 318, 319, 320, 321, 322, -2,
    /* 38 */ 34, 324, 325, 326, 327, 328, 329, -2,
    /* 39 */ 34, 309, 316, 323, 330, -2,
    /* 40 */ 33, 332, 333, 334, 335, -2,
    /* 41 */ 33, 338, 339, 340, 341, -2,
    /* 42 */ -1, 343, 344, 345, 346, 347, 348, 349, -2,
    /* 43 */ 42, 349, -2,
    /* 44 */ 42, 349, -2,
    /* 45 */ 42, 349, -2,
    /* 46 */ 42, 349, -2,
    /* 47 */ 42, 349, -2,
    /* 48 */ 42, 349, -2,
};
// clang-format on
const int kPopupMenuDefLength = static_cast<int>(sizeof kPopupMenuDef / sizeof kPopupMenuDef[0]);

// Never fails: a negative or too large id, such as the -1 and -2 markers of kPopupMenuDef, gives
// the zeroed entry. The reference stays valid for the whole run.
const PopupEntry& Popup_Entry(int id) {
  return id >= 0 && id < kPopupEntryCount ? kPopupEntries[id] : kEmptyEntry;
}

uint8_t Popup_EntrySymbol(int id) {
  return id >= 0 && id < kPopupEntryCount ? kPopupEntrySymbol[id] : 0;
}

// An index out of range falls back to the first name, so the result is always taken from the
// table.
const char* Popup_ThumbnailName(int index) {
  return index >= 0 && index < kThumbnailCount ? kThumbnailNames[index] : kThumbnailNames[0];
}

// 32-bit FNV-1a over the entries, then the symbols, then the menu list. The order of the bytes
// counts, so swapping two rows of a menu changes the result as well. The thumbnail names are not
// included.
uint32_t PopupTables_Checksum() {
  uint32_t h = 2166136261u;
  auto add = [&h](uint8_t b) {
    h ^= b;
    h *= 16777619u;
  };
  // Hashed field by field, which keeps the result independent of how the struct lies in memory.
  for (const PopupEntry& e : kPopupEntries) {
    add(e.kind);
    add(e.target);
    add(e.parameter);
    add(e.thumbnail);
  }
  for (uint8_t s : kPopupEntrySymbol) add(s);
  for (int i = 0; i < kPopupMenuDefLength; ++i) {
    // Low byte first on every machine: entry 300 adds 44 and then 1, the end marker -2 adds 254
    // and then 255.
    add(static_cast<uint8_t>(kPopupMenuDef[i] & 0xFF));
    add(static_cast<uint8_t>((kPopupMenuDef[i] >> 8) & 0xFF));
  }
  return h;
}

}  // namespace ui
