// A folder archive holding the one file a target reads through the archive layer, made afresh
// for every input (a folder archive indexes its files when it is added).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/archive/archive.h"
#include "tools/fuzz/fuzz_target.h"

namespace zwfuzz {

class FolderArchive {
 public:
  FolderArchive(const char* name, const uint8_t* data, size_t size)
      : FolderArchive({{name, {data, size}}}) {}
  // Files as name and bytes; names may hold folders (created as needed).
  struct File {
    std::string name;
    std::pair<const uint8_t*, size_t> bytes;
  };
  explicit FolderArchive(const std::vector<File>& files) {
    static const std::string folder = ScratchSubfolder("archive");
    for (const File& f : files) {
      const std::string path = folder + "/" + f.name;
      const size_t slash = f.name.rfind('/');
      if (slash != std::string::npos)
        (void)ScratchSubfolder(("archive/" + f.name.substr(0, slash)).c_str());
      WriteFile(path, f.bytes.first, f.bytes.second);
    }
    container_ = arc_CreateContainerEx("Fuzz", 0);
    arc_AppendArchive(container_, folder.c_str());
  }
  ~FolderArchive() { arc_ReleaseContainer(container_); }
  FolderArchive(const FolderArchive&) = delete;
  FolderArchive& operator=(const FolderArchive&) = delete;
  ArcContainer* get() const { return container_; }

 private:
  ArcContainer* container_ = nullptr;
};

}  // namespace zwfuzz
