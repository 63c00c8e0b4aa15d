// The sound subsystem as the game installs it: every call the rest of the game makes of sound
// and speech, forwarded to the subsystem's own functions.
#pragma once

#include "game/sound/sound_services.h"

class SoundSubsystem : public SoundServices {
 public:
  void Sound_Init() override;
  void Sound_Shutdown() override;
  void Sound_Update() override;
  void Sound_ResetEmitters() override;
  void Sound_StopAll() override;
  void Music_Open(int track) override;
  void Music_Play() override;
  void Music_Close() override;
  void Music_SetVolume(int volume) override;
  void Speech_SetVolume(int volume) override;
  void Speech_Play(int entry) override;
  void Sound_PlaySample(int sample) override;
  void Sound_PlayWeaponFire(int flightAction) override;
  void Sound_TrackShot(int flightAction) override;
  void Sound_PlayImpact(int flightAction) override;
  void Sound_PlayCollapse(int player, int slot, int isWeapon) override;
  void Sound_PlayCrystals(int worldX, int worldY, int worldZ) override;
  void Sound_UpdateTurnLoop(int player, int slot) override;
  void Comment_Say(int comment, const char* speechKey, int variants, int priorityClass) override;
  void Comment_Situation() override;
  void Comment_WeaponHit(int shooter, int owner, int weaponKind) override;
  void Comment_ShotResult(int flightAction) override;
  void Comment_BuildingEvent(int shooter, int owner, int pieceKind) override;
};

// Makes the sound subsystem the one in force (for the program's whole run).
void Sound_InstallSubsystem();
