// Event sounds: voice choice by distance, dedupe, firing overlap, flight voices, weather loops,
// proximity loops, the interface player and its melodies.
#include <cmath>

#include "game/core/sound_services.h"
#include "game/sim/projectile_flight.h"
#include "game/sim/sample_ids.h"
#include "game/sim/spells.h"
#include "game/sound/presentation_random.h"
#include "game/sound/sound_install.h"
#include "game/sound/tests/sound_test_support.h"
#include "game/ui/ui_install.h"
#include "tools/testkit/screen_type.h"

namespace {

using soundtest::SoundTest;

// A flight action of player p's weapon slot s (a weapon of the kind is placed there).
int16_t MakeFlight(int p, int s, int kind, int x, int y, int z, int result = 0, int vy = 0) {
  // An impact sound is chosen by the kind standing in the slot, so a test can change a shot's
  // sound by replacing the placement afterwards.
  g_Players[p].weapons[s].placement = MakePlacement(kind, 1, 1);
  ProjectileRecord r{};
  r.kind = 2;
  r.x = static_cast<int16_t>(x);
  r.y = static_cast<int16_t>(y);
  r.z = static_cast<int16_t>(z);
  r.hitX = r.x;
  r.hitY = r.y;
  r.hitZ = r.z;
  r.vy = static_cast<int16_t>(vy);
  r.result = result;
  return Flight_Create(static_cast<int32_t>(g_Sim.tick), static_cast<uint8_t>(p),
                       static_cast<uint8_t>(s), r);
}

class EventSounds : public SoundTest {};

TEST_F(EventSounds, NineImpactsPlayTheEightNearestAndTheFarthestIsDropped) {
  int played = 0;
  // Distances grow with i; the ninth, farthest one finds every voice holding a nearer sound.
  for (int i = 0; i < 9; ++i) {
    const int16_t a = MakeFlight(0, i % 13, 34, 0, 0, 1000 + 2000 * i, kHitGround);
    g_Sim.tick = 100;  // one tick: same-sample dedupe would drop repeats, so vary the kind
    g_Players[0].weapons[i % 13].placement = MakePlacement(i % 2 ? 43 : 46, 1, 1);
    const int before = AudioNull_Count("AIL_start_3D_sample");
    // Clearing the remembered sample lets repeats through the same-tick dedupe, so that distance
    // alone decides which impact gets a voice.
    snd::g_EventSounds.lastImpactSample = kSampleNone;
    snd::Sound_PlayImpact(a);
    played += AudioNull_Count("AIL_start_3D_sample") - before;
  }
  // The shots lie at 1000, 3000 and so on up to 17000; the first eight take the voices, and 17000
  // is farther than any of them.
  EXPECT_EQ(played, 8);
  // A nearer sound then steals the farthest voice.
  const int16_t a = MakeFlight(1, 0, 34, 0, 0, 10, kHitGround);
  snd::g_EventSounds.lastImpactSample = kSampleNone;
  snd::Sound_PlayImpact(a);
  // Voice 7 held the farthest sound, at 15000. One renderer unit is 1024 / 20 = 51.2 world units,
  // so the new distance is 10 / 51.2, about 0.195.
  EXPECT_NEAR(snd::g_EventSounds.voices[7].distance, 10 * 20.0f / 1024, 1e-3);
}

TEST_F(EventSounds, TheSameImpactSampleInOneTickPlaysOnce) {
  const int16_t a = MakeFlight(0, 0, 45, 0, 0, 100, kHitGround);  // kind 45: ground 37 always
  const int16_t b = MakeFlight(0, 1, 45, 0, 0, 200, kHitGround);
  snd::Sound_PlayImpact(a);
  snd::Sound_PlayImpact(b);
  // The second shot comes from another slot and another distance, yet the same sample in the same
  // tick drops it; one tick later it plays.
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 1);
  ++g_Sim.tick;
  snd::Sound_PlayImpact(b);
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 2);
}

TEST_F(EventSounds, AShotThatLeftTheWorldIsSilentButReleasesItsFlightCandidate) {
  const int16_t a = MakeFlight(0, 0, 34, 0, 0, 100, kHitLeftWorld);
  snd::Sound_TrackShot(a);
  EXPECT_EQ(snd::g_EventSounds.flights[0].action, a);
  snd::Sound_PlayImpact(a);
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 0);
  // An impact without sound must still free the candidate, or the flight update would go on
  // following a shot that is over.
  EXPECT_EQ(snd::g_EventSounds.flights[0].action, -1);
}

