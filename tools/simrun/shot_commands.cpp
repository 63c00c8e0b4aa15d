/*
 * Fires a single weapon in a loaded level and prints its flight and hits, or prints a level's
 * calibrated weapon power and drift. Both commands work on the simulation's global state, which
 * OpenLevel resets before it reads the level record. A shot goes through fixed steps: read the
 * arguments, start the level, place the weapon, look up the target piece, queue the fire action,
 * then run ticks and watch the action list. Later steps index grids and slots that earlier ones
 * checked or filled, so the order matters. Refused arguments give exit code 2, a failed step 1, a
 * finished run or the help text 0.
 */
#include "tools/simrun/shot_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/sim/action_pool.h"
#include "game/sim/collision_grid.h"
#include "game/sim/impact_action.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/level_ground.h"
#include "game/sim/level_load.h"
#include "game/sim/level_record.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/random.h"
#include "game/sim/sim_state.h"
#include "platform/archive/archive.h"
#include "tools/simrun/arguments.h"
#include "tools/simrun/data_files.h"

namespace simrun {
namespace {

// Accepts a decimal number only when the whole text is used up: "12x" stops at x and an empty text
// leaves end at the start, so both are refused. A number too long for a long comes back from
// strtol as its largest or smallest value, which the range check turns away for the bounds used
// here. *out keeps its old value on failure.
bool ParseInt(const char* text, long low, long high, long* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

// Opens the data folder's archive and reads the sine table and the level record.
ArcContainer* OpenLevel(const std::string& folder, int chapter, int level) {
  // On success the caller owns the container and must release it; the failure paths below release
  // it themselves.
  ArcContainer* container = OpenDataArchive(folder);
  if (container == nullptr) return nullptr;
  if (!LoadSineTable(container)) {
    std::fprintf(stderr, "simrun: Data/sinelist.dat missing or damaged\n");
    arc_ReleaseContainer(container);
    return nullptr;
  }
  // The state, action pool and collision grid are global, so they are emptied before the record is
  // read and nothing from an earlier level stays behind.
  g_Sim = SimState{};
  g_Sim.chapter = static_cast<int8_t>(chapter);
  g_Sim.level = static_cast<int8_t>(level);
  Action_ResetPool();
  Collision_Reset();
  const int e = Level_ReadRecordFile(container, chapter, level, 1, &g_LevelRecords[0]);
  if (e != kLevelOk) {
    TellLevelError(folder, chapter, level, e);
    arc_ReleaseContainer(container);
    return nullptr;
  }
  Level_ConvertPersonalities(0);
  // Copied only after the personalities are converted, so that both records hold the converted
  // values.
  g_LevelRecords[1] = g_LevelRecords[0];
  return container;
}

// Actions run with the old tick number and the counter moves on afterwards. Code that looks at the
// state after this call must subtract one to get the tick that was run.
void RunTick() {
  Action_RunTick();
  ++g_Sim.tick;
}

// The first two results are codes compared as whole values, the rest are flag bits, so the codes
// must be tested first. With several flags set the first test wins: water together with object is
// told as "water".
const char* ResultName(int32_t r) {
  if (r == kHitShield) return "shield";
  if (r == kHitVisualOnly) return "visual";
  if (r & kHitWater) return "water";
  if (r & kHitLeftWorld) return "left the world";
  if (r & kHitObject) return "object";
  if (r & kHitGround) return "ground";
  return "none";
}

void ShotUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: simrun shot <data folder> <chapter> <level> <player> <weapon kind 34-51> "
               "<cell x> <cell z> <power> <heading 0-4095|auto> <elevation 0-4095> "
               "[--target P X Z] [--ticks N]\n"
               "Places the weapon at the castle cell, fires one shot and prints its flight tick "
               "by tick and what it hit; auto aims at the --target cell of player P.\n");
}

}  // namespace

