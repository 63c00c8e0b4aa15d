// The looping sounds of the per-frame pass: weather and spell loops, the proximity loops near
// fires, volcanoes, shields, sandstorms, plague and building work, the zeppelin motor, and the
// alarm and animal calls.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/core/presentation_units.h"
#include "game/sim/action_pool.h"
#include "game/sim/burning_spots.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/sim_state.h"
#include "game/sim/spells.h"
#include "game/sound/event_sounds.h"
#include "game/sound/music_streams.h"
#include "game/sound/presentation_random.h"
#include "game/sound/sound_core.h"
#include "platform/audio/audio.h"

namespace snd {

namespace {

// Lies below the lowest loop number, 0, so an empty channel loses the "ch < loop" test to
// whichever loop comes first.
constexpr int kNoLoop = -1;
// Doubles as the starting distance of several searches: a search that finds no source leaves this
// value, which fails the "nearest < kNearLimit" test.
constexpr uint32_t kNearLimit = 250001;

int Effect() { return Sound_EffectVolume(); }

struct WorldPoint {
  int32_t x, y, z;
};

// The camera in world units.
WorldPoint CameraWorld() {
  // 51.2 world units make one render unit, so a camera coordinate of 10.0 becomes 512. The cast
  // drops the fraction, which puts the camera on the same integer grid as castles and pieces.
  return {static_cast<int32_t>(g_SoundView.camera[0] * 51.2f),
          static_cast<int32_t>(g_SoundView.camera[1] * 51.2f),
          static_cast<int32_t>(g_SoundView.camera[2] * 51.2f)};
}

// The middle of the player's box in x and z at the castle's base height. The shift rounds down:
// edges 100 and 301 give 200.
WorldPoint CastleCentre(int p) {
  const PlayerRecord& r = g_Players[p];
  return {(r.boxXMin + r.boxXMax) >> 1, r.baseHeight, (r.boxZMin + r.boxZMax) >> 1};
}

// Straight-line distance in world units. The squares are summed in 64 bits and capped to 32 before
// the root, so a very distant source cannot wrap round and seem close. The result is at most
// 65535.
uint32_t RootDistance(const WorldPoint& a, const WorldPoint& b) {
  const int64_t dx = a.x - b.x;
  const int64_t dy = a.y - b.y;
  const int64_t dz = a.z - b.z;
  const int64_t sum = dx * dx + dy * dy + dz * dz;
  return Math_ISqrt(static_cast<uint32_t>(std::min<int64_t>(sum, 0xFFFFFFFFLL)));
}

// Loudness runs from 0 to 128, and the volume formulas divide by 128, so 128 stands for full
// effect volume.
int ClampLoudness(int l) { return std::clamp(l, 0, 128); }

// One proximity loop on its voice: plays while a source is near and loud enough.
void RunProximity(int voiceIndex, int sample, int loopCount, bool loopBlock, bool near,
                  int loudness, int volume) {
  SoundCore& c = g_SoundCore;
  AudioSample* voice = c.voices2D[voiceIndex];
  const bool playing = AIL_sample_status(voice) == kAudioPlaying;
  // The source must be near and its loudness above zero. If either fails, a running voice is
  // stopped below, so a loop that fades to nothing also frees its voice.
  if (near && loudness > 0) {
    if (!playing) {
      // A sample that cannot be set leaves the voice idle, so the next pass tries again.
      if (AIL_set_sample_file(voice, c.bank[sample], -1) == 0) return;
      // A count of 0 loops without end. A count of 1 plays the sample once, and a later pass
      // starts it again if the source is still near.
      AIL_set_sample_loop_count(voice, loopCount);
      if (loopBlock)
        AIL_set_sample_loop_block(voice, kLoopBlocks[sample].start, kLoopBlocks[sample].end);
      AIL_set_sample_volume(voice, volume);
      AIL_start_sample(voice);
    } else {
      // While the voice runs, nothing but its volume follows the source; the sample and its loop
      // settings stay as they were at the start.
      AIL_set_sample_volume(voice, volume);
    }
  } else if (playing) {
    AIL_stop_sample(voice);
  }
}

// The running spell action of the kind cast by the player, or null.
const TimedAction* RunningSpell(int player, int kind) {
  // Walks the active list by index; an index outside the pool ends it. The first match is
  // returned, even if the same player has another spell of that kind running.
  for (int16_t i = g_Actions.activeHead; i >= 0 && i < kActionPoolSize;
       i = g_Actions.records[i].next) {
    const TimedAction& a = g_Actions.records[i];
    if (a.type != kActSpell) continue;
    // The raw bytes are read as SpellParams after the type test above, since other action types
    // may hold something else there.
    const auto* sp = reinterpret_cast<const SpellParams*>(a.p.raw);
    // An action whose start tick is still ahead does not count as running, which keeps the elapsed
    // time in SpellLoudness from being negative.
    if (sp->kind == kind && sp->caster == player && a.startTick <= static_cast<int32_t>(g_Sim.tick))
      return &a;
  }
  return nullptr;
}

// Loudness of a spell loop with a linear fade in and out over ramp ticks, taken from the loudest
// caster. With a base of 100 and a ramp of 128, 32 ticks after the start it is 25, and 64 ticks
// before the end it is 50.
int SpellLoudness(int kind, int ramp, int sample) {
  int best = 0;
  const float base = static_cast<float>(Effect()) * kSampleFactor[sample];
  for (int p = 0; p < kPlayers; ++p) {
    const TimedAction* a = RunningSpell(p, kind);
    if (a == nullptr) continue;
    const int elapsed = static_cast<int>(g_Sim.tick) - a->startTick;
    const int length = Spell_Duration(kind) * 16;
    int v = static_cast<int>(base);
    if (elapsed < ramp) {
      v = static_cast<int>(base * elapsed / ramp);
    } else if (length - elapsed < ramp) {
      v = static_cast<int>(base * (length - elapsed) / ramp);
    }
    // Takes the maximum, not the sum, so two casters are no louder than one at full strength.
    // Starting from 0 also discards the negative value that an action past its length would give.
    best = std::max(best, v);
  }
  return best;
}

// Scales the sample's full volume by a level of 0 to 255. With a base of 100, level 128 gives 50,
// and 255 or more gives the full 100.
int LevelLoudness(int level, int sample) {
  const float base = static_cast<float>(Effect()) * kSampleFactor[sample];
  if (level >= 255) return static_cast<int>(base);
  return std::clamp(static_cast<int>(base * level / 255), 0, 255);
}

constexpr int kWeatherSample[4] = {55, 87, 50, 59};  // fog, ice, rain, storm

// Fog and rain follow the levels in the sound view. Ice and storm have their fades worked out from
// the running spells, over 128 and 80 ticks.
int WeatherVolume(int loop) {
  switch (loop) {
    case 0: return LevelLoudness(g_SoundView.fogLevel, 55);
    case 1: return SpellLoudness(124, 128, 87);
    case 2: return LevelLoudness(g_SoundView.rainLevel, 50);
    case 3: return SpellLoudness(116, 80, 59);
    default: return 0;
  }
}

}  // namespace

// Shares two voices among four weather loops. It picks the loops wanted now, lines them up with
// the channels of the last pass, then starts, stops or adjusts each voice. weatherPrev carries the
// channel order from one pass to the next.
void Sound_UpdateWeatherLoops() {
  SoundCore& c = g_SoundCore;
  EventSoundState& e = g_EventSounds;
  int wanted[2] = {kNoLoop, kNoLoop};
  uint8_t ice = 0;
  for (int p = 0; p < kPlayers; ++p) ice = static_cast<uint8_t>(ice + g_Spells.iceCount[p]);
  const bool active[4] = {g_SoundView.fogLevel != 0, ice != 0, g_SoundView.rainLevel != 0,
                          g_Spells.stormCount != 0};
  // Going from the highest number down gives storm the first claim, then rain, ice and fog. A
  // filled channel holds a higher number and is not displaced: with fog, rain and storm active,
  // storm and rain play and fog is left out.
  for (int loop = 3; loop >= 0; --loop) {
    if (!active[loop]) continue;
    for (int& ch : wanted) {
      if (ch < loop) {
        ch = loop;
        break;
      }
    }
  }
  // A loop that goes on keeps its channel.
  int lastEqual = -1;
  if (wanted[0] == e.weatherPrev[0]) lastEqual = 0;
  if (wanted[0] == e.weatherPrev[1]) lastEqual = 1;
  if (wanted[1] == e.weatherPrev[0]) lastEqual = 2;
  if (wanted[1] == e.weatherPrev[1]) lastEqual = 3;
  // The swap is made when a match lies across the channels. If storm and rain held channels 0 and
  // 1 and storm ends, wanted is {rain, none}; swapping makes it {none, rain}, so rain plays on
  // without a restart.
  if (lastEqual == 1 || lastEqual == 2) std::swap(wanted[0], wanted[1]);
  for (int ch = 0; ch < 2; ++ch) {
    AudioSample* voice = c.voices2D[ch];
    const int loop = wanted[ch];
    e.weatherWanted[ch] = loop;
    if (loop == kNoLoop) {
      if (AIL_sample_status(voice) == kAudioPlaying) AIL_stop_sample(voice);
      continue;
    }
    // Only a change of loop touches the sample. A loop that carries on just has its volume
    // refreshed below.
    if (loop != e.weatherPrev[ch]) {
      if (AIL_sample_status(voice) == kAudioPlaying) AIL_stop_sample(voice);
      const int sample = kWeatherSample[loop];
      if (AIL_set_sample_file(voice, c.bank[sample], -1) == 0) continue;
      AIL_set_sample_loop_count(voice, 0);
      AIL_set_sample_loop_block(voice, kLoopBlocks[sample].start, kLoopBlocks[sample].end);
      AIL_start_sample(voice);
    }
    AIL_set_sample_volume(voice, WeatherVolume(loop));
  }
  e.weatherPrev[0] = e.weatherWanted[0];
  e.weatherPrev[1] = e.weatherWanted[1];
}

// Plays the fire loop for the burning spot closest to the camera, on voice 14.
void Sound_UpdateFireLoop() {
  const WorldPoint cam = CameraWorld();
  const int local = g_Sim.localPlayer & 3;
  uint32_t nearest = 0xFFFFFFFFu;
  bool found = false;
  {
    const BurnSpotPool& pool = g_BurnSpots[0];  // the rules keep their spots in the first pool
    int guard = 0;
    // The guard bounds the walk to the pool size, so a list that linked back on itself could not
    // hang the frame.
    for (uint8_t i = pool.activeHead; i < kBurnSpots && guard++ < kBurnSpots;
         i = pool.spots[i].next) {
      const BurnSpot& s = pool.spots[i];
      // A sum of absolute differences, not a root as in the other loops. The height used is the
      // local castle's base, whichever spot is measured.
      const uint32_t d = static_cast<uint32_t>(std::abs(cam.x - s.x) + std::abs(cam.z - s.z) +
                                               std::abs(cam.y - g_Players[local].baseHeight));
      if (d < nearest) nearest = d;
      found = true;
    }
  }
  // Loses one step of loudness per 120 units: distance 1200 gives 120, and from 15600 on the fire
  // is silent.
  const int l = found ? ClampLoudness(130 - static_cast<int>(nearest / 120)) : 0;
  RunProximity(14, 56, 0, true, found && nearest < kNearLimit, l,
               static_cast<int>(Effect() * l * kSampleFactor[56] / 128));
}

// Searches the pieces of every player for lava craters and sounds the nearest one.
void Sound_UpdateVolcanoLoop() {
  const WorldPoint cam = CameraWorld();
  uint32_t nearest = 0xFFFFFFFFu;
  bool found = false;
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& r = g_Players[p];
    int guard = 0;
    for (uint8_t i = r.pieceHead; i < kPieceSlots && guard++ < kPieceSlots; i = r.pieces[i].next) {
      if (PlacementKind(r.pieces[i].placement) != kinds::kLavaCrater) continue;
      const WorldPoint s{Castle_BuildingCoord(p, i, 'x'), r.baseHeight,
                         Castle_BuildingCoord(p, i, 'z')};
      nearest = std::min(nearest, RootDistance(cam, s));
      found = true;
    }
  }
  // RootDistance has already taken one root and this takes another, so loudness drops fast close
  // by and slowly far off. Distance 4096 gives 128 - 64 = 64, and silence starts at 16384.
  const int l = found ? ClampLoudness(128 - static_cast<int>(Math_ISqrt(nearest))) : 0;
  // The scaled loudness is cut to a whole number before the effect volume is applied: loudness 64
  // gives 57, and with effect volume 100 the result is 44.
  const int volume = static_cast<int>(l * kSampleFactor[85]) * Effect() / 128;
  RunProximity(9, 85, 0, false, found && nearest < kNearLimit, l, volume);
}

