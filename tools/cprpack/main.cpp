// cprpack <folder> <container>: packs every file under the folder into an archive container,
// named by its relative path. The same folder always gives the same bytes.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datakit/container_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: cprpack <folder> <container>\n"
    "Packs every file under the folder into the archive container, each member named by its\n"
    "path relative to the folder; the same folder always gives the same bytes.\n"
    "Exit codes: 0 packed, 1 the folder cannot be read or the container written, 2 a bad\n"
    "command line.\n";

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for in the whole line before anything else is judged, so "cprpack --bad --help"
  // prints the usage and returns 0.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // A lone "-" counts as an ordinary argument. A folder whose name starts with a dash has to be
    // given as "./-name".
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "cprpack: unknown option %s (cprpack --help)\n", argv[i]);
      return 2;
    }
  }
  if (argc != 3) {
    // argc includes the program's name, so argc - 1 is what the user typed and argc == 2 is the
    // one case without the plural "s".
    std::fprintf(stderr, "cprpack: %d argument%s given, it takes a folder and a container\n",
                 argc - 1, argc == 2 ? "" : "s");
    std::fputs("usage: cprpack <folder> <container>\n", stderr);
    return 2;
  }
  datakit::MemberMap members;
  std::string error;
  if (!datakit::CollectFolder(argv[1], &members, &error)) {
    std::fprintf(stderr, "cprpack: %s\n", error.c_str());
    return 1;
  }
  // WriteContainer refuses an empty map too, but its message names the container; this one names
  // the folder.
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