int CalibrateCommand(int argc, char** argv) {
  const char* usage =
      "usage: simrun calibrate <data folder> <chapter 1-8> <level 1-99>\n"
      "Prints the calibrated power and drift of the 18 weapon kinds on flat ground.\n";
  // Help is looked for in all arguments first, so it is answered even beside a bad option or a
  // wrong count.
  for (int i = 1; i < argc; ++i) {
    if (IsHelp(argv[i])) {
      std::fputs(usage, stdout);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    // A lone "-" is let through as a plain value; only a dash with something after it counts as an
    // option.
    if (argv[i][0] == '-' && argv[i][1] != '\0') {
      std::fprintf(stderr, "simrun calibrate: unknown option %s (simrun calibrate --help)\n",
                   argv[i]);
      return 2;
    }
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "simrun calibrate: %d arguments given, it takes a data folder, a chapter and a "
                 "level (simrun calibrate --help)\n",
                 argc - 1);
    return 2;
  }
  long chapter = 0, level = 0;
  if (!OptionNumber("the chapter", argv[2], 1, 8, &chapter) ||
      !OptionNumber("the level", argv[3], 1, 99, &level)) {
    return 2;
  }
  ArcContainer* container = OpenLevel(argv[1], static_cast<int>(chapter), static_cast<int>(level));
  if (container == nullptr) return 1;
  TangentTable_Build();
  // Static storage starts as zeros, which is the flat ground the calibration needs, and keeps the
  // whole height map off the stack.
  static int16_t flat[kHeightMapCells];
  Level_CalibrateWeapons(flat);
  std::printf("calibration of level %ld-%ld, gravity %d\n", chapter, level,
              Level_Current().gravity);
  for (int k = kinds::kFirstWeapon; k <= kinds::kLastWeapon; ++k) {
    const WeaponCalibrationEntry& c = g_WeaponCalibration[kinds::WeaponIndex(k)];
    std::printf("kind %d power %d drift %d\n", k, c.power, c.drift);
  }
  arc_ReleaseContainer(container);
  return 0;
}

namespace {

// What the shot command was given.
struct ShotOptions {
  // A negative player means no target was given; the later steps test target[0] for this.
  long target[3] = {-1, -1, -1};  // player, cell x, cell z
  long maxTicks = 2000;
  const char* data = nullptr;
  long chapter = 0, level = 0, player = 0, kind = 0, cx = 0, cz = 0, power = 0, heading = 0,
       elevation = 0;
  bool autoHeading = false;
};

// Reads the options and the ten values; -1 when they are good, else the exit code.
int ParseShotOptions(int argc, char** argv, ShotOptions* o) {
  std::vector<const char*> pos;
  for (int i = 1; i < argc; ++i) {
    // When values are missing at the end of the line this test fails and the option falls through
    // to the "unknown option" message, which is why that message mentions missing values.
    if (std::strcmp(argv[i], "--target") == 0 && i + 3 < argc) {
      if (!ParseInt(argv[i + 1], 0, 3, &o->target[0]) ||
          !ParseInt(argv[i + 2], 0, kGridW - 1, &o->target[1]) ||
          !ParseInt(argv[i + 3], 0, kGridH - 1, &o->target[2])) {
        std::fprintf(stderr, "simrun shot: --target needs a player 0-3 and a castle cell\n");
        return 2;
      }
      i += 3;
    } else if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) {
      if (!ParseInt(argv[++i], 1, 100000, &o->maxTicks)) {
        std::fprintf(stderr, "simrun shot: --ticks must be 1-100000\n");
        return 2;
      }
    } else if (IsHelp(argv[i])) {
      ShotUsage(stdout);
      // Arguments are taken in order, so a bad option before the help option is refused first.
      return 0;
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      std::fprintf(stderr, "simrun shot: unknown option %s (or its values are missing)\n", argv[i]);
      ShotUsage(stderr);
      return 2;
    } else {
      // Only a double dash marks an option, so "-5" lands here and is later refused by the range
      // check, which can name the value.
      pos.push_back(argv[i]);
    }
  }
  if (pos.size() != 10) {
    std::fprintf(stderr, "simrun shot: %zu of its 10 values given\n", pos.size());
    ShotUsage(stderr);
    return 2;
  }
  long values[9] = {};
  o->autoHeading = std::strcmp(pos[8], "auto") == 0;
  // The rows follow the order of the command line after the data folder: row v describes pos[v +
  // 1] and fills values[v]. The heading is therefore row 7 and pos[8].
  const struct {
    const char* name;
    long low, high;
  } kValues[9] = {
      {"the chapter", 1, 8},     {"the level", 1, 99},
      {"the player", 0, 3},      {"the weapon kind", kinds::kFirstWeapon, kinds::kLastWeapon},
      {"cell x", 0, kGridW - 1}, {"cell z", 0, kGridH - 1},
      {"the power", 0, 255},     {"the heading", 0, 4095},
      {"the elevation", 0, 4095}};
  for (int v = 0; v < 9; ++v) {
    // The word "auto" is no number; values[7] stays 0 until QueueShot works out the heading.
    if (v == 7 && o->autoHeading) continue;
    if (!ParseInt(pos[v + 1], kValues[v].low, kValues[v].high, &values[v])) {
      std::fprintf(stderr, "simrun shot: %s takes %ld-%ld%s, not \"%s\"\n", kValues[v].name,
                   kValues[v].low, kValues[v].high, v == 7 ? " or auto" : "",
                   Printable(pos[v + 1]).c_str());
      return 2;
    }
  }
  o->data = pos[0];
  o->chapter = values[0], o->level = values[1], o->player = values[2], o->kind = values[3];
  o->cx = values[4], o->cz = values[5], o->power = values[6], o->elevation = values[8];
  o->heading = values[7];
  // Checked here so that QueueShot can index the target player without testing it again.
  if (o->autoHeading && o->target[0] < 0) {
    std::fprintf(stderr, "simrun shot: heading auto needs --target\n");
    return 2;
  }
  return -1;
}