// Sounds for the local player's own shield alone. Without a shield the distance is set to the
// limit and the loudness to 0, so RunProximity stops the voice.
void Sound_UpdateShieldLoop() {
  const int local = g_Sim.localPlayer & 3;
  const bool on = g_Players[local].magicShield != 0;
  const uint32_t d = on ? RootDistance(CameraWorld(), CastleCentre(local)) : kNearLimit;
  // The strength counts in tenths: at distance 1600 the first factor is 140 - 40 = 100, and a
  // strength of 5 halves it to 50.
  const int l = on ? ClampLoudness((140 - static_cast<int>(Math_ISqrt(d))) *
                                   g_SoundView.shieldStrength[local] / 10)
                   : 0;
  RunProximity(10, 54, 0, true, on && d < kNearLimit, l,
               static_cast<int>(Effect() * l * kSampleFactor[54] / 128));
}

void Sound_UpdateSandstormLoop() {
  uint32_t nearest = kNearLimit;
  bool found = false;
  for (int p = 0; p < kPlayers; ++p) {
    if (!g_SoundView.sandstorm[p]) continue;
    nearest = std::min(nearest, RootDistance(CameraWorld(), CastleCentre(p)));
    found = true;
  }
  // Halving the second root makes the storm carry further than the other loops: distance 25600
  // gives 180 - 80 = 100, where the volcano formula would already be silent.
  const int l = found ? ClampLoudness(180 - static_cast<int>(Math_ISqrt(nearest)) / 2) : 0;
  const int v =
      static_cast<int>((Effect() * l / 128) * g_SoundView.sandstormLevel * kSampleFactor[60] / 255);
  // Testing v as well stops the voice once the sandstorm level has faded to nothing, even with the
  // camera over the castle.
  RunProximity(12, 60, 0, true, found && nearest < kNearLimit && v > 0, l,
               static_cast<int>(Effect() * v * kSampleFactor[60] / 128));
}

