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

// Inside the class body: `ZW_WORLD_HOOKS(ZW_SEAM_METHOD, _)`.
#define ZW_SEAM_METHOD(context, result, name, params, args, fallback) \
  virtual result name params { return fallback; }

// In the header, after the class: the free functions the caller uses.
#define ZW_SEAM_CALL(context, result, name, params, args, fallback) result name params;

// In one source file of the seam: `ZW_SEAM_DEFINE(WorldHooks, ZW_WORLD_HOOKS, World_InstallHooks)`
// defines the default instance, the installer (null restores the defaults) and the forwarders.
#define ZW_SEAM_FORWARD(current, result, name, params, args, fallback) \
  result name params { return current->name args; }

#define ZW_SEAM_DEFINE(Class, LIST, Install) \
  namespace { \
  Class g_##Class##Default; \
  Class* g_##Class##Current = &g_##Class##Default; \
  } \
  void Install(Class* services) { \
    g_##Class##Current = services ? services : &g_##Class##Default; \
  } \
  LIST(ZW_SEAM_FORWARD, g_##Class##Current)

// A recording stand-in (tests): every call is logged by name with Record(name), then the
// base's default runs. `class Fake : public WorldHooks { LIST(ZW_SEAM_RECORD, WorldHooks) };`
// needs a function `void Record(const char*)` in scope.
#define ZW_SEAM_RECORD(Base, result, name, params, args, fallback) \
  result name params override { \
    Record(#name); \
    return Base::name args; \
  }
