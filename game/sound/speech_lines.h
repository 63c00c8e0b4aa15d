// Spoken lines: an MP3 on the speech stream with a talking-head clip of the speaker, drawn
// into a small texture of the head-up display through an alpha mask.
#pragma once

#include <cstdint>

#include "renderer/include/prs_types.h"

namespace snd {

// The frame-video calls the talking head makes. They stand behind a table so that the head can
// be tested with a fake clip; Speech_BindVideo installs the video library's own calls.
struct TalkingHeadVideo {
  void* (*open)(const char* path, int unused, int bufferMilliseconds);
  int (*start)(void* video, int flags, int unused);   // 0 started
  int (*render)(void* video, TextureHandle texture);  // 100 when the clip has ended
  void (*close)(void* video);
};
// Null restores the built-in table (no clips: the speech plays without a head).
void Speech_SetVideo(const TalkingHeadVideo* video);
// Installs the video library's calls (binding it to the game's renderer when one is bound), and
// takes them away again.
void Speech_BindVideo();
void Speech_UnbindVideo();

constexpr int kClipEnded = 100;

struct SpeechState {
  int entry = -1;
  int remaining = -1;  // ticks; -1 when no line runs
  void* clip = nullptr;
  uint8_t clipShown = 0;
  uint32_t commentEndTick = 0;
  uint8_t wasRunning = 0;  // a line ran in the last frame
  int clipNumber = 0;      // the last clip chosen (for tests)
  // The head's texture and mask, made by the level's asset loading.
  TextureHandle headTexture = nullptr;
  TextureHandle mask = nullptr;
};
extern SpeechState g_Speech;

// The level loading hands over the head's resources (null when they are released).
void Speech_SetHeadResources(TextureHandle texture, TextureHandle mask);

void Speech_Play(int entry);
void Speech_PlayComment(int id, int variant, const char* key);
void Speech_StartClip();
void Speech_UpdateClip();
void Speech_CloseClip();

// Layout of the head for a screen width and layout index: size and top-left corner.
struct HeadPlacement {
  int size;
  int x;
  int y;
};
HeadPlacement Speech_HeadPlacement(int screenWidth, int layoutIndex);
// The path of clip n of a speaker for the screen width ("Videos/0800/DIK_0006.zlf").
void Speech_ClipPath(int screenWidth, int speaker, int clip, char* out, int size);
// Copies the alpha bytes of the size x size square from the mask into the head texture,
// clipped to both pictures.
void Speech_CopyMask(const TextureLockInfo& head, const TextureLockInfo& mask, int size);

}  // namespace snd