// The level started as a match does, past its placement tick; false when it cannot be opened.
bool StartShotLevel(const ShotOptions& o) {
  ArcContainer* container =
      OpenLevel(o.data, static_cast<int>(o.chapter), static_cast<int>(o.level));
  if (container == nullptr) return false;
  for (int p = 0; p < kPlayers; ++p) {
    const uint8_t n = g_LevelRecords[0].platform[p];
    // The end word goes in first, so a player whose platform number is 255 has an empty list.
    g_Platforms[p][0] = kPlatformEnd;
    if (n != 255) Platform_ReadFile(container, n, g_Platforms[p]);
  }
  Level_BackupRecord();
  Level_ReadGround(container, Level_Current().map);
  // A fixed seed makes the random draws the same from run to run, so that shots with different
  // values can be compared.
  Rng_Seed(1);
  static int16_t flat[kHeightMapCells];
  Level_Start(flat);
  Players_FillFromLevel();
  Level_LoadRules(Level_Current().map);
  // The platforms are placed by this tick, so it must run before PlaceShotWeapon and
  // FindShotTarget look at the castle grids.
  RunTick();  // the placement tick
  g_Sim.matchRunning = 1;
  arc_ReleaseContainer(container);
  return true;
}

// The weapon set on its cell with its power; its slot, or kNone when it cannot stand there.
uint8_t PlaceShotWeapon(const ShotOptions& o) {
  const int p = static_cast<int>(o.player);
  const int k = static_cast<int>(o.kind);
  const long cx = o.cx, cz = o.cz;
  // Must come before the loop below, which turns each footprint cell into a grid index without a
  // range check.
  if (!Castle_FootprintInGrid(k, static_cast<int>(cx), static_cast<int>(cz))) {
    std::fprintf(stderr, "simrun shot: kind %d does not fit at cell %ld,%ld\n", k, cx, cz);
    return kNone;
  }
  PlayerRecord& r = g_Players[p];
  const int f = kinds::Footprint(k);
  for (int i = 0; i < f; ++i) {
    for (int j = 0; j < f; ++j) {
      const int idx = Castle_GridIndex(static_cast<int>(cx) + i, static_cast<int>(cz) + j);
      // No weapon may already stand on the cell. A piece blocks only footprints larger than one
      // cell: a one-cell weapon may stand on top of a piece, while a 2 by 2 one needs all four
      // cells free of pieces.
      if (r.ruinWeaponGrid[idx] != kNone || (f == 1 ? false : r.pieceGrid[idx] != kNone)) {
        std::fprintf(stderr, "simrun shot: cell %ld,%ld of player %d is taken\n", cx, cz, p);
        return kNone;
      }
    }
  }
  // Taken only after the cells have passed, so a refused cell uses up no slot.
  const uint8_t slot = Weapon_AllocSlot(p);
  if (slot == kNone) {
    std::fprintf(stderr, "simrun shot: player %d has no free weapon slot\n", p);
    return kNone;
  }
  WeaponSlot& s = r.weapons[slot];
  s.placement = MakePlacement(k, static_cast<int>(cx), static_cast<int>(cz));
  const int firstCell = Castle_GridIndex(static_cast<int>(cx), static_cast<int>(cz));
  // A one-cell weapon on a piece records that piece's object id as its carrier; all bits set means
  // it has none.
  s.carrierId =
      r.pieceGrid[firstCell] < kPieceSlots ? PieceObjectId(p, r.pieceGrid[firstCell]) : 0xFFFFFFFFu;
  s.w.power = static_cast<uint8_t>(o.power);
  // The slot is entered in the weapon grid, counted in producing and linked directly, since no
  // build order runs here to do it.
  Castle_FillFootprint(r.ruinWeaponGrid, k, static_cast<int>(cx), static_cast<int>(cz), slot);
  ++r.producing;
  Weapon_LinkSlot(p, slot);
  return slot;
}

