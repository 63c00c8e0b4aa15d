// The talking head's clips come from the frame-video library.
#include "game/sound/speech_lines.h"
#include "video/include/zelluva.h"

namespace snd {

namespace {

constexpr TalkingHeadVideo kZelluva = {ZLV_InitVideo, ZLV_StartVideo, ZLV_RenderVideoFrame,
                                       ZLV_CloseVideo};

}  // namespace

// The video library itself is started and shut down with the shared assets; without a
// renderer bound there the clips open but draw nothing.
void Speech_BindVideo() { Speech_SetVideo(&kZelluva); }

void Speech_UnbindVideo() { Speech_SetVideo(nullptr); }

}  // namespace snd
