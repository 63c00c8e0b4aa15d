// netrun: a headless network match over the real transport on loopback. "netrun match" starts a
// host and up to three clients as separate processes of this program, each printing the state
// hash at every turn, and compares what they printed; "netrun host" and "netrun client" are the
// peers themselves.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process/process.h"
#include "platform/sockets/sockets.h"
#include "tools/netrun/peer_match.h"
#include "tools/simrun/data_files.h"
#include "tools/simrun/setup_match.h"
#include "tools/testkit/held_ports.h"

#ifndef NETRUN_DATA_DIR
// Turns a command line into checked options, then either plays one peer in this process or runs
// the comparison. ParseOptions and Consistent serve both ways and tell them apart by the
// MatchOptions pointer, which is null for a single peer. RunOnce builds a new command line for
// each peer and later reads the peers' output files, so the option names and the printed line
// formats are an interface between processes. The order in MatchCommand matters: a set-up file
// replaces the player counts before they are checked, and held turns and the port are settled
// before a peer starts.
#define NETRUN_DATA_DIR "data"
#endif

namespace {

// The peer part is handed on to every process by PeerArguments; the rest stays with the match,
// except the kill pair, which reaches one client as --exit-at.
struct MatchOptions {
  netrun::PeerOptions peer;
  int killClient = 0;  // 1-3, 0 none
  long killAt = -1;
  int runs = 1;
  // Tells a typed --hold-turns 0, which clashes with several runs, from the plain default, which
  // is quietly raised to 1.
  bool holdTurnsGiven = false;
  std::string out;
};

// Only the data folder is filled in. The other defaults and ranges are plain text and have to be
// kept in step with the option structs and the table in ParsePeer.
void Usage(std::FILE* to) {
  std::fprintf(
      to,
      "usage: netrun match [options]     a host and its clients as processes of this program,\n"
      "                                  compared turn by turn\n"
      "       netrun host|client [peer options] [--exit-at TICK]   one peer (netrun match\n"
      "                                  starts them)\n"
      "\n"
      "Peer options (default in brackets):\n"
      "  --data DIR          the data folder holding Data/Main.cpr [%s]\n"
      "  --clients 0-3       clients beside the host [3]\n"
      "  --computers N       computer players in the free positions, 0 to 3 minus the clients [0]\n"
      "  --skill 1-10        the computer players' skill [5]\n"
      "  --ticks 1-10000000  ticks of the match [2000]\n"
      "  --seed N            the game seed, 0-4294967295 [1]\n"
      "  --level 1-4         the skirmish level 8-N [1]\n"
      "  --port 1-65534      the game port; the search port is the next one [4882; match: a\n"
      "                      free pair held for the run]\n"
      "  --orders 0-50       generated orders of each peer's player per order window [3]\n"
      "  --script FILE       the players' orders from an order script instead (simrun --help)\n"
      "  --hold-turns 0|1    1: the host holds each turn after an order tick until every\n"
      "                      client's sample of that tick is in, so that runs repeat alike;\n"
      "                      0: turns are released as the game's host does [0; 1 with --runs\n"
      "                      above 1, which refuses 0]\n"
      "  --setup FILE        a lobby match from a set-up file (simrun setup --help): its human\n"
      "                      slots after slot 0 are the clients, in the order they join, its\n"
      "                      computers play their slots; the humans give no orders, and the\n"
      "                      match is played to its result (or the file's tick limit: --ticks,\n"
      "                      --clients, --computers, --skill, --seed, --level, --orders and\n"
      "                      --script do not apply). A hotseat or scenario file is refused:\n"
      "                      those matches run on one machine\n"
      "Options of netrun match:\n"
      "  --kill-client 1-3   kill this client ...\n"
      "  --kill-at TICK      ... at this tick (1 to ticks - 1); both or neither [none]\n"
      "  --runs 1-10         play the match this many times and compare the runs; runs repeat\n"
      "                      only with held turns, so above 1 it holds them [1]\n"
      "  --out DIR           keep every peer's output in this folder [a temporary one, removed]\n"
      "Option of netrun client:\n"
      "  --exit-at TICK      the client kills itself at this tick [never]\n"
      "\n"
      "Exit codes: 0 every peer agreed at every turn, 1 a peer failed or differed, or the data\n"
      "is missing, 2 a bad command line.\n",
      NETRUN_DATA_DIR);
}

// A whole number in range, or one line naming the option and what it takes.
bool Number(const char* option, const char* text, long long low, long long high, long long* out) {
  char* end = nullptr;
  // strtoll reports overflow through errno and does not clear it on success, so an older error
  // would otherwise refuse a good number.
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  // strtoll skips leading blanks and takes a sign; asking for a digit first refuses " 5", "+5" and
  // the empty text. The test of *end then refuses "10x".
  const bool digits = text[0] >= '0' && text[0] <= '9';
  if (!digits || errno != 0 || *end != '\0' || v < low || v > high) {
    std::fprintf(stderr, "netrun: %s takes a whole number %lld-%lld, not \"%s\"\n", option, low,
                 high, text);
    return false;
  }
  *out = v;
  return true;
}

// kBad means the mistake has already been printed; kUnknown leaves the printing to ParseOptions,
// which knows the command's name.
enum class Parsed { kOk, kUnknown, kBad };

// Reads one option and its value and leaves *i on the value, so that the caller's loop step lands
// on the next option. On kUnknown *i has not moved and still points at the option.
Parsed ParsePeer(int argc, char** argv, int* i, netrun::PeerOptions* o, MatchOptions* m) {
  const std::string a = argv[*i];
  struct NumberOption {
    const char* name;
    long long low, high;
    bool matchOnly, clientOnly;
  };
  // The range is checked here once, so the casts below lose nothing. A new number option needs a
  // row here and an assignment below; with the row alone it would be accepted and ignored.
  static const NumberOption kNumbers[] = {
      {"--clients", 0, 3, false, false},       {"--computers", 0, 3, false, false},
      {"--skill", 1, 10, false, false},        {"--ticks", 1, 10000000, false, false},
      {"--seed", 0, UINT32_MAX, false, false}, {"--level", 1, 4, false, false},
      {"--port", 1, 65534, false, false},      {"--orders", 0, 50, false, false},
      {"--exit-at", 1, 10000000, false, true}, {"--kill-client", 1, 3, true, false},
      {"--kill-at", 1, 10000000, true, false}, {"--runs", 1, 10, true, false},
      {"--hold-turns", 0, 1, false, false}};
  // --out counts as a text option only with m set, which is why the last branch of the choice
  // below may use m->out.
  const bool text =
      a == "--data" || a == "--script" || a == "--setup" || (m != nullptr && a == "--out");
  const NumberOption* number = nullptr;
  for (const NumberOption& n : kNumbers) {
    // matchOnly rows need m, clientOnly rows need it null. A host also has a null m, so --exit-at
    // gets through here for it and main refuses it afterwards.
    if (a == n.name && (!n.matchOnly || m != nullptr) && (!n.clientOnly || m == nullptr))
      number = &n;
  }
  if (!text && number == nullptr) return Parsed::kUnknown;
  if (*i + 1 >= argc) {
    std::fprintf(stderr, "netrun: %s needs a value\n", a.c_str());
    return Parsed::kBad;
  }
  // The next word is taken as the value whatever it looks like: "--data --help" names a folder
  // "--help".
  const char* v = argv[++*i];
  if (text) {
    (a == "--data"     ? o->dataDir
     : a == "--script" ? o->script
     : a == "--setup"  ? o->setupFile
                       : m->out) = v;
    return Parsed::kOk;
  }
  long long n = 0;
  if (!Number(number->name, v, number->low, number->high, &n)) return Parsed::kBad;
  if (a == "--clients") o->clients = static_cast<int>(n);
  if (a == "--computers") o->computers = static_cast<int>(n);
  if (a == "--skill") o->computerSkill = static_cast<int>(n);
  if (a == "--ticks") o->ticks = static_cast<long>(n);
  if (a == "--seed") o->seed = static_cast<uint32_t>(n);
  if (a == "--level") o->level = static_cast<int>(n);
  if (a == "--port") o->port = static_cast<uint16_t>(n);
  if (a == "--orders") o->orders = static_cast<int>(n);
  if (a == "--hold-turns") o->holdTurns = static_cast<int>(n);
  if (a == "--hold-turns" && m != nullptr) m->holdTurnsGiven = true;
  if (a == "--exit-at") o->exitAt = static_cast<long>(n);
  // m is set here without a test, as the three options from here on are matchOnly rows.
  if (a == "--kill-client") m->killClient = static_cast<int>(n);
  if (a == "--kill-at") m->killAt = static_cast<long>(n);
  if (a == "--runs") m->runs = static_cast<int>(n);
  return Parsed::kOk;
}

// Reads the options after the command; false (with one line said) on a mistake.
bool ParseOptions(int argc, char** argv, int first, netrun::PeerOptions* o, MatchOptions* m,
                  const char* command, bool* help) {
  // Help ends the reading at once, so mistakes after it go unnoticed, while one before it still
  // fails.
  for (int i = first; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      *help = true;
      return true;
    }
    const Parsed p = ParsePeer(argc, argv, &i, o, m);
    if (p == Parsed::kBad) return false;
    if (p == Parsed::kUnknown) {
      std::fprintf(stderr, "netrun %s: unknown option %s (netrun --help lists them)\n", command,
                   argv[i]);
      return false;
    }
  }
  return true;
}

