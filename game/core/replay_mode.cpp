/*
 * Plays the game from a script and writes the logs that tests compare. Replay_StartFromEnvironment
 * opens the logs that are asked for and loads the script into g_Player. Replay_Frame then shows
 * the player the state of the game once a frame and carries out the grabs, held views and quit
 * that come back. The match and tick calls write the hash and effects logs and pass each stage on
 * to the order log, with or without a script. Replay_Stop closes the logs and reports a script
 * that did not finish.
 */
#include "game/core/replay_mode.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "game/core/frontend_services.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/order_log.h"
#include "game/core/program_start.h"
#include "game/core/session_services.h"
#include "game/core/world_services.h"
#include "game/sim/local_view.h"
#include "game/sim/player_records.h"
#include "game/sim/session_hooks.h"
#include "game/sim/sim_state.h"
#include "game/sim/slot_table.h"
#include "game/sim/state_hash.h"
#include "platform/window/clock.h"
#include "platform/window/replay_player.h"
#include "renderer/include/prismara.h"

namespace {

constexpr unsigned kGrabTga = 6;        // 32-bit run-length TGA; the renderer appends ".tga"
constexpr uint32_t kClockStart = 1000;  // ms: not 0, which would seed the generator with 0

std::unique_ptr<ReplayPlayer> g_Player;
std::string g_ScriptName;
// The file the runner of a peer program writes once that program has ended, and whether this
// replay ended because it waited for that peer after then.
std::string g_PeerExitFile;
bool g_WaitedForEndedPeer = false;
std::FILE* g_HashLog = nullptr;
std::FILE* g_FxLog = nullptr;
std::FILE* g_ViewLog = nullptr;
uint32_t g_Frame = 0;

void Grab(const std::string& file) {
  // Cuts off the last four characters, as the renderer appends the ending itself: "shot.tga" is
  // passed as "shot". The name must be at least four characters long.
  const std::string base = file.substr(0, file.size() - 4);
  if (!prs_GrabScreen(kGrabTga, base.c_str())) {
    std::fprintf(stderr, "talvar: the replay could not grab %s\n", file.c_str());
  }
}

// The view the grabbed frame of a running match was drawn with, so that a test can tell what
// stands in the picture.
void LogGrabView(const std::string& file) {
  FrameView v;
  if (!g_ViewLog || g_Sim.matchRunning == 0 || !Camera_LastFrameView(&v)) return;
  // Nine significant digits are enough to get a 32-bit float back exactly.
  std::fprintf(g_ViewLog, "grab %s tick %u screen %d seconds %.9g rows", file.c_str(),
               static_cast<unsigned>(v.tick), v.screen, v.seconds);
  for (const auto& row : v.rows) std::fprintf(g_ViewLog, " %.9g %.9g %.9g", row[0], row[1], row[2]);
  std::fprintf(g_ViewLog,
               " position %.9g %.9g %.9g projection %d %d %.9g %.9g %.9g %.9g orbit %.9g %.9g "
               "%.9g\n",
               v.position[0], v.position[1], v.position[2], v.screenWidth, v.screenHeight, v.zoomX,
               v.zoomY, v.originX, v.originY, v.distance, v.pitch, v.yaw);
  std::fflush(g_ViewLog);
}

}  // namespace

