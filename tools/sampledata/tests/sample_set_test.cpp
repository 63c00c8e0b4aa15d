// The sample data set is made at build time and must be the same bytes on every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/archive/archive.h"
#include "tools/testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

bool Generate(const fs::path& folder) {
  const std::string command = std::string("'") + ZW_SAMPLEDATA_PATH + "' '" + folder.string() + "'";
  return std::system(command.c_str()) == 0;
}

TEST(SampleSet, TwoGenerationsGiveTheSameBytes) {
  testkit::ScratchFolder dir;
  ASSERT_TRUE(Generate(dir.Path() / "one"));
  ASSERT_TRUE(Generate(dir.Path() / "two"));
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir.Path() / "one")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path other = dir.Path() / "two" / fs::relative(entry.path(), dir.Path() / "one");
    EXPECT_EQ(testkit::ReadAll(entry.path().string()), testkit::ReadAll(other.string()))
        << entry.path();
  }
  EXPECT_GE(files, 1u);
}

TEST(SampleSet, BuiltContainerHoldsTheSineTable) {
  const fs::path container = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, container.c_str()), 1) << container;
  ArcMember* m = arc_CreateFile(c, "Data/sinelist.dat");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(arc_FileLength(m), 8192);
  arc_ReleaseFile(m);
  arc_ReleaseContainer(c);
}

std::vector<char> ReadMember(ArcContainer* c, const char* name) {
  std::vector<char> bytes;
  ArcMember* m = arc_CreateFile(c, name);
  if (!m) return bytes;
  bytes.resize(static_cast<size_t>(arc_FileLength(m)));
  arc_Read(m, bytes.data(), static_cast<int32_t>(bytes.size()));
  arc_ReleaseFile(m);
  return bytes;
}

// Text n of a text table (a block and its 32-bit offsets); empty past either's end.
std::string TableText(const std::vector<char>& block, const std::vector<char>& pointers, int n) {
  if (n < 0 || pointers.size() < 4 * static_cast<size_t>(n + 1)) return "";
  const auto* p = reinterpret_cast<const unsigned char*>(pointers.data()) + 4 * n;
  const size_t offset = p[0] | p[1] << 8 | p[2] << 16 | static_cast<size_t>(p[3]) << 24;
  if (offset >= block.size()) return "";
  const char* start = block.data() + offset;
  return std::string(start, strnlen(start, block.size() - offset));
}

// A text table of the built sample archive.
void ReadTable(const char* blockName, const char* pointerName, std::vector<char>* block,
               std::vector<char>* pointers) {
  const fs::path container = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, container.c_str()), 1) << container;
  *block = ReadMember(c, blockName);
  *pointers = ReadMember(c, pointerName);
  arc_ReleaseContainer(c);
}

// The result and statistics screens show these phrases as they stand: they must be words of
// their own, not the numbered stand-in texts.
TEST(SampleSet, ResultAndStatisticsPhrasesAreWords) {
  std::vector<char> block, pointers;
  ReadTable("Data/ml_phrasen.dat", "Data/ml_phrasenpointer.dat", &block, &pointers);
  ASSERT_EQ(pointers.size(), 680u * 4);
  for (int n : {466, 467, 243, 257, 263, 264, 265, 266, 267, 268}) {
    const std::string text = TableText(block, pointers, n);
    EXPECT_FALSE(text.empty()) << n;
    EXPECT_NE(text, "Text " + std::to_string(n)) << n;
  }
}

// The options popup's value lines: the resolutions, the texture details and the captions.
TEST(SampleSet, TheOptionsLinesHaveTheirWords) {
  std::vector<char> block, pointers;
  ReadTable("Data/ml_phrasen.dat", "Data/ml_phrasenpointer.dat", &block, &pointers);
  ASSERT_EQ(pointers.size(), 680u * 4);
  const struct {
    int phrase;
    const char* text;
  } lines[] = {{488, "640 x 480"},    {493, "2048 x 1536"},   {494, "Niedrig"}, {496, "Hoch"},
               {499, "Aufl\xf6sung"}, {500, "Texturdetails"}, {503, "Effekte"}, {505, "Sprache"}};
  for (const auto& l : lines) EXPECT_EQ(TableText(block, pointers, l.phrase), l.text) << l.phrase;
}

