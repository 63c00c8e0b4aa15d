/*
 * Tests the reader of particle frame text and the loader that gathers frames from the game's
 * archive. The reader tests feed text straight to the parser and check how it splits lines and
 * fields, limits the particle count and copes with damaged bytes. The loader tests write frames
 * into a container, or open the sample one, and publish it through g_Game.archive, which must be
 * set before loading. Loading fills flat shared lists: an animation refers to a run of frames, and
 * a frame to a run of particles.
 */
#include "game/world/particle_animations.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/core/game_state.h"
#include "platform/archive/archive.h"
#include "tools/datakit/container_writer.h"
#include "tools/datakit/pda_writer.h"
#include "tools/testkit/scratch_folder.h"

using namespace world;

namespace {

// The length is passed along with the pointer, so zero bytes inside the text, which the damage
// test can produce, do not shorten it.
std::vector<ParticleRecord> Parse(const std::string& text) {
  return ParticleFrame_Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Lines before the keyword are ignored, and the one line after it is dropped as a heading whatever
// it says. A mixed run such as "\n\r\n\r" must act as a single break, and the last record needs no
// line end. The columns are read as x, height, z, half width, half height, opacity and texture.
TEST(PdaReader, AcceptsAnyRunOfLineEndsAndSkipsTheHeading) {
  for (const char* end : {"\n", "\r\n", "\r", "\n\r\n\r", "\r\r\n\n"}) {
    const std::string e = end;
    const std::string text = "junk" + e + "more junk" + e + "NUMBER_OF_PARTICLES: 2" + e +
                             "X Y Z W H A T" + e + "1.5 2 -3 0.5 0.25 0.5 7" + e +
                             "0 0 0 1 1 1 255";
    const auto p = Parse(text);
    ASSERT_EQ(p.size(), 2u) << "line end " << static_cast<int>(end[0]);
    EXPECT_FLOAT_EQ(p[0].x, 1.5f);
    EXPECT_FLOAT_EQ(p[0].height, 2.0f);
    EXPECT_FLOAT_EQ(p[0].z, -3.0f);
    EXPECT_FLOAT_EQ(p[0].halfWidth, 0.5f);
    EXPECT_FLOAT_EQ(p[0].halfHeight, 0.25f);
    EXPECT_EQ(p[0].opacity, 127);  // 0.5 x 255 truncated
    EXPECT_EQ(p[0].textureOffset, 7);
    EXPECT_EQ(p[1].opacity, 255);
    EXPECT_EQ(p[1].textureOffset, 255);
  }
}

// A record takes its first seven fields by position, and an empty field reads 0. With a leading
// space the fields are "", 1, 2, 3, 4, 5, 1, so x is 0, the texture is 1 and the final 6 is
// dropped. With the tab, "1\t2" is one field that reads 1, which leaves six fields and a texture
// of 0.
TEST(PdaReader, FieldsAreSeparatedBySingleSpacesOnly) {
  struct Case {
    const char* line;
    float x, height;
    uint8_t texture;
  } cases[] = {
      {"1 2 3 4 5 1 6", 1, 2, 6},
      {" 1 2 3 4 5 1 6", 0, 1, 1},        // a leading space shifts the columns
      {"1  2 3 4 5 1 6", 1, 0, 1},        // two spaces make an empty field
      {"1\t2 3 4 5 1 6", 1, 3, 0},        // a tab does not separate
      {"1 2", 1, 2, 0},                   // missing fields read 0
      {"a b c d e f g", 0, 0, 0},         // no numbers
      {"+1 -2 3 4 5 2 300", 1, -2, 255},  // opacity and texture clipped to a byte
  };
  for (const Case& c : cases) {
    const auto p = Parse(std::string("NUMBER_OF_PARTICLES: 1\nheading\n") + c.line + "\n");
    ASSERT_EQ(p.size(), 1u) << c.line;
    EXPECT_FLOAT_EQ(p[0].x, c.x) << c.line;
    EXPECT_FLOAT_EQ(p[0].height, c.height) << c.line;
    EXPECT_EQ(p[0].textureOffset, c.texture) << c.line;
  }
}

// The result is the smaller of the stated count and the record lines that follow the heading. The
// count of 4000000000 does not fit a signed 32-bit integer, yet it must still give the 2 records
// present, while -5 must give none.
TEST(PdaReader, TheCountComesFromTheKeywordLineAndIsClippedToTheLines) {
  struct Case {
    const char* text;
    size_t n;
  } cases[] = {
      {"NUMBER_OF_PARTICLES: 3\nh\n1 1 1 1 1 1 1\n2 2 2 2 2 1 1\n3 3 3 3 3 1 1\n4 4 4 4 4 1 1\n",
       3},
      {"NUMBER_OF_PARTICLES:   2   \nh\n1 1 1 1 1 1 1\n2 2 2 2 2 1 1\n3 3 3 3 3 1 1\n", 2},
      {"NUMBER_OF_PARTICLES:3\nh\n1 1 1 1 1 1 1\n", 0},  // no space: count 0
      {"NUMBER_OF_PARTICLES: 0\nh\n1 1 1 1 1 1 1\n", 0},
      {"NUMBER_OF_PARTICLES: 4000000000\nh\n1 1 1 1 1 1 1\n2 2 2 2 2 1 1", 2},
      {"NUMBER_OF_PARTICLES: 9\nh\n1 1 1 1 1 1 1\n\n\n2 2 2 2 2 1 1\n", 2},  // blank lines vanish
      {"NUMBER_OF_PARTICLES: 5\n", 0},  // the list ends with the file
      {"NUMBER_OF_PARTICLES: -5\nh\n1 1 1 1 1 1 1\n", 0},
      {"no keyword\n1 1 1 1 1 1 1\n", 0},
      {" NUMBER_OF_PARTICLES: 1\nh\n1 1 1 1 1 1 1\n", 0},  // must begin the line
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text).size(), c.n) << c.text;
}

TEST(PdaReader, TheWriterRoundTrips) {
  const std::vector<datakit::PdaParticle> in = {{1.25f, 2.5f, -0.75f, 1.0f, 2.0f, 0.6f, 3},
                                                {0, 0, 0, 0.5f, 0.5f, 1.0f, 12}};
  for (const char* end : {"\r\n", "\n"}) {
    const datakit::Bytes b = datakit::WritePda(in, end);
    const auto p = ParticleFrame_Parse(b.data(), b.size());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_FLOAT_EQ(p[0].x, 1.25f);
    EXPECT_FLOAT_EQ(p[0].z, -0.75f);
    // 0.6 x 255 = 153.
    EXPECT_EQ(p[0].opacity, 153);
    EXPECT_EQ(p[1].textureOffset, 12);
  }
}

TEST(PdaReader, MalformedBytesNeverCrash) {
  // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  // The second record holds values beyond the range of float, not-a-number, infinity, and an
  // opacity and texture outside a byte. The count of 40 is far above the two records present.
  const std::string base =
      "NUMBER_OF_PARTICLES: 40\nh\n1 2 3 4 5 0.5 6\n-1e39 1e39 nan inf 5 9 -3\n";
  for (int round = 0; round < 2000; ++round) {
    std::string text = base;
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      // Overwriting keeps the length, so the size used as divisor here and in the cut below is
      // never zero.
      text[rng() % text.size()] = static_cast<char>(rng() % 256);
    }
    if (rng() % 3 == 0) text.resize(rng() % text.size());
    const auto p = Parse(text);
    // This holds even when an edit raises the stated count: the base has four lines and at most
    // eight edits add at most eight breaks, far too few for 40 records.
    EXPECT_LE(p.size(), 40u);
  }
  const std::string huge(200000, ' ');
  EXPECT_TRUE(Parse(huge).empty());
}

