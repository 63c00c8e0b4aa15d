// The shop's turning 3D previews: the highlighted building, weapon, spell, research item or gold
// carrier built as a small tree of tagged nodes in the interface world, placed by screen width,
// and drawn over the shop panel with a fixed 640 x 480 projection.
#pragma once

#include <cstdint>

#include "game/widgets/shop_preview_scene.h"
#include "renderer/include/prs_types.h"

namespace ui {

constexpr uint32_t kObjectTag = 0xB1EC000u;
constexpr int kNoPreview = -1;

// The item whose preview stands in the interface world (kNoPreview before the first).
extern int32_t g_ShopPreviewItem;

// Where a preview stands for a layout column (0-5): position (z the distance) and first angle.
struct PreviewPlace {
  float x, y, z, angle;
};
PreviewPlace ShopPreview_BuildingPlace(int kind, int layout);
PreviewPlace ShopPreview_WeaponPlace(int kind, int layout);
PreviewPlace ShopPreview_SpellPlace(bool withSpell, int layout);
PreviewPlace ShopPreview_ResearchPlace(int item, int layout);
PreviewPlace ShopPreview_CarrierPlace(int layout);

// A research item's model (90-109): its number and type (0 building, 1 weapon, 2 a mesh); false
// outside the items.
bool ShopPreview_ResearchModel(int item, int* model, int* type);
// The mesh of a spell's symbol (110-125): 272 + its offset; 272 outside the spells.
int ShopPreview_SpellMesh(int item);

void ShopPreview_ShowBuilding(int kind);
void ShopPreview_ShowWeapon(int kind);
void ShopPreview_ShowSpell(int item);
void ShopPreview_ShowResearch(int item);
void ShopPreview_ShowCarrier(int item);
void ShopPreview_Draw();
// Frees the preview tree and forgets its item (the shop was left, or the level ends).
void ShopPreview_Release();

}  // namespace ui
