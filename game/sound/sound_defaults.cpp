// Silent defaults until the sound system lands. Sound changes no simulation state, so a silent
// call is always a correct one.
#include "game/sound/sound_services.h"

// Nothing is opened or kept, so these calls need no order, and a Sound_Shutdown without a
// Sound_Init does nothing.
void SoundServices::Sound_Init() {}
void SoundServices::Sound_Shutdown() {}
void SoundServices::Sound_Update() {}
void SoundServices::Sound_ResetEmitters() {}
void SoundServices::Sound_StopAll() {}
// The track number is ignored, so any value has the same result, even one that names no track.
void SoundServices::Music_Open(int track) {}
void SoundServices::Music_Play() {}
void SoundServices::Music_Close() {}
void SoundServices::Music_SetVolume(int volume) {}
void SoundServices::Speech_SetVolume(int volume) {}
void SoundServices::Speech_Play(int entry) {}
void SoundServices::Sound_PlaySample(int sample) {}
void SoundServices::Sound_PlayWeaponFire(int flightAction) {}
void SoundServices::Sound_TrackShot(int flightAction) {}
void SoundServices::Sound_PlayImpact(int flightAction) {}
// Here player and slot are never used as indexes, so an out-of-range pair has no effect.
void SoundServices::Sound_PlayCollapse(int player, int slot, int isWeapon) {}
void SoundServices::Sound_PlayCrystals(int worldX, int worldY, int worldZ) {}
void SoundServices::Sound_UpdateTurnLoop(int player, int slot) {}
// speechKey is never read, so even a null pointer passes, and priorityClass claims nothing.
void SoundServices::Comment_Say(int comment, const char* speechKey, int variants, int priorityClass) {}
void SoundServices::Comment_Situation() {}
void SoundServices::Comment_WeaponHit(int shooter, int owner, int weaponKind) {}
void SoundServices::Comment_ShotResult(int flightAction) {}
void SoundServices::Comment_BuildingEvent(int shooter, int owner, int pieceKind) {}
