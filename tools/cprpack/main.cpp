// cprpack <folder> <container>: packs every file under the folder into an archive container,
// named by its relative path. The same folder always gives the same bytes.
#include <cstdio>
#include <string>

#include "tools/datakit/container_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cprpack <folder> <container>\n");
    return 2;
  }
  datakit::MemberMap members;
  std::string error;
  if (!datakit::CollectFolder(argv[1], &members, &error)) {
    std::fprintf(stderr, "cprpack: %s\n", error.c_str());
    return 1;
  }
  if (members.empty()) {
    std::fprintf(stderr, "cprpack: %s holds no files; nothing to pack\n", argv[1]);
    return 1;
  }
  if (!datakit::WriteContainer(members, argv[2], &error)) {
    std::fprintf(stderr, "cprpack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