TEST_F(EventSounds, AWeaponDoesNotOverlapItsOwnFiringSoundExceptKind50) {
  for (int kind : {34, 50}) {
    // A fresh start for each kind sets the count back; kind 50 would otherwise begin with the one
    // start of kind 34.
    Start({});
    const int16_t a = MakeFlight(0, 2, kind, 0, 0, 0);
    const int16_t b = MakeFlight(0, 2, kind, 0, 0, 0);
    snd::Sound_PlayWeaponFire(a);
    snd::Sound_PlayWeaponFire(b);
    EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), kind == 50 ? 2 : 1) << kind;
  }
}

TEST_F(EventSounds, FlightCandidateOfAReusedActionIsReleasedNotRead) {
  const int16_t a = MakeFlight(0, 0, 34, 0, 0, 100, 0, 5);
  snd::Sound_TrackShot(a);
  ASSERT_EQ(snd::g_EventSounds.flights[0].action, a);
  Action_Free(a);
  // The record comes back for another action with a new serial: the old candidate goes.
  const int16_t b = MakeFlight(0, 1, 43, 0, 0, 100, 0, 5);
  // The check rests on the freed record being reused at the same index, so that the serial alone
  // tells the new action from the tracked one.
  ASSERT_EQ(a, b);
  snd::Sound_UpdateFlightSounds();
  EXPECT_EQ(snd::g_EventSounds.flights[0].action, -1);
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 0);
}

TEST_F(EventSounds, ARisingShotHasNoFlightSoundUntilItFallsNearTheCamera) {
  // Heights grow downwards, so a negative vy is a rising shot and a positive one falls.
  const int16_t a = MakeFlight(0, 0, 34, 0, 0, 100, 0, -5);
  snd::Sound_TrackShot(a);
  snd::Sound_UpdateFlightSounds();
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 0);
  TimedAction& rec = g_Actions.records[a];
  ProjectileRecord r = Flight_Record(rec);
  r.vy = 5;
  // Flight_Record fills a local copy here, so the changed speed has no effect until it is stored
  // back.
  Flight_StoreRecord(rec, r);
  snd::Sound_UpdateFlightSounds();
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 1);
  EXPECT_EQ(AudioNull_Inspect(Voice3D(8)).status, kAudioPlaying);
  EXPECT_EQ(snd::g_EventSounds.flightPrev[0], 0);
}

TEST_F(EventSounds, AtMostSixFlightVoicesTakeTheNearestShots) {
  for (int i = 0; i < 8; ++i) {
    const int16_t a = MakeFlight(i % 4, i / 4, 34, 0, 0, 100 + 1000 * i, 0, 5);
    snd::Sound_TrackShot(a);
  }
  snd::Sound_UpdateFlightSounds();
  EXPECT_EQ(AudioNull_Count("AIL_start_3D_sample"), 6);
  // Shots are tracked nearest first, so the indexes below 6 are the six nearest; those at 6100 and
  // 7100 get no voice.
  for (int v = 0; v < 6; ++v) EXPECT_LT(snd::g_EventSounds.flightPrev[v], 6);
}

TEST_F(EventSounds, StormAndRainTakeBothChannelsAndRainKeepsItsChannelWhenTheStormEnds) {
  g_Spells.stormCount = 1;
  snd::g_SoundView.rainLevel = 255;
  snd::Sound_UpdateWeatherLoops();
  EXPECT_EQ(snd::g_EventSounds.weatherPrev[0], 3);
  EXPECT_EQ(snd::g_EventSounds.weatherPrev[1], 2);
  const AudioVoiceState rain = AudioNull_Inspect(Voice2D(1));
  EXPECT_EQ(rain.status, kAudioPlaying);
  // In the AIL calls a loop count of 0 repeats until stopped, and 1 plays once.
  EXPECT_EQ(rain.loopCount, 0);
  EXPECT_EQ(rain.loopEnd, 177920);  // the loop block of sample 50
  EXPECT_EQ(rain.volume, static_cast<int>(200 * 0.5f));
  EXPECT_EQ(AudioNull_Inspect(Voice2D(0)).loopEnd, 114726);
  g_Spells.stormCount = 0;
  AudioNull_ClearLog();
  snd::Sound_UpdateWeatherLoops();
  EXPECT_EQ(snd::g_EventSounds.weatherPrev[0], -1);
  // The rain stays on channel 1 and does not move down to the freed channel 0, which would mean
  // starting it again.
  EXPECT_EQ(snd::g_EventSounds.weatherPrev[1], 2);
  EXPECT_NE(AIL_sample_status(Voice2D(0)), kAudioPlaying);
  EXPECT_EQ(AIL_sample_status(Voice2D(1)), kAudioPlaying);
  EXPECT_EQ(AudioNull_Count("AIL_start_sample"), 0);  // the rain was not restarted
  g_Spells.stormCount = 0;
}

