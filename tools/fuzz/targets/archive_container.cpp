// ZIP containers: appended to a container beside a folder archive, every known member opened,
// read line by line and whole, sought and mapped.
#include <cstring>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/archive/game_file.h"
#include "tools/datakit/container_writer.h"
#include "tools/fuzz/fuzz_target.h"

namespace {

// The first three are the members of the seed below. A name that cannot be opened is skipped by
// ReadMember.
const char* const kMemberNames[] = {"Data/Lines.txt",
                                    "Data/Empty.dat",
                                    "Data/Sub/Mixed.Bin",
                                    "Data/sinelist.dat",
                                    "Data/Kampagne/Lv8_1_1.tlv",
                                    "Graphics/Beispiele.tex"};

// Reads one member in three ways, by lines, whole and mapped, and traps when they disagree, so
// that wrong results count as crashes too.
void ReadMember(ArcContainer* container, const char* name) {
  CGameFile file(container);
  if (!file.Open(name, kGameFileRead)) return;
  const int32_t length = file.GetLength();
  if (length < 0) __builtin_trap();
  // Far too short for the seed's 300-byte member, so lines longer than the buffer are tried as
  // well.
  char line[19];
  int lines = 0;
  while (char* got = file.ReadLine(line, sizeof line)) {
    // The text must fit the buffer with its terminator. The line count is bounded by the length,
    // which stops a reader that returns lines without moving forward.
    if (std::strlen(got) >= sizeof line || ++lines > length + 1) __builtin_trap();
  }
  file.Seek(length / 3, 0);
  // One byte more than the member holds is requested, so Read has to stop at the end and return
  // exactly length. It also keeps the buffer non-empty for an empty member.
  std::vector<uint8_t> whole(static_cast<size_t>(length) + 1);
  file.Seek(0, 0);
  if (file.Read(whole.data(), length + 1) != length) __builtin_trap();
  file.Close();
  const void* mapped = nullptr;
  int32_t mappedLength = 0;
  if (ArcMapping* m = arc_CreateMemMapped(container, name, &mapped, &mappedLength)) {
    if (mappedLength != length ||
        (length > 0 && std::memcmp(mapped, whole.data(), static_cast<size_t>(length)) != 0)) {
      __builtin_trap();
    }
    arc_ReleaseMemMapped(container, m);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = zwfuzz::ScratchFolder() + "/Main.cpr";
  zwfuzz::WriteFile(path, data, size);
  ArcContainer* container = arc_CreateContainerEx("Talvar", 1);
  // A refused archive is a normal outcome for a fuzzed input; the container is released either
  // way.
  if (arc_AppendArchive(container, path.c_str()) == 1) {
    for (const char* name : kMemberNames) ReadMember(container, name);
  }
  arc_ReleaseContainer(container);
  return 0;
}

ZW_FUZZ_SEEDS(seeds) {
  // The first member mixes CRLF, a blank line, a bare LF and a last line without an end; the
  // others are empty and highly compressible.
  const datakit::MemberMap members = {
      {kMemberNames[0], {'a', 'b', '\r', '\n', '\r', '\n', 'c', 'd', '\n', 'l', 'a', 's', 't'}},
      {kMemberNames[1], {}},
      {kMemberNames[2], std::vector<uint8_t>(300, 'x')},
  };
  std::string error;
  const std::string path = zwfuzz::ScratchFolder() + "/seed.cpr";
  if (datakit::WriteContainer(members, path, &error)) {
    // The writer produces a file, so the seed is read back from it. 64 KiB is ample for the 313
    // bytes of content, and the buffer shrinks to what fread delivered.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> bytes(1 << 16);
    bytes.resize(f != nullptr ? std::fread(bytes.data(), 1, bytes.size(), f) : 0);
    if (f != nullptr) std::fclose(f);
    seeds.Add("three_members.cpr", bytes);
  }
}
