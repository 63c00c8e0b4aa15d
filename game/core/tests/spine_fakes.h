// Recording fakes of the core's neighbours: every call is appended to one shared log by name,
// then does what the default does. Tests derive from them to script behaviour.
#pragma once

#include <string>
#include <vector>

#include "game/frontend/frontend_services.h"
#include "game/session/session_services.h"
#include "game/sound/sound_services.h"
#include "game/ui/ui_services.h"
#include "game/world/world_services.h"

// The calls of every fake (and of the fake renderer, when a test forwards them) in order.
std::vector<std::string>& SpineCallLog();
inline void SpineRecord(const char* name) { SpineCallLog().emplace_back(name); }

class RecordingWorld : public WorldServices {
 public:
  void Assets_LoadShared() override {
    SpineRecord("Assets_LoadShared");
    WorldServices::Assets_LoadShared();
  }
  void Assets_FreeShared() override {
    SpineRecord("Assets_FreeShared");
    WorldServices::Assets_FreeShared();
  }
  void Level_LoadAssets(int mapNumber) override {
    SpineRecord("Level_LoadAssets");
    WorldServices::Level_LoadAssets(mapNumber);
  }
  void Level_FreeAssets() override {
    SpineRecord("Level_FreeAssets");
    WorldServices::Level_FreeAssets();
  }
  void Terrain_ClearTiles() override {
    SpineRecord("Terrain_ClearTiles");
    WorldServices::Terrain_ClearTiles();
  }
  void Render_WarmTextures() override {
    SpineRecord("Render_WarmTextures");
    WorldServices::Render_WarmTextures();
  }
  void Render_Frame(int fade) override {
    SpineRecord("Render_Frame");
    WorldServices::Render_Frame(fade);
  }
  void Model_AnimateCastles() override {
    SpineRecord("Model_AnimateCastles");
    WorldServices::Model_AnimateCastles();
  }
  void Billboard_UpdateAll() override {
    SpineRecord("Billboard_UpdateAll");
    WorldServices::Billboard_UpdateAll();
  }
  void Decal_Age() override {
    SpineRecord("Decal_Age");
    WorldServices::Decal_Age();
  }
  void Shock_Propagate() override {
    SpineRecord("Shock_Propagate");
    WorldServices::Shock_Propagate();
  }
  void Model_UpdateBuildingStates() override {
    SpineRecord("Model_UpdateBuildingStates");
    WorldServices::Model_UpdateBuildingStates();
  }
  void Model_RebuildBuilding(int player, int piece) override {
    SpineRecord("Model_RebuildBuilding");
    WorldServices::Model_RebuildBuilding(player, piece);
  }
  void Model_RemoveBuilding(int player, int piece) override {
    SpineRecord("Model_RemoveBuilding");
    WorldServices::Model_RemoveBuilding(player, piece);
  }
  void Model_UpdateWallJoints(int player, int cellX, int cellZ, int depth) override {
    SpineRecord("Model_UpdateWallJoints");
    WorldServices::Model_UpdateWallJoints(player, cellX, cellZ, depth);
  }
  void Model_CreateRuin(int player, int ruin) override {
    SpineRecord("Model_CreateRuin");
    WorldServices::Model_CreateRuin(player, ruin);
  }
  void Model_RemoveRuin(int player, int ruin) override {
    SpineRecord("Model_RemoveRuin");
    WorldServices::Model_RemoveRuin(player, ruin);
  }
  void Model_CreateWeapon(int player, int slot) override {
    SpineRecord("Model_CreateWeapon");
    WorldServices::Model_CreateWeapon(player, slot);
  }
  void Model_RemoveWeapon(int player, int slot) override {
    SpineRecord("Model_RemoveWeapon");
    WorldServices::Model_RemoveWeapon(player, slot);
  }
  void Shadow_ApplyFrameAlpha(ObjectHandle object) override {
    SpineRecord("Shadow_ApplyFrameAlpha");
    WorldServices::Shadow_ApplyFrameAlpha(object);
  }
  int ShotFx_CreateNode(int flightAction) override {
    SpineRecord("ShotFx_CreateNode");
    return WorldServices::ShotFx_CreateNode(flightAction);
  }
  void ShotFx_UpdateNode(int flightAction) override {
    SpineRecord("ShotFx_UpdateNode");
    WorldServices::ShotFx_UpdateNode(flightAction);
  }
  void ShotFx_FreeNode(int flightAction) override {
    SpineRecord("ShotFx_FreeNode");
    WorldServices::ShotFx_FreeNode(flightAction);
  }
  int ShotFx_NoOp(int action) override {
    SpineRecord("ShotFx_NoOp");
    return WorldServices::ShotFx_NoOp(action);
  }
  void ShotFx_SpawnImpact(int impactAction) override {
    SpineRecord("ShotFx_SpawnImpact");
    WorldServices::ShotFx_SpawnImpact(impactAction);
  }
  void WeaponAnim_Pose(int player, int slot, int ticksSinceShot) override {
    SpineRecord("WeaponAnim_Pose");
    WorldServices::WeaponAnim_Pose(player, slot, ticksSinceShot);
  }
  void Shock_Add(int worldX, int worldZ, int amount) override {
    SpineRecord("Shock_Add");
    WorldServices::Shock_Add(worldX, worldZ, amount);
  }
  void Shock_Clear() override {
    SpineRecord("Shock_Clear");
    WorldServices::Shock_Clear();
  }
  void SpellRing_Start(int player, int piece, int spellKind) override {
    SpineRecord("SpellRing_Start");
    WorldServices::SpellRing_Start(player, piece, spellKind);
  }
  void Fx_SpawnLightning(int player, int piece) override {
    SpineRecord("Fx_SpawnLightning");
    WorldServices::Fx_SpawnLightning(player, piece);
  }
  void Fx_SpawnIcicle(int player, int worldX, int worldZ) override {
    SpineRecord("Fx_SpawnIcicle");
    WorldServices::Fx_SpawnIcicle(player, worldX, worldZ);
  }
  int Fire_Start(int worldX, int worldZ, int big) override {
    SpineRecord("Fire_Start");
    return WorldServices::Fire_Start(worldX, worldZ, big);
  }
  void Fire_EmitSmoke(BurnSpot* spot) override {
    SpineRecord("Fire_EmitSmoke");
    WorldServices::Fire_EmitSmoke(spot);
  }
  void Fire_End(int maximumSize) override {
    SpineRecord("Fire_End");
    WorldServices::Fire_End(maximumSize);
  }
  void Decal_StampScorch(int worldX, int worldZ, int radius, int halfRadius) override {
    SpineRecord("Decal_StampScorch");
    WorldServices::Decal_StampScorch(worldX, worldZ, radius, halfRadius);
  }
  int LandSprites_Add(int x, int height, int z, int layer) override {
    SpineRecord("LandSprites_Add");
    return WorldServices::LandSprites_Add(x, height, z, layer);
  }
  void LandSprites_Damage(int worldX, int worldZ, int radius, int damageClass) override {
    SpineRecord("LandSprites_Damage");
    WorldServices::LandSprites_Damage(worldX, worldZ, radius, damageClass);
  }
  void Walker_SpawnGroup(int player, int fromPiece, int unused, int count) override {
    SpineRecord("Walker_SpawnGroup");
    WorldServices::Walker_SpawnGroup(player, fromPiece, unused, count);
  }
  void Walker_TurnToTarget(int walker) override {
    SpineRecord("Walker_TurnToTarget");
    WorldServices::Walker_TurnToTarget(walker);
  }
};

