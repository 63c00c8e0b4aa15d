/*
 * Reads particle animations from numbered text files in the game archive and packs them into three
 * flat tables. An animation refers to a run of frames, and a frame to a run of particles, each by
 * start index and count. Loading first probes which files exist, then reads and parses them in
 * order, appending to the tables as it goes. Malformed numbers become zero instead of stopping the
 * load.
 */
#include "game/world/particle_animations.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/core/game_state.h"
#include "game/world/shared_assets.h"
#include "game/world/world_files.h"
#include "platform/archive/game_file.h"

namespace world {

ParticleAnimationBlock g_ParticleAnimations;

namespace {

bool IsLineEnd(uint8_t c) { return c == '\r' || c == '\n'; }

// The lines of a file; a run of CR and LF characters ends a line, so there are no empty lines
// between them.
std::vector<std::string_view> Lines(const uint8_t* bytes, size_t size) {
  // The views point into the caller's bytes, so that buffer must outlive them.
  std::vector<std::string_view> lines;
  const char* text = reinterpret_cast<const char*>(bytes);
  size_t i = 0;
  while (i < size) {
    size_t start = i;
    while (i < size && !IsLineEnd(bytes[i])) ++i;
    // A file that begins with a line end yields an empty first line here.
    lines.emplace_back(text + start, i - start);
    while (i < size && IsLineEnd(bytes[i])) ++i;
  }
  return lines;
}

// The leading decimal number of a field, 0 when there is none.
float LeadingFloat(std::string_view field) {
  // std::from_chars does not accept a leading plus sign.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  float value = 0.0f;
  const auto r = std::from_chars(field.data(), field.data() + field.size(), value);
  // The parser accepts "inf" and "nan", so these are turned into 0 here.
  if (r.ec != std::errc() || !std::isfinite(value)) return 0.0f;
  return value;
}

uint8_t ToByte(float value) {
  // Written as a negation so that NaN also gives 0. The limits matter because converting an
  // out-of-range float to a byte is undefined.
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

// Fields separated by single spaces: two spaces in a row make an empty field.
void SplitOnSpaces(std::string_view line, std::string_view* fields, int want) {
  int n = 0;
  size_t start = 0;
  while (n < want) {
    const size_t end = line.find(' ', start);
    if (end == std::string_view::npos) {
      // A line shorter than expected leaves the remaining fields empty, and they later read as 0.
      // Fields beyond the wanted number are ignored.
      fields[n++] = start <= line.size() ? line.substr(start) : std::string_view();
      break;
    }
    fields[n++] = line.substr(start, end - start);
    start = end + 1;
  }
  while (n < want) fields[n++] = std::string_view();
}

// The second token of the keyword line, tokens separated by runs of spaces.
uint32_t KeywordCount(std::string_view line) {
  size_t i = line.find(' ');
  if (i == std::string_view::npos) return 0;
  while (i < line.size() && line[i] == ' ') ++i;
  size_t end = i;
  while (end < line.size() && line[end] != ' ') ++end;
  uint32_t n = 0;
  const auto r = std::from_chars(line.data() + i, line.data() + end, n);
  return r.ec == std::errc() ? n : 0;
}

// Returns false only when the file cannot be opened. An empty file succeeds with no bytes, and
// becomes a frame without particles that keeps its place in the sequence.
bool ReadFrameFile(const std::string& name, std::vector<uint8_t>* bytes) {
  Assets_NoteName(name);
  bytes->clear();
  CGameFile file(g_Game.archive);
  if (!file.Open(name.c_str(), kGameFileRead)) return false;
  const int32_t length = file.GetLength();
  if (length > 0) {
    const size_t want = static_cast<size_t>(length) < kParticleFileBytes
                            ? static_cast<size_t>(length)
                            : kParticleFileBytes;
    bytes->resize(want);
    const int32_t got = file.Read(bytes->data(), static_cast<int32_t>(want));
    // Drops the unread tail after a short or failed read, so the parser sees only bytes that
    // arrived.
    bytes->resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  file.Close();
  return true;
}

bool FrameExists(int animation, int frame) {
  // Without an archive no frame is ever found, so the load ends with empty tables.
  if (!g_Game.archive) return false;
  CGameFile file(g_Game.archive);
  if (!file.Open(ParticleFrame_Name(animation, frame).c_str(), kGameFileRead)) return false;
  file.Close();
  return true;
}

}  // namespace

// Both numbers count from 1 and are padded to four digits: animation 3, frame 12 is
// "Particles/0003/0012.pda".
std::string ParticleFrame_Name(int animation, int frame) {
  char name[40];
  std::snprintf(name, sizeof name, "Particles/%.4d/%.4d.pda", animation, frame);
  return name;
}

std::vector<ParticleRecord> ParticleFrame_Parse(const uint8_t* bytes, size_t size) {
  std::vector<ParticleRecord> out;
  const std::vector<std::string_view> lines = Lines(bytes, size);
  static constexpr std::string_view kKeyword = "NUMBER_OF_PARTICLES:";
  size_t k = 0;
  while (k < lines.size() && lines[k].substr(0, kKeyword.size()) != kKeyword) ++k;
  if (k == lines.size()) return out;
  const uint32_t count = KeywordCount(lines[k]);
  const size_t first = k + 2;  // the line after the keyword line is a heading
  // Guards the unsigned subtraction when the file ends at the keyword or heading line.
  const size_t present = lines.size() > first ? lines.size() - first : 0;
  // The stated count is capped by the lines present: 50 announced with 3 lines gives 3 records.
  const size_t n = count < present ? count : present;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    std::string_view f[7];
    SplitOnSpaces(lines[first + i], f, 7);
    ParticleRecord p{};
    p.x = LeadingFloat(f[0]);
    p.height = LeadingFloat(f[1]);
    p.z = LeadingFloat(f[2]);
    p.halfWidth = LeadingFloat(f[3]);
    p.halfHeight = LeadingFloat(f[4]);
    // Opacity is stored as a fraction and truncated after scaling: 0.5 gives 127.5, hence 127.
    p.opacity = ToByte(LeadingFloat(f[5]) * 255.0f);
    p.textureOffset = ToByte(LeadingFloat(f[6]));
    out.push_back(p);
  }
  return out;
}

void ParticleAnimations_Load() {
  ParticleAnimations_Free();
  ParticleAnimationBlock& block = g_ParticleAnimations;
  // Counting pass: the frames of every animation, so that the tables are sized once.
  std::vector<uint32_t> frameCounts;
  // Numbering must be unbroken. With animations 1, 2 and 4 present, the search stops at 3 and 4 is
  // never loaded.
  for (int n = 1; n <= kMaxParticleAnimations && FrameExists(n, 1); ++n) {
    uint32_t frames = 1;
    while (static_cast<int>(frames) < kMaxParticleFrames &&
           FrameExists(n, static_cast<int>(frames) + 1)) {
      ++frames;
    }
    frameCounts.push_back(frames);
  }
  uint32_t total = 0;
  for (uint32_t f : frameCounts) total += f;
  block.animations.reserve(frameCounts.size());
  block.frames.reserve(total);
  std::vector<uint8_t> bytes;
  for (size_t a = 0; a < frameCounts.size(); ++a) {
    ParticleAnimation anim{static_cast<uint32_t>(block.frames.size()), 0};
    for (uint32_t f = 1; f <= frameCounts[a]; ++f) {
      if (!ReadFrameFile(ParticleFrame_Name(static_cast<int>(a) + 1, static_cast<int>(f)),
                         &bytes)) {
        break;  // gone since the count: the animation ends here
      }
      const std::vector<ParticleRecord> p = ParticleFrame_Parse(bytes.data(), bytes.size());
      // Must precede the insert below, since the current size is this frame's start. Frames of 10
      // and 5 particles give {0, 10} and {10, 5}.
      block.frames.push_back(
          {static_cast<uint32_t>(block.particles.size()), static_cast<uint32_t>(p.size())});
      block.particles.insert(block.particles.end(), p.begin(), p.end());
      ++anim.frameCount;
    }
    // Added even if no frame could be read, so index a always stands for animation a + 1.
    block.animations.push_back(anim);
  }
}

void ParticleAnimations_Free() {
  g_ParticleAnimations.animations.clear();
  // Clearing alone keeps the capacity, so this asks for the memory back.
  g_ParticleAnimations.animations.shrink_to_fit();
  g_ParticleAnimations.frames.clear();
  g_ParticleAnimations.frames.shrink_to_fit();
  g_ParticleAnimations.particles.clear();
  g_ParticleAnimations.particles.shrink_to_fit();
}

int ParticleAnimations_Count() { return static_cast<int>(g_ParticleAnimations.animations.size()); }

// Index 0 is the animation in folder 0001. The pointer goes stale at the next load or free.
const ParticleAnimation* ParticleAnimation_At(int index) {
  if (index < 0 || index >= ParticleAnimations_Count()) return nullptr;
  return &g_ParticleAnimations.animations[static_cast<size_t>(index)];
}

}  // namespace world