// The combinations the ranges alone do not catch; one line naming the clash.
bool Consistent(const netrun::PeerOptions& o, const MatchOptions* m) {
  // The host takes one of the four positions: with 2 clients, 3 - 2 = 1 computer fits.
  if (o.computers > 3 - o.clients) {
    std::fprintf(stderr,
                 "netrun: --computers %d with --clients %d: at most %d, as the host, the clients "
                 "and the computers share four positions\n",
                 o.computers, o.clients, 3 - o.clients);
    return false;
  }
  if (o.exitAt >= o.ticks) {
    std::fprintf(stderr, "netrun: --exit-at %ld is not before the match's end (--ticks %ld)\n",
                 o.exitAt, o.ticks);
    return false;
  }
  if (m == nullptr) return true;
  // The defaults 0 and -1 both fail the test, and the ranges start at 1, so above 0 means the
  // option was given.
  if ((m->killClient > 0) != (m->killAt > 0)) {
    std::fprintf(stderr, "netrun: --kill-client and --kill-at go together\n");
    return false;
  }
  // With a set-up file the number of clients is the file's by now, as TakeSetupFile runs before
  // this check.
  if (m->killClient > o.clients) {
    std::fprintf(stderr, "netrun: --kill-client %d with only %d client%s\n", m->killClient,
                 o.clients, o.clients == 1 ? "" : "s");
    return false;
  }
  if (m->runs > 1 && m->holdTurnsGiven && o.holdTurns == 0) {
    std::fprintf(stderr,
                 "netrun: --runs %d with --hold-turns 0: released turns follow the machine's "
                 "timing, so runs repeat only with held turns (leave --hold-turns out or give 1)\n",
                 m->runs);
    return false;
  }
  // The last tick allowed is ticks - 1: 1999 for 2000 ticks. The client gets the same pair as
  // --exit-at and --ticks, and its own check would refuse anything later.
  if (m->killClient > 0 && m->killAt >= o.ticks) {
    std::fprintf(stderr, "netrun: --kill-at %ld is not before the match's end (--ticks %ld)\n",
                 m->killAt, o.ticks);
    return false;
  }
  return true;
}

