// netrun: a headless network match over the real transport on loopback. "netrun match" starts a
// host and up to three clients as separate processes of this program, each printing the state
// hash at every turn, and compares what they printed; "netrun host" and "netrun client" are the
// peers themselves.
#include <cstdio>
#include <cstdlib>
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
#include "tools/testkit/held_ports.h"

#ifndef NETRUN_DATA_DIR
#define NETRUN_DATA_DIR "data"
#endif

namespace {

struct MatchOptions {
  netrun::PeerOptions peer;
  int killClient = 0;  // 1-3, 0 none
  long killAt = -1;
  int runs = 1;
  std::string out;
};

void Usage() {
  std::fprintf(
      stderr,
      "usage: netrun match [--data DIR] [--clients 0-3] [--computers N] [--skill 1-10] [--ticks "
      "N]\n"
      "                    [--seed N] [--level 1-4] [--port P] [--orders N] [--script FILE]\n"
      "                    [--kill-client 1-3 --kill-at TICK] [--runs N] [--out DIR]\n"
      "       netrun host|client [the same peer options] [--exit-at TICK]\n");
}

bool ParsePeer(int argc, char** argv, int* i, netrun::PeerOptions* o, MatchOptions* m) {
  const std::string a = argv[*i];
  const bool more = *i + 1 < argc;
  if (!more) return false;
  const char* v = argv[*i + 1];
  if (a == "--data") {
    o->dataDir = v;
  } else if (a == "--clients") {
    o->clients = std::atoi(v);
  } else if (a == "--computers") {
    o->computers = std::atoi(v);
  } else if (a == "--skill") {
    o->computerSkill = std::atoi(v);
  } else if (a == "--ticks") {
    o->ticks = std::atol(v);
  } else if (a == "--seed") {
    o->seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
  } else if (a == "--level") {
    o->level = std::atoi(v);
  } else if (a == "--port") {
    o->port = static_cast<uint16_t>(std::atoi(v));
  } else if (a == "--orders") {
    o->orders = std::atoi(v);
  } else if (a == "--script") {
    o->script = v;
  } else if (a == "--exit-at") {
    o->exitAt = std::atol(v);
  } else if (m != nullptr && a == "--kill-client") {
    m->killClient = std::atoi(v);
  } else if (m != nullptr && a == "--kill-at") {
    m->killAt = std::atol(v);
  } else if (m != nullptr && a == "--runs") {
    m->runs = std::atoi(v);
  } else if (m != nullptr && a == "--out") {
    m->out = v;
  } else {
    return false;
  }
  ++*i;
  return true;
}

bool Valid(const netrun::PeerOptions& o) {
  return o.clients >= 0 && o.clients <= 3 && o.computers >= 0 && o.computers <= 3 - o.clients &&
         o.computerSkill >= 1 && o.computerSkill <= 10 && o.ticks >= 1 && o.ticks <= 10000000 &&
         o.level >= 1 && o.level <= 4 && o.port > 0 && o.port < 65535 && o.orders >= 0 &&
         o.orders <= 50;
}

std::vector<std::string> PeerArguments(const netrun::PeerOptions& o, const char* role) {
  std::vector<std::string> a = {"netrun",      role,
                                "--data",      o.dataDir,
                                "--clients",   std::to_string(o.clients),
                                "--computers", std::to_string(o.computers),
                                "--skill",     std::to_string(o.computerSkill),
                                "--ticks",     std::to_string(o.ticks),
                                "--seed",      std::to_string(o.seed),
                                "--level",     std::to_string(o.level),
                                "--port",      std::to_string(o.port),
                                "--orders",    std::to_string(o.orders)};
  if (!o.script.empty()) {
    a.push_back("--script");
    a.push_back(o.script);
  }
  return a;
}

// The turn lines of one peer's output: tick -> hash text; the other lines kept as they are.
struct PeerOutput {
  std::map<long, std::string> turns;
  std::vector<std::string> notes;
  std::string final;
};

PeerOutput ReadOutput(const std::string& path) {
  PeerOutput out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("turn ", 0) == 0) {
      std::istringstream s(line.substr(5));
      long tick;
      std::string hash;
      if (s >> tick >> hash) out.turns[tick] = hash;
    } else if (line.rfind("ticks ", 0) == 0) {
      out.final = line;
    } else {
      out.notes.push_back(line);
    }
  }
  return out;
}

