#include "game/sound/sound_install.h"

#include "game/core/sound_services.h"
#include "game/sim/shot_result.h"
#include "game/sim/sound_hooks.h"
#include "game/sound/event_sounds.h"
#include "game/sound/music_streams.h"
#include "game/sound/narrator.h"
#include "game/sound/sound_core.h"
#include "game/sound/speech_lines.h"
#include "game/widgets/interface_neighbours.h"
#include "game/widgets/screen_neighbours.h"

namespace {

// What the program shell asks of sound: its life, the frame update, music and volumes.
class ShellSound final : public SoundServices {
 public:
  void Sound_Init() override {
    snd::Speech_BindVideo();
    snd::Sound_Init();
  }
  void Sound_Shutdown() override {
    snd::Speech_CloseClip();
    snd::Speech_UnbindVideo();
    snd::Sound_Shutdown();
  }
  void Sound_Update() override { snd::Sound_Update(); }
  void Sound_ResetEmitters() override {
    snd::Sound_ResetEmitters();
    snd::Comment_Reset();
  }
  void Sound_StopAll() override { snd::Sound_StopAll(); }
  void Music_Open(int track) override { snd::Music_Open(track); }
  void Music_Play() override { snd::Music_Play(); }
  void Music_Close() override { snd::Music_Close(); }
  void Music_SetVolume(int volume) override { snd::Music_SetVolume(volume); }
  void Speech_SetHeadResources(TextureHandle texture, TextureHandle mask) override {
    snd::Speech_SetHeadResources(texture, mask);
  }
  void Speech_SetVolume(int volume) override { snd::Speech_SetVolume(volume); }
  void Sound_PlayTension(int player, int slot) override { snd::Sound_PlayTension(player, slot); }
  void Sound_PlayLightning(int x, int y, int z) override { snd::Sound_PlayLightning(x, y, z); }
  void Sound_PlaySpellCast(float x, float y, float z) override {
    snd::Sound_PlaySpellCast(x, y, z);
  }
};

// What the simulation asks of sound inside a tick: effect sounds, speech and the narrator.
class SimSound final : public SoundHooks {
 public:
  void Speech_Play(int entry) override { snd::Speech_Play(entry); }
  void Sound_PlaySample(int sample) override { snd::Sound_PlaySample(sample); }
  void Sound_PlayWeaponFire(int flightAction) override { snd::Sound_PlayWeaponFire(flightAction); }
  void Sound_TrackShot(int flightAction) override { snd::Sound_TrackShot(flightAction); }
  void Sound_PlayImpact(int flightAction) override { snd::Sound_PlayImpact(flightAction); }
  void Sound_PlayCollapse(int player, int slot, int isWeapon) override {
    snd::Sound_PlayCollapse(player, slot, isWeapon);
  }
  void Sound_PlayCrystals(int x, int y, int z) override { snd::Sound_PlayCrystals(x, y, z); }
  void Sound_UpdateTurnLoop(int player, int slot) override {
    snd::Sound_UpdateTurnLoop(player, slot);
  }
  void Comment_Say(int id, const char* key, int variants, int priorityClass) override {
    snd::Comment_Say(id, key, variants, priorityClass);
  }
  void Comment_Situation() override { snd::Comment_Situation(); }
  void Comment_WeaponHit(int shooter, int owner, int kind) override {
    snd::Comment_WeaponHit(shooter, owner, kind);
  }
  // The rules judged the shot; the narrator only remarks on the verdict.
  void Comment_ShotResult(const ShotVerdict& verdict) override { snd::Comment_ShotRemark(verdict); }
  void Comment_BuildingEvent(int shooter, int owner, int kind) override {
    snd::Comment_BuildingEvent(shooter, owner, kind);
  }
};

// What the interface asks of sound: the volumes its options rows changed, the talking head's
// frame and how long the running line still speaks.
class InterfaceSound final : public UiSoundNeighbours {
 public:
  void Sound_ApplyVolumes() override { snd::Sound_ApplyVolumes(); }
  void Speech_UpdateHeadClip() override { snd::Speech_UpdateClip(); }
  float Speech_RemainingTime() override {
    // The line counts ticks; sixteen ticks make a game second.
    return snd::g_Speech.remaining < 0 ? -1.0f
                                       : static_cast<float>(snd::g_Speech.remaining) / 16.0f;
  }
};

// What the briefing and tutorial screens ask of sound: their buttons end the spoken line.
class ScreenSound final : public ScreenSoundNeighbours {
 public:
  void Speech_CloseClip() override { snd::Speech_CloseClip(); }
  void Speech_Stop() override { snd::Speech_Stop(); }
};

ShellSound g_ShellSound;
SimSound g_SimSound;
InterfaceSound g_InterfaceSound;
ScreenSound g_ScreenSound;

}  // namespace

void Sound_InstallSubsystem() {
  Sound_Install(&g_ShellSound);
  Sound_InstallHooks(&g_SimSound);
  UiSoundNeighbours_Install(&g_InterfaceSound);
  ScreenSoundNeighbours_Install(&g_ScreenSound);
}

void Sound_UninstallSubsystem() {
  Sound_Install(nullptr);
  Sound_InstallHooks(nullptr);
  UiSoundNeighbours_Install(nullptr);
  ScreenSoundNeighbours_Install(nullptr);
}