void Sound_UpdatePlagueSound() {
  // The sound belongs to timer values above this mark. A duration of 20 gives (20 - 4) * 16 = 256,
  // so a timer at 300 sounds and one at 256 does not.
  const int threshold = (Spell_Duration(119) - 4) * 16;
  uint32_t nearest = kNearLimit;
  bool found = false;
  for (int p = 0; p < kPlayers; ++p) {
    // The separate test for zero matters when the duration is below 4: the threshold is then
    // negative, and an idle timer would pass it.
    if (g_SoundView.plagueTimer[p] <= threshold || g_SoundView.plagueTimer[p] == 0) continue;
    nearest = std::min(nearest, RootDistance(CameraWorld(), CastleCentre(p)));
    found = true;
  }
  const int l = found ? ClampLoudness(140 - static_cast<int>(Math_ISqrt(nearest))) : 0;
  RunProximity(11, 90, 1, false, found && nearest < kNearLimit, l,
               static_cast<int>(l * kSampleFactor[90]) * Effect() / 128);
}

// One voice serves both building work and an earthquake at the local castle. The earthquake takes
// precedence and is measured to the castle centre, not to a piece.
void Sound_UpdateConstructionLoop() {
  const int local = g_Sim.localPlayer & 3;
  const PlayerRecord& r = g_Players[local];
  const WorldPoint cam = CameraWorld();
  const bool quake = g_SoundView.earthquakeTimer[local] != 0;
  uint32_t nearest = kNearLimit;
  bool found = false;
  if (!quake) {
    int guard = 0;
    for (uint8_t i = r.pieceHead; i < kPieceSlots && guard++ < kPieceSlots; i = r.pieces[i].next) {
      const uint16_t state = r.pieces[i].state;
      // A piece counts when bit 0x4000 of its state is set and bit 0x8000 is clear.
      if ((state & 0x4000) == 0 || (state & 0x8000) != 0) continue;
      const WorldPoint s{Castle_BuildingCoord(local, i, 'x'), r.baseHeight,
                         Castle_BuildingCoord(local, i, 'z')};
      nearest = std::min(nearest, RootDistance(cam, s));
      found = true;
    }
  } else {
    nearest = RootDistance(cam, CastleCentre(local));
    found = true;
  }
  const int root = static_cast<int>(Math_ISqrt(nearest));
  // The earthquake starts from a higher value and carries further: at a root of 100 it still has
  // loudness 100, building work 40.
  const int l = found ? ClampLoudness((quake ? 200 : 140) - root) : 0;
  const int volume = static_cast<int>(Effect() * l * 0.5f / 128);
  // The sample is chosen when the voice starts: a running loop is not switched.
  RunProximity(15, quake ? 89 : 62, 0, quake, found && nearest < kNearLimit, l, volume);
}

