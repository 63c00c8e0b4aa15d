// Zelluva, the frame-video player: plays ".zlf" files (magic "ZL10", a 32-byte header, an
// index, one whole JPEG picture per frame) into a texture of the renderer library.
//
// Per playing video a read-ahead thread keeps a ring of the next frames in memory, so a render
// call never touches the file: it picks the frame that is due by the time elapsed since the
// start, decodes it into the locked texture (top-left corner, clipped to the lock) and unlocks.
// The library reaches the renderer only through names it looks up on the module handle the
// game passes to ZLV_Init; it calls prs_LockTexture and prs_UnlockTexture and nothing else.
//
// All calls of one video come from one thread (the caller's); the read-ahead thread is the
// library's own.
#pragma once

#include <stdint.h>

#include "renderer/include/prs_types.h"

#if defined(ZELLUVA_BUILD)
#define ZELLUVA_API __attribute__((visibility("default")))
#else
#define ZELLUVA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Play flags of ZLV_StartVideo (also reported by ZLV_GetVideoInfos).
#define ZLV_FLAG_LOOP 0x1     // start again at the first frame after the last
#define ZLV_FLAG_STARTED 0x2  // set by every start
#define ZLV_FLAG_REDRAW 0x4   // decode the due frame even when it is the one drawn last
// What the game passes: draw unchanged frames, no loop.
#define ZLV_FLAGS_GAME (ZLV_FLAG_STARTED | ZLV_FLAG_REDRAW)

// Results of ZLV_RenderVideoFrame.
// The due frame was decoded into the texture, or the texture cannot be locked (or the renderer
// is not bound) and nothing was drawn.
#define ZLV_FRAME_DRAWN 0
// Null handle, the due frame is not loaded yet, or it cannot be decoded.
#define ZLV_FRAME_FAILED 1
// No new frame was due (only without ZLV_FLAG_REDRAW).
#define ZLV_FRAME_UNCHANGED 50
// A non-looping video has passed its last frame; that frame is kept (and still drawn with
// ZLV_FLAG_REDRAW).
#define ZLV_FRAME_END 100

// Filled by ZLV_GetVideoInfos.
typedef struct ZLV_Info {
  // The file's header words: magic, 1, 2, frames per second, frame count, 5, 6, 7.
  uint32_t header[8];
  uint32_t flags;         // play flags
  int32_t currentFrame;   // frame number the last render call handled; -1 after a start
  int32_t droppedFrames;  // frames that came due but were never drawn
} ZLV_Info;

// --- Library start and end -------------------------------------------------------------------

// Binds the renderer's exports on the module handle (from the game's own load of the renderer
// library). One message box "Missing Dll Entry: %s" per name that is missing. 0 when every
// name was found, 1 otherwise (the found names stay bound; a video then renders nothing).
ZELLUVA_API int ZLV_Init(void* rendererModule);
// Forgets the module handle. Videos still open keep working with the bound names.
ZELLUVA_API void ZLV_ShutDown(void);

// --- One video ------------------------------------------------------------------------------

// Opens and checks a ".zlf" file (a game-relative name in any case, or an absolute path) and
// prepares a ring covering max(bufferMilliseconds, 250) ms, at least 3 frames. Does not start
// it. Null when the file cannot be opened or is not a well-formed frame-video file.
ZELLUVA_API void* ZLV_InitVideo(const char* path, int unused, int bufferMilliseconds);
// Starts (or restarts from the first frame) with the given play flags (ZLV_FLAG_STARTED is
// added): loads the ring, starts the read-ahead thread and the clock. 0 started, 1 failed
// (null handle, or no thread could be made).
ZELLUVA_API int ZLV_StartVideo(void* video, int flags, int unused);
// Draws the frame due now into the texture; one of the ZLV_FRAME_ results.
ZELLUVA_API int ZLV_RenderVideoFrame(void* video, TextureHandle texture);
// Stops and joins the read-ahead thread, closes the file and frees everything. Null is ignored.
ZELLUVA_API void ZLV_CloseVideo(void* video);
// Copies the video's header words, flags, current and dropped frames into *info. 0, or 1 when
// video or info is null.
ZELLUVA_API int ZLV_GetVideoInfos(void* video, ZLV_Info* info);

// --- For tests ------------------------------------------------------------------------------

// Puts a millisecond clock of the caller's in place of the system clock for the frame timing
// (the read-ahead thread still sleeps in real time); null restores the system clock.
typedef uint32_t (*ZLV_ClockFn)(void);
ZELLUVA_API void ZLV_SetClock(ZLV_ClockFn clock);
// Non-zero: a render waits (up to two seconds) until the read-ahead thread has read the frame
// that is due, so that the frame shown does not depend on the thread's progress (replays).
ZELLUVA_API void ZLV_SetFrameWait(int wait);

#ifdef __cplusplus
}  // extern "C"
#endif
