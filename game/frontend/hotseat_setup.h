// The hotseat set-up screen (screen type 8): a local match of two human players at one machine.
// Slots 0 and 1 are the two players, each picking one of the used profiles; teams and kinds are
// fixed; fewer options than on the other set-up screens. Start is live only while the two
// players picked different profiles.
#pragma once

#include <cstdint>

struct UiWidget;

namespace fe {

constexpr int32_t kHotseatStartId = 2500;
constexpr int32_t kHotseatBackId = 2501;
constexpr int32_t kHotseatChapter = 5;
constexpr int32_t kHotseatLevel = 9;
// A chosen profile where none could be chosen (no used profile at all).
constexpr uint8_t kNoProfile = 0xFF;

// The used profiles (coat byte not free) in ascending order, and how many.
struct HotseatProfileTable {
  uint8_t profiles[10] = {};
  int32_t count = 0;
};
extern HotseatProfileTable g_HotseatProfiles;
// The profiles the players of slots 0 and 1 picked.
extern uint8_t g_HotseatChosenProfiles[2];

// What the screen's message box says while the start is closed: with fewer than two profiles
// how to make a second one, else to pick another name.
extern const char kHotseatOneProfileText[];
extern const char kHotseatSameProfileText[];

void HotseatSetup_Build();
void HotseatSetup_Free();
void HotseatSetup_SyncControls();
void HotseatSetup_Draw();
// The message box's text while both players hold one profile; none while the start is open.
const char* HotseatSetup_ClosedText();
int HotseatSetup_OnBack(UiWidget* widget);
int HotseatSetup_OnStart(UiWidget* widget);

}  // namespace fe