// What every peer needs, checked before any starts: the data and a readable script.
bool Readable(const netrun::PeerOptions& o) {
  // An empty text means the archive opened; otherwise it is the reason to print.
  const std::string problem = simrun::DataArchiveProblem(o.dataDir);
  if (!problem.empty()) {
    std::fprintf(stderr, "netrun: cannot open the data: %s\n", problem.c_str());
    return false;
  }
  // A peer started by hand has not been through TakeSetupFile, so a broken file is caught here for
  // it.
  if (!o.setupFile.empty()) {
    simrun::SetupFile file;
    if (!simrun::SetupMatch_ReadFile(o.setupFile, "netrun", &file)) return false;
  }
  if (!o.script.empty()) {
    // This tests just that the script opens; its orders are not looked at here.
    std::ifstream in(o.script);
    if (!in) {
      std::fprintf(stderr, "netrun: cannot read the script %s: %s\n", o.script.c_str(),
                   std::strerror(errno));
      return false;
    }
  }
  return true;
}

// A set-up file for netrun match: a lobby match whose human slots after slot 0 come first, one
// client each; false with one line said.
bool TakeSetupFile(netrun::PeerOptions* o) {
  simrun::SetupFile file;
  if (!simrun::SetupMatch_ReadFile(o->setupFile, "netrun", &file)) return false;
  if (file.mode != simrun::SetupMode::kLobby) {
    std::fprintf(stderr,
                 "netrun: %s sets up a %s match, which runs on one machine: play it with simrun "
                 "setup\n",
                 o->setupFile.c_str(), simrun::SetupModeName(file.mode));
    return false;
  }
  // Counts the humans directly behind slot 0. Human, human, human, computer gives 2 clients; the
  // bound keeps the look ahead inside the slot array.
  int clients = 0;
  while (clients + 1 < kSetupSlotCount && file.setup.slots[clients + 1].slotKind == kSetupHuman)
    ++clients;
  // The slot that ended the count is not human, so a human found from here on lies behind a gap.
  // Human, computer, human counts 0 clients and is refused at slot 2.
  for (int s = clients + 1; s < kSetupSlotCount; ++s) {
    if (file.setup.slots[s].slotKind == kSetupHuman) {
      std::fprintf(stderr,
                   "netrun: %s: the clients take slots 1-3 in the order they join, so its human "
                   "slots must follow slot 0 without a gap (slot %d)\n",
                   o->setupFile.c_str(), s);
      return false;
    }
  }
  // These replace whatever --clients and --computers said, and RunOnce starts as many processes as
  // this count asks for.
  o->clients = clients;
  o->computers = 0;  // the file's computers play in their slots
  return true;
}