TEST_F(EventSounds, FireLoopPlaysNearABurningSpotAndStopsWhenItIsGone) {
  BurnSpotPool& pool = g_BurnSpots[0];
  pool.activeHead = 0;
  pool.spots[0] = BurnSpot{kNone, kNone, 0, 100, 1200, 0};
  snd::Sound_UpdateFireLoop();
  const AudioVoiceState v = AudioNull_Inspect(Voice2D(14));
  EXPECT_EQ(v.status, kAudioPlaying);
  EXPECT_EQ(v.loopEnd, -2);
  // The level is 130 - 10 = 120, and 200 * 120 / 128 is 187 in whole numbers.
  EXPECT_EQ(v.volume, 200 * 120 / 128);  // L = 130 - 1200 / 120
  pool.activeHead = kNone;
  snd::Sound_UpdateFireLoop();
  EXPECT_NE(AIL_sample_status(Voice2D(14)), kAudioPlaying);
}

TEST_F(EventSounds, Melody98PlaysItsSeventeenStepsAndStartsAgain) {
  int length = 0;
  const uint8_t* melody = snd::Sound_Melody(98, &length);
  ASSERT_EQ(length, 17);
  const int base = 22050;  // the sample data's rate for the slot
  // The eighteenth call has index 17 and wraps to the first step, which leaves the counter at 1.
  for (int call = 0; call < 18; ++call) {
    snd::Sound_PlaySample(98);
    EXPECT_EQ(AIL_sample_playback_rate(Voice2D(8)), snd::Sound_MelodyRate(base, melody[call % 17]))
        << call;
  }
  EXPECT_EQ(snd::g_EventSounds.melodyCounter, 1);
  EXPECT_EQ(snd::Sound_MelodyRate(44100, 0), 22050);
  EXPECT_EQ(snd::Sound_MelodyRate(44100, 12), 44100);
  // Step 0 is half the sample's rate and twelve semitones double it; step 1 multiplies by the
  // twelfth root of two, here giving 23361.
  EXPECT_EQ(snd::Sound_MelodyRate(44100, 1), static_cast<int>(22050 * 1.0594631));
}

TEST_F(EventSounds, InterfaceSamplesUseTheirVoicesAndCutTheirOwnSound) {
  snd::Sound_PlaySample(68);
  snd::Sound_PlaySample(68);
  // Sample 68 alternates between a pair of voices, so two quick plays overlap instead of cutting
  // each other.
  EXPECT_EQ(AudioNull_Inspect(Voice2D(3)).starts, 1);
  EXPECT_EQ(AudioNull_Inspect(Voice2D(4)).starts, 1);
  for (int id : {61, 57}) {
    const int voice = snd::Sound_SampleVoice(id);
    snd::Sound_PlaySample(id);
    snd::Sound_PlaySample(id);
    // A sample with a single voice is started over on it, so the second play cuts the first.
    EXPECT_EQ(AudioNull_Inspect(Voice2D(voice)).starts, 2);
    EXPECT_EQ(AudioNull_Inspect(Voice2D(voice)).status, kAudioPlaying);
  }
  AudioNull_ClearLog();
  snd::Sound_PlaySample(0);
  snd::Sound_PlaySample(1);  // no voice
  EXPECT_EQ(AudioNull_Count("AIL_start_sample"), 0);
}

TEST_F(EventSounds, TurningLoopRisesWhileTurningAndFadesAfter) {
  g_Sim.localPlayer = 0;
  Ui_InstallRead();  // the interface's selection and screen, as the sound room reads them
  ui::g_Ui.selectedWeapon = 3;
  SetScreenTypeForTest(kScreenAiming);
  WeaponSlot& w = g_Players[0].weapons[3];
  w.placement = MakePlacement(kinds::kBallista, 1, 1);
  w.w.orientation = 0x0400;
  w.w.targetOrientation = 0x0810;
  snd::Sound_UpdateTurnLoop(0, 3);
  AudioVoiceState v = AudioNull_Inspect(Voice2D(2));
  EXPECT_EQ(v.status, kAudioPlaying);
  EXPECT_EQ(v.loopCount, 0);
  EXPECT_EQ(v.loopStart, 15104);
  w.w.orientation = w.w.targetOrientation;
  g_Sim.tick += 20;
  snd::Sound_UpdateTurnLoop(0, 3);
  EXPECT_EQ(AudioNull_Inspect(Voice2D(2)).volume, 190);
  // The tick stands still in this loop, so the fade advances with the calls and not with game
  // time.
  for (int i = 0; i < 30; ++i) snd::Sound_UpdateTurnLoop(0, 3);
  EXPECT_NE(AIL_sample_status(Voice2D(2)), kAudioPlaying);
  // Another player's weapon is never heard.
  AudioNull_ClearLog();
  snd::Sound_UpdateTurnLoop(1, 3);
  // The whole log must be empty, not just the starts.
  EXPECT_TRUE(AudioNull_Log().empty());
  // The selection and the read hook are global and would carry over into later tests.
  ui::g_Ui.selectedWeapon = 255;
  UiRead_Install(nullptr);
}