bool Replay_StartFromEnvironment() {
  // As with the other variables read here, an empty value counts as unset.
  if (const char* port = std::getenv("ZW_NET_PORT"); port && *port) {
    int p = 0;
    if (!Program_NetPortFrom(port, &p)) {
      std::fprintf(stderr, "talvar: ZW_NET_PORT takes a port 1024-65534, not \"%s\"\n", port);
      return false;
    }
    // The limit of 65534 keeps p + 1 within the port range: 65534 gives 65535, the highest port
    // there is.
    Net_SetPorts(p, p + 1);
  }
  if (const char* log = std::getenv("ZW_HASH_LOG"); log && *log) {
    g_HashLog = std::fopen(log, "w");
    if (!g_HashLog) {
      std::fprintf(stderr, "talvar: the hash log %s cannot be written: %s\n", log,
                   std::strerror(errno));
      return false;
    }
  }
  if (const char* log = std::getenv("ZW_FX_LOG"); log && *log) {
    g_FxLog = std::fopen(log, "w");
    if (!g_FxLog) {
      std::fprintf(stderr, "talvar: the effects log %s cannot be written: %s\n", log,
                   std::strerror(errno));
      // The hash log may be open by now, so a failure from here on goes through Replay_Stop, which
      // closes whatever was opened.
      Replay_Stop();
      return false;
    }
  }
  if (const char* log = std::getenv("ZW_VIEW_LOG"); log && *log) {
    g_ViewLog = std::fopen(log, "w");
    if (!g_ViewLog) {
      std::fprintf(stderr, "talvar: the view log %s cannot be written: %s\n", log,
                   std::strerror(errno));
      Replay_Stop();
      return false;
    }
  }
  if (const char* log = std::getenv("ZW_ORDER_LOG"); log && *log) {
    if (!OrderLog_Open(log)) {
      Replay_Stop();
      return false;
    }
  }
  if (const char* exit = std::getenv("ZW_REPLAY_PEER_EXIT"); exit && *exit) g_PeerExitFile = exit;
  const char* script = std::getenv("ZW_REPLAY");
  // Without a script the start still succeeds: g_Player stays null, Replay_Frame returns at once,
  // and the logs opened above are written in normal play.
  if (!script || !*script) return true;
  std::vector<ReplayLine> lines;
  std::string error;
  if (!Replay_LoadScript(script, &lines, &error)) {
    std::fprintf(stderr, "talvar: replay %s\n", error.c_str());
    Replay_Stop();
    return false;
  }
  g_ScriptName = script;
  g_Player = std::make_unique<ReplayPlayer>(std::move(lines));
  g_Frame = 0;
  // Only a scripted run switches to the stepped clock; a run that just writes logs keeps the usual
  // one.
  win_UseSteppedClock(kClockStart);
  return true;
}

void Replay_Frame() {
  if (!g_Player) return;
  // Counted before the window is looked at, so frames without a window count too. If the window is
  // first there at the fifth call, the script's first step sees frame 5.
  ++g_Frame;
  const CInputWnd* window = Input_MainWindow();
  if (!window || !window->Handle()) return;
  ReplayPlayer::Moment now{g_Frame, g_Sim.matchRunning != 0, g_Sim.tick};
  // Only the host counts peers: slots from 1 up whose inUse is 0 and whose ready is set. Slot 0 is
  // left out.
  if (g_Sim.sessionRole == kRoleHost) {
    const PlayerSlot* slots = Net_Slots();
    for (int s = 1; s < kPlayerSlots; ++s) {
      if (slots[s].inUse == 0 && g_Slots.slots[s].ready != 0) ++now.peersReady;
    }
  }
  // True in the stretch where the match still runs but gameEnd already holds an ending; once
  // matchRunning drops to 0 it is false again.
  now.matchEnded = g_Sim.matchRunning != 0 && g_Sim.gameEnd != kGameRunning;
  // Raised to 0 first, because a negative count cast to unsigned would become huge: -1 would read
  // as 4294967295 games.
  now.gamesListed = static_cast<uint32_t>(std::max(0, LanBrowser_GamesListed()));
  std::vector<std::string> grabs;
  std::vector<ReplayLine> views;
  const bool quit = g_Player->Step(window->Handle(), now, &grabs, &views);
  // Grabs are handled before the views of the same step, so the picture and its view line are
  // taken before a new view is held. They also come before the quit, so a last grab is not lost.
  for (const std::string& g : grabs) {
    Grab(g);
    LogGrabView(g);
  }
  for (const ReplayLine& v : views) {
    Camera_HoldView(v.viewHeld ? 1 : 0, v.view[0], v.view[1], v.view[2], v.view[3], v.view[4]);
  }
  if (quit) {
    win_PostQuitMessage(0);
    return;
  }
  // A wait only the peer can end, once the peer program has ended, is over at once.
  std::string what;
  // Without an exit file from the environment this check is off. Otherwise the file's folder is
  // passed along, and the player says whether its present wait depends on the peer and fills in
  // what it waits for.
  if (g_PeerExitFile.empty() ||
      !g_Player->WaitsOnPeer(std::filesystem::path(g_PeerExitFile).parent_path().string(), &what))
    return;
  // With the error code, exists does not throw. A failed look counts as "not there", and the next
  // frame looks again.
  std::error_code ec;
  if (!std::filesystem::exists(g_PeerExitFile, ec)) return;
  std::fprintf(stderr, "talvar: replay %s line %d waits for %s, but the peer program has ended\n",
               g_ScriptName.c_str(), g_Player->WaitingLine(), what.c_str());
  // Lets the caller tell this ending from a quit the script asked for, as both post the same quit
  // message.
  g_WaitedForEndedPeer = true;
  win_PostQuitMessage(0);
}