class RecordingUi : public UiServices {
 public:
  void Screen_SetType(int type) override {
    SpineRecord("Screen_SetType");
    UiServices::Screen_SetType(type);
  }
  void Screen_OnKey(int key, int value) override {
    SpineRecord("Screen_OnKey");
    UiServices::Screen_OnKey(key, value);
  }
  void Popup_Init() override {
    SpineRecord("Popup_Init");
    UiServices::Popup_Init();
  }
  void Popup_Toggle() override {
    SpineRecord("Popup_Toggle");
    UiServices::Popup_Toggle();
  }
  void Popup_Rebuild(int force) override {
    SpineRecord("Popup_Rebuild");
    UiServices::Popup_Rebuild(force);
  }
  void Widget_HandleMouse() override {
    SpineRecord("Widget_HandleMouse");
    UiServices::Widget_HandleMouse();
  }
  void Widget_CallRightPressHook() override {
    SpineRecord("Widget_CallRightPressHook");
    UiServices::Widget_CallRightPressHook();
  }
  void Widget_CallRightReleaseHook() override {
    SpineRecord("Widget_CallRightReleaseHook");
    UiServices::Widget_CallRightReleaseHook();
  }
  void Hotkeys_Process() override {
    SpineRecord("Hotkeys_Process");
    UiServices::Hotkeys_Process();
  }
  void Setup_CloseScreens() override {
    SpineRecord("Setup_CloseScreens");
    UiServices::Setup_CloseScreens();
  }
  void Cursor_SelectNextWeapon() override {
    SpineRecord("Cursor_SelectNextWeapon");
    UiServices::Cursor_SelectNextWeapon();
  }
  void Cursor_ValidatePlacement() override {
    SpineRecord("Cursor_ValidatePlacement");
    UiServices::Cursor_ValidatePlacement();
  }
  void Cursor_Refresh() override {
    SpineRecord("Cursor_Refresh");
    UiServices::Cursor_Refresh();
  }
  void EventLog_Post(int message, int a, int b, int c) override {
    SpineRecord("EventLog_Post");
    UiServices::EventLog_Post(message, a, b, c);
  }
  void EventLog_Reset() override {
    SpineRecord("EventLog_Reset");
    UiServices::EventLog_Reset();
  }
  void ChatTicker_Reset() override {
    SpineRecord("ChatTicker_Reset");
    UiServices::ChatTicker_Reset();
  }
};