// Builds the command line that main and ParsePeer read again in the new process. A peer option
// left out here would silently fall back to its default in every peer. The options of the match
// itself must stay out, as a peer refuses them as unknown.
std::vector<std::string> PeerArguments(const netrun::PeerOptions& o, const char* role) {
  std::vector<std::string> a = {"netrun",       role,
                                "--data",       o.dataDir,
                                "--clients",    std::to_string(o.clients),
                                "--computers",  std::to_string(o.computers),
                                "--skill",      std::to_string(o.computerSkill),
                                "--ticks",      std::to_string(o.ticks),
                                "--seed",       std::to_string(o.seed),
                                "--level",      std::to_string(o.level),
                                "--port",       std::to_string(o.port),
                                "--orders",     std::to_string(o.orders),
                                "--hold-turns", std::to_string(o.holdTurns)};
  if (!o.script.empty()) {
    a.push_back("--script");
    a.push_back(o.script);
  }
  // A peer does not count the file's slots in main; the counts TakeSetupFile found travel above as
  // --clients and --computers.
  if (!o.setupFile.empty()) {
    a.push_back("--setup");
    a.push_back(o.setupFile);
  }
  return a;
}

// The turn lines of one peer's output: tick -> hash text; the other lines kept as they are.
struct PeerOutput {
  // Keyed by tick, so peers can be compared however their lines are spaced; a tick printed twice
  // keeps the later hash.
  std::map<long, std::string> turns;
  std::vector<std::string> notes;
  std::string final;
  std::string result;  // a set-up match's result line
};

// Sorts lines by how they begin. A file that cannot be opened gives an empty result, which RunOnce
// then sees as missing turns.
PeerOutput ReadOutput(const std::string& path) {
  PeerOutput out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("turn ", 0) == 0) {
      std::istringstream s(line.substr(5));
      long tick;
      std::string hash;
      // "turn 8 ab12" stores "ab12" under 8. A line cut off before its hash is dropped and so
      // lowers the number of turns.
      if (s >> tick >> hash) out.turns[tick] = hash;
    } else if (line.rfind("ticks ", 0) == 0) {
      out.final = line;
    } else if (line.rfind("result ", 0) == 0 || line.rfind("no result ", 0) == 0) {
      out.result = line;
    } else {
      out.notes.push_back(line);
    }
  }
  return out;
}