// The rows of the in-game menus carry the name of the kind, invention or spell their entry
// stands for (single-byte text), and the castle popup's repair row its price.
TEST(SampleSet, InGameMenuRowsNameWhatTheyBuildResearchOrCast) {
  std::vector<char> block, pointers;
  ReadTable("Data/ml_tooltips.dat", "Data/ml_tooltipspointer.dat", &block, &pointers);
  ASSERT_EQ(pointers.size(), 350u * 2 * 4);
  const struct {
    int entry;
    const char* label;
  } rows[] = {
      {168, "Katapult"},      // weapon menu, kind 34
      {49, "Superwaffe"},     // its last row, kind 17
      {175, "Bauernhof"},     // piece menu, kind 18
      {188, "Grosser Turm"},  // its last row, kind 13
      {211, "Panzerung"},     // research menu, item 95
      {250, "Superwaffe"},    // its last item, 94
      {202, "Schild I"},      // spell menu, item 110
      {269, "Lavaregen"},     // item 125
      {225, "An Spieler 1"},  // send gold to player 0
      {154, "Burg bauen"},    // the castle popup
      {247, "Reparieren: $r Gold"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TableText(block, pointers, 2 * row.entry), row.label) << row.entry;
    EXPECT_NE(TableText(block, pointers, 2 * row.entry + 1).rfind("Hinweis", 0), 0u) << row.entry;
  }
}

// The picture's width and height from a JPEG's frame header, or a TGA's header (32-bit only);
// {0, 0} when the bytes are neither.
std::pair<int, int> PictureSize(const std::vector<char>& b) {
  auto u8 = [&](size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
  if (u8(0) == 0xFF && u8(1) == 0xD8) {
    for (size_t i = 2; i + 9 < b.size();) {
      if (u8(i) != 0xFF) return {0, 0};
      const unsigned marker = u8(i + 1);
      const size_t length = u8(i + 2) << 8 | u8(i + 3);
      if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
        return {static_cast<int>(u8(i + 7) << 8 | u8(i + 8)),
                static_cast<int>(u8(i + 5) << 8 | u8(i + 6))};
      }
      i += 2 + length;
    }
    return {0, 0};
  }
  if (b.size() >= 18 && (u8(2) == 2 || u8(2) == 10) && u8(16) == 32) {
    return {static_cast<int>(u8(12) | u8(13) << 8), static_cast<int>(u8(14) | u8(15) << 8)};
  }
  return {0, 0};
}

// The share of pixels with any alpha in a box of an uncompressed 32-bit TGA (0 when unreadable).
double CoveredShare(const std::vector<char>& b, int l, int t, int r, int btm) {
  const auto [w, h] = PictureSize(b);
  if (b.size() < 18 || b[2] != 2 || w <= 0 || r > w || btm > h) return 0.0;
  const bool topDown = (static_cast<unsigned char>(b[17]) & 0x20) != 0;
  const size_t start = 18 + static_cast<unsigned char>(b[0]);
  int covered = 0;
  for (int y = t; y < btm; ++y) {
    const int row = topDown ? y : h - 1 - y;
    for (int x = l; x < r; ++x) {
      const size_t i = start + (static_cast<size_t>(row) * w + x) * 4 + 3;
      if (i < b.size() && b[i] != 0) ++covered;
    }
  }
  return static_cast<double>(covered) / ((r - l) * (btm - t));
}