class RecordingFrontend : public FrontendServices {
 public:
  void MainMenu_LoadArt() override {
    SpineRecord("MainMenu_LoadArt");
    FrontendServices::MainMenu_LoadArt();
  }
  void MainMenu_FreeArt() override {
    SpineRecord("MainMenu_FreeArt");
    FrontendServices::MainMenu_FreeArt();
  }
  void MainMenu_Draw(int brightness) override {
    SpineRecord("MainMenu_Draw");
    FrontendServices::MainMenu_Draw(brightness);
  }
  void Movie_Play() override {
    SpineRecord("Movie_Play");
    FrontendServices::Movie_Play();
  }
  void WeaponShow_Load() override {
    SpineRecord("WeaponShow_Load");
    FrontendServices::WeaponShow_Load();
  }
  void WeaponShow_Draw(int brightness) override {
    SpineRecord("WeaponShow_Draw");
    FrontendServices::WeaponShow_Draw(brightness);
  }
  void WeaponShow_Free() override {
    SpineRecord("WeaponShow_Free");
    FrontendServices::WeaponShow_Free();
  }
  void LoadingScreen_Show(int unused) override {
    SpineRecord("LoadingScreen_Show");
    FrontendServices::LoadingScreen_Show(unused);
  }
  void ResultScreen_Load() override {
    SpineRecord("ResultScreen_Load");
    FrontendServices::ResultScreen_Load();
  }
  void ResultScreen_DrawOutcome() override {
    SpineRecord("ResultScreen_DrawOutcome");
    FrontendServices::ResultScreen_DrawOutcome();
  }
  void ResultScreen_DrawStats() override {
    SpineRecord("ResultScreen_DrawStats");
    FrontendServices::ResultScreen_DrawStats();
  }
  void ResultScreen_Free() override {
    SpineRecord("ResultScreen_Free");
    FrontendServices::ResultScreen_Free();
  }
  void MedalScreen_Load() override {
    SpineRecord("MedalScreen_Load");
    FrontendServices::MedalScreen_Load();
  }
  void MedalScreen_Draw() override {
    SpineRecord("MedalScreen_Draw");
    FrontendServices::MedalScreen_Draw();
  }
  void MedalScreen_Free() override {
    SpineRecord("MedalScreen_Free");
    FrontendServices::MedalScreen_Free();
  }
  void Slideshow_ShowStartup() override {
    SpineRecord("Slideshow_ShowStartup");
    FrontendServices::Slideshow_ShowStartup();
  }
  void Slideshow_ShowIdle() override {
    SpineRecord("Slideshow_ShowIdle");
    FrontendServices::Slideshow_ShowIdle();
  }
  void Slideshow_ShowExit() override {
    SpineRecord("Slideshow_ShowExit");
    FrontendServices::Slideshow_ShowExit();
  }
  void Setup_ApplyDefaultPreset() override {
    SpineRecord("Setup_ApplyDefaultPreset");
    FrontendServices::Setup_ApplyDefaultPreset();
  }
  void Setup_SaveCustomOptions() override {
    SpineRecord("Setup_SaveCustomOptions");
    FrontendServices::Setup_SaveCustomOptions();
  }
  void Setup_SaveLobbyOptions() override {
    SpineRecord("Setup_SaveLobbyOptions");
    FrontendServices::Setup_SaveLobbyOptions();
  }
  void Setup_RestoreLobbyOptions() override {
    SpineRecord("Setup_RestoreLobbyOptions");
    FrontendServices::Setup_RestoreLobbyOptions();
  }
  int Setup_GetGameType() override {
    SpineRecord("Setup_GetGameType");
    return FrontendServices::Setup_GetGameType();
  }
  int Setup_GetTypeOption(int kind) override {
    SpineRecord("Setup_GetTypeOption");
    return FrontendServices::Setup_GetTypeOption(kind);
  }
  void Setup_ApplySlotMultipliers() override {
    SpineRecord("Setup_ApplySlotMultipliers");
    FrontendServices::Setup_ApplySlotMultipliers();
  }
  void Lobby_Free() override {
    SpineRecord("Lobby_Free");
    FrontendServices::Lobby_Free();
  }
};

