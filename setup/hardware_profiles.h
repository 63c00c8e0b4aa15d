// The three hardware profiles of the setup program and the settings text each one writes.
#pragma once

#include <string>
#include <string_view>

struct HardwareProfile {
  const char* argument;  // the command-line name: "minimum", "standard", "high-end"
  const char* button;    // the dialog's button text
  const char* machine;   // the line describing the machine it suits
  int resolutionX;
  int resolutionY;
  int screenDepth;
  const char* textureDetail;
  int textureDepth;
  int effectVolume;
  int speechVolume;
  int musicVolume;
};

// High End, Standard, Minimum: the order the dialog shows them in.
constexpr int kHardwareProfileCount = 3;
extern const HardwareProfile kHardwareProfiles[kHardwareProfileCount];

// The profile named by a command-line argument (case-insensitive), or null.
const HardwareProfile* FindHardwareProfile(std::string_view argument);

// The complete text of "Settings.dat" for a profile.
std::string HardwareProfileText(const HardwareProfile& profile);

// Replaces "Settings.dat" in the current folder (an existing file of any case is the one
// replaced) through a temporary file, so a failure leaves the old file as it was.
bool WriteHardwareProfile(const HardwareProfile& profile);
