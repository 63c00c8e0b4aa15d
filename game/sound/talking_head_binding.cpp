// The talking head's clips come from the frame-video library.
#include "game/core/renderer_binding.h"
#include "game/sound/speech_lines.h"
#include "video/include/zelluva.h"

namespace snd {

namespace {

constexpr TalkingHeadVideo kZelluva = {ZLV_InitVideo, ZLV_StartVideo, ZLV_RenderVideoFrame,
                                       ZLV_CloseVideo};

}  // namespace

void Speech_BindVideo() {
  // The video library draws through the renderer the game has bound; without one the clips
  // open but draw nothing.
  if (void* renderer = Renderer_BoundHandle()) ZLV_Init(renderer);
  Speech_SetVideo(&kZelluva);
}

void Speech_UnbindVideo() {
  Speech_SetVideo(nullptr);
  ZLV_ShutDown();
}

}  // namespace snd