// A container of frame files opened as the game's archive.
class ParticleLoad : public ::testing::Test {
 protected:
  void Open(const datakit::MemberMap& members) {
    const std::string path = dir_.File("Main.cpr");
    std::string error;
    ASSERT_TRUE(datakit::WriteContainer(members, path, &error)) << error;
    archive_ = arc_CreateContainerEx("Talvar", 1);
    ASSERT_EQ(arc_AppendArchive(archive_, path.c_str()), 1);
    g_Game.archive = archive_;
  }
  void TearDown() override {
    ParticleAnimations_Free();
    // The shared pointer is cleared before the container is released, so it never refers to a
    // released one. The container can be null if Open stopped before creating it.
    g_Game.archive = nullptr;
    if (archive_) arc_ReleaseContainer(archive_);
  }
  // Builds a frame of n identical particles, so tests can recognise a frame by its count alone.
  static datakit::Bytes Frame(int n) {
    return datakit::WritePda(
        std::vector<datakit::PdaParticle>(static_cast<size_t>(n), {1, 2, 3, 1, 1, 1, 0}));
  }
  testkit::ScratchFolder dir_;
  ArcContainer* archive_ = nullptr;
};

// Names are numbered from 1 but animations are looked up from 0. An empty frame still counts as a
// frame; only a missing one ends the animation. Frame 3 therefore starts at particle 2, after the
// 2 + 0 particles of the frames before it.
TEST_F(ParticleLoad, AMissingFirstFrameEndsTheNumberingAndAMissingFrameEndsItsAnimation) {
  datakit::MemberMap m;
  m[ParticleFrame_Name(1, 1)] = Frame(2);
  m[ParticleFrame_Name(1, 2)] = Frame(0);
  m[ParticleFrame_Name(1, 3)] = Frame(3);
  m[ParticleFrame_Name(1, 5)] = Frame(9);  // after the gap at frame 4: not part of it
  m[ParticleFrame_Name(2, 1)] = Frame(1);
  m[ParticleFrame_Name(4, 1)] = Frame(1);  // after the gap at animation 3: not looked at
  Open(m);
  ParticleAnimations_Load();
  ASSERT_EQ(ParticleAnimations_Count(), 2);
  const ParticleAnimation* a = ParticleAnimation_At(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->frameCount, 3u);
  const auto& frames = g_ParticleAnimations.frames;
  EXPECT_EQ(frames[a->firstFrame].count, 2u);
  EXPECT_EQ(frames[a->firstFrame + 1].count, 0u);
  EXPECT_EQ(frames[a->firstFrame + 2].count, 3u);
  EXPECT_EQ(frames[a->firstFrame + 2].first, 2u);
  EXPECT_EQ(ParticleAnimation_At(1)->frameCount, 1u);
  EXPECT_EQ(ParticleAnimation_At(2), nullptr);
  EXPECT_EQ(ParticleAnimation_At(-1), nullptr);
  // 2 + 0 + 3 from the first animation and 1 from the second; the frames after the gaps add
  // nothing.
  EXPECT_EQ(g_ParticleAnimations.particles.size(), 6u);
}

