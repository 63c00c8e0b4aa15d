/*
 * Finds the program's folder through /proc/self/exe, loads shared libraries with dlopen and keeps
 * the reason of the latest failed load for win_LastLibraryError.
 */
#include "platform/window/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

std::string win_ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return "./";
  // readlink adds no terminating null, so the length it returned bounds the text.
  std::string p(path, static_cast<size_t>(n));
  const size_t slash = p.rfind('/');
  return slash == std::string::npos ? std::string("./") : p.substr(0, slash + 1);
}

namespace {

std::string g_LastLibraryError;

}  // namespace

std::string win_LibraryPath(const char* name) {
  if (!name || !*name) return "";
  // Never the search path: a bare name means the program's own folder.
  return name[0] == '/' ? std::string(name) : win_ProgramFolder() + name;
}

WinLibrary win_LoadLibrary(const char* name) {
  g_LastLibraryError.clear();
  if (!name || !*name) {
    g_LastLibraryError = "no library name";
    return nullptr;
  }
  const std::string path = win_LibraryPath(name);
  // RTLD_NOW makes a library with unresolved functions fail here instead of at a later call;
  // RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded later.
  WinLibrary library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    g_LastLibraryError = why ? why : "cannot be loaded";
  }
  return library;
}

std::string win_LastLibraryError() { return g_LastLibraryError; }

void* win_GetProcAddress(WinLibrary library, const char* name) {
  if (!library || !name) return nullptr;
  return dlsym(library, name);
}

void win_FreeLibrary(WinLibrary library) {
  if (library) dlclose(library);
}
