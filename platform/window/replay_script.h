// A replay script: input for a whole run of the program, one line a step, played through the
// window's message queue. A line is "<when> <action> [arguments]"; '#' starts a comment.
//
//   when:   frame N      at the program's Nth frame (frames count from 1)
//           frame +N     N frames after the line before it was played
//           tick N       once a running match has reached tick N
//           tick end     once the match has come to its end (won, lost or left)
//           after FILE   once FILE exists (another program's grab, for two programs in step)
//           ready N      once N peers in the lobby this program hosts have said they are ready
//           listed N     once the LAN browser lists at least N games (1-16)
//   action: move X Y             the mouse to a point of the window
//           click X Y [right]    move, button down and up (left unless "right")
//           down X Y [right]     move and button down; up X Y [right] move and button up
//           key NAME             key down and up; keydown NAME, keyup NAME one of them
//           type TEXT            a key press for each letter, digit and space of the rest
//                                of the line (letters come out small, as typed without Shift)
//           grab FILE.tga        the last finished frame to a picture file
//           quit                 as closing the window
//           pace N               from here on each frame's wait moves the clock N times as far
//                                (1-16; 1 is normal): a long match in fewer frames
//           camera X Y Z PITCH YAW  the 3D view held at a place (render units) and angles
//                                (radians), for grabs two programs compare; camera off lets go
// Lines play in order: a line waits until every line before it has played. Key names are the
// letters, the digits, RETURN ESCAPE SPACE BACK TAB SHIFT CONTROL LEFT RIGHT UP DOWN PRIOR NEXT
// HOME END INSERT DELETE F1-F10, or a code 0x01-0xFE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ReplayWhen {
  kFrame,
  kFrameAfter,
  kTick,
  kMatchEnded,
  kFileExists,
  kPeersReady,
  kGamesListed
};
enum class ReplayAction {
  kMove,
  kClick,
  kDown,
  kUp,
  kKey,
  kKeyDown,
  kKeyUp,
  kType,
  kGrab,
  kQuit,
  kPace,
  kCamera
};

struct ReplayLine {
  int line = 0;  // in the script file, for messages
  ReplayWhen when = ReplayWhen::kFrame;
  uint32_t stamp = 0;  // frame, frame count, tick, peers or games
  ReplayAction action = ReplayAction::kQuit;
  int x = 0;
  int y = 0;
  bool rightButton = false;
  std::vector<int> keys;  // virtual-key codes: one, or the keys of a typed text
  std::string waitFor;    // the file an "after" line waits for
  std::string file;       // the picture a grab writes
  uint32_t pace = 1;      // the clock's pace a pace line sets
  float view[5] = {};     // a camera line's place and pitch and yaw
  bool viewHeld = false;  // false: the camera line lets the view go
};

// Parses the script; false with "<name> line <n>: <reason>" in error on the first bad line.
bool Replay_ParseScript(const std::string& text, const std::string& name,
                        std::vector<ReplayLine>* lines, std::string* error);
// Reads and parses a script file (at most 1 MB).
bool Replay_LoadScript(const std::string& path, std::vector<ReplayLine>* lines, std::string* error);
