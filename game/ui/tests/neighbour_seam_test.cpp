// Each neighbour installs its own part of the interface's neighbour seam; installing one part
// leaves the parts the others installed in force.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/widgets/interface_neighbours.h"

namespace {

std::vector<std::string> g_Calls;

class World : public UiWorldNeighbours {
 public:
  void Camera_BeginMove() override { g_Calls.push_back("world"); }
};
class Session : public UiSessionNeighbours {
 public:
  int32_t Net_OwnAddressWord() override {
    g_Calls.push_back("session");
    return 0x0100007F;
  }
};
class Sound : public UiSoundNeighbours {
 public:
  void Sound_ApplyVolumes() override { g_Calls.push_back("sound"); }
};

TEST(NeighbourSeam, EachPartStaysInForceWhenAnotherIsInstalled) {
  World world;
  Session session;
  Sound sound;
  g_Calls.clear();
  UiWorldNeighbours_Install(&world);
  UiSessionNeighbours_Install(&session);
  UiSoundNeighbours_Install(&sound);
  Camera_BeginMove();
  EXPECT_EQ(Net_OwnAddressWord(), 0x0100007F);
  Sound_ApplyVolumes();
  EXPECT_EQ(SetupScreen_IsOpen(1), 0);  // the front-end's part keeps its default
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"world", "session", "sound"}));

  UiSessionNeighbours_Install(nullptr);
  EXPECT_EQ(Net_OwnAddressWord(), -1);
  Camera_BeginMove();
  EXPECT_EQ(g_Calls.back(), "world");
  UiNeighbours_Install(nullptr);
  g_Calls.clear();
  Camera_BeginMove();
  Sound_ApplyVolumes();
  EXPECT_TRUE(g_Calls.empty());
}

}  // namespace
