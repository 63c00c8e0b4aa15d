/*
 * Joins the service interface to the working functions in namespace snd. Once
 * Sound_InstallSubsystem has run, a global call such as Sound_Update goes through the services in
 * force to the method here and on to the snd function of the same name. Most methods pass their
 * arguments straight on; start, emitter reset and shot results do a little more.
 */
#include "game/sound/sound_subsystem.h"

#include "game/core/shot_judging.h"
#include "game/sound/event_sounds.h"
#include "game/sound/music_streams.h"
#include "game/sound/narrator.h"
#include "game/sound/sound_core.h"
#include "game/sound/speech_lines.h"

void SoundSubsystem::Sound_Init() {
  snd::Speech_BindVideo();
  // The snd qualifier is essential: a plain Sound_Init here would name this method and recurse.
  snd::Sound_Init();
}
void SoundSubsystem::Sound_Shutdown() { snd::Sound_Shutdown(); }
void SoundSubsystem::Sound_Update() { snd::Sound_Update(); }
void SoundSubsystem::Sound_ResetEmitters() {
  snd::Sound_ResetEmitters();
  // The narrator is reset along with the emitters, so callers need no second call for it.
  snd::Comment_Reset();
}
void SoundSubsystem::Sound_StopAll() { snd::Sound_StopAll(); }
void SoundSubsystem::Music_Open(int track) { snd::Music_Open(track); }
void SoundSubsystem::Music_Play() { snd::Music_Play(); }
void SoundSubsystem::Music_Close() { snd::Music_Close(); }
void SoundSubsystem::Music_SetVolume(int volume) { snd::Music_SetVolume(volume); }
void SoundSubsystem::Speech_SetVolume(int volume) { snd::Speech_SetVolume(volume); }
void SoundSubsystem::Speech_Play(int entry) { snd::Speech_Play(entry); }
void SoundSubsystem::Sound_PlaySample(int sample) { snd::Sound_PlaySample(sample); }
void SoundSubsystem::Sound_PlayWeaponFire(int flightAction) { snd::Sound_PlayWeaponFire(flightAction); }
void SoundSubsystem::Sound_TrackShot(int flightAction) { snd::Sound_TrackShot(flightAction); }
void SoundSubsystem::Sound_PlayImpact(int flightAction) { snd::Sound_PlayImpact(flightAction); }
void SoundSubsystem::Sound_PlayCollapse(int player, int slot, int isWeapon) {
  snd::Sound_PlayCollapse(player, slot, isWeapon);
}
void SoundSubsystem::Sound_PlayCrystals(int x, int y, int z) { snd::Sound_PlayCrystals(x, y, z); }
void SoundSubsystem::Sound_UpdateTurnLoop(int player, int slot) { snd::Sound_UpdateTurnLoop(player, slot); }
void SoundSubsystem::Comment_Say(int id, const char* key, int variants, int priorityClass) {
  snd::Comment_Say(id, key, variants, priorityClass);
}
void SoundSubsystem::Comment_Situation() { snd::Comment_Situation(); }
void SoundSubsystem::Comment_WeaponHit(int shooter, int owner, int kind) { snd::Comment_WeaponHit(shooter, owner, kind); }
void SoundSubsystem::Comment_ShotResult(int flightAction) {
  // The rules judged the shot just before; the narrator only remarks on the verdict.
  if (g_LastShotVerdict.action == flightAction) snd::Comment_ShotRemark(g_LastShotVerdict);
}
void SoundSubsystem::Comment_BuildingEvent(int shooter, int owner, int kind) {
  snd::Comment_BuildingEvent(shooter, owner, kind);
}

void Sound_InstallSubsystem() {
  // Built on the first call and kept until the program ends, which suits Sound_Install, as that
  // stores the bare pointer. Calling again installs the same object.
  static SoundSubsystem subsystem;
  Sound_Install(&subsystem);
}
