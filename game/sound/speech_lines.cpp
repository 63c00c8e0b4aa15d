/*
 * Runs one spoken line at a time: an MP3 on the speech stream beside a video clip of the speaker's
 * head. Starting a line first sets the countdown and clip in g_Speech, then opens the stream.
 * After that the per-frame update takes the frame's ticks off the countdown, replaces a clip that
 * ended before the line, masks and draws the head, and stops the speech once the countdown has
 * passed below zero. A line goes on when no clip can be shown.
 */
#include "game/sound/speech_lines.h"

#include <algorithm>
#include <cstdio>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/ui_services.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sound/music_streams.h"
#include "game/sound/presentation_random.h"
#include "game/sound/sound_tables.h"
#include "game/widgets/interface_neighbours.h"
#include "renderer/include/prismara.h"

namespace snd {

SpeechState g_Speech;

namespace {

void* NoOpen(const char*, int, int) { return nullptr; }
int NoStart(void*, int, int) { return 1; }
int NoRender(void*, TextureHandle) { return 1; }
void NoClose(void*) {}

// The null that NoOpen returns counts as a failed clip in Speech_StartClip, so with this table
// lines are heard and no head is drawn.
constexpr TalkingHeadVideo kNoVideo = {NoOpen, NoStart, NoRender, NoClose};
TalkingHeadVideo g_Video = kNoVideo;

bool DrawsHead(int screen) {
  switch (screen) {
    case kScreenGameMenu:
    case kScreenCastleView:
    case kScreenAiming:
    case kScreenSpecialWeapon:
    case kScreenMaintenance:
    case kScreenTargetChoice:
    case kScreenGameInfo:
    case kScreenBriefing: return true;
    default: return false;
  }
}

// The entry and countdown are set before Speech_StartClip, which reads the first and preserves the
// second when the clip fails. wasRunning lets the update stop the stream once.
void BeginLine(int entry) {
  if (g_Speech.remaining != -1) {
    Speech_CloseClip();
    Speech_Stop();
  }
  g_Speech.remaining = Speech_Entry(entry).duration;
  g_Speech.entry = entry;
  g_Speech.wasRunning = 1;
  Speech_StartClip();
}

}  // namespace

void Speech_SetVideo(const TalkingHeadVideo* video) {
  g_Video = video != nullptr ? *video : kNoVideo;
}

void Speech_SetHeadResources(TextureHandle texture, TextureHandle mask) {
  g_Speech.headTexture = texture;
  g_Speech.mask = mask;
}

HeadPlacement Speech_HeadPlacement(int screenWidth, int layoutIndex) {
  static constexpr int kAnchorX[6] = {568, 710, 909, 1136, 1420, 1818};
  static constexpr int kAnchorY[6] = {72, 90, 111, 148, 180, 222};
  const int i = std::clamp(layoutIndex, 0, 5);
  const bool small = screenWidth == 640;
  const int left = small ? 125 : 0;
  const int top = 0;
  const int right = small ? 211 : 136;
  const int bottom = small ? 86 : 137;
  const int correction = small ? 3 : 4;
  // Centres the head on the anchor with integer halves: width 640 and index 0 give x = 568 - 43 +
  // 3 = 528 and y = 72 - 43 + 3 = 32.
  return {small ? 80 : 128, kAnchorX[i] - (right - left) / 2 + correction,
          kAnchorY[i] - (bottom - top) / 2 + 3};
}

void Speech_ClipPath(int screenWidth, int speaker, int clip, char* out, int size) {
  std::snprintf(out, static_cast<size_t>(size), "Videos/%.4d/%s_%.4d.zlf", screenWidth,
                kSpeakerCodes[std::clamp(speaker, 0, 7)], clip);
}

void Speech_CopyMask(const TextureLockInfo& head, const TextureLockInfo& mask, int size) {
  if (head.pixels == nullptr || mask.pixels == nullptr) return;
  // The smallest of the three sizes keeps rows and columns inside both pictures; pixels are four
  // bytes with alpha last.
  const int w = std::min({size, head.width, mask.width});
  const int h = std::min({size, head.height, mask.height});
  for (int y = 0; y < h; ++y) {
    uint8_t* d = head.pixels + static_cast<ptrdiff_t>(y) * head.pitch;
    const uint8_t* s = mask.pixels + static_cast<ptrdiff_t>(y) * mask.pitch;
    for (int x = 0; x < w; ++x) d[4 * x + 3] = s[4 * x + 3];
  }
}

void Speech_Play(int entry) {
  if (entry < 0 || entry >= kSpeechEntries) return;
  BeginLine(entry);
  char name[8];
  Speech_TutorialName(Speech_Entry(entry).name, name);
  char path[64];
  std::snprintf(path, sizeof path, "Sound/Speech/%s.mp3", name);
  Speech_Open(path);
  Speech_Start();
}

void Speech_PlayComment(int id, int variant, const char* key) {
  // Variants of a comment lie in consecutive entries: id 3 with variant 1 is entry 136, and its
  // file name is the key followed by 2.
  const int entry = id + variant + kCommentEntryBase;
  if (id < 0 || variant < 0 || entry >= kSpeechEntries || key == nullptr) return;
  BeginLine(entry);
  char path[160];
  std::snprintf(path, sizeof path, "Sound/Speech/%s%.1d.mp3", key, variant + 1);
  Speech_Open(path);
  Speech_Start();
  g_Speech.commentEndTick = g_Sim.tick + static_cast<uint32_t>(Speech_Entry(entry).duration);
}

void Speech_StartClip() {
  if (g_Speech.clip != nullptr) g_Video.close(g_Speech.clip);
  g_Speech.clip = nullptr;
  const SpeechEntry& e = Speech_Entry(g_Speech.entry);
  // The clip is local presentation: its own generator, never the shared one.
  const int r = Comment_Random().Next();
  // Mood 0 draws clip 1, 2 or 3, the other mood 6 or 7; a random value of 41 gives clip 3 or clip
  // 7.
  const int clip = e.mood == 0 ? 1 + r % 3 : 6 + (r & 1);
  g_Speech.clipNumber = clip;
  char path[64];
  Speech_ClipPath(g_Display.width, e.speaker, clip, path, sizeof path);
  g_Speech.clip = g_Video.open(path, 0, 1050);
  g_Speech.clipShown = 1;
  if (g_Speech.clip == nullptr || g_Video.start(g_Speech.clip, 6, 0) != 0) {
    // Only the head is lost; the line itself goes on.
    const int remaining = g_Speech.remaining;
    const int entry = g_Speech.entry;
    // Speech_CloseClip also sets remaining to -1, which the next update would take as the end of
    // the line, so the countdown is put back.
    Speech_CloseClip();
    g_Speech.remaining = remaining;
    g_Speech.entry = entry;
    g_Speech.clipShown = 0;
  }
}

void Speech_CloseClip() {
  if (g_Speech.clip != nullptr) g_Video.close(g_Speech.clip);
  g_Speech.clip = nullptr;
  g_Speech.remaining = -1;
}

void Speech_UpdateClip() {
  if (g_Speech.remaining <= -1) {
    Speech_CloseClip();
    // Stopping is done once, when a running line ends: every frame would hold the music at
    // full volume through fades.
    if (g_Speech.wasRunning) Speech_Stop();
    g_Speech.wasRunning = 0;
    g_Speech.clipShown = 0;
    return;
  }
  // The line ends on the update after the count falls below zero: 100 ticks at 10 a frame stand at
  // 0 after ten updates, at -10 after eleven, and the twelfth stops the stream.
  g_Speech.remaining -= g_Clock.ticksOfFrame;
  if (g_Speech.clip != nullptr &&
      g_Video.render(g_Speech.clip, g_Speech.headTexture) == kClipEnded) {
    Speech_StartClip();
  }
  // Without its clip the head texture holds nothing: drawing it would put a black disc over
  // whatever the HUD shows there.
  if (!DrawsHead(Screen_CurrentType()) || g_Speech.clipShown == 0) return;
  // The HUD leaves its own blend, colour and target behind.
  Render_Reset2D();
  const HeadPlacement place = Speech_HeadPlacement(g_Display.width, g_Display.modeIndex);
  TextureLockInfo head{};
  TextureLockInfo mask{};
  if (g_Speech.headTexture != nullptr && prs_LockTexture(g_Speech.headTexture, &head, 3) != 0) {
    if (g_Speech.mask != nullptr && prs_LockTexture(g_Speech.mask, &mask, 1) != 0) {
      Speech_CopyMask(head, mask, place.size);
      prs_UnlockTexture(g_Speech.mask);
    }
    prs_UnlockTexture(g_Speech.headTexture);
  }
  prs_SetRenderSource(g_Speech.headTexture);
  prs_DrawBitmapRect(0, 0, place.x, place.y, place.size, place.size);
}

}  // namespace snd