// The piece at the target cell (kNone without a target); false when the cell has none.
bool FindShotTarget(const ShotOptions& o, uint8_t* targetPiece) {
  *targetPiece = kNone;
  const int tp = static_cast<int>(o.target[0]);
  // Having no target is not an error: the piece stays kNone and the callers skip what concerns it.
  if (tp < 0) return true;
  *targetPiece = g_Players[tp].pieceGrid[Castle_GridIndex(static_cast<int>(o.target[1]),
                                                          static_cast<int>(o.target[2]))];
  if (*targetPiece >= kPieceSlots) {
    std::fprintf(stderr, "simrun shot: no piece at cell %ld,%ld of player %d\n", o.target[1],
                 o.target[2], tp);
    return false;
  }
  return true;
}

// The weapon's fire action at the next tick; false when the pool is full.
bool QueueShot(const ShotOptions& o, uint8_t slot, uint8_t targetPiece, long* heading) {
  const int p = static_cast<int>(o.player);
  const int k = static_cast<int>(o.kind);
  const int tp = static_cast<int>(o.target[0]);
  const int32_t wx = Castle_WeaponCoord(p, slot, 'x');
  const int32_t wy = Castle_WeaponCoord(p, slot, 'y');
  const int32_t wz = Castle_WeaponCoord(p, slot, 'z');
  // Heading 0 points along z, as the muzzle sums below show, so the angle from atan2 is turned by
  // a quarter, 1024 of 4096 steps. The mask wraps it into 0-4095: an angle of 3500 gives 4524,
  // then 428.
  if (o.autoHeading) {
    const int32_t dx = Castle_BuildingCoord(tp, targetPiece, 'x') - wx;
    const int32_t dz = Castle_BuildingCoord(tp, targetPiece, 'z') - wz;
    *heading = (Math_IntAtan2(dx, dz) + 1024) & 4095;
  }
  // The shot starts one tick ahead. The second tick lies later by the reload, counted in units of
  // 16 ticks, plus the fire delay: at tick 1 with reload 3 and delay 5 the two are 2 and 2 + 48 +
  // 5 = 55.
  const int16_t a = Action_New(kActFire, static_cast<uint8_t>(p), slot, g_Sim.tick + 1,
                               g_Sim.tick + 1 + kinds::Reload(k) * 16 + kinds::FireDelay(k));
  if (a == kNoAction) {
    std::fprintf(stderr, "simrun shot: the action pool is full\n");
    return false;
  }
  FireParams& fp = g_Actions.records[a].p.fire;
  // The action carries the weapon index, the one used for g_WeaponCalibration, and not the kind
  // number from the command line.
  fp.kind = static_cast<int16_t>(kinds::WeaponIndex(k));
  // The shot leaves from the barrel's end, not the weapon's centre. Sines are scaled by 4096,
  // which the shift takes out: a sine of 2048 and a barrel of 20 move x by 10.
  fp.x = static_cast<int16_t>(
      wx + ((Math_Sin(static_cast<int32_t>(*heading)) * kinds::Barrel(k)) >> 12));
  fp.y = static_cast<int16_t>(wy);
  fp.z = static_cast<int16_t>(
      wz + ((Math_Cos(static_cast<int32_t>(*heading)) * kinds::Barrel(k)) >> 12));
  fp.power = static_cast<int16_t>(o.power);
  fp.heading = static_cast<int16_t>(*heading);
  fp.elevation = static_cast<int16_t>(o.elevation);
  // Inserted last, when the parameters are complete.
  Action_Insert(a);

  std::printf(
      "shot of kind %d by player %d from %d,%d,%d power %ld heading %ld elevation %ld gravity %d\n",
      k, p, fp.x, fp.y, fp.z, o.power, *heading, o.elevation, Level_Current().gravity);
  return true;
}