TEST_F(ParticleLoad, AFileLongerThanTheReadBufferIsReadUpToIt) {
  datakit::MemberMap m;
  datakit::Bytes big = Frame(5000);  // far beyond 64 KiB
  ASSERT_GT(big.size(), kParticleFileBytes);
  m[ParticleFrame_Name(1, 1)] = big;
  Open(m);
  ParticleAnimations_Load();
  ASSERT_EQ(ParticleAnimations_Count(), 1);
  // The file states 5000 particles, but the count is clipped to the lines that fitted the buffer,
  // so a shortened frame is kept rather than rejected.
  const size_t n = g_ParticleAnimations.frames[0].count;
  EXPECT_GT(n, 1000u);
  EXPECT_LT(n, 5000u);
}

TEST_F(ParticleLoad, TheSampleSetHoldsTheElevenAnimationsOfTheBursts) {
  // Opens the sample archive directly instead of through Open, but still stores it in archive_ so
  // that TearDown releases it.
  archive_ = arc_CreateContainerEx("Talvar", 1);
  const std::string cpr = std::string(ZW_DATA_DIR) + "/Data/Main.cpr";
  ASSERT_EQ(arc_AppendArchive(archive_, cpr.c_str()), 1);
  g_Game.archive = archive_;
  ParticleAnimations_Load();
  ASSERT_GE(ParticleAnimations_Count(), 11);
  for (int a = 0; a < 11; ++a) {
    const ParticleAnimation* anim = ParticleAnimation_At(a);
    ASSERT_NE(anim, nullptr);
    EXPECT_GE(anim->frameCount, 2u) << a;
    const ParticleFrame& first = g_ParticleAnimations.frames[anim->firstFrame];
    EXPECT_GT(first.count, 0u) << a;
    for (uint32_t k = 0; k < first.count; ++k) {
      // Texture bases go up to 46 over 60 effect textures.
      EXPECT_LT(g_ParticleAnimations.particles[first.first + k].textureOffset, 14) << a;
    }
  }
}

}  // namespace
