// A sample battlefield for the presentation's whole-frame tests: the real renderer library on
// a headless screen, the shared assets and the level of skirmish 8-1 loaded from the generated
// sample data, the world subsystem installed, and a four-computer match of the headless runner
// prepared on it, so that the castles stand as the simulation built them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/window/window.h"

namespace worldtest {

// What a siege frame holds, counted after the frame was drawn.
struct SiegeCounts {
  int shots = 0;   // shot nodes in flight
  int flames = 0;  // fire billboards
  int smoke = 0;   // smoke and dust billboards
  int rain = 0;    // rain streaks
  int snow = 0;    // snow flakes drawn
  int fog = 0;     // the strongest fog level
};

class Battlefield {
 public:
  Battlefield() = default;
  ~Battlefield();
  Battlefield(const Battlefield&) = delete;
  Battlefield& operator=(const Battlefield&) = delete;

  // Opens the screen (16 or 32 bits) and loads the assets; false (with the reason) when
  // something is missing.
  bool Open(int width, int height, std::string* why, int depth = 32);
  // The skirmish level 8-N the next preparation plays (1 unless set).
  void SetLevel(int level) { skirmishLevel_ = level; }
  // Another chapter's level record instead, a campaign mission's for one.
  void SetRecord(int chapter, int level) { chapter_ = chapter, skirmishLevel_ = level; }
  // A match built from a set-up file's text, as the scenario set-up builds it, instead.
  void SetSetup(const std::string& text) { setup_ = text; }
  // Prepares the match with the world subsystem in place (or without it, for comparison).
  bool PrepareMatch(uint32_t seed, bool withWorld, std::string* why);
  // Opens a 640 x 480 screen, prepares the match with the world and plays the given ticks.
  bool OpenMatch(uint32_t seed, int ticks, std::string* why);
  // One tick of the game loop's simulation part with the presentation's per-tick step.
  void Tick();
  // One drawn frame of the given length: the castle animation, then the whole frame.
  void Frame(float seconds);
  // Gives the local castle gold and room, orders a weapon of `kind` on the first cell that takes
  // it, and ticks until `ready` holds for one of that kind's slots: the slot, or -1.
  int BuildLocalWeapon(int kind, const std::function<bool(int slot)>& ready);
  // Points the castle orbit (the previous values differ, so the camera moves there).
  void Orbit(float pitch, float yaw, float distance);
  // Frames enough for the camera's one-second move to land.
  void Settle();
  // The sky's weather fields and the particle animations, as the game loads them with the
  // shared assets.
  void StartWeather();
  // The battle at its height on the castles as they stand: rain with its fog and ice spells
  // with their snow and fog falling on every castle, a big fire in each castle, and a volley of
  // every loaded weapon, played until the shots are in the air.
  void Siege();
  // What the last frame drew of the siege.
  static SiegeCounts CountSiege();
  // Grabs the screen into a scratch file; the TGA path, or empty.
  std::string Grab(const std::filesystem::path& folder);

 private:
  void* module_ = nullptr;
  WinHandle window_ = nullptr;
  std::filesystem::path previous_;
  bool assets_ = false;
  bool level_ = false;
  bool installed_ = false;
  bool weather_ = false;
  int map_ = -1;
  int skirmishLevel_ = 1;
  int chapter_ = 8;
  std::string setup_;
};

}  // namespace worldtest
