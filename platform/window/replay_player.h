// Plays a replay script into the window's message queue, one frame at a time, as the desktop
// would post the input. Grabs and the quit are the caller's to carry out: the player hands
// them back when their line is due.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/replay_script.h"
#include "platform/window/window.h"

class ReplayPlayer {
 public:
  explicit ReplayPlayer(std::vector<ReplayLine> lines) : lines_(std::move(lines)) {}

  // The program's state at the start of a frame, before its messages are taken.
  struct Moment {
    uint32_t frame = 0;
    bool matchRunning = false;
    uint32_t tick = 0;
    uint32_t peersReady = 0;   // the peers of a hosted lobby whose last word was "ready"
    uint32_t gamesListed = 0;  // the games the open LAN browser lists (0 when it is closed)
    bool matchEnded = false;   // the match has come to its end; its tick counter stands
  };
  // Posts the input of every line that is due to the window, in order; the grab files of due
  // grab lines go to grabs, due camera lines to views (dropped when null), and true is returned
  // when a quit line was played.
  bool Step(WinHandle window, const Moment& now, std::vector<std::string>* grabs,
            std::vector<ReplayLine>* views = nullptr);

  bool Finished() const { return next_ >= lines_.size(); }
  // The script line that is waited for (0 when finished), for a message on a stuck replay.
  int WaitingLine() const { return Finished() ? 0 : lines_[next_].line; }
  // What the line waited for can come only from the peer program of peerFolder: a file in that
  // folder or peers' ready word. Its text for a message goes to what (when not null).
  bool WaitsOnPeer(const std::string& peerFolder, std::string* what) const;

 private:
  bool Due(const ReplayLine& line, const Moment& now) const;
  void Play(WinHandle window, const ReplayLine& line);

  std::vector<ReplayLine> lines_;
  size_t next_ = 0;
  uint32_t lastPlayedFrame_ = 0;
};