// Every drawn picture the screens open is in the archive, at the size its screen draws it.
TEST(SampleSet, TheDrawnPicturesAreThereAtTheirSizes) {
  const fs::path container = fs::path(ZW_DATA_DIR) / "Data" / "Main.cpr";
  ArcContainer* c = arc_CreateContainerEx("Talvar", 1);
  ASSERT_EQ(arc_AppendArchive(c, container.c_str()), 1) << container;
  struct Row {
    std::string name;
    int width, height;
  };
  std::vector<Row> rows = {
      {"Images/Demo/Logo.jpg", 800, 600},
      {"Images/Demo/Titelscreen.jpg", 800, 600},
      {"images/Demo/Spielhilfe.jpg", 640, 480},
      {"images/MenuItems/medaille_bronze.jpg", 800, 600},
      {"images/MenuItems/medaille_silber.jpg", 800, 600},
      {"images/MenuItems/medaille_gold.jpg", 800, 600},
      {"images/MenuItems/0640TalkBlende.tga", 128, 128},
      {"images/MenuItems/1024TalkBlende.tga", 128, 128},
  };
  for (int n = 1; n <= 5; ++n) {
    rows.push_back({"images/MenuItems/Credits" + std::to_string(n) + ".jpg", 800, 600});
  }
  for (int n = 0; n < 4; ++n) {
    rows.push_back({"images/MenuItems/gewonnen" + std::to_string(n) + ".jpg", 800, 600});
    rows.push_back({"images/MenuItems/verloren" + std::to_string(n) + ".jpg", 800, 600});
  }
  for (const char* depth : {"16Bit", "32Bit"}) {
    const std::string folder = std::string("images/MenuItems/") + depth + "/";
    rows.push_back({folder + "mainbuttons04.tga", 256, 256});
    rows.push_back({folder + "0640Buttons1.tga", 256, 224});
    rows.push_back({folder + "1024Buttons1.tga", 320, 232});
    rows.push_back({folder + "0640Mittelblende.tga", 300, 320});
    rows.push_back({folder + "1024Mittelblende.tga", 480, 530});
  }
  for (const Row& row : rows) {
    const std::vector<char> bytes = ReadMember(c, row.name.c_str());
    EXPECT_EQ(PictureSize(bytes), std::make_pair(row.width, row.height)) << row.name;
  }
  // The turning arrows of the placement screen are drawn where its records find them: four
  // squares in a row of each button sheet.
  for (const char* depth : {"16Bit", "32Bit"}) {
    const std::string folder = std::string("images/MenuItems/") + depth + "/";
    const std::vector<char> small = ReadMember(c, (folder + "0640Buttons1.tga").c_str());
    const std::vector<char> large = ReadMember(c, (folder + "1024Buttons1.tga").c_str());
    for (int r = 0; r < 4; ++r) {
      const double s = CoveredShare(small, 24 * r, 0, 24 * r + 24, 24);
      const double l = CoveredShare(large, 32 * r, 200, 32 * r + 32, 232);
      EXPECT_GT(s, 0.2) << depth << " small arrow " << r;
      EXPECT_LT(s, 0.8) << depth << " small arrow " << r;
      EXPECT_GT(l, 0.2) << depth << " large arrow " << r;
      EXPECT_LT(l, 0.8) << depth << " large arrow " << r;
    }
  }
  // Each landscape's building set holds the masonry, timber and roof textures the castle
  // pieces' meshes name, each a 128 x 128 picture.
  for (const char* landscape : {"Grass", "Wueste", "Schnee", "Vulkan", "Alien"}) {
    const std::string name = std::string("Graphics/GebaeudeSet_") + landscape + ".tex";
    const std::vector<char> b = ReadMember(c, name.c_str());
    auto word = [&](size_t at) {
      uint32_t v = 0;
      for (int k = 3; k >= 0; --k) {
        v = v << 8 | (at + k < b.size() ? static_cast<unsigned char>(b[at + k]) : 0u);
      }
      return v;
    };
    ASSERT_GE(b.size(), 4u) << name;
    std::vector<uint32_t> ids;
    size_t at = 4;
    for (uint32_t e = 0; e < (word(0) & 0xFFFFFF) && at + 20 <= b.size(); ++e) {
      const uint32_t length = word(at + 4);
      ids.push_back(word(at + 16));
      const std::vector<char> picture(
          b.begin() + static_cast<long>(at + 20),
          b.begin() + static_cast<long>(std::min(b.size(), at + 20 + length)));
      EXPECT_EQ(PictureSize(picture), std::make_pair(128, 128)) << name << " " << ids.back();
      at += 20 + length;
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{1500, 1501, 1502})) << name;
  }
  arc_ReleaseContainer(c);
}

