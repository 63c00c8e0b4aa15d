// Sample content of the network screens, drawn here: the lobby's button sheet and backdrop, and
// the level records of network matches (chapter 7, one per game type), which start from the
// same castles and rules as the skirmish scenarios.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/datakit/jpeg_writer.h"
#include "tools/datakit/level_record_writer.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

// The ready and start button (109 x 64, one frame per widget state stacked downwards) and the
// set-up screens' pieces of the same sheet.
Canvas ButtonSheet4() {
  Canvas c(256, 256, Argb(0, 0, 0, 0));
  static const uint32_t kStates[4] = {Argb(255, 170, 140, 90), Argb(255, 200, 170, 110),
                                      Argb(255, 130, 105, 65), Argb(255, 110, 110, 110)};
  for (int s = 0; s < 4; ++s) {
    const int top = 64 * s;
    c.Stone(0, top, 109, top + 64, kStates[s]);
    c.Bevel(0, top, 109, top + 4, Shade(kStates[s], 20), 1);
    c.Fill(0, top, 109, top + 2, Shade(kStates[s], 50));
    c.Fill(0, top + 62, 109, top + 64, Shade(kStates[s], -70));
    c.Fill(0, top, 2, top + 64, Shade(kStates[s], 40));
    c.Fill(107, top, 109, top + 64, Shade(kStates[s], -60));
  }
  c.Bevel(111, 0, 179, 77, Argb(255, 120, 100, 70));
  c.Bevel(111, 77, 179, 155, Argb(255, 140, 118, 80));
  c.Bevel(111, 155, 179, 231, Argb(255, 100, 84, 60));
  c.Bevel(181, 0, 253, 34, Argb(255, 150, 126, 86));
  return c;
}

// Parchment under the lobby: light panels for the slot rows, the tab strip, the option area and
// the chat box on a darker ground.
datakit::Bytes LobbyBackdrop() {
  Canvas c(800, 600, Argb(255, 60, 48, 34));
  c.Stone(0, 0, 800, 600, Argb(255, 70, 56, 40));
  c.Stone(20, 40, 780, 190, Argb(255, 196, 176, 136));
  c.Stone(20, 194, 780, 464, Argb(255, 186, 166, 126));
  c.Stone(20, 466, 510, 590, Argb(255, 176, 156, 118));
  c.Stone(520, 466, 780, 590, Argb(255, 90, 74, 54));
  datakit::Bytes jpeg = datakit::WriteJpeg(c.width, c.height, c.px, 90, false);
  if (jpeg.empty()) {
    std::fprintf(stderr, "sampledata: the lobby backdrop could not be encoded\n");
    std::exit(1);
  }
  return jpeg;
}

}  // namespace

void AddNetworkScreens(SampleSet& set) {
  auto& a = set.archive;
  for (const char* depth : {"16Bit", "32Bit"}) {
    a[std::string("images/MenuItems/") + depth + "/mainbuttons04.tga"] = Tga(ButtonSheet4());
  }
  a["images/MenuItems/multiplayer_bck.jpg"] = LobbyBackdrop();
  // Game types 0-3 read levels 1-4 of chapter 7; they play the scenarios' records.
  for (int level = 1; level <= 4; ++level) {
    const auto scenario = a.find(datakit::LevelRecordName(8, level, 1));
    if (scenario == a.end()) {
      std::fprintf(stderr, "sampledata: the network levels need the scenario records first\n");
      std::exit(1);
    }
    a[datakit::LevelRecordName(7, level, 1)] = scenario->second;
  }
}

}  // namespace sampledata
