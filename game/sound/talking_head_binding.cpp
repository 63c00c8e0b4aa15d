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
// renderer bound there the clips open but draw nothing. The library keeps a window layer of its
// own, on the real clock: it is handed the game's, so that the clips run by the game's time
// (a replay's stepped clock included).
void Speech_BindVideo() {
  ZLV_SetClock(&win_TimeGetTime);
  Speech_SetVideo(&kZelluva);
}

void Speech_UnbindVideo() {
  Speech_SetVideo(nullptr);
  ZLV_SetClock(nullptr);
}

}  // namespace snd
