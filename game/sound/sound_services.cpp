// The core calls these; each forwards to the services in force (the defaults, or what a
// subsystem or a test installed).
#include "game/sound/sound_services.h"

namespace {

SoundServices g_Default;
// Starts at the defaults and is never null, so the forwards below need no check and may be called
// before a subsystem is installed.
SoundServices* g_Current = &g_Default;

}  // namespace

// Just the pointer is kept, so the object must outlive its time in force. Put the defaults back
// with null before destroying it. Neither the old nor the new services are started or shut down
// here.
void Sound_Install(SoundServices* services) { g_Current = services ? services : &g_Default; }

// The free functions share their names with the methods. The call through g_Current picks the
// virtual method; without it the function would call itself.
void Sound_Init() { g_Current->Sound_Init(); }
void Sound_Shutdown() { g_Current->Sound_Shutdown(); }
void Sound_Update() { g_Current->Sound_Update(); }
void Sound_ResetEmitters() { g_Current->Sound_ResetEmitters(); }
void Sound_StopAll() { g_Current->Sound_StopAll(); }
void Music_Open(int track) { g_Current->Music_Open(track); }
void Music_Play() { g_Current->Music_Play(); }
void Music_Close() { g_Current->Music_Close(); }
void Music_SetVolume(int volume) { g_Current->Music_SetVolume(volume); }
void Speech_SetVolume(int volume) { g_Current->Speech_SetVolume(volume); }
void Speech_Play(int entry) { g_Current->Speech_Play(entry); }
void Sound_PlaySample(int sample) { g_Current->Sound_PlaySample(sample); }
void Sound_PlayWeaponFire(int flightAction) { g_Current->Sound_PlayWeaponFire(flightAction); }
void Sound_TrackShot(int flightAction) { g_Current->Sound_TrackShot(flightAction); }
void Sound_PlayImpact(int flightAction) { g_Current->Sound_PlayImpact(flightAction); }
void Sound_PlayCollapse(int player, int slot, int isWeapon) { g_Current->Sound_PlayCollapse(player, slot, isWeapon); }
void Sound_PlayCrystals(int worldX, int worldY, int worldZ) { g_Current->Sound_PlayCrystals(worldX, worldY, worldZ); }
void Sound_UpdateTurnLoop(int player, int slot) { g_Current->Sound_UpdateTurnLoop(player, slot); }
// The speech key is handed on as a bare pointer; no copy is made at this level.
void Comment_Say(int comment, const char* speechKey, int variants, int priorityClass) { g_Current->Comment_Say(comment, speechKey, variants, priorityClass); }
void Comment_Situation() { g_Current->Comment_Situation(); }
void Comment_WeaponHit(int shooter, int owner, int weaponKind) { g_Current->Comment_WeaponHit(shooter, owner, weaponKind); }
void Comment_ShotResult(int flightAction) { g_Current->Comment_ShotResult(flightAction); }
void Comment_BuildingEvent(int shooter, int owner, int pieceKind) { g_Current->Comment_BuildingEvent(shooter, owner, pieceKind); }