// One match: the host and its clients as processes; 0 when every peer agreed at every turn.
int RunOnce(const MatchOptions& m, const std::string& folder, PeerOutput* hostOut) {
  // The process ids, files, exit codes and outputs below share one index: 0 is the host, 1 and up
  // are the clients.
  const char* self = process_OwnPath();
  std::vector<ProcessId> ids;
  std::vector<std::string> files;
  for (int peer = 0; peer <= m.peer.clients; ++peer) {
    std::vector<std::string> args = PeerArguments(m.peer, peer == 0 ? "host" : "client");
    // The kill is done by the client itself: it is told the tick, so it ends at a known point of
    // the match and not at a moment this process picks.
    if (peer > 0 && peer == m.killClient) {
      args.push_back("--exit-at");
      args.push_back(std::to_string(m.killAt));
    }
    // These pointers borrow the text in args, which must not change until the process has been
    // started. The null entry marks the end of the list.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    files.push_back(folder + "/peer" + std::to_string(peer) + ".txt");
    ids.push_back(process_Start(self, argv.data(), files.back().c_str()));
    if (ids.back() == kNoProcess) {
      std::fprintf(stderr, "netrun: cannot start a peer\n");
      return 1;
    }
  }
  std::vector<int> codes;
  // All peers are waited for before a file is read, so no output is compared while it is still
  // being written.
  for (ProcessId id : ids) codes.push_back(process_Wait(id));
  std::vector<PeerOutput> outputs;
  for (const std::string& f : files) outputs.push_back(ReadOutput(f));
  *hostOut = outputs[0];
  // A failed check sets this and goes on, so that one run prints the trouble of every peer.
  int result = 0;
  const PeerOutput& host = outputs[0];
  // A set-up match ends at its result: every peer must have played as far as the host.
  const bool fromSetup = !m.peer.setupFile.empty();
  // A turn falls on every eighth tick and the final tick is not counted: 2000 ticks give 1999 / 8
  // = 249 turns, 8 ticks give none. A set-up match has no length known beforehand, so the host's
  // own count is used and the result line is required instead.
  const long turns = fromSetup ? static_cast<long>(host.turns.size()) : (m.peer.ticks - 1) / 8;
  if (fromSetup && host.result.empty()) {
    std::printf("host gave no result\n");
    result = 1;
  }
  if (codes[0] != 0 || static_cast<long>(host.turns.size()) != turns) {
    std::printf("host ended with %d after %zu of %ld turns\n", codes[0], host.turns.size(), turns);
    result = 1;
  }
  for (size_t peer = 1; peer < outputs.size(); ++peer) {
    const bool killed = static_cast<int>(peer) == m.killClient;
    const PeerOutput& o = outputs[peer];
    if (killed) {
      std::printf("client %zu killed after %zu turns (exit %d)\n", peer, o.turns.size(),
                  codes[peer]);
      bool dropped = false;
      // A killed client passes only if the host noted exactly this line and the exit code is 137,
      // the usual 128 + 9 for a process ended by SIGKILL.
      for (const std::string& n : host.notes) dropped = dropped || n == "clients dropped 1";
      if (!dropped || codes[peer] != 128 + 9) result = 1;
    }
    // Equal counts catch turns the client lacks, which the loop over the client's own turns below
    // cannot see.
    if (!killed && (codes[peer] != 0 || o.turns.size() != host.turns.size())) {
      std::printf("client %zu ended with %d after %zu turns\n", peer, codes[peer], o.turns.size());
      result = 1;
    }
    if (fromSetup && !killed && (o.result != host.result || o.final != host.final)) {
      std::printf("client %zu ended with \"%s\" and \"%s\", the host with \"%s\" and \"%s\"\n",
                  peer, o.result.c_str(), o.final.c_str(), host.result.c_str(), host.final.c_str());
      result = 1;
    }
    // Runs for a killed client too: the turns it printed before its end must still match. It stops
    // at the first difference, so each client is reported at its earliest differing tick.
    for (const auto& [tick, hash] : o.turns) {
      const auto h = host.turns.find(tick);
      if (h == host.turns.end() || h->second != hash) {
        std::printf("client %zu differs from the host at tick %ld\n", peer, tick);
        result = 1;
        break;
      }
    }
  }
  for (const std::string& n : host.notes) std::printf("%s\n", n.c_str());
  std::printf("%zu peers, %zu turns compared, %s\n", outputs.size(), host.turns.size(),
              result == 0 ? "the same hash at every turn on every peer" : "DIFFERENT");
  if (!host.result.empty()) std::printf("%s\n", host.result.c_str());
  if (!host.final.empty()) std::printf("%s\n", host.final.c_str());
  return result;
}

