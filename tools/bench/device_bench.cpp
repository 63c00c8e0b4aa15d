// The software 3D device beside OpenGL on the same recorded frames: milliseconds per frame on
// one thread and on every thread, the ratios (above 1: the device is faster), and how far the
// pictures differ. The device's pictures must be identical for both thread counts.
//   cmake --preset release && cmake --build --preset release --target device_bench
//   build/release/bin/device_bench [--frames N] [--rounds N] [--no-gl] [--workload NAME]
//                                  [--width W] [--only-threads N]
// Every side is measured in each of --rounds rounds (3), in turn; the table gives each side's
// best median, which a loaded machine disturbs least.
// --only-threads N draws the device alone on N threads (for instruction counts, e.g. under
// callgrind), with a checksum of each picture: no second thread count, no OpenGL.
// The OpenGL side needs EGL and OpenGL (Debian: libegl-dev libgl-dev libegl-mesa0
// libgl1-mesa-dri); without them the bench is built without it and says so.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "tools/bench/device_player.h"
#include "tools/bench/device_workloads.h"
#ifdef ZW_BENCH_GL
#include "platform/display/bench/gl_reference.h"
#endif

namespace {

using zw::display::bench::Stream;

struct Timed {
  double ms = 0;
  std::vector<uint32_t> picture;
  bool ok = false;
};

Timed OnDevice(const Stream& s, int threads, int frames) {
  zw::display::SetDeviceThreads(threads);
  Timed t;
  zw::bench::DevicePlayer player(s);
  if (!player.Ok()) return t;
  player.Frame();
  std::vector<double> times;
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    player.Frame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  t.ms = times[times.size() / 2];
  t.picture = player.Picture();
  t.ok = true;
  return t;
}

// Share of pixels whose largest channel difference is above 8, and the mean difference.
void Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, double& share,
                double& mean) {
  share = mean = 0;
  if (a.size() != b.size() || a.empty()) return;
  uint64_t over = 0, sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int worst = 0;
    for (int sh = 0; sh < 24; sh += 8) {
      const int d = std::abs(int((a[i] >> sh) & 255) - int((b[i] >> sh) & 255));
      worst = std::max(worst, d);
      sum += uint64_t(d);
    }
    if (worst > 8) ++over;
  }
  share = 100.0 * double(over) / double(a.size());
  mean = double(sum) / double(a.size() * 3);
}