// One match: the host and its clients as processes; 0 when every peer agreed at every turn.
int RunOnce(const MatchOptions& m, const std::string& folder, PeerOutput* hostOut) {
  const char* self = process_OwnPath();
  std::vector<ProcessId> ids;
  std::vector<std::string> files;
  for (int peer = 0; peer <= m.peer.clients; ++peer) {
    std::vector<std::string> args = PeerArguments(m.peer, peer == 0 ? "host" : "client");
    if (peer > 0 && peer == m.killClient) {
      args.push_back("--exit-at");
      args.push_back(std::to_string(m.killAt));
    }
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
  for (ProcessId id : ids) codes.push_back(process_Wait(id));
  std::vector<PeerOutput> outputs;
  for (const std::string& f : files) outputs.push_back(ReadOutput(f));
  *hostOut = outputs[0];
  int result = 0;
  const PeerOutput& host = outputs[0];
  const long turns = (m.peer.ticks - 1) / 8;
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
      for (const std::string& n : host.notes) dropped = dropped || n == "clients dropped 1";
      if (!dropped || codes[peer] != 128 + 9) result = 1;
    }
    if (!killed && (codes[peer] != 0 || o.turns.size() != host.turns.size())) {
      std::printf("client %zu ended with %d after %zu turns\n", peer, codes[peer], o.turns.size());
      result = 1;
    }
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
  if (!host.final.empty()) std::printf("%s\n", host.final.c_str());
  return result;
}

int MatchCommand(int argc, char** argv) {
  MatchOptions m;
  m.peer.dataDir = NETRUN_DATA_DIR;
  m.peer.port = 0;  // none given
  for (int i = 1; i < argc; ++i) {
    if (!ParsePeer(argc, argv, &i, &m.peer, &m)) {
      Usage();
      return 2;
    }
  }
  // Without --port the match holds a free game port and the search port above it while it
  // runs, so that matches side by side never meet.
  std::unique_ptr<testkit::HeldPorts> held;
  if (m.peer.port == 0) {
    held = std::make_unique<testkit::HeldPorts>(
        std::vector<SockKind>{SockKind::Stream, SockKind::Datagram});
    if (!held->Ok()) {
      std::fprintf(stderr, "netrun: no two free ports for the match\n");
      return 1;
    }
    m.peer.port = held->Field(0);
  }
  if (!Valid(m.peer) || m.runs < 1 || m.runs > 10 || m.killClient < 0 ||
      m.killClient > m.peer.clients ||
      (m.killClient > 0 && (m.killAt < 1 || m.killAt >= m.peer.ticks))) {
    Usage();
    return 2;
  }
  std::string folder = m.out;
  if (folder.empty()) {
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
    if (RunOnce(m, runFolder, &host) != 0) result = 1;
    if (run == 0) {
      first = host.turns;
    } else if (host.turns != first) {
      std::printf("run %d differs from run 1\n", run + 1);
      result = 1;
    } else {
      std::printf("run %d gave the hashes of run 1\n", run + 1);
    }
  }
  if (m.out.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
    return 2;
  }
  const std::string command = argv[1];
  if (command == "match") return MatchCommand(argc - 1, argv + 1);
  if (command != "host" && command != "client") {
    Usage();
    return 2;
  }
  netrun::PeerOptions o;
  o.dataDir = NETRUN_DATA_DIR;
  o.host = command == "host";
  for (int i = 2; i < argc; ++i) {
    if (!ParsePeer(argc, argv, &i, &o, nullptr)) {
      Usage();
      return 2;
    }
  }
  if (!Valid(o)) {
    Usage();
    return 2;
  }
  return netrun::RunPeer(o);
}