// Returns 2 for a bad command line or set-up file and 1 for missing data, ports or a failed
// comparison. All runs share one port and one folder, with a subfolder per run.
int MatchCommand(int argc, char** argv) {
  MatchOptions m;
  m.peer.dataDir = NETRUN_DATA_DIR;
  // 0 cannot be typed, as the range of --port starts at 1, so it can stand for "choose one".
  m.peer.port = 0;  // none given
  bool help = false;
  if (!ParseOptions(argc, argv, 1, &m.peer, &m, "match", &help)) return 2;
  if (help) {
    Usage(stdout);
    return 0;
  }
  // Has to come before Consistent, which would otherwise check the typed counts and not the
  // file's.
  if (!m.peer.setupFile.empty() && !TakeSetupFile(&m.peer)) return 2;
  if (!Consistent(m.peer, &m)) return 2;
  // Released turns batch the orders by the timing of the run: only held ones repeat.
  if (m.runs > 1) m.peer.holdTurns = 1;
  if (!Readable(m.peer)) return 1;
  // Without --port the match holds a free game port and the search port above it while it
  // runs, so that matches side by side never meet.
  std::unique_ptr<testkit::HeldPorts> held;
  if (m.peer.port == 0) {
    // Declared outside this block so that the ports stay held until the function returns, through
    // every run.
    held = std::make_unique<testkit::HeldPorts>(
        std::vector<SockKind>{SockKind::Stream, SockKind::Datagram});
    if (!held->Ok()) {
      std::fprintf(stderr, "netrun: no two free ports for the match\n");
      return 1;
    }
    m.peer.port = held->Field(0);
  }
  std::string folder = m.out;
  if (folder.empty()) {
    // A random number in the name keeps matches that run side by side out of each other's output.
    std::random_device rd;
    folder = (std::filesystem::temp_directory_path() / ("netrun-" + std::to_string(rd()))).string();
  }
  std::filesystem::create_directories(folder);
  int result = 0;
  std::map<long, std::string> first;
  for (int run = 0; run < m.runs; ++run) {
    if (m.runs > 1) std::printf("run %d\n", run + 1);
    PeerOutput host;
    const std::string runFolder = folder + "/run" + std::to_string(run + 1);
    std::filesystem::create_directories(runFolder);
    // A failed run does not end the series; the remaining runs are still played and compared with
    // the first.
    if (RunOnce(m, runFolder, &host) != 0) result = 1;
    // Comparing the hosts is enough between runs, since RunOnce has already compared each client
    // with its own host.
    if (run == 0) {
      first = host.turns;
    } else if (host.turns != first) {
      std::printf("run %d differs from run 1\n", run + 1);
      result = 1;
    } else {
      std::printf("run %d gave the hashes of run 1\n", run + 1);
    }
  }
  // A folder named with --out is kept. The error code form does not throw over a file it cannot
  // remove, so cleaning up leaves the result as it is.
  if (m.out.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "netrun: no command (match, host or client; netrun --help)\n");
    return 2;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    Usage(stdout);
    return 0;
  }
  // Shifted by one so that "match" takes the place of the program name and the options start at
  // index 1.
  if (command == "match") return MatchCommand(argc - 1, argv + 1);
  if (command != "host" && command != "client") {
    std::fprintf(stderr, "netrun: unknown command \"%s\" (match, host or client; netrun --help)\n",
                 command.c_str());
    return 2;
  }
  netrun::PeerOptions o;
  o.dataDir = NETRUN_DATA_DIR;
  o.host = command == "host";
  bool help = false;
  // The null m makes the options of netrun match unknown here.
  if (!ParseOptions(argc, argv, 2, &o, nullptr, command.c_str(), &help)) return 2;
  if (help) {
    Usage(stdout);
    return 0;
  }
  // Above 0 means it was given, as its range starts at 1.
  if (o.host && o.exitAt > 0) {
    std::fprintf(stderr, "netrun: --exit-at is for a client\n");
    return 2;
  }
  if (!Consistent(o, nullptr)) return 2;
  if (!Readable(o)) return 1;
  // The peer's return value becomes the exit code that RunOnce checks; 0 is the one it accepts
  // from a peer it did not kill.
  return netrun::RunPeer(o);
}
