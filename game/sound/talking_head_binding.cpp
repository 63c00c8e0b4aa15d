// The talking head's clips come from the frame-video library. Until its interface is part of
// this build the head plays no clips: the speech itself is unaffected.
#include "game/sound/speech_lines.h"

namespace snd {

void Speech_BindVideo() { Speech_SetVideo(nullptr); }

}  // namespace snd