bool Replay_WaitedForEndedPeer() { return g_WaitedForEndedPeer; }

void Replay_LogMatchStart() {
  // Comes before the hash log's test, because the order log can be open without it. Replay_LogTick
  // keeps the same order.
  OrderLog_MatchStart();
  if (!g_HashLog) return;
  std::fprintf(g_HashLog, "match %d-%d seed %u\n", g_Sim.chapter, g_Sim.level,
               static_cast<unsigned>(g_Sim.matchSeed));
  std::fflush(g_HashLog);
}

void Replay_TickDue() {
  OrderLog_TickDue();
  View_LogLessonValues(g_HashLog);
}

void Replay_LogTick() {
  OrderLog_TickDone();
  if (g_FxLog) {
    std::fprintf(g_FxLog, "tick %u %08x\n", static_cast<unsigned>(g_Sim.tick),
                 static_cast<unsigned>(Fx_StateDigest()));
    std::fflush(g_FxLog);
  }
  if (!g_HashLog) return;
  // The hash is padded to 16 digits, so the lines of two logs can be compared as text.
  std::fprintf(g_HashLog, "tick %u %016" PRIx64 "\n", static_cast<unsigned>(g_Sim.tick),
               Sim_StateHash());
  std::fflush(g_HashLog);
}

void Replay_LogMatchReady() { OrderLog_MatchReady(); }

// Writes the order log's "end" line, while Replay_LogMatchEnd writes the players' outcomes to the
// hash log; neither does the other's work.
void Replay_LogLoopEnd() { OrderLog_MatchEnd(); }

void Replay_LogMatchEnd() {
  if (!g_HashLog) return;
  std::fprintf(g_HashLog, "result %d %d %d %d\n", g_Players[0].outcome, g_Players[1].outcome,
               g_Players[2].outcome, g_Players[3].outcome);
  std::fflush(g_HashLog);
}

// Also called when the start fails halfway, so each log may or may not be open. The pointers are
// set to null after closing, which makes a second call harmless.
void Replay_Stop() {
  OrderLog_Close();
  if (g_HashLog) std::fclose(g_HashLog);
  g_HashLog = nullptr;
  if (g_FxLog) std::fclose(g_FxLog);
  g_FxLog = nullptr;
  if (g_ViewLog) std::fclose(g_ViewLog);
  g_ViewLog = nullptr;
  // Reported before g_Player is released, as the line number comes from it. A finished script
  // gives no message.
  if (g_Player && !g_Player->Finished()) {
    std::fprintf(stderr, "talvar: replay %s ended waiting at line %d\n", g_ScriptName.c_str(),
                 g_Player->WaitingLine());
  }
  g_Player.reset();
}