class RecordingSound : public SoundServices {
 public:
  void Sound_Init() override {
    SpineRecord("Sound_Init");
    SoundServices::Sound_Init();
  }
  void Sound_Shutdown() override {
    SpineRecord("Sound_Shutdown");
    SoundServices::Sound_Shutdown();
  }
  void Sound_Update() override {
    SpineRecord("Sound_Update");
    SoundServices::Sound_Update();
  }
  void Sound_ResetEmitters() override {
    SpineRecord("Sound_ResetEmitters");
    SoundServices::Sound_ResetEmitters();
  }
  void Sound_StopAll() override {
    SpineRecord("Sound_StopAll");
    SoundServices::Sound_StopAll();
  }
  void Music_Open(int track) override {
    SpineRecord("Music_Open");
    SoundServices::Music_Open(track);
  }
  void Music_Play() override {
    SpineRecord("Music_Play");
    SoundServices::Music_Play();
  }
  void Music_Close() override {
    SpineRecord("Music_Close");
    SoundServices::Music_Close();
  }
  void Music_SetVolume(int volume) override {
    SpineRecord("Music_SetVolume");
    SoundServices::Music_SetVolume(volume);
  }
  void Speech_SetVolume(int volume) override {
    SpineRecord("Speech_SetVolume");
    SoundServices::Speech_SetVolume(volume);
  }
  void Speech_Play(int entry) override {
    SpineRecord("Speech_Play");
    SoundServices::Speech_Play(entry);
  }
  void Sound_PlaySample(int sample) override {
    SpineRecord("Sound_PlaySample");
    SoundServices::Sound_PlaySample(sample);
  }
  void Sound_PlayWeaponFire(int flightAction) override {
    SpineRecord("Sound_PlayWeaponFire");
    SoundServices::Sound_PlayWeaponFire(flightAction);
  }
  void Sound_TrackShot(int flightAction) override {
    SpineRecord("Sound_TrackShot");
    SoundServices::Sound_TrackShot(flightAction);
  }
  void Sound_PlayImpact(int flightAction) override {
    SpineRecord("Sound_PlayImpact");
    SoundServices::Sound_PlayImpact(flightAction);
  }
  void Sound_PlayCollapse(int player, int slot, int isWeapon) override {
    SpineRecord("Sound_PlayCollapse");
    SoundServices::Sound_PlayCollapse(player, slot, isWeapon);
  }
  void Sound_PlayCrystals(int worldX, int worldY, int worldZ) override {
    SpineRecord("Sound_PlayCrystals");
    SoundServices::Sound_PlayCrystals(worldX, worldY, worldZ);
  }
  void Sound_UpdateTurnLoop(int player, int slot) override {
    SpineRecord("Sound_UpdateTurnLoop");
    SoundServices::Sound_UpdateTurnLoop(player, slot);
  }
  void Comment_Say(int comment, const char* speechKey, int variants, int priorityClass) override {
    SpineRecord("Comment_Say");
    SoundServices::Comment_Say(comment, speechKey, variants, priorityClass);
  }
  void Comment_Situation() override {
    SpineRecord("Comment_Situation");
    SoundServices::Comment_Situation();
  }
  void Comment_WeaponHit(int shooter, int owner, int weaponKind) override {
    SpineRecord("Comment_WeaponHit");
    SoundServices::Comment_WeaponHit(shooter, owner, weaponKind);
  }
  void Comment_ShotResult(int flightAction) override {
    SpineRecord("Comment_ShotResult");
    SoundServices::Comment_ShotResult(flightAction);
  }
  void Comment_BuildingEvent(int shooter, int owner, int pieceKind) override {
    SpineRecord("Comment_BuildingEvent");
    SoundServices::Comment_BuildingEvent(shooter, owner, pieceKind);
  }
};