// Keeps the motor voice on the nearest zeppelin, bends its pitch with movement and sounds the
// hatch when its word changes. zeppelinWords remembers the values last seen, so both changes are
// found by comparison.
void Sound_UpdateZeppelin() {
  SoundCore& c = g_SoundCore;
  EventSoundState& e = g_EventSounds;
  AudioSample* motor = c.voices3D[14];
  bool hatch = false;
  bool moving = false;
  // Starting at 390 render units leaves out anything that far away or further; the same figure is
  // the maximum distance given to the 3D voices below.
  float best = 390.0f;
  const WeaponSlot* nearest = nullptr;
  for (int p = 0; p < kPlayers; ++p) {
    const PlayerRecord& r = g_Players[p];
    int guard = 0;
    for (uint8_t i = r.weaponHead; i < kWeaponSlots && guard++ < kWeaponSlots;
         i = r.weapons[i].next) {
      const WeaponSlot& w = r.weapons[i];
      if (PlacementKind(w.placement) != kinds::kZeppelin) continue;
      const uint16_t hatchWord = static_cast<uint16_t>(w.w.fireState[1]);
      hatch = hatchWord != e.zeppelinWords[0];
      moving = w.u.x != w.u.prevX || w.u.z != w.u.prevZ || w.unitWord != e.zeppelinWords[1];
      // Stored after both comparisons; storing first would make every change invisible.
      e.zeppelinWords[0] = hatchWord;
      e.zeppelinWords[1] = w.unitWord;
      const float dx = w.u.x * kRenderPerWorld - g_SoundView.camera[0];
      const float dy = w.u.y * kRenderPerWorld - g_SoundView.camera[1];
      const float dz = w.u.z * kRenderPerWorld - g_SoundView.camera[2];
      const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d < best) {
        best = d;
        nearest = &w;
      }
    }
  }
  if (nearest == nullptr) {
    if (AIL_3D_sample_status(motor) == kAudioPlaying) AIL_end_3D_sample(motor);
    return;
  }
  const float x = nearest->u.x * kRenderPerWorld;
  const float y = nearest->u.y * kRenderPerWorld;
  const float z = nearest->u.z * kRenderPerWorld;
  const bool playing = AIL_3D_sample_status(motor) == kAudioPlaying;
  // The sample is set on an idle voice only, so a running motor is not cut off.
  if (!playing) AIL_set_3D_sample_file(motor, c.bank[12]);
  if (hatch) {
    const float dx = x - g_SoundView.camera[0];
    const float dy = y - g_SoundView.camera[1];
    const float dz = z - g_SoundView.camera[2];
    // A negative number means no voice was found, and the hatch sound is dropped.
    const int v = Sound_PickEventVoice(0, std::sqrt(dx * dx + dy * dy + dz * dz), 0);
    if (v >= 0 && AIL_set_3D_sample_file(c.voices3D[v], c.bank[22]) != 0) {
      AudioSample* s = c.voices3D[v];
      AIL_set_3D_sample_volume(s, Effect());
      AIL_set_3D_sample_distances(s, 390.0f, 9.0f);
      AIL_set_3D_position(Audio_3DObject(s), x, y, z);
      // Varies the pitch by tick, from +2500 down to -2250: tick 25 gives (10 - 5) * 250 = +1250.
      AIL_set_3D_sample_playback_rate(
          s, AIL_3D_sample_playback_rate(s) + (10 - static_cast<int>(g_Sim.tick % 20)) * 250);
      AIL_start_3D_sample(s);
    }
  }
  AIL_set_3D_sample_loop_count(motor, 0);
  AIL_set_3D_sample_volume(motor, Effect());
  AIL_set_3D_sample_distances(motor, 390.0f, 9.0f);
  Sound_PlaceListener();
  AIL_set_3D_position(Audio_3DObject(motor), x, y, z);
  const int rate = AIL_3D_sample_playback_rate(motor);
  if (moving) {
    // Speeds up by 5 percent a pass while moving, so 22050 becomes 23152. One step may overshoot
    // 48510, and the next pass brings it back.
    AIL_set_3D_sample_playback_rate(motor, rate < 48510 ? static_cast<int>(rate * 1.05) : 48510);
  } else {
    // At rest the rate sinks by a factor of 1.1 and jumps back once it is no longer above 17640:
    // 22050, 20045, 18222, 16565, then 22050 again.
    AIL_set_3D_sample_playback_rate(motor,
                                    rate > 17640 ? static_cast<int>(rate * 0.909091) : 22050);
  }
  if (!playing) {
    // A fresh start overrides the rate worked out above, which came from a voice that was not yet
    // running.
    AIL_set_3D_sample_playback_rate(motor, 22050);
    AIL_start_3D_sample(motor);
  }
}

