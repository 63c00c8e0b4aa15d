// What the game core asks of the sound system and the narrator. Sound is never a condition of
// the rules: a silent call changes no simulation state. The calls forward to the services in
// force; until the sound system itself lands, the defaults are silent. Tests install recording
// fakes. Comment_Say draws from Rng_Next, so every peer must make the same calls.
#pragma once

#include <cstdint>

class SoundServices {
 public:
  virtual ~SoundServices() = default;

  virtual void Sound_Init();
  virtual void Sound_Shutdown();
  virtual void Sound_Update();
  virtual void Sound_ResetEmitters();
  virtual void Sound_StopAll();
  virtual void Music_Open(int track);  // 0-27 level by map number, 28 menu, 29 fanfare
  virtual void Music_Play();
  virtual void Music_Close();
  virtual void Music_SetVolume(int volume);  // 0-255
  virtual void Speech_SetVolume(int volume);
  virtual void Speech_Play(int entry);

  // Effect sounds (inside the tick).
  virtual void Sound_PlaySample(int sample);
  virtual void Sound_PlayWeaponFire(int flightAction);
  virtual void Sound_TrackShot(int flightAction);
  virtual void Sound_PlayImpact(int flightAction);
  virtual void Sound_PlayCollapse(int player, int slot, int isWeapon);
  virtual void Sound_PlayCrystals(int worldX, int worldY, int worldZ);
  virtual void Sound_UpdateTurnLoop(int player, int slot);

  // Narrator.
  virtual void Comment_Say(int comment, const char* speechKey, int variants, int priorityClass);
  virtual void Comment_Situation();
  virtual void Comment_WeaponHit(int shooter, int owner, int weaponKind);
  virtual void Comment_ShotResult(int flightAction);
  virtual void Comment_BuildingEvent(int shooter, int owner, int pieceKind);
};

// Makes the given services those in force (not owned; null restores the defaults).
void Sound_Install(SoundServices* services);

void Sound_Init();
void Sound_Shutdown();
void Sound_Update();
void Sound_ResetEmitters();
void Sound_StopAll();
void Music_Open(int track);
void Music_Play();
void Music_Close();
void Music_SetVolume(int volume);
void Speech_SetVolume(int volume);
void Speech_Play(int entry);
void Sound_PlaySample(int sample);
void Sound_PlayWeaponFire(int flightAction);
void Sound_TrackShot(int flightAction);
void Sound_PlayImpact(int flightAction);
void Sound_PlayCollapse(int player, int slot, int isWeapon);
void Sound_PlayCrystals(int worldX, int worldY, int worldZ);
void Sound_UpdateTurnLoop(int player, int slot);
void Comment_Say(int comment, const char* speechKey, int variants, int priorityClass);
void Comment_Situation();
void Comment_WeaponHit(int shooter, int owner, int weaponKind);
void Comment_ShotResult(int flightAction);
void Comment_BuildingEvent(int shooter, int owner, int pieceKind);