class RecordingSession : public SessionServices {
 public:
  void Net_InitConnections() override {
    SpineRecord("Net_InitConnections");
    SessionServices::Net_InitConnections();
  }
  void Net_QueryOwnAddress() override {
    SpineRecord("Net_QueryOwnAddress");
    SessionServices::Net_QueryOwnAddress();
  }
  void Net_ExitCleanup() override {
    SpineRecord("Net_ExitCleanup");
    SessionServices::Net_ExitCleanup();
  }
  void Net_EndSession() override {
    SpineRecord("Net_EndSession");
    SessionServices::Net_EndSession();
  }
  void Net_SetupMatch() override {
    SpineRecord("Net_SetupMatch");
    SessionServices::Net_SetupMatch();
  }
  void Net_PrepareGameSetup() override {
    SpineRecord("Net_PrepareGameSetup");
    SessionServices::Net_PrepareGameSetup();
  }
  void Net_SendGameSetup() override {
    SpineRecord("Net_SendGameSetup");
    SessionServices::Net_SendGameSetup();
  }
  void Net_WaitForSetup() override {
    SpineRecord("Net_WaitForSetup");
    SessionServices::Net_WaitForSetup();
  }
  void Net_WaitAllReady() override {
    SpineRecord("Net_WaitAllReady");
    SessionServices::Net_WaitAllReady();
  }
  void Net_ReportReadyAndWait() override {
    SpineRecord("Net_ReportReadyAndWait");
    SessionServices::Net_ReportReadyAndWait();
  }
  void Net_SendGameOver() override {
    SpineRecord("Net_SendGameOver");
    SessionServices::Net_SendGameOver();
  }
  void Results_FillFromPlayers() override {
    SpineRecord("Results_FillFromPlayers");
    SessionServices::Results_FillFromPlayers();
  }
  void Net_CollectResults() override {
    SpineRecord("Net_CollectResults");
    SessionServices::Net_CollectResults();
  }
  void Net_ExchangeResults() override {
    SpineRecord("Net_ExchangeResults");
    SessionServices::Net_ExchangeResults();
  }
  void Net_PollAndReleaseTurn() override {
    SpineRecord("Net_PollAndReleaseTurn");
    SessionServices::Net_PollAndReleaseTurn();
  }
  void CancelFilter_Add(int ownerValue, int ownerMask, int slotValue, int slotMask) override {
    SpineRecord("CancelFilter_Add");
    SessionServices::CancelFilter_Add(ownerValue, ownerMask, slotValue, slotMask);
  }
  void CancelFilter_Reset() override {
    SpineRecord("CancelFilter_Reset");
    SessionServices::CancelFilter_Reset();
  }
  void CancelFilter_Expire() override {
    SpineRecord("CancelFilter_Expire");
    SessionServices::CancelFilter_Expire();
  }
  void Net_SendStatSamples() override {
    SpineRecord("Net_SendStatSamples");
    SessionServices::Net_SendStatSamples();
  }
  void Net_SendOwnStatSample() override {
    SpineRecord("Net_SendOwnStatSample");
    SessionServices::Net_SendOwnStatSample();
  }
  void Net_SendAllWeaponTargets() override {
    SpineRecord("Net_SendAllWeaponTargets");
    SessionServices::Net_SendAllWeaponTargets();
  }
  void Net_SendOwnWeaponTargets() override {
    SpineRecord("Net_SendOwnWeaponTargets");
    SessionServices::Net_SendOwnWeaponTargets();
  }
  void NetEvent_Build(int player, int kind, int x, int z, int rotation) override {
    SpineRecord("NetEvent_Build");
    SessionServices::NetEvent_Build(player, kind, x, z, rotation);
  }
  void NetEvent_Repair(int player, int piece, int hitPoints) override {
    SpineRecord("NetEvent_Repair");
    SessionServices::NetEvent_Repair(player, piece, hitPoints);
  }
  void NetEvent_Upgrade(int player, int fromKind, int toKind) override {
    SpineRecord("NetEvent_Upgrade");
    SessionServices::NetEvent_Upgrade(player, fromKind, toKind);
  }
  void NetEvent_Research(int player, int item) override {
    SpineRecord("NetEvent_Research");
    SessionServices::NetEvent_Research(player, item);
  }
  void NetEvent_CancelResearch(int player, int reason) override {
    SpineRecord("NetEvent_CancelResearch");
    SessionServices::NetEvent_CancelResearch(player, reason);
  }
  void NetEvent_SendGold(int player, int target, int amount) override {
    SpineRecord("NetEvent_SendGold");
    SessionServices::NetEvent_SendGold(player, target, amount);
  }
  void NetEvent_Fire(int player, int slot) override {
    SpineRecord("NetEvent_Fire");
    SessionServices::NetEvent_Fire(player, slot);
  }
  void NetEvent_Demolish(int player, int kind, int index) override {
    SpineRecord("NetEvent_Demolish");
    SessionServices::NetEvent_Demolish(player, kind, index);
  }
  void NetEvent_CastSpell(int player, int target, int spell, int count) override {
    SpineRecord("NetEvent_CastSpell");
    SessionServices::NetEvent_CastSpell(player, target, spell, count);
  }
  void NetEvent_SetHeading(int player, int slot, int value) override {
    SpineRecord("NetEvent_SetHeading");
    SessionServices::NetEvent_SetHeading(player, slot, value);
  }
};