void Sound_UpdateAmbience() {
  SoundCore& c = g_SoundCore;
  EventSoundState& e = g_EventSounds;
  AudioSample* voice = c.voices2D[16];
  bool alarm = false;
  for (int32_t countdown : g_SoundView.alarmCountdown) alarm = alarm || countdown > 0;
  // The alarm shares voice 16 with the animal calls and does not interrupt one; it waits for a
  // later pass when the voice is idle.
  if (alarm && AIL_sample_status(voice) != kAudioPlaying &&
      AIL_set_sample_file(voice, c.bank[73], -1) != 0) {
    AIL_set_sample_volume(voice, Effect());
    AIL_set_sample_loop_count(voice, 1);
    AIL_start_sample(voice);
  }
  if (g_Sim.tick <= e.nextAmbientTick) return;
  if (AIL_sample_status(voice) != kAudioPlaying) {
    const int track = Music_CurrentTrack();
    // World heights grow downwards: the camera stands above the ground by ground - y.
    const bool high = g_SoundView.groundBelowCamera - CameraWorld().y >= 750;
    const bool even = (g_Sim.tick & 1) == 0;
    int sample = -1;
    if (track >= 0 && track <= 27) {
      // Tracks 6, 13, 20 and 27 have their own pair of samples, chosen by camera height alone.
      if (track % 7 == 6) {
        sample = high ? 71 : 72;
      } else {
        static constexpr int kCalls[4][4] = {
            {91, 83, 92, 84}, {49, 64, 92, 84}, {94, 46, 92, 46}, {84, 93, 84, 84}};
        // The row comes from the group of seven tracks, the column from camera height and tick
        // parity. Track 15 with a low camera on an odd tick takes row 2, column 1: sample 46.
        sample = kCalls[track / 7][(high ? 2 : 0) + (even ? 0 : 1)];
      }
    }
    if (sample >= 0 && AIL_set_sample_file(voice, c.bank[sample], -1) != 0) {
      // One number from the due tick sets both volume and pan. With n = 8, effect volume 100 and a
      // factor of 1, the volume is 50 and the pan 62; with n = 0 the call is silent.
      const int n = static_cast<int>(e.nextAmbientTick % 16);
      AIL_set_sample_loop_count(voice, 1);
      AIL_set_sample_volume(voice,
                            static_cast<int>(n * 0.0625f * kSampleFactor[sample] * Effect()));
      AIL_set_sample_pan(voice, n * 8 - 2);
      AIL_set_sample_playback_rate(
          voice, AIL_sample_playback_rate(voice) + (10 - static_cast<int>(g_Sim.tick % 20)) * 50);
      AIL_start_sample(voice);
    }
  }
  // The next due tick is set even if nothing was played. The mask has a gap, so the wait is 0 to
  // 255 or 2048 to 2303 ticks and nothing between.
  e.nextAmbientTick = g_Sim.tick + static_cast<uint32_t>(Sound_Random().Next() & 0x8FF);
}

}  // namespace snd
