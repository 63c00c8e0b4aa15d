// The sample data set: what goes into "Data/Main.cpr" and what lies beside it as loose files.
// Each content file adds its share through one function declared here.
#pragma once

#include "tools/datakit/container_writer.h"

namespace sampledata {

struct SampleSet {
  datakit::MemberMap archive;  // members of "Data/Main.cpr", named as the game asks for them
  datakit::MemberMap loose;    // files under the data folder (music, speech, videos)
};

// The tables every part of the game shares ("Data/sinelist.dat").
void AddCoreTables(SampleSet& set);

// The phrase and tooltip texts of the interface ("Data/ml_phrasen.dat" and its kin).
void AddPhraseTables(SampleSet& set);

// The skirmish scenario records of chapter 8, the standard castle platform 254 and the first
// tutorial lesson's castle platform.
void AddLevels(SampleSet& set);
constexpr int kFirstLessonPlatform = 253;

// The record of the first tutorial lesson (chapter 6, level 1).
void AddTutorialLessonOne(SampleSet& set);

// The interface's bitmap fonts (rendered from DejaVu) and a texture container of our own
// pictures ("Graphics/Beispiele.tex").
void AddRendererData(SampleSet& set);

// The battlefield: the terrain files of the first sample maps, the shared texture sets and the
// pictures of the world presentation.
void AddWorldData(SampleSet& set);

// The battlefield's scene objects and meshes: every mesh row with its forms, the shadow, light,
// effect, stage and cloud objects.
void AddWorldMeshes(SampleSet& set);

// The terrain files of maps 4-27, each of its own shape; every map's look (light maps, sky,
// shading, mist, ground textures, trees and bushes); and the ground and stage sets of every
// landscape (needs the world data and meshes of the first maps).
void AddMapLevels(SampleSet& set);

// Each map's minimap and loading view, drawn from its terrain (needs every map's level files
// and the front end's art, whose stand-in pictures they replace).
void AddMapPreviews(SampleSet& set);

// The interface's art: menu backdrop, popup panel sheets, panel frames, thumbnails, symbols.
void AddInterfaceArt(SampleSet& set);

// The briefing and tutorial screens' art: button sheets and lesson pictures.
void AddBriefingArt(SampleSet& set);
// The head-up display's art: bottom-bar frames, centre plates, bars, compass, dials.
void AddHudArt(SampleSet& set);

// The sample bank, the music and ambience streams and the skirmish levels' spoken lines.
void AddSounds(SampleSet& set);

// The talking-head clips of the speech lines, per screen width, speaker and clip number.
void AddTalkingHeads(SampleSet& set);

// The particle animations of the bursts ("Particles/NNNN/NNNN.pda").
void AddParticleAnimations(SampleSet& set);

// The sky's and the weather's pictures: sun, lens flare, snow flake, lightning stroke, smoke.
void AddSkyPictures(SampleSet& set);

// The front end's art: coats of arms, loading screen, picture shows, weapon pictures, minimaps.
void AddFrontendArt(SampleSet& set);

// The title show's logo and title and the five credits pages.
void AddTitleArt(SampleSet& set);

// The pause screen's help picture: the mouse and the default keys.
void AddHelpPicture(SampleSet& set);

// The castle pieces' texture sets of the five landscapes: masonry, timber and roofs, by these
// texture ids (the meshes name them).
constexpr int kMasonryTexture = 1500;
constexpr int kTimberTexture = 1501;
constexpr int kRoofTexture = 1502;
void AddCastleTextures(SampleSet& set);

// The network matches' level records (needs the scenario records of AddLevels).
void AddNetworkScreens(SampleSet& set);

// The set-up screens' art: the start button's sheet and the screens' background.
void AddSetupArt(SampleSet& set);

// The scenario select page's art: its background and the four mode pictures.
void AddSetupScreensArt(SampleSet& set);

// The art of the result, medal and statistics screens and of the menu's record pages.
void AddResultArt(SampleSet& set);

// The campaign's missions (chapters 1-4) and the fifth level set (chapter 5): level records of
// both parts (needs the standard platform of AddLevels).
void AddCampaignMissions(SampleSet& set);

// The tutorial's lessons two and three (chapter 6): level records and the learner's bare castle.
void AddTutorialLessons(SampleSet& set);

// The spoken lines of the campaign and the tutorial: briefings, story comments, lesson steps.
void AddStorySpeech(SampleSet& set);

}  // namespace sampledata