// FNV-1a over the picture: two builds drew the same frame when their checksums agree.
uint64_t Checksum(const std::vector<uint32_t>& picture) {
  uint64_t h = 1469598103934665603ull;
  for (const uint32_t p : picture) {
    for (int sh = 0; sh < 32; sh += 8) {
      h ^= (p >> sh) & 255;
      h *= 1099511628211ull;
    }
  }
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0, onlyWidth = 0, onlyThreads = 0, rounds = 3;
  bool gl = true;
  std::string only;
  const char* usage =
      "usage: device_bench [--frames N] [--rounds 1-20] [--no-gl] [--workload "
      "quads|battle|layers]\n"
      "                    [--width 800|1024] [--only-threads 1-64]\n";
  // One line naming the option and what it takes.
  auto number = [](const char* option, const char* text, int low, int high, int* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (text[0] < '0' || text[0] > '9' || errno != 0 || *end != '\0' || v < low || v > high) {
      std::fprintf(stderr, "device_bench: %s takes a whole number %d-%d, not \"%s\"\n", option, low,
                   high, text);
      return false;
    }
    *out = static_cast<int>(v);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const bool valued = i + 1 < argc;
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(usage, stdout);
      return 0;
    } else if (!std::strcmp(a, "--no-gl")) {
      gl = false;
    } else if (!valued && (!std::strcmp(a, "--frames") || !std::strcmp(a, "--rounds") ||
                           !std::strcmp(a, "--workload") || !std::strcmp(a, "--width") ||
                           !std::strcmp(a, "--only-threads"))) {
      std::fprintf(stderr, "device_bench: %s needs a value\n", a);
      return 2;
    } else if (!std::strcmp(a, "--frames")) {
      if (!number(a, argv[++i], 1, 100000, &frames)) return 2;
    } else if (!std::strcmp(a, "--rounds")) {
      if (!number(a, argv[++i], 1, 20, &rounds)) return 2;
    } else if (!std::strcmp(a, "--workload")) {
      only = argv[++i];
      if (only != "quads" && only != "battle" && only != "layers") {
        std::fprintf(stderr, "device_bench: --workload takes quads, battle or layers, not \"%s\"\n",
                     only.c_str());
        return 2;
      }
    } else if (!std::strcmp(a, "--width")) {
      if (!number(a, argv[++i], 800, 1024, &onlyWidth)) return 2;
      if (onlyWidth != 800 && onlyWidth != 1024) {
        std::fprintf(stderr, "device_bench: --width takes 800 or 1024, not \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (!std::strcmp(a, "--only-threads")) {
      if (!number(a, argv[++i], 1, 64, &onlyThreads)) return 2;
      gl = false;
    } else {
      std::fprintf(stderr, "device_bench: unknown option %s\n", a);
      std::fputs(usage, stderr);
      return 2;
    }
  }
#ifndef ZW_BENCH_GL
  if (gl) std::printf("OpenGL: not built (EGL and OpenGL were not found at configure time)\n");
  gl = false;
#endif
  zw::display::SetDeviceThreads(0);
  const int all = zw::display::DeviceThreads();
  std::printf("device threads: 1 and %d\n\n", all);
  std::printf(
      "| workload | size | triangles | device 1T ms | device %dT ms | GL 1T ms | GL all ms | 1T "
      "ratio | all ratio | "
      "1T = %dT | differ > 8 | mean diff |\n",
      all, all);
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  std::string renderer;
  bool identical = true;
  const int sizes[][2] = {{800, 600}, {1024, 768}};
  for (const auto& size : sizes) {
    if (onlyWidth && onlyWidth != size[0]) continue;
    const Stream streams[] = {zw::bench::QuadLayers(size[0], size[1]),
                              zw::bench::Battle(size[0], size[1]),
                              zw::bench::FullScreenLayers(size[0], size[1])};
    for (const Stream& s : streams) {
      if (!only.empty() && only != s.name) continue;
      if (onlyThreads) {
        const Timed t = OnDevice(s, onlyThreads, frames > 0 ? frames : 5);
        if (!t.ok) return 1;
        std::printf("%s %dx%d on %d threads: %.2f ms, picture %016llx\n", s.name.c_str(), s.width,
                    s.height, onlyThreads, t.ms,
                    static_cast<unsigned long long>(Checksum(t.picture)));
        continue;
      }
      Timed one = OnDevice(s, 1, 2);
      const int n = frames > 0 ? frames : std::clamp(int(600.0 / std::max(one.ms, 1.0)), 5, 60);
      Timed many;
#ifdef ZW_BENCH_GL
      zw::display::bench::GlRun g1, gAll;
#endif
      // Each side in turn, round after round, keeping each side's best median: on a loaded
      // machine every side then gets its quietest moments.
      for (int round = 0; round < rounds; ++round) {
        Timed o = OnDevice(s, 1, n), m = OnDevice(s, all, n);
        if (!o.ok || !m.ok) {
          std::fprintf(stderr, "%s: the device could not be set up\n", s.name.c_str());
          return 1;
        }
        if (round == 0 || o.ms < one.ms) one = std::move(o);
        if (round == 0 || m.ms < many.ms) many = std::move(m);
#ifdef ZW_BENCH_GL
        if (gl) {
          zw::display::bench::GlRun a = zw::display::bench::RunOnGl(s, n, 1);
          zw::display::bench::GlRun b = zw::display::bench::RunOnGl(s, n, 0);
          if (round == 0 || !a.ok || a.msPerFrame < g1.msPerFrame) g1 = std::move(a);
          if (round == 0 || !b.ok || b.msPerFrame < gAll.msPerFrame) gAll = std::move(b);
          if (!g1.ok || !gAll.ok) break;
        }
#endif
      }
      const bool same = one.picture == many.picture;
      identical = identical && same;
      char gl1[32] = "-", glAll[32] = "-", r1[32] = "-", rAll[32] = "-", differ[32] = "-",
           mean[32] = "-";
#ifdef ZW_BENCH_GL
      if (gl) {
        if (g1.ok && gAll.ok) {
          renderer = g1.renderer;
          std::snprintf(gl1, sizeof gl1, "%.2f", g1.msPerFrame);
          std::snprintf(glAll, sizeof glAll, "%.2f", gAll.msPerFrame);
          std::snprintf(r1, sizeof r1, "%.2f", g1.msPerFrame / one.ms);
          std::snprintf(rAll, sizeof rAll, "%.2f", gAll.msPerFrame / many.ms);
          double share, m;
          Difference(one.picture, gAll.argb, share, m);
          std::snprintf(differ, sizeof differ, "%.2f %%", share);
          std::snprintf(mean, sizeof mean, "%.2f", m);
        } else {
          std::fprintf(stderr, "OpenGL: %s\n", (g1.ok ? gAll.error : g1.error).c_str());
          gl = false;
        }
      }
#endif
      std::printf("| %s | %dx%d | %zu | %.2f | %.2f | %s | %s | %s | %s | %s | %s | %s |\n",
                  s.name.c_str(), s.width, s.height, s.Triangles(), one.ms, many.ms, gl1, glAll, r1,
                  rAll, same ? "yes" : "NO", differ, mean);
      std::fflush(stdout);
    }
  }
  if (!renderer.empty()) std::printf("\nGL renderer: %s\n", renderer.c_str());
  std::printf("ratios: GL milliseconds / device milliseconds (above 1: the device is faster)\n");
  return identical ? 0 : 1;
}
