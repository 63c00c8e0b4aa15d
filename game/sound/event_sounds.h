// Everything played from the sample bank: positional one-shots of game events, flight sounds,
// the local weapon's turning and tensioning sounds, weather and proximity loops, the zeppelin
// motor, the alarm and animal calls, and the interface's 2D samples.
#pragma once

#include <cstdint>

namespace snd {

// What the sound passes read of the picture and of the weather: the camera (renderer units and
// its rotation), the ground below it, and the weather and spell values. The world presentation
// fills it each frame; until then the camera stands at the origin and the weather is calm.
struct SoundView {
  float camera[3] = {0, 0, 0};
  float rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  int32_t groundBelowCamera = 0;  // world units
  uint8_t rainLevel = 0;
  uint8_t fogLevel = 0;
  uint8_t sandstormLevel = 0;
  uint8_t sandstorm[4] = {};
  uint16_t plagueTimer[4] = {};
  uint16_t earthquakeTimer[4] = {};
  uint8_t shieldStrength[4] = {};
  int32_t alarmCountdown[4] = {};  // of a kind-17 building under construction
};
extern SoundView g_SoundView;

struct EventVoiceSlot {
  int32_t owner;      // action index, 0 without one
  int32_t busyUntil;  // tick
  float distance;
  int32_t mode;   // 1: a weapon's firing sound that must not overlap itself
  int8_t player;  // the firing weapon (mode 1), kept so no reused action is read
  int8_t weaponSlot;
};

struct FlightSoundSlot {
  int32_t action;  // -1 free
  int32_t serial;  // the action's serial when it was taken
  uint8_t selected;
  float distance;
};

constexpr int kEventVoices = 8;
constexpr int kFlightCandidates = 32;
constexpr int kFlightVoices = 6;
constexpr uint8_t kNoCandidate = 255;

struct EventSoundState {
  EventVoiceSlot voices[kEventVoices];
  FlightSoundSlot flights[kFlightCandidates];
  uint8_t flightPrev[kFlightVoices];
  uint8_t flightNew[kFlightVoices];
  int32_t flightVoiceAction[kFlightVoices];
  int32_t flightVoiceSerial[kFlightVoices];
  int32_t lastImpactSample;
  uint32_t lastImpactTick;
  int32_t turnSample;
  int32_t turnVolume;
  uint32_t turnHoldTick;
  int32_t weatherPrev[2];
  int32_t weatherWanted[2];
  uint16_t zeppelinWords[2];
  int32_t zeppelinPrevX, zeppelinPrevZ;
  uint32_t nextAmbientTick;
  int32_t alternation;
  int32_t melodyCounter;
};
extern EventSoundState g_EventSounds;

void Sound_ResetEventState();

// Positional one-shots and the per-tick calls of the rules.
int Sound_PickEventVoice(int32_t owner, float distance, int mode);
void Sound_PlayWeaponFire(int flightAction);
void Sound_TrackShot(int flightAction);
void Sound_PlayImpact(int flightAction);
void Sound_PlayCollapse(int player, int slot, int isWeapon);
void Sound_PlayLightning(int x, int y, int z);
void Sound_PlayCrystals(int x, int y, int z);
void Sound_PlaySpellCast(float x, float y, float z);
void Sound_UpdateTurnLoop(int player, int slot);
void Sound_PlayTension(int player, int slot);
void Sound_PlaySample(int id);

// The per-frame pass, in the order the sound core runs it.
void Sound_UpdateFlightSounds();
void Sound_AssignFlightVoice(int candidate, bool assigned[]);
void Sound_UpdateWeatherLoops();
void Sound_UpdateFireLoop();
void Sound_UpdateConstructionLoop();
void Sound_UpdateVolcanoLoop();
void Sound_UpdateShieldLoop();
void Sound_UpdateSandstormLoop();
void Sound_UpdatePlagueSound();
void Sound_EmptyHook();
void Sound_UpdateZeppelin();
void Sound_UpdateAmbience();

// Places the listener at the camera, facing along the camera's rotation.
void Sound_PlaceListener();
// The ladder step of the melody: step 0 = rate / 2, twelve semitones to the rate, on up.
int Sound_MelodyRate(int rate, int step);

}  // namespace snd
