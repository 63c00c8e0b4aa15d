// The first castle view of a map, as a scenario match on it opens, looks like its place: maps of
// the five landscapes and maps within one landscape differ in the colour of their sky, of their
// ground and of the light the castle is lit by. The whole program's world on the real renderer,
// the sample data's level files loaded as the level start loads them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/world_services.h"
#include "game/sim/level_record.h"
#include "game/ui/screen_switch.h"
#include "game/world/day_cycle.h"
#include "game/world/tests/battlefield_fixture.h"
#include "tools/testkit/golden_picture.h"
#include "tools/testkit/scratch_folder.h"
#include "tools/testkit/screen_type.h"

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The sum of the channels' differences, 0-765.
double Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Rgb MeanOf(const std::vector<uint32_t>& px, int width, int x0, int y0, int x1, int y1) {
  Rgb m;
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = px[static_cast<size_t>(y) * width + x];
      m.r += (c >> 16) & 0xFF, m.g += (c >> 8) & 0xFF, m.b += c & 0xFF;
      ++n;
    }
  }
  if (n > 0) m.r /= n, m.g /= n, m.b /= n;
  return m;
}

Rgb Colour(uint32_t argb) {
  return {static_cast<double>((argb >> 16) & 0xFF), static_cast<double>((argb >> 8) & 0xFF),
          static_cast<double>(argb & 0xFF)};
}

struct FirstView {
  int map = 0;
  const char* name = "";
  Rgb sky, ground, light;
};

// The sky the frame drew its dome with (the mean of its eight colours, horizon to zenith: the
// first view looks down on the castle and shows little of it), the ground beside the castle in
// the view's lower corners, and the light the castle's faces are lit with (the sun's light plus
// the ambient light of the frame).
constexpr int kGroundRows[2] = {300, 340};
constexpr int kGroundColumns = 120;

bool TakeFirstView(int map, FirstView* out, const std::string& keepAs) {
  worldtest::Battlefield field;
  field.SetSetup("mode scenario\ntype 1\nmap " + std::to_string(map) +
                 "\nslot 0 human 0 0 0 tester\nslot 1 computer 5 0 1 1 0\n"
                 "slot 2 computer 5 0 1 2 0\nseed 1234\n");
  std::string why;
  if (!field.OpenMatch(1234, 0, &why)) {
    ADD_FAILURE() << why;
    return false;
  }
  EXPECT_EQ(Level_Current().map, map);
  ui::Screen_SetType(kScreenCastleView);
  field.Settle();
  testkit::ScratchFolder scratch;
  const std::string grab = field.Grab(scratch.Path());
  int width = 0, height = 0;
  const std::vector<uint32_t> px = testkit::TgaPixels(grab, &width, &height);
  if (px.empty() || width != 640 || height != 480) {
    ADD_FAILURE() << "no 640 x 480 grab of map " << map;
    return false;
  }
  if (!keepAs.empty())
    std::filesystem::copy_file(grab, keepAs, std::filesystem::copy_options::overwrite_existing);
  for (uint32_t c : world::g_SkyColours) {
    const Rgb s = Colour(c);
    out->sky.r += s.r / 8, out->sky.g += s.g / 8, out->sky.b += s.b / 8;
  }
  const Rgb left = MeanOf(px, width, 0, kGroundRows[0], kGroundColumns, kGroundRows[1]);
  const Rgb right =
      MeanOf(px, width, width - kGroundColumns, kGroundRows[0], width, kGroundRows[1]);
  out->ground = {(left.r + right.r) / 2, (left.g + right.g) / 2, (left.b + right.b) / 2};
  const Rgb sun = Colour(world::g_Daylight.sunLight), ambient = Colour(world::g_Daylight.ambient);
  out->light = {sun.r + ambient.r, sun.g + ambient.g, sun.b + ambient.b};
  SetScreenTypeForTest(0);
  return true;
}

// A map of each landscape (grass, desert, snow, volcano, alien), the grass one the first
// skirmish's, and three more grass maps: the hills, the lakes (the first mission's map) and the
// moor. Every two of them
// differ by at least the margins (sums of the three channels' differences, 0-255 a channel).
TEST(FirstViews, EachLandscapeAndEachMapOfOneLandscapeHasItsOwnSkyGroundAndLight) {
  constexpr double kSkyMargin = 24.0, kGroundMargin = 24.0, kLightMargin = 12.0;
  const struct {
    int map;
    const char* name;
  } maps[] = {{0, "Flusstal (grass)"},   {8, "Sonnenhang (desert)"},  {15, "Sturmhoehe (snow)"},
              {22, "Oedland (volcano)"}, {6, "Grosse Ebene (alien)"}, {1, "Huegelland (grass)"},
              {2, "Seenplatte (grass)"}, {5, "Nebelmoor (grass)"}};
  std::vector<FirstView> views;
  // ZW_FIRST_VIEWS_DIR=<folder> keeps the grabs there (map<N>.tga), to be looked at.
  const char* keep = std::getenv("ZW_FIRST_VIEWS_DIR");
  for (const auto& m : maps) {
    SCOPED_TRACE(m.name);
    FirstView v;
    v.map = m.map, v.name = m.name;
    const std::string keepAs =
        keep ? std::string(keep) + "/map" + std::to_string(m.map) + ".tga" : std::string();
    ASSERT_TRUE(TakeFirstView(m.map, &v, keepAs));
    views.push_back(v);
    std::printf(
        "map %2d %-24s sky %3.0f %3.0f %3.0f  ground %3.0f %3.0f %3.0f  light %3.0f %3.0f %3.0f\n",
        v.map, v.name, v.sky.r, v.sky.g, v.sky.b, v.ground.r, v.ground.g, v.ground.b, v.light.r,
        v.light.g, v.light.b);
  }
  for (size_t i = 0; i < views.size(); ++i) {
    for (size_t j = i + 1; j < views.size(); ++j) {
      SCOPED_TRACE(std::string(views[i].name) + " and " + views[j].name);
      EXPECT_GE(Distance(views[i].sky, views[j].sky), kSkyMargin);
      EXPECT_GE(Distance(views[i].ground, views[j].ground), kGroundMargin);
      EXPECT_GE(Distance(views[i].light, views[j].light), kLightMargin);
    }
  }
}

}  // namespace