// The talking heads: every speaker's clips at every screen width, eight drawn frames each whose
// pictures change (the mouth moves), at the head's size of that width.
TEST(SampleSet, EveryTalkingHeadClipHasItsMovingFrames) {
  for (int width : {640, 800, 1024, 1280, 1600, 2048}) {
    const int size = width == 640 ? 80 : 128;
    for (const char* speaker : {"BKG", "DIK", "EKG", "ERF", "GKG", "OKG", "ZAU", "DUK"}) {
      for (int clip : {1, 2, 3, 6, 7}) {
        char name[64];
        std::snprintf(name, sizeof name, "Videos/%.4d/%s_%.4d.zlf", width, speaker, clip);
        const std::string bytes = testkit::ReadAll((fs::path(ZW_DATA_DIR) / name).string());
        ASSERT_GE(bytes.size(), 40u) << name;
        ASSERT_EQ(bytes.substr(0, 4), "ZL10") << name;
        auto word = [&](size_t at) {
          uint32_t v = 0;
          for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
          return v;
        };
        const uint32_t frames = word(16);
        ASSERT_EQ(frames, 8u) << name;
        ASSERT_GE(bytes.size(), 32 + 8 * (frames + 1)) << name;
        std::vector<std::string> pictures;
        for (uint32_t f = 0; f < frames; ++f) {
          const uint32_t offset = word(32 + 8 * f), length = word(36 + 8 * f);
          ASSERT_LE(static_cast<size_t>(offset) + length, bytes.size()) << name;
          pictures.push_back(bytes.substr(offset, length));
          const std::vector<char> jpeg(pictures.back().begin(), pictures.back().end());
          EXPECT_EQ(PictureSize(jpeg), std::make_pair(size, size)) << name << " frame " << f;
        }
        std::sort(pictures.begin(), pictures.end());
        EXPECT_GE(std::unique(pictures.begin(), pictures.end()) - pictures.begin(), 3) << name;
      }
    }
  }
}

// At 640 the in-game labels, briefings and lessons draw with the small kerning font, whose set
// is ! to ~ (the back quote and the apostrophe swapped for the acute accent and the back quote)
// and o, a, u with umlauts; anything else draws its first glyph, which only a space may use.
TEST(SampleSet, PhraseTextsStayInsideTheSmallFontsSet) {
  bool inSet[256] = {};
  for (int c = 33; c <= 126; ++c) inSet[c == '\'' ? '`' : c == '`' ? 0xB4 : c] = true;
  for (unsigned char c : std::string("\xf6\xe4\xfc\xd6\xc4\xdc ")) inSet[c] = true;
  const struct {
    const char* block;
    const char* pointers;
  } tables[] = {{"Data/ml_phrasen.dat", "Data/ml_phrasenpointer.dat"},
                {"Data/ml_tooltips.dat", "Data/ml_tooltipspointer.dat"}};
  for (const auto& table : tables) {
    std::vector<char> block, pointers;
    ReadTable(table.block, table.pointers, &block, &pointers);
    ASSERT_FALSE(pointers.empty()) << table.block;
    for (int n = 0; n < static_cast<int>(pointers.size() / 4); ++n) {
      // The network game's name shows only in the lobby, whose fonts have the apostrophe.
      if (table.block == std::string("Data/ml_phrasen.dat") && n >= 469 && n <= 471) continue;
      const std::string text = TableText(block, pointers, n);
      for (unsigned char c : text) {
        EXPECT_TRUE(inSet[c]) << table.block << " text " << n << " \"" << text << "\" byte "
                              << static_cast<int>(c);
      }
    }
  }
}

TEST(SampleSet, RefusesAMissingOrUnwritableFolder) {
  testkit::ScratchFolder dir;
  const fs::path blocker = dir.Path() / "file";
  std::FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(Generate(blocker / "inside"));
  EXPECT_NE(std::system((std::string("'") + ZW_SAMPLEDATA_PATH + "' 2>/dev/null").c_str()), 0);
}

}  // namespace
