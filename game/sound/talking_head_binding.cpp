// The talking head's clips come from the frame-video library.
#include "game/sound/speech_lines.h"
#include "platform/window/clock.h"
#include "video/include/zelluva.h"

namespace snd {

namespace {

constexpr TalkingHeadVideo kZelluva = {ZLV_InitVideo, ZLV_StartVideo, ZLV_RenderVideoFrame,
                                       ZLV_CloseVideo};

}  // namespace

// The video library itself is started and shut down with the shared assets; without a
// renderer bound there the clips open but draw nothing.
// In a replay the clips keep the program's stepped clock, so that a frame grab shows the same
// clip frame in every run.
void Speech_BindVideo() {
  Speech_SetVideo(&kZelluva);
  if (win_IsSteppedClock()) {
    ZLV_SetClock(&win_TimeGetTime);
    ZLV_SetFrameWait(1);
  }
}

void Speech_UnbindVideo() { Speech_SetVideo(nullptr); }

}  // namespace snd
