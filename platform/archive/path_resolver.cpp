/*
 * Matches names in any ASCII case and with either separator to entries on disk, and brings archive
 * member names into one form. Both disk lookups walk a name part by part through FindInFolder:
 * ResolveExistingPath gives up at the first part that is absent, while ResolveWritePath appends
 * the rest as given. NormaliseMemberName and MemberKey work on the text alone, without the disk.
 * The only shared state is the observer pointer.
 */
#include "platform/archive/path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace zw {
namespace {

// Only A to Z are folded, whatever the locale, so letters outside ASCII must match byte for byte.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Splits on either separator, dropping empty and "." parts.
std::vector<std::string> SplitPath(std::string_view name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '/' || c == '\\') {
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty() && part != ".") parts.push_back(part);
  return parts;
}

// Finds the entry of dir whose name matches part case-insensitively; an exact match wins.
bool FindInFolder(const std::string& dir, const std::string& part, std::string* found) {
  std::string exact = dir.empty() ? part : (dir == "/" ? "/" + part : dir + "/" + part);
  if (PathExists(exact)) {
    *found = exact;
    return true;
  }
  // A step up has no other spelling, so listing the folder could not help.
  if (part == "..") return false;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return false;
  bool ok = false;
  while (struct dirent* e = ::readdir(d)) {
    if (EqualsIgnoreCase(e->d_name, part)) {
      std::string joined = dir;
      if (!joined.empty() && joined != "/") joined += '/';
      // The entry's own spelling goes into the path, since the file system may tell cases apart.
      joined += e->d_name;
      *found = std::move(joined);
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

bool IsAbsolute(std::string_view name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\');
}

}  // namespace

bool NormaliseMemberName(std::string_view name, std::string* out) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  std::vector<std::string> parts = SplitPath(name);
  // Names such as "./" have no part left.
  if (parts.empty()) return false;
  std::string joined;
  for (const std::string& p : parts) {
    // Refused wherever it stands, so "a/../b" fails too although it would stay inside.
    if (p == "..") return false;
    if (!joined.empty()) joined.push_back('/');
    joined += p;
  }
  *out = joined;
  return true;
}

std::string MemberKey(std::string_view normalised) {
  std::string key(normalised);
  for (char& c : key) c = LowerAscii(c);
  return key;
}

namespace {

std::atomic<LookupObserver> g_LookupObserver{nullptr};

std::string FindExisting(std::string_view name) {
  if (name.empty()) return {};
  std::string direct(name);
  if (PathExists(direct)) return direct;
  std::string current = IsAbsolute(name) ? "/" : "";
  for (const std::string& part : SplitPath(name)) {
    std::string next;
    if (!FindInFolder(current, part, &next)) return {};
    current = next;
  }
  return current;
}

}  // namespace

void SetLookupObserver(LookupObserver observer) { g_LookupObserver.store(observer); }

std::string ResolveExistingPath(std::string_view name) {
  std::string found = FindExisting(name);
  // Loaded once, so the pointer tested is the pointer called even if another thread swaps it in
  // between.
  if (const LookupObserver observer = g_LookupObserver.load()) observer(name, !found.empty());
  return found;
}

std::string ResolveWritePath(std::string_view name) {
  std::vector<std::string> parts = SplitPath(name);
  std::string current = IsAbsolute(name) ? "/" : "";
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string next;
    // With a folder "data" that lacks the file, "Data/New.dat" stops at i = 1 with current "data",
    // and the loop below makes it "data/New.dat". No folder is created.
    if (!FindInFolder(current, parts[i], &next)) break;
    current = next;
  }
  for (; i < parts.size(); ++i) {
    if (current.empty()) {
      current = parts[i];
    } else if (current == "/") {
      current += parts[i];
    } else {
      current += "/" + parts[i];
    }
  }
  return current;
}

}  // namespace zw
