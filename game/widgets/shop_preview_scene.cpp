/*
 * Backs the seam that the shop preview calls go through.
 */
#include "game/widgets/shop_preview_scene.h"

ZW_SEAM_DEFINE(ShopPreviewScene, ZW_SHOP_PREVIEW_SCENE, ShopPreviewScene_Install)
