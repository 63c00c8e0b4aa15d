// Support for the interface's tests: a fresh interface and simulation state, a recording stand-in
// for the renderer calls the interface makes, and recording sound and neighbour fakes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/sim/sound_hooks.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prs_types.h"

namespace uitest {

struct DrawnText {
  int x, y;
  std::string text;
  uint32_t colour;
  int mode;
};
struct DrawnFill {
  int x, y, width, height;
  uint32_t colour;
};
struct DrawnRect {
  int srcX, srcY, dstX, dstY, width, height;
  TextureHandle source;
};

// The renderer calls of the interface, recorded; text is 10 pixels a character wide.
struct RecordedRenderer {
  std::vector<DrawnText> texts;
  std::vector<DrawnRect> rects;
  std::vector<DrawnRect> stretched;  // width/height: destination size
  std::vector<DrawnFill> fills;
  std::vector<uint32_t>
      polyColours;  // the constant colour (or first vertex colour) of each polygon
  uint32_t colour = 0xFFFFFFFFu;
  int textMode = 1;
  // The texels a lock hands out (32-bit ARGB, width x height); no lock succeeds while both
  // these and the other-format rows are empty.
  std::vector<uint32_t> texels;
  int texelWidth = 0;
  int texelHeight = 0;
  // A sheet of another format, used when texels is empty: rows of texelPitch bytes.
  std::vector<uint8_t> otherTexels;
  int texelPitch = 0;
  int texelBytesPerPixel = 0;
  int texelFormat = 0;
  uint32_t* texelPalette = nullptr;
  int locks = 0;
  int unlocks = 0;
  std::vector<std::string> loaded;  // names of the memory textures loaded
  int freed = 0;                    // textures freed
};
extern RecordedRenderer g_Recorded;

// Binds the recording functions into the renderer slots (and forgets earlier records).
void InstallRecordingRenderer();
void RemoveRecordingRenderer();

class RecordingSound : public SoundHooks {
 public:
  std::vector<int> samples;
  void Sound_PlaySample(int sample) override { samples.push_back(sample); }
};

class RecordingNeighbours : public UiNeighbours {
 public:
  std::vector<std::string> calls;
  void Camera_BeginMove() override { calls.push_back("Camera_BeginMove"); }
  void Camera_SetCastleOrbit(float pitch, float distance, float a, float b, float yaw) override {
    calls.push_back("Camera_SetCastleOrbit");
    orbit[0] = pitch;
    orbit[1] = distance;
    orbit[2] = a;
    orbit[3] = b;
    orbit[4] = yaw;
  }
  void OptionsPopup_Apply() override { calls.push_back("OptionsPopup_Apply"); }
  void LanBrowser_Free() override { calls.push_back("LanBrowser_Free"); }
  int Net_StartClient() override {
    calls.push_back("Net_StartClient");
    return 0;
  }
  void Net_SendQuit() override { calls.push_back("Net_SendQuit"); }
  int32_t Net_OwnAddressWord() override { return address; }
  float orbit[5] = {};
  int32_t address = -1;
};

// Every interface value back to its start, the popup index built, the simulation's records
// cleared, and the fakes installed for the life of the object.
class Fixture {
 public:
  Fixture();
  ~Fixture();
  RecordingSound sound;
  RecordingNeighbours neighbours;
};

}  // namespace uitest
