// Running the real talvar on a replay script, for the tests of whole replays: the run in a
// scratch folder on a copy of the sample data, and the hash log it wrote.
#pragma once

#include <map>
#include <string>

#include "tools/testkit/scratch_folder.h"

// The folder of the replay scripts.
extern const std::string kReplays;

// The seconds after which a replayed talvar is stopped: a guard against a hang, far beyond what
// a whole replay takes on a loaded machine.
constexpr int kReplayDeadline = 1500;

// The note a run stopped at its deadline adds to its errors, so that a failure says why.
std::string StoppedAtDeadline(int seconds = kReplayDeadline);

struct ReplayRun {
  int exitCode = -1;
  std::string errors;
  std::string hashLog;
};

// Runs talvar in the folder with the script, a hash log, an effects log ("fx.txt") and a view
// log ("views.txt", game/core/tests/grab_views.h); a program that does not end is killed after
// the deadline, so the test cannot hang, and its errors then say so.
// With a user id, talvar runs as that ordinary user (the test must be root to start it so).
ReplayRun RunReplay(const testkit::ScratchFolder& dir, const std::string& script, int seconds,
                    const std::string& asUser = "");

// The hash log's first match line, its tick hashes, its view lines, and the result line a
// finished match writes (empty when there is none); a malformed line fails the test.
struct HashLog {
  std::string match;
  std::map<unsigned, std::string> ticks;
  std::string result;
  size_t views = 0;  // a tutorial lesson's "view" lines, each right after its tick's line
};
HashLog ReadHashLog(const std::string& text);

// Copies the sample data's archive into the folder's Data folder; false without sample data.
bool CopySampleData(const testkit::ScratchFolder& dir);

// Copies the sample data's loose speech and talking-head clips (the folders Sound and Videos)
// into the folder; false when they are missing.
bool CopySampleSpeech(const testkit::ScratchFolder& dir);
