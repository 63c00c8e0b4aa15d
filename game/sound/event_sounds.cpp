/*
 * Plays shots, impacts, collapses and spells on positioned 3D voices, and the turning, tension and
 * other single samples on 2D voices. One-shots go through PlayOneShot, which gets its voice from
 * Sound_PickEventVoice, where a nearer sound may displace a farther one. Flight sounds take two
 * stages: Sound_TrackShot keeps a list of candidate shots with their distances, then
 * Sound_UpdateFlightSounds gives the nearest ones a voice and holds a shot on the same voice from
 * call to call. The bookkeeping lives in g_EventSounds, which Sound_ResetEventState must fill
 * before the first sound.
 */
#include "game/sound/event_sounds.h"

#include <algorithm>
#include <cmath>

#include "game/core/presentation_units.h"
#include "game/core/ui_services.h"
#include "game/sim/action_pool.h"
#include "game/sim/int_math.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/sample_ids.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/sim/world_hooks.h"
#include "game/sound/presentation_random.h"
#include "game/sound/sound_core.h"
#include "platform/audio/audio.h"

namespace snd {

SoundView g_SoundView;
EventSoundState g_EventSounds;

namespace {

// Stands for the distance of an unused slot. It has to stay larger than any real distance, because
// the searches for a slot take the largest value.
constexpr float kFree = 100000.0f;
constexpr float kFlightRange = 390.0f;
constexpr int kVoiceTurn = 2;
constexpr int kVoiceTension = 5;

struct Vec {
  float x, y, z;
};

// Brings world units to render units, the scale in which the camera position and the sound ranges
// are given.
Vec Scaled(int32_t x, int32_t y, int32_t z) {
  return {static_cast<float>(x) * kRenderPerWorld, static_cast<float>(y) * kRenderPerWorld,
          static_cast<float>(z) * kRenderPerWorld};
}

float DistanceToCamera(const Vec& v) {
  const float dx = v.x - g_SoundView.camera[0];
  const float dy = v.y - g_SoundView.camera[1];
  const float dz = v.z - g_SoundView.camera[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int Tick() { return static_cast<int>(g_Sim.tick); }
int Effect() { return Sound_EffectVolume(); }

// The flight action behind an index, when it is one.
const TimedAction* FlightAction(int action) {
  if (action < 0 || action >= kActionPoolSize) return nullptr;
  const TimedAction& a = g_Actions.records[action];
  return a.type == kActProjectileFlight ? &a : nullptr;
}

// The kind of the weapon that fired an action; -1 when it has no weapon.
int FiringKind(const TimedAction& a, int* player = nullptr, int* slot = nullptr) {
  // The low three bits of owner can name more players than exist, hence the check before the
  // record is read. On -1 the output arguments are left untouched.
  const int p = a.owner & 7;
  if (p >= kPlayers || a.slot >= kWeaponSlots) return -1;
  if (player != nullptr) *player = p;
  if (slot != nullptr) *slot = a.slot;
  return PlacementKind(g_Players[p].weapons[a.slot].placement);
}

bool IsLocalSelected(int player, int slot) {
  return player == g_Sim.localPlayer && slot == Ui_SelectedWeapon();
}

struct OneShot {
  int sample;
  Vec position;
  int32_t owner;
  int mode;
  int divisor;
  float maxDistance;
  float minDistance;
  int volume;
  int8_t player = -1;
  int8_t slot = -1;
  int pitchOffset = 0;
  bool pitch = false;
};

// Plays a positional one-shot on an event voice; false when none was free or the slot is empty.
bool PlayOneShot(const OneShot& s) {
  SoundCore& c = g_SoundCore;
  if (s.sample < 0 || s.sample >= kBankSlots) return false;
  const float distance = DistanceToCamera(s.position);
  const int v = Sound_PickEventVoice(s.owner, distance, s.mode);
  if (v < 0) return false;
  EventVoiceSlot& slot = g_EventSounds.voices[v];
  // Sound_PickEventVoice has just reset both fields to -1. They are filled in here so that a later
  // shot can recognise the weapon that still holds this voice.
  slot.player = s.player;
  slot.weaponSlot = s.slot;
  AudioSample* voice = c.voices3D[v];
  if (AIL_set_3D_sample_file(voice, c.bank[s.sample]) == 0) return false;
  // The length belongs to the sample just set, so this line must follow the load. A length of
  // 55120 with divisor 5512 reserves the voice for 10 ticks; a smaller divisor reserves it longer
  // and makes it harder to displace.
  slot.busyUntil = Tick() + AIL_3D_sample_length(voice) / s.divisor;
  AIL_set_3D_sample_loop_count(voice, 1);
  AIL_set_3D_sample_volume(voice, s.volume);
  AIL_set_3D_sample_distances(voice, s.maxDistance, s.minDistance);
  if (s.pitch) {
    AIL_set_3D_sample_playback_rate(voice, AIL_3D_sample_playback_rate(voice) + s.pitchOffset);
  }
  // The listener is moved to the present camera before the start, so the sound is not heard from
  // an earlier viewpoint.
  Sound_PlaceListener();
  AIL_set_3D_position(Audio_3DObject(voice), s.position.x, s.position.y, s.position.z);
  AIL_start_3D_sample(voice);
  return true;
}

void FreeCandidate(FlightSoundSlot& f) {
  f.action = -1;
  f.serial = 0;
  f.distance = kFree;
  f.selected = 0;
}

// A candidate is valid only while its own flight runs: the pool reuses records.
bool CandidateAlive(const FlightSoundSlot& f) {
  if (f.action < 0) return false;
  const TimedAction* a = FlightAction(f.action);
  return a != nullptr && Action_IsActive(static_cast<int16_t>(f.action)) && a->serial == f.serial;
}

}  // namespace

void Sound_PlaceListener() {
  SoundCore& c = g_SoundCore;
  if (c.listener == nullptr) return;
  const SoundView& v = g_SoundView;
  AIL_set_3D_position(c.listener, v.camera[0], v.camera[1], v.camera[2]);
  // Only the horizontal part of the view direction is used and up is fixed at (0, 1, 0), so
  // tilting the camera does not turn the sound field.
  AIL_set_3D_orientation(c.listener, v.rotation[2][0], 0.0f, v.rotation[0][0], 0.0f, 1.0f, 0.0f);
}

// Resets the bookkeeping only; voices that are playing are not stopped. busyUntil and turnHoldTick
// are absolute ticks, so values left from a longer match would keep voices reserved if the tick
// counter started again from a lower number.
void Sound_ResetEventState() {
  EventSoundState& e = g_EventSounds;
  for (EventVoiceSlot& v : e.voices) {
    v.busyUntil = 0;
    v.distance = kFree;
    v.mode = 0;
  }
  for (FlightSoundSlot& f : e.flights) FreeCandidate(f);
  for (int i = 0; i < kFlightVoices; ++i) {
    e.flightPrev[i] = kNoCandidate;
    e.flightNew[i] = kNoCandidate;
    e.flightVoiceAction[i] = -1;
    e.flightVoiceSerial[i] = 0;
  }
  e.turnSample = kSampleNone;
  e.alternation = 0;
  e.lastImpactSample = kSampleNone;
  e.lastImpactTick = 0;
  e.turnVolume = -1;
  e.turnHoldTick = 0;
  e.melodyCounter = 0;
  e.zeppelinWords[0] = e.zeppelinWords[1] = 0;
  e.zeppelinPrevX = e.zeppelinPrevZ = 0;
  e.weatherPrev[0] = e.weatherPrev[1] = -1;
  e.weatherWanted[0] = e.weatherWanted[1] = -1;
  e.nextAmbientTick = 90;
}

int Sound_PickEventVoice(int32_t owner, float distance, int mode) {
  EventSoundState& e = g_EventSounds;
  // In mode 1 owner is an action index. If the same weapon's earlier mode 1 sound is still audible
  // the new one is dropped, so a fast weapon does not fill the voices by itself.
  if (mode == 1 && owner >= 0 && owner < kActionPoolSize) {
    const TimedAction& a = g_Actions.records[owner];
    const int8_t p = static_cast<int8_t>(a.owner & 7);
    const int8_t s = static_cast<int8_t>(a.slot);
    for (int i = 0; i < kEventVoices; ++i) {
      const EventVoiceSlot& v = e.voices[i];
      if (v.mode == 1 && v.player == p && v.weaponSlot == s &&
          AIL_3D_sample_status(g_SoundCore.voices3D[i]) == kAudioPlaying) {
        return -1;
      }
    }
  }
  for (EventVoiceSlot& v : e.voices) {
    // An expired reservation counts as infinitely far and is therefore chosen before any voice in
    // use.
    if (v.busyUntil < Tick()) v.distance = kFree;
  }
  int best = -1;
  for (int i = 0; i < kEventVoices; ++i) {
    // Takes the farthest voice, but only if it is farther than the new sound. For a sound at 500
    // and voices at 300 and 800 the one at 800 is displaced; with voices at 300 and 400 the new
    // sound is dropped.
    if (e.voices[i].distance > distance &&
        (best < 0 || e.voices[i].distance > e.voices[best].distance)) {
      best = i;
    }
  }
  if (best < 0) return -1;
  EventVoiceSlot& v = e.voices[best];
  v.owner = owner;
  v.distance = distance;
  v.mode = mode;
  v.player = -1;
  v.weaponSlot = -1;
  return best;
}

void Sound_PlayWeaponFire(int action) {
  const TimedAction* a = FlightAction(action);
  if (a == nullptr) return;
  int p = 0;
  int slot = 0;
  const int kind = FiringKind(*a, &p, &slot);
  const WeaponSamples* row = Sound_WeaponSamples(kind);
  if (row == nullptr || row->firing < 0) return;
  const int32_t x = Castle_WeaponCoord(p, slot, 'x');
  const int32_t y = Castle_WeaponCoord(p, slot, 'y');
  const int32_t z = Castle_WeaponCoord(p, slot, 'z');
  // The Hoellenorgel plays in mode 0, which skips the one-sound-per-weapon check, so its shots may
  // overlap.
  OneShot s{row->firing, Scaled(x, y, z), action, kind == kinds::kHoellenorgel ? 0 : 1,
            5512,        5664.0f,         78.0f,  Effect()};
  s.player = static_cast<int8_t>(p);
  s.slot = static_cast<int8_t>(slot);
  if (row->firing == 20) {
    s.pitch = true;
    s.pitchOffset = (Sound_Random().Next() & 0x4FFF) - 2048;
  }
  // The shock depends on the sound: a shot that got no voice adds none.
  if (PlayOneShot(s)) Shock_Add(x, z, 6);
}

void Sound_PlayImpact(int action) {
  const TimedAction* a = FlightAction(action);
  if (a == nullptr) return;
  const ProjectileRecord r = Flight_Record(*a);
  // The top four bits of the result give the hit class: 8 takes the water sample, 2 the object
  // sample, 4 stays silent and the rest use the ground sample.
  const int hitClass = static_cast<int>((static_cast<uint32_t>(r.result) >> 28) & 0xF);
  const WeaponSamples* row = Sound_WeaponSamples(FiringKind(*a));
  if (hitClass != 4 && row != nullptr) {
    int sample = 0;
    if (hitClass == 8) {
      sample = row->impactWater;
    } else if (hitClass == 2) {
      sample = row->impactObject;
      if (sample == 36 || sample == 41 || sample == 42 || sample == 43) {
        static constexpr int kHeavy[4] = {36, 41, 42, 43};
        sample = kHeavy[Sound_Random().Next() & 3];
      }
    } else {
      sample = row->impactGround;
      if (sample == 30 || sample == 33 || sample == 35) {
        // Values 2 and 3 both lead to sample 30, so it comes up about twice as often as 33 or 35.
        const int pick = (Sound_Random().Next() >> 2) & 3;
        sample = pick == 0 ? 33 : (pick == 1 ? 35 : 30);
      }
    }
    EventSoundState& e = g_EventSounds;
    // Several hits in one tick with the same sample sound once, so a salvo does not use up the
    // voices with copies.
    if (sample >= 0 && !(e.lastImpactSample == sample && e.lastImpactTick == g_Sim.tick)) {
      e.lastImpactSample = sample;
      e.lastImpactTick = g_Sim.tick;
      PlayOneShot(
          {sample, Scaled(r.hitX, r.hitY, r.hitZ), action, 0, 5512, 5664.0f, 78.0f, Effect()});
    }
  }
  // The candidate is released even when no impact was heard. The next Sound_UpdateFlightSounds
  // then finds no shot for the voice and ends the flight sound.
  for (FlightSoundSlot& f : g_EventSounds.flights) {
    if (f.action == action && f.serial == a->serial) FreeCandidate(f);
  }
}

// Position and kind are read from the castle records, so this has to be called while the slot
// still describes the fallen object.
void Sound_PlayCollapse(int player, int slot, int isWeapon) {
  if (player < 0 || player >= kPlayers || slot < 0) return;
  const PlayerRecord& r = g_Players[player];
  int32_t x = 0;
  int32_t z = 0;
  int sample = 61;
  if (isWeapon) {
    if (slot >= kWeaponSlots) return;
    x = Castle_WeaponCoord(player, slot, 'x');
    z = Castle_WeaponCoord(player, slot, 'z');
  } else {
    if (slot >= kPieceSlots) return;
    x = Castle_BuildingCoord(player, slot, 'x');
    z = Castle_BuildingCoord(player, slot, 'z');
    if (PlacementKind(r.pieces[slot].placement) == kinds::kPowderFactory) sample = 38;
  }
  PlayOneShot({sample, Scaled(x, r.baseHeight + 128, z), 0, 0, 1378, 1953.0f, 78.0f, Effect()});
}

void Sound_PlayLightning(int x, int y, int z) {
  // The division is done in integers and drops the fraction: 1000 * 20 / 1024 gives 19, not 19.5.
  const Vec v{static_cast<float>(x * 20 / 1024), static_cast<float>(y * 20 / 1024),
              static_cast<float>(z * 20 / 1024)};
  PlayOneShot({88, v, 0, 0, 2756, 5664.0f, 78.0f, static_cast<int>(Effect() * kSampleFactor[88])});
}

void Sound_PlayCrystals(int x, int y, int z) {
  const Vec v{static_cast<float>(x * 20 / 1024), static_cast<float>(y * 20 / 1024),
              static_cast<float>(z * 20 / 1024)};
  PlayOneShot({86, v, 0, 0, 2756, 5664.0f, 78.0f, static_cast<int>(Effect() * kSampleFactor[86])});
}

// Unlike the neighbouring methods this one takes render units, so the position goes in unscaled.
void Sound_PlaySpellCast(float x, float y, float z) {
  PlayOneShot(
      {58, {x, y, z}, 0, 0, 2756, 5664.0f, 78.0f, static_cast<int>(Effect() * kSampleFactor[58])});
}

// A shot already in the list only gets its distance renewed. A new one takes an empty slot, which
// counts as farthest, or else the slot of the farthest shot, whatever its own distance is.
void Sound_TrackShot(int action) {
  const TimedAction* a = FlightAction(action);
  if (a == nullptr) return;
  const ProjectileRecord r = Flight_Record(*a);
  const float d = DistanceToCamera(Scaled(r.x, r.y, r.z));
  EventSoundState& e = g_EventSounds;
  for (FlightSoundSlot& f : e.flights) {
    if (f.action == action && f.serial == a->serial) {
      f.distance = d;
      return;
    }
  }
  int best = -1;
  for (int i = 0; i < kFlightCandidates; ++i) {
    const float fd = e.flights[i].action < 0 ? kFree : e.flights[i].distance;
    if (fd > 0 &&
        (best < 0 || fd > (e.flights[best].action < 0 ? kFree : e.flights[best].distance)))
      best = i;
  }
  if (best < 0) return;
  FlightSoundSlot& f = e.flights[best];
  f.action = action;
  // The serial is stored beside the index, because the index alone could later name a different
  // flight in the same record.
  f.serial = a->serial;
  f.distance = d;
  f.selected = 0;
}

// Looks for a voice in three passes: the one that carried this candidate last time, then an idle
// one, then one whose former candidate is no longer selected. A candidate that stays selected thus
// keeps its voice, whatever order the calls come in. For that, all selected flags must be set
// before the first call.
void Sound_AssignFlightVoice(int candidate, bool assigned[]) {
  EventSoundState& e = g_EventSounds;
  int voice = -1;
  for (int v = 0; v < kFlightVoices && voice < 0; ++v) {
    if (!assigned[v] && e.flightPrev[v] == candidate) voice = v;
  }
  for (int v = 0; v < kFlightVoices && voice < 0; ++v) {
    if (!assigned[v] && e.flightPrev[v] == kNoCandidate) voice = v;
  }
  for (int v = 0; v < kFlightVoices && voice < 0; ++v) {
    // The test for kNoCandidate comes first because the value is no valid index into flights.
    if (!assigned[v] && (e.flightPrev[v] == kNoCandidate || !e.flights[e.flightPrev[v]].selected))
      voice = v;
  }
  if (voice < 0) return;
  assigned[voice] = true;
  e.flightNew[voice] = static_cast<uint8_t>(candidate);
}

void Sound_UpdateFlightSounds() {
  SoundCore& c = g_SoundCore;
  EventSoundState& e = g_EventSounds;
  for (FlightSoundSlot& f : e.flights) {
    if (f.action >= 0 && !CandidateAlive(f)) FreeCandidate(f);
  }
  // Each round marks the nearest candidate not yet marked, so at most kFlightVoices are chosen. A
  // shot qualifies only closer than 390 and while its vy is positive.
  for (int round = 0; round < kFlightVoices; ++round) {
    int best = -1;
    for (int i = 0; i < kFlightCandidates; ++i) {
      const FlightSoundSlot& f = e.flights[i];
      if (f.action < 0 || f.selected || f.distance >= kFlightRange) continue;
      if (Flight_Record(g_Actions.records[f.action]).vy <= 0) continue;
      if (best < 0 || f.distance < e.flights[best].distance) best = i;
    }
    if (best < 0) break;
    e.flights[best].selected = 1;
  }
  bool assigned[kFlightVoices] = {};
  for (int v = 0; v < kFlightVoices; ++v) e.flightNew[v] = kNoCandidate;
  for (int i = 0; i < kFlightCandidates; ++i) {
    if (e.flights[i].selected) Sound_AssignFlightVoice(i, assigned);
  }
  for (int v = 0; v < kFlightVoices; ++v) {
    // The flight voices start at index 8 of the 3D voices, while one-shots use the same array from
    // index 0.
    AudioSample* voice = c.voices3D[8 + v];
    const uint8_t cand = e.flightNew[v];
    if (cand == kNoCandidate) {
      if (AIL_3D_sample_status(voice) == kAudioPlaying) AIL_end_3D_sample(voice);
      continue;
    }
    const FlightSoundSlot& f = e.flights[cand];
    const TimedAction& a = g_Actions.records[f.action];
    int p = 0;
    int slot = 0;
    const WeaponSamples* row = Sound_WeaponSamples(FiringKind(a, &p, &slot));
    if (row == nullptr || row->flight < 0) continue;
    // The candidate slot may have been refilled with another shot since the last call, so the
    // voice compares action and serial, not the slot number. Only a new shot reloads the sample; a
    // known one is just moved.
    const bool fresh = e.flightVoiceAction[v] != f.action || e.flightVoiceSerial[v] != f.serial;
    if (fresh) {
      AIL_set_3D_sample_file(voice, c.bank[row->flight]);
      AIL_set_3D_sample_loop_count(voice, 1);
      AIL_set_3D_sample_volume(voice, Effect());
      AIL_set_3D_sample_distances(voice, kFlightRange, 9.0f);
    }
    const ProjectileRecord r = Flight_Record(a);
    const Vec pos = Scaled(r.x, r.y, r.z);
    Sound_PlaceListener();
    AIL_set_3D_position(Audio_3DObject(voice), pos.x, pos.y, pos.z);
    AIL_set_3D_velocity(Audio_3DObject(voice), 0.0001f, 0.0001f, 0.0001f, std::sqrt(0.00000003f));
    // A new shot starts its sound at once, except with sample 25. That one, like a sound that has
    // already run out, waits until the shot is within 7700 units of the weapon's target.
    if (fresh && row->flight != 25) {
      AIL_start_3D_sample(voice);
    } else if (AIL_3D_sample_status(voice) != kAudioPlaying) {
      const WeaponSlot& w = g_Players[p].weapons[slot];
      const int64_t ty =
          g_HeightMap != nullptr ? Terrain_HeightAt(w.w.targetX, w.w.targetZ, g_HeightMap) : 0;
      const int64_t dx = r.x - w.w.targetX;
      const int64_t dy = r.y - ty;
      const int64_t dz = r.z - w.w.targetZ;
      // Squared distances are compared in 64 bits: an offset of 65535 on one axis alone squares to
      // about 4.29 billion, too much for 32 bits.
      if (dx * dx + dy * dy + dz * dz < int64_t{7700} * 7700) AIL_start_3D_sample(voice);
    }
  }
  // Keeps this call's assignment as the memory for the next one. The selected flags are cleared
  // last, so the next selection starts from nothing.
  for (int v = 0; v < kFlightVoices; ++v) {
    e.flightPrev[v] = e.flightNew[v];
    const bool has = e.flightNew[v] != kNoCandidate;
    e.flightVoiceAction[v] = has ? e.flights[e.flightNew[v]].action : -1;
    e.flightVoiceSerial[v] = has ? e.flights[e.flightNew[v]].serial : 0;
  }
  for (FlightSoundSlot& f : e.flights) f.selected = 0;
}

// Keeps the turning loop of the selected weapon in step with its movement: it starts at full
// effect volume, loops while the weapon turns and fades out afterwards. It relies on being called
// repeatedly, since each call moves the volume by one step.
void Sound_UpdateTurnLoop(int player, int slot) {
  if (!IsLocalSelected(player, slot) || slot < 0 || slot >= kWeaponSlots) return;
  SoundCore& c = g_SoundCore;
  EventSoundState& e = g_EventSounds;
  AudioSample* voice = c.voices2D[kVoiceTurn];
  const bool playing = AIL_sample_status(voice) == kAudioPlaying;
  const WeaponSlot& w = g_Players[player].weapons[slot];
  const WeaponSamples* row = Sound_WeaponSamples(PlacementKind(w.placement));
  if (Screen_CurrentType() != kScreenAiming || row == nullptr || row->turning < 0) {
    // A loop count of 1 lets the running pass play to its end instead of cutting it off.
    if (playing) AIL_set_sample_loop_count(voice, 1);
    return;
  }
  AIL_set_sample_file(voice, c.bank[row->turning], -1);
  const uint16_t now = w.w.orientation;
  const uint16_t want = w.w.targetOrientation;
  // Bits 8 and 9 are left out of the comparison: 0x0510 and 0x0410 count as the same orientation.
  // The hold tick keeps the loop alive for 8 ticks after its start, so a very short turn does not
  // flicker.
  const bool turning = (now & 0xFC00) != (want & 0xFC00) || (now & 0xFF) != (want & 0xFF) ||
                       g_Sim.tick <= e.turnHoldTick;
  if (turning && !playing) {
    e.turnHoldTick = g_Sim.tick + 8;
    e.turnVolume = Effect();
    AIL_set_sample_volume(voice, e.turnVolume);
    AIL_set_sample_loop_block(voice, kLoopBlocks[row->turning].start,
                              kLoopBlocks[row->turning].end);
    AIL_set_sample_loop_count(voice, 0);
    AIL_start_sample(voice);
    e.turnSample = row->turning;
  } else if (turning) {
    AIL_set_sample_loop_count(voice, 0);
    // Regains volume lost in a fade that was interrupted by a new turn, and also follows the
    // effect volume down when that was lowered.
    e.turnVolume = std::min(e.turnVolume + 20, Effect());
    AIL_set_sample_volume(voice, e.turnVolume);
  } else if (playing) {
    // From volume 100 the fade takes ten calls; the voice is stopped only at 0.
    e.turnVolume -= 10;
    if (e.turnVolume <= 0) {
      e.turnVolume = 0;
      AIL_set_sample_volume(voice, 0);
      AIL_stop_sample(voice);
    } else {
      AIL_set_sample_volume(voice, e.turnVolume);
    }
  } else {
    e.turnSample = kSampleNone;
  }
}

void Sound_PlayTension(int player, int slot) {
  if (!IsLocalSelected(player, slot) || slot < 0 || slot >= kWeaponSlots) return;
  SoundCore& c = g_SoundCore;
  AudioSample* voice = c.voices2D[kVoiceTension];
  const bool playing = AIL_sample_status(voice) == kAudioPlaying;
  const WeaponSamples* row =
      Sound_WeaponSamples(PlacementKind(g_Players[player].weapons[slot].placement));
  if (Screen_CurrentType() != kScreenAiming || row == nullptr || row->tensioning < 0) {
    if (playing) AIL_set_sample_loop_count(voice, 1);
    return;
  }
  // A running tension sound is never restarted, so repeated calls during the same pull give one
  // sound.
  if (playing) return;
  if (AIL_set_sample_file(voice, c.bank[row->tensioning], -1) == 0) return;
  AIL_set_sample_volume(voice, Effect());
  AIL_set_sample_loop_count(voice, 1);
  AIL_start_sample(voice);
}

// Raises the rate by one semitone per step, a factor of 2^(1/12), starting an octave below the
// given rate. For 22050, step 0 gives 11025, step 12 gives 22050 and step 13 gives 23361. Step 12
// starts again from the exact rate, so the rounding losses of the lower octave do not carry over.
int Sound_MelodyRate(int rate, int step) {
  int r = rate / 2;
  if (step <= 0) return r;
  if (step < 12) {
    for (int i = 0; i < step; ++i) r = static_cast<int>(r * 1.0594631);
    return r;
  }
  r = rate;
  for (int i = 12; i < step; ++i) r = static_cast<int>(r * 1.0594631);
  return r;
}

void Sound_PlaySample(int id) {
  if (id <= 0 || id >= kBankSlots) return;
  int voiceIndex = Sound_SampleVoice(id);
  if (voiceIndex < 0) return;
  SoundCore& c = g_SoundCore;
  EventSoundState& e = g_EventSounds;
  if (voiceIndex == 3) {
    // Samples meant for voice 3 take turns between voices 3 and 4, so one of them can ring out
    // while the next begins.
    voiceIndex = 3 + e.alternation;
    e.alternation ^= 1;
  }
  AudioSample* voice = c.voices2D[voiceIndex];
  if (AIL_sample_status(voice) == kAudioPlaying) AIL_stop_sample(voice);
  if (AIL_set_sample_file(voice, c.bank[id], -1) == 0) return;
  int length = 0;
  const uint8_t* melody = Sound_Melody(id, &length);
  if (melody != nullptr) {
    // One counter serves all melodies, so it can be beyond the end of a shorter one and has to be
    // wrapped before it is used as an index.
    if (e.melodyCounter >= length) e.melodyCounter = 0;
    AIL_set_sample_playback_rate(
        voice, Sound_MelodyRate(AIL_sample_playback_rate(voice), melody[e.melodyCounter]));
    ++e.melodyCounter;
  } else if (id >= 96) {
    // Shifts the rate by a random -1000 to 3095, so repeated samples do not sound identical.
    AIL_set_sample_playback_rate(
        voice, AIL_sample_playback_rate(voice) + (Sound_Random().Next() & 0xFFF) - 1000);
  }
  AIL_set_sample_volume(voice, Effect());
  AIL_start_sample(voice);
}

void Sound_EmptyHook() {}

}  // namespace snd
