/*
 * Checks the film player functions against the real file system and real programs such as /bin/sh,
 * with no runner set. The first two tests cover turning a setting into a path, the other two
 * starting a program and reading its status.
 */
#include "platform/process/film_player.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(FilmPlayer, ResolvesOnlyAbsolutePathsAndNamesInTheProgramFolder) {
  EXPECT_EQ(Process_ResolveFilmPlayer(""), "");
  EXPECT_EQ(Process_ResolveFilmPlayer("sub/player"), "");
  EXPECT_EQ(Process_ResolveFilmPlayer("../player"), "");
  EXPECT_EQ(Process_ResolveFilmPlayer(".."), "");
  // "sh" is on the search path but not in the test's folder: never found by chance.
  EXPECT_EQ(Process_ResolveFilmPlayer("sh"), "");
  EXPECT_EQ(Process_ResolveFilmPlayer("/bin/sh"), "/bin/sh");
  EXPECT_EQ(Process_ResolveFilmPlayer("/nonexistent/player"), "");
  EXPECT_EQ(Process_ResolveFilmPlayer("/tmp"), "");  // a folder is no program
}

TEST(FilmPlayer, FindsAPlainNameInTheProgramFolder) {
  const std::string folder = Process_ProgramFolder();
  ASSERT_FALSE(folder.empty());
  const fs::path self = fs::read_symlink("/proc/self/exe");
  // The test's own binary is the one executable sure to lie in that folder.
  EXPECT_EQ(Process_ResolveFilmPlayer(self.filename().string()), self.string());
}

TEST(FilmPlayer, RunsWithTheExactArgumentsAndNoShell) {
  const fs::path out = fs::temp_directory_path() / "zw_film_player_args.txt";
  // Removes a file left by an earlier run, which could otherwise make the check pass.
  fs::remove(out);
  // The argument holding shell syntax reaches the program as one plain word.
  const int status = Process_RunAndWait(
      "/bin/sh", {"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", out.string(), "a b", "$(x);|"});
  EXPECT_EQ(status, 0);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The shell takes the output path as $0 and the last two words as "$@". printf adds a bar after
  // each, so "$(x);|" ends in two.
  EXPECT_EQ(text, "a b|$(x);||");
  fs::remove(out);
}

TEST(FilmPlayer, ReportsAProgramThatCannotStart) {
  EXPECT_EQ(Process_RunAndWait("/nonexistent/player", {"player"}), -1);
  EXPECT_EQ(Process_RunAndWait("", {"player"}), -1);
  EXPECT_EQ(Process_RunAndWait("/bin/true", {}), -1);
  // An ordinary failing status passes through as it is, distinct from -1.
  EXPECT_EQ(Process_RunAndWait("/bin/false", {"false"}), 1);
}

}  // namespace