// Runs ticks until the shot has flown, telling each flight step and hit; the hits told.
int FollowShot(long maxTicks) {
  // Remembers that a flight has been seen; without it the loop would end in the first ticks,
  // before the weapon has fired.
  bool fired = false;
  int impacts = 0;
  for (long t = 0; t < maxTicks; ++t) {
    RunTick();
    const uint32_t now = g_Sim.tick - 1;  // the tick just run
    bool flying = false;
    for (int16_t i = g_Actions.activeHead; i >= 0; i = g_Actions.records[i].next) {
      const TimedAction& act = g_Actions.records[i];
      if (act.type == kActProjectileFlight) {
        flying = true;
        fired = true;
        // A flight that starts in the tick just run or later is noted as flying but not yet
        // printed.
        if (act.startTick < static_cast<int32_t>(now)) {
          const ProjectileRecord pr = Flight_Record(act);
          std::printf("tick %u flight %d kind %d at %d,%d,%d speed %d,%d,%d\n", now, i, pr.kind,
                      pr.x, pr.y, pr.z, pr.vx, pr.vy, pr.vz);
        }
      } else if (act.type == kActImpact && act.startTick == static_cast<int32_t>(now) + 1) {
        ImpactParams ip;
        // Copied out of the raw bytes, which avoids reading them through a pointer of another
        // type.
        std::memcpy(&ip, act.p.raw, sizeof ip);
        ++impacts;
        std::printf("tick %u hit: %s at %d,%d,%d", now, ResultName(ip.result), ip.x, ip.y, ip.z);
        // Negative results are kept out, because their sign bits could set the object bit without
        // an id behind it. In the id, bits 20-23 tell the sort of object (1 a piece), bits 16-17
        // the player and the low 16 bits the number: 0x00120005 is piece 5 of player 2.
        if (ip.result > 0 && (ip.result & kHitObject) != 0) {
          const uint32_t id = static_cast<uint32_t>(ip.result) & 0x0FFFFFFFu;
          std::printf(" (%s %u of player %u)", ((id >> 20) & 15) == 1 ? "piece" : "unit",
                      id & 0xFFFF, (id >> 16) & 3);
        }
        std::printf("\n");
      }
    }
    // Tested after the whole list has been walked, so an impact queued as the last flight ended is
    // still told.
    if (fired && !flying) break;
  }
  return impacts;
}

}  // namespace

int ShotCommand(int argc, char** argv) {
  ShotOptions o;
  const int refused = ParseShotOptions(argc, argv, &o);
  // Zero also ends the command here, since the help text has then been printed; only -1 goes on.
  if (refused >= 0) return refused;
  if (!StartShotLevel(o)) return 1;
  const uint8_t slot = PlaceShotWeapon(o);
  if (slot == kNone) return 1;
  uint8_t targetPiece = kNone;
  if (!FindShotTarget(o, &targetPiece)) return 1;
  long heading = o.heading;
  if (!QueueShot(o, slot, targetPiece, &heading)) return 1;

  const int tp = static_cast<int>(o.target[0]);
  // Read before any tick of the shot runs, to compare with afterwards. Without a target tp is -1,
  // so the piece test must guard each use of it.
  const int targetHp = targetPiece < kPieceSlots ? g_Players[tp].pieces[targetPiece].hitPoints : -1;
  if (targetPiece < kPieceSlots) {
    std::printf("target: player %d piece %u kind %d at %d,%d hit points %d\n", tp, targetPiece,
                PlacementKind(g_Players[tp].pieces[targetPiece].placement),
                Castle_BuildingCoord(tp, targetPiece, 'x'),
                Castle_BuildingCoord(tp, targetPiece, 'z'), targetHp);
  }
  if (FollowShot(o.maxTicks) == 0) std::printf("no hit\n");
  if (targetPiece < kPieceSlots) {
    const CastlePiece& c = g_Players[tp].pieces[targetPiece];
    // The slot is read again after the flight. A piece that has become a kSmallWallCross with no
    // hit points is reported as destroyed; both are needed, as either alone prints the plain
    // number.
    if (PlacementKind(c.placement) == kinds::kSmallWallCross && c.hitPoints == 0) {
      std::printf("target hit points %d -> destroyed\n", targetHp);
    } else {
      std::printf("target hit points %d -> %d\n", targetHp, c.hitPoints);
    }
  }
  return 0;
}

}  // namespace simrun