// The presentation reaches the crank through the shell's sound seam.
TEST_F(EventSounds, TheCrankPlaysOnceForTheLocalWeaponOnTheAimingScreenOnly) {
  Sound_InstallSubsystem();
  g_Sim.localPlayer = 0;
  Ui_InstallRead();  // the interface's selection and screen, as the sound room reads them
  ui::g_Ui.selectedWeapon = 3;
  SetScreenTypeForTest(kScreenAiming);
  g_Players[0].weapons[3].placement = MakePlacement(kinds::kCatapult, 1, 1);
  // Both players get a weapon that has a crank, so the refusal of player 1 is down to the player
  // and not to the weapon.
  g_Players[1].weapons[3].placement = MakePlacement(kinds::kCatapult, 1, 1);
  ::Sound_PlayTension(1, 3);  // another player's weapon
  ::Sound_PlayTension(0, 2);  // not the selected one
  EXPECT_EQ(AudioNull_Count("AIL_start_sample"), 0);
  ::Sound_PlayTension(0, 3);
  AudioVoiceState v = AudioNull_Inspect(Voice2D(5));
  EXPECT_EQ(v.status, kAudioPlaying);
  EXPECT_EQ(v.file, snd::g_SoundCore.bank[6]);
  EXPECT_EQ(v.loopCount, 1);
  EXPECT_EQ(v.volume, 200);
  // Called every tick of the winding, it is not started again while it plays.
  ::Sound_PlayTension(0, 3);
  EXPECT_EQ(AudioNull_Inspect(Voice2D(5)).starts, 1);
  // A cannon has no crank: nothing new starts.
  g_Players[0].weapons[3].placement = MakePlacement(kinds::kCannon, 1, 1);
  ::Sound_PlayTension(0, 3);
  EXPECT_EQ(AudioNull_Inspect(Voice2D(5)).starts, 1);
  Sound_UninstallSubsystem();
  ::Sound_PlayTension(0, 3);  // the silent default
  ui::g_Ui.selectedWeapon = 255;
  UiRead_Install(nullptr);
}

TEST_F(EventSounds, PresentationGeneratorFollowsTheStatedFormula) {
  snd::PresentationRandom r(1);
  // The first step from seed 1 is 1 * 214013 + 2531011 = 2745024, whose bits above the low 16 give
  // 41.
  EXPECT_EQ(r.Next(), 41);
  EXPECT_EQ(r.Next(), 18467);
  EXPECT_EQ(r.Next(), 6334);
}

TEST_F(EventSounds, AnimalCallsFollowTheLandscapeAndTheCameraHeight) {
  // The music track stands for the landscape, and the tick also varies the call: track 3 near the
  // ground gives 91 on tick 200 and 83 on 201. A camera at -20 is 1024 world units up, over the
  // 750 limit, and gives 92.
  struct Case {
    int track;
    float cameraY;  // renderer units
    uint32_t tick;
    int sample;
  };
  // 750 world units above the ground is 14.65 renderer units; heights grow downwards.
  for (const Case& c : {Case{3, 0.0f, 200, 91}, Case{3, 0.0f, 201, 83}, Case{3, -20.0f, 200, 92},
                        Case{10, 0.0f, 201, 64}, Case{13, 0.0f, 200, 72}, Case{13, -20.0f, 200, 71},
                        Case{22, -20.0f, 201, 84}, Case{3, 20.0f, 200, 91}}) {
    Start({});
    snd::g_Music.track = c.track;
    snd::g_SoundView.camera[1] = c.cameraY;
    g_Sim.tick = c.tick;
    // The call was due at 90, so it is late at tick 200 or 201. The pan comes from the due tick:
    // 90 % 16 = 10, and 10 * 8 - 2 = 78.
    snd::g_EventSounds.nextAmbientTick = 90;
    snd::Sound_UpdateAmbience();
    const AudioVoiceState v = AudioNull_Inspect(Voice2D(16));
    EXPECT_EQ(v.file, snd::g_SoundCore.bank[c.sample]) << c.track << " " << c.tick;
    EXPECT_EQ(v.pan, (90 % 16) * 8 - 2);
    EXPECT_GT(snd::g_EventSounds.nextAmbientTick, c.tick);
    // The next call is put 1 to 2303 ticks after the current tick, so a second update in the same
    // tick is not due.
    EXPECT_LE(snd::g_EventSounds.nextAmbientTick, c.tick + 0x8FF);
  }
  // The camera height is global and must not reach the next test.
  snd::g_SoundView = snd::SoundView{};
}

}  // namespace
