/*
 * Walks a list of script lines with one cursor and turns the due ones into posted window messages.
 * Step tests only the line at the cursor, so a line that is not due holds back all that follow,
 * even those whose own condition is met. WaitsOnPeer reads the same cursor to tell whether another
 * program has to end the wait.
 */
#include "platform/window/replay_player.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/window/clock.h"

bool ReplayPlayer::Due(const ReplayLine& line, const Moment& now) const {
  switch (line.when) {
    case ReplayWhen::kFrame: return now.frame >= line.stamp;
    // Counts from the frame in which the previous line was played: after a line played in frame
    // 812, +10 is due from frame 822. Before any line is played it counts from 0.
    case ReplayWhen::kFrameAfter: return now.frame >= lastPlayedFrame_ + line.stamp;
    case ReplayWhen::kTick: return now.matchRunning && now.tick >= line.stamp;
    case ReplayWhen::kMatchEnded: return now.matchEnded;
    case ReplayWhen::kPeersReady: return now.peersReady >= line.stamp;
    case ReplayWhen::kGamesListed: return now.gamesListed >= line.stamp;
    case ReplayWhen::kFileExists: {
      std::error_code ec;
      // This form does not throw; an error reads as a file that is not there yet.
      return std::filesystem::exists(line.waitFor, ec);
    }
  }
  return false;
}

bool ReplayPlayer::WaitsOnPeer(const std::string& peerFolder, std::string* what) const {
  if (Finished()) return false;
  const ReplayLine& line = lines_[next_];
  if (line.when == ReplayWhen::kPeersReady) {
    if (what) *what = std::to_string(line.stamp) + " ready peer(s)";
    return true;
  }
  if (line.when != ReplayWhen::kFileExists) return false;
  namespace fs = std::filesystem;
  std::error_code a, b;
  // Both folders are made absolute and canonical so that different spellings of one folder compare
  // equal. weakly_canonical also accepts a path whose last parts do not exist yet.
  const fs::path folder = fs::weakly_canonical(fs::absolute(line.waitFor, a).parent_path(), a);
  const fs::path peer = fs::weakly_canonical(fs::absolute(peerFolder, b), b);
  if (a || b || folder != peer) return false;
  if (what) *what = line.waitFor;
  return true;
}

void ReplayPlayer::Play(WinHandle window, const ReplayLine& line) {
  const intptr_t at = win_MakeLParam(line.x, line.y);
  const uint32_t down = line.rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  const uint32_t up = line.rightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
  const uintptr_t button = line.rightButton ? 2 : 1;
  switch (line.action) {
    case ReplayAction::kMove: win_PostMessage(window, WM_MOUSEMOVE, 0, at); break;
    case ReplayAction::kClick:
      // The move goes first so that the pointer is already at the point when the button message is
      // taken.
      win_PostMessage(window, WM_MOUSEMOVE, 0, at);
      win_PostMessage(window, down, button, at);
      win_PostMessage(window, up, 0, at);
      break;
    case ReplayAction::kDown:
      win_PostMessage(window, WM_MOUSEMOVE, 0, at);
      win_PostMessage(window, down, button, at);
      break;
    case ReplayAction::kUp:
      win_PostMessage(window, WM_MOUSEMOVE, 0, at);
      win_PostMessage(window, up, 0, at);
      break;
    case ReplayAction::kKey:
    case ReplayAction::kType:
      for (int vk : line.keys) {
        win_PostMessage(window, WM_KEYDOWN, static_cast<uintptr_t>(vk), 0);
        win_PostMessage(window, WM_KEYUP, static_cast<uintptr_t>(vk), 0);
      }
      break;
    case ReplayAction::kKeyDown:
      // at(0) throws on an empty list; the script parser gives these lines exactly one key.
      win_PostMessage(window, WM_KEYDOWN, static_cast<uintptr_t>(line.keys.at(0)), 0);
      break;
    case ReplayAction::kKeyUp:
      win_PostMessage(window, WM_KEYUP, static_cast<uintptr_t>(line.keys.at(0)), 0);
      break;
    case ReplayAction::kPace: win_SetSteppedPace(line.pace); break;
    case ReplayAction::kGrab:
    case ReplayAction::kCamera:
    case ReplayAction::kQuit: break;
  }
}

bool ReplayPlayer::Step(WinHandle window, const Moment& now, std::vector<std::string>* grabs,
                        std::vector<ReplayLine>* views) {
  bool quit = false;
  while (!Finished() && Due(lines_[next_], now)) {
    // The cursor moves on before the line is played, and several due lines can play in one call: a
    // following +0 line plays at once, while +1 ends the loop until the next frame.
    const ReplayLine& line = lines_[next_++];
    lastPlayedFrame_ = now.frame;
    if (line.action == ReplayAction::kGrab) {
      grabs->push_back(line.file);
    } else if (line.action == ReplayAction::kCamera) {
      if (views) views->push_back(line);
    } else if (line.action == ReplayAction::kQuit) {
      // The loop goes on after a quit, so due lines behind it are still played in this call.
      quit = true;
    } else {
      Play(window, line);
    }
  }
  return quit;
}
