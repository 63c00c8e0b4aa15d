// The sound calls these; each forwards to the presentation's services in force.
#include "game/widgets/sound_scene_services.h"

ZW_SEAM_DEFINE(SoundSceneServices, ZW_SOUND_SCENE_SERVICES, Sound_InstallScene)
