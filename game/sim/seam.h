// Seams between the game and its subsystems. A seam is declared by its caller as one list of
// calls; each entry is X(context, result, name, (parameters), (arguments), fallback), where the
// fallback is the default's result expression (empty for void). From that one list come the
// interface class (one virtual per call, whose default returns the fallback), the free
// functions the caller uses, and the forwarders to the services in force.
//
// A subsystem implements a seam by deriving from its class; each override calls a free
// function of the subsystem, so every unit stays a plain function a test can call. A default
// never changes a value a rule reads: the caller does that itself around the call.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

// Inside the class body: `ZW_WORLD_HOOKS(ZW_SEAM_METHOD, _)`.
#define ZW_SEAM_METHOD(context, result, name, params, args, fallback) \
  virtual result name params { return fallback; }

// In the header, after the class: the free functions the caller uses.
#define ZW_SEAM_CALL(context, result, name, params, args, fallback) result name params;

// In one source file of the seam: `ZW_SEAM_DEFINE(WorldHooks, ZW_WORLD_HOOKS, World_InstallHooks)`
// defines the default instance, the installer (null restores the defaults) and the forwarders.
// Each forwarder counts its calls when ZW_SEAM_CALLS names a file (see SeamCensus_CallCounter).
#define ZW_SEAM_FORWARD(Class, result, name, params, args, fallback) \
  result name params { \
    static std::atomic<uint32_t>* const calls = ::SeamCensus_CallCounter(#Class, #name); \
    if (calls) calls->fetch_add(1, std::memory_order_relaxed); \
    return g_##Class##Current->name args; \
  }

#define ZW_SEAM_DEFINE(Class, LIST, Install) \
  ZW_SEAM_COUNT(Class, LIST) \
  namespace { \
  Class g_##Class##Default; \
  Class* g_##Class##Current = &g_##Class##Default; \
  } \
  void Install(Class* services) { \
    g_##Class##Current = services ? services : &g_##Class##Default; \
    ::SeamCensus_Installed(#Class, services != nullptr, nullptr, 0); \
  } \
  LIST(ZW_SEAM_FORWARD, Class)

// The census row of a seam: its entries counted at start-up. ZW_SEAM_DEFINE counts its seam; a
// seam that keeps its object in force itself, without forwarders, counts it with this in its
// source file, and its installer tells the census with SeamCensus_Installed.
#define ZW_SEAM_COUNT(Class, LIST) \
  namespace { \
  const char* const g_##Class##Entries[] = {LIST(ZW_SEAM_NAME, _)}; \
  [[maybe_unused]] const bool g_##Class##Counted = \
      (::SeamCensus_Register(#Class, g_##Class##Entries, \
                             static_cast<int>(sizeof g_##Class##Entries / sizeof(const char*))), \
       true); \
  }

// In the header, in place of the installer's declaration:
// `ZW_SEAM_INSTALLER(WorldHooks, ZW_WORLD_HOOKS, World_InstallHooks)`. Installing an object of
// a derived type tells the census which entries that type answers, worked out from the list,
// so a subsystem that forgets one is found by a test rather than by a player.
#define ZW_SEAM_INSTALLER(Class, LIST, Install) \
  void Install(Class* services); \
  template <class T> \
  requires(std::is_base_of_v<Class, T> && !std::is_same_v<Class, T>) void Install(T* services) { \
    Install(static_cast<Class*>(services)); \
    if (!services) return; \
    static constexpr bool kAnswered[] = {LIST(ZW_SEAM_ANSWERED, Class)}; \
    ::SeamCensus_Installed(#Class, true, kAnswered, static_cast<int>(sizeof kAnswered)); \
  }

#define ZW_SEAM_NAME(context, result, name, params, args, fallback) #name,

// Whether T (or a class between it and Base) declares the entry; one it cannot name (private
// or in two bases) is taken as declared.
#define ZW_SEAM_ANSWERED(Base, result, name, params, args, fallback) \
  [] { \
    if constexpr (requires { &T::name; }) \
      return !std::is_same_v<decltype(&T::name), result(Base::*) params>; \
    else return true; \
  }(),

// The seam census: every seam counts itself with its entries, and every install says whether
// it installed an object and, when its type is known, which entries it answers (null: unknown).
struct SeamCensusRow {
  const char* seam;
  const char* const* entries;
  int count;
  int installs;          // objects installed so far (null installs not counted)
  bool installed;        // an object is in force, not the defaults
  const bool* answered;  // per entry, of the object in force; null when untyped or none
};
void SeamCensus_Register(const char* seam, const char* const* entries, int count);
void SeamCensus_Installed(const char* seam, bool installed, const bool* answered, int count);
// Every seam linked into the program, in no particular order.
int SeamCensus_Count();
const SeamCensusRow& SeamCensus_Row(int index);
// The call counter of one forwarder, or null unless the environment's ZW_SEAM_CALLS names a
// file: then every forwarder counts its calls, and at exit the program adds a line
// "<seam>.<entry> <calls>" for each entry called to that file. A run of the whole program's
// tests so tells which answered entries no test reaches (a hollow answer passes the census).
std::atomic<uint32_t>* SeamCensus_CallCounter(const char* seam, const char* entry);

// A recording stand-in (tests): every call is logged by name with Record(name), then the
// base's default runs. `class Fake : public WorldHooks { LIST(ZW_SEAM_RECORD, WorldHooks) };`
// needs a function `void Record(const char*)` in scope.
#define ZW_SEAM_RECORD(Base, result, name, params, args, fallback) \
  result name params override { \
    Record(#name); \
    return Base::name args; \
  }
