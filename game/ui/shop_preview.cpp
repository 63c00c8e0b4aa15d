/*
 * Builds the small node tree that shows a shop item and draws it in the interface world. A Show
 * routine checks that world, records the item in g_ShopPreviewItem, adds tagged nodes and places
 * the root by kind and layout column. None of them frees the former tree, so the caller must
 * release it first. ShopPreview_Draw makes the interface world active for its own pass and then
 * hands back the previous world and the display size.
 */
#include "game/ui/shop_preview.h"

#include <initializer_list>

#include "game/core/display_modes.h"
#include "game/sim/kind_tables.h"
#include "game/sim/sim_state.h"
#include "game/ui/hud_draw.h"
#include "game/ui/ray_pick.h"
#include "renderer/include/prismara.h"
#include "renderer/include/prs_scene_types.h"

namespace ui {

// Starts at a value no row uses for a spell, since item 0 is a real preview there and must still
// count as a change.
int32_t g_ShopPreviewItem = kNoPreview;

namespace {

constexpr int kSpellBaseMesh = 271;

// Clamps a mode index outside the six layout columns to the nearest one, so -1 gives 0 and 9 gives
// 5.
int Column(int layout) { return layout < 0 ? 0 : (layout > 5 ? 5 : layout); }
bool Wide(int layout) { return Column(layout) >= 2; }

int Local() { return g_Sim.localPlayer & 3; }

// A new tagged node under the parent, shown and drawn by the game (bits 0 and 1), not by the
// renderer's own pass (bit 2).
ObjectHandle NewNode(ObjectHandle parent, int tag) {
  ObjectHandle o = prs_AddNullObject(parent, 0.0f, 0.0f, 0.0f, 0, 10000.0f);
  if (o == nullptr) return nullptr;
  // The tag's low 11 bits are zero in kObjectTag, so the mesh number fits in without disturbing
  // it: 271 (0x10F) gives 0xB1EC10F.
  o->value = static_cast<int32_t>(kObjectTag | static_cast<uint32_t>(tag & 0x7FF));
  o->flags = (o->flags | 3u) & ~4u;
  return o;
}

// Sets only the first rotation and leaves the other two axes to the per-frame turning. A null node
// is ignored, so a failed NewNode can be passed straight in.
void Place(ObjectHandle o, const PreviewPlace& p) {
  if (o == nullptr) return;
  o->translation[0] = p.x;
  o->translation[1] = p.y;
  o->translation[2] = p.z;
  o->rotations[0].angle = p.angle;
}

}  // namespace

PreviewPlace ShopPreview_BuildingPlace(int kind, int layout) {
  const bool wide = Wide(layout);
  if (kind == kinds::kFarmhouse)
    return wide ? PreviewPlace{-7.8f, -1.0f, 60.0f, 0.3f} : PreviewPlace{-5.8f, 1.0f, 60.0f, 0.3f};
  if (kind == kinds::kWindmill)
    return wide ? PreviewPlace{-16.8f, 3.0f, 130.0f, 0.3f}
                : PreviewPlace{-12.6f, 6.0f, 130.0f, 0.3f};
  // Walls, towers, gates and the other buildings.
  return wide ? PreviewPlace{-17.0f, 5.6f, 135.0f, 0.3f} : PreviewPlace{-12.7f, 5.6f, 135.0f, 0.3f};
}

PreviewPlace ShopPreview_WeaponPlace(int kind, int layout) {
  // The order of the tests matters: the far group is picked first, then the catapult, and what
  // remains gets the common place.
  const bool wide = Wide(layout);
  // Kind 17 and the last row (the kinds past the weapons and units) stand further back.
  if (kind == kinds::kSuperweapon || kinds::WeaponIndex(kind) >= kinds::kWeaponKindCount)
    return wide ? PreviewPlace{-10.3f, -1.5f, 80.0f, 0.3f} : PreviewPlace{-7.7f, 1.0f, 80.0f, 0.3f};
  if (kind == kinds::kCatapult)
    return wide ? PreviewPlace{-4.3f, -0.5f, 33.0f, 0.3f} : PreviewPlace{-3.2f, 0.0f, 33.0f, 0.3f};
  return wide ? PreviewPlace{-8.0f, 0.0f, 60.0f, 0.3f} : PreviewPlace{-6.0f, 0.0f, 60.0f, 0.3f};
}

PreviewPlace ShopPreview_SpellPlace(bool withSpell, int layout) {
  const int c = Column(layout);
  const float y = withSpell ? 0.8f : -1.2f;
  // From column 3 on, both the height and the distance change, so the y chosen above serves
  // columns 0 to 2 only. Column 2 with a symbol gives y 0.8 at distance 45; column 4 gives 1.0 at
  // 50.
  if (c >= 3) return PreviewPlace{-5.85f, withSpell ? 1.0f : -0.7f, 50.0f, 0.6f};
  return PreviewPlace{c >= 2 ? -5.7f : -4.3f, y, 45.0f, 0.6f};
}

PreviewPlace ShopPreview_ResearchPlace(int item, int layout) {
  const bool wide = Wide(layout);
  if (item == 91)
    return wide ? PreviewPlace{-4.8f, 0.9f, 37.0f, 0.3f} : PreviewPlace{-3.6f, 1.9f, 37.0f, 0.3f};
  return wide ? PreviewPlace{-6.0f, -1.0f, 45.0f, 0.3f} : PreviewPlace{-4.5f, 0.0f, 45.0f, 0.3f};
}

PreviewPlace ShopPreview_CarrierPlace(int layout) {
  const int c = Column(layout);
  // Columns 3 to 5 differ from column 2 only in distance, 98 against 90.
  if (c >= 3) return PreviewPlace{-11.3f, 4.0f, 98.0f, 0.3f};
  if (c >= 2) return PreviewPlace{-11.3f, 4.0f, 90.0f, 0.3f};
  return PreviewPlace{-8.72f, 5.5f, 90.0f, 0.3f};
}

bool ShopPreview_ResearchModel(int item, int* model, int* type) {
  static constexpr int16_t kModel[16] = {52, 282, 275, 47, 17, 283, 284, 0,
                                         44, 48,  36,  45, 37, 38,  49,  50};
  static constexpr uint8_t kType[16] = {1, 2, 2, 1, 0, 2, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  if (item < 90 || item > 109) return false;
  // Items past the 16 table entries, 106 to 109, share mesh 285. Item 94 has index 4 and gives
  // model 17 of type 0. The outputs stay untouched when the item is refused.
  const int i = item - 90;
  *model = i < 16 ? kModel[i] : 285;
  *type = i < 16 ? kType[i] : 2;
  return true;
}

int ShopPreview_SpellMesh(int item) {
  static constexpr uint8_t kOffset[16] = {0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2};
  if (item < 110 || item > 125) return 272;
  // Item 114 has offset 1 and gives mesh 273; item 122 has offset 2 and gives 274.
  return 272 + kOffset[item - 110];
}

void ShopPreview_ShowBuilding(int kind) {
  WorldHandle world = Preview_World();
  if (world == nullptr || kind < 0 || kind > kinds::kZeppelinShape || !Preview_HasModel(kind))
    return;
  // Recorded only after the checks but before the node exists, so a failed node is not tried again
  // every frame for the same item.
  g_ShopPreviewItem = kind;
  ObjectHandle node = NewNode(world, kind);
  if (node == nullptr) return;
  Preview_AddAttachments(kind, Local(), node, world);
  Place(node, ShopPreview_BuildingPlace(kind, g_Display.modeIndex));
}

void ShopPreview_ShowWeapon(int kind) {
  WorldHandle world = Preview_World();
  // The upper end of the weapon range is included, and the superweapon is admitted by a test of
  // its own.
  if (world == nullptr ||
      !((kind >= kinds::kFirstWeapon && kind <= kinds::kKindCount) ||
        kind == kinds::kSuperweapon) ||
      !Preview_HasModel(kind))
    return;
  g_ShopPreviewItem = kind;
  ObjectHandle node = NewNode(world, kind);
  if (node == nullptr) return;
  Preview_AssembleWeapon(kind, Local(), node);
  Place(node, ShopPreview_WeaponPlace(kind, g_Display.modeIndex));
}

void ShopPreview_ShowSpell(int item) {
  WorldHandle world = Preview_World();
  if (world == nullptr) return;
  g_ShopPreviewItem = item;
  ObjectHandle root = NewNode(world, kSpellBaseMesh);
  Place(root, ShopPreview_SpellPlace(item != 0, g_Display.modeIndex));
  // Item 0 shows the base alone. Other items hang the symbol and three more meshes below the base,
  // so placing the root places them all.
  if (item == 0 || root == nullptr) return;
  for (int mesh : {ShopPreview_SpellMesh(item), 268, 269, 270}) NewNode(root, mesh);
}

void ShopPreview_ShowResearch(int item) {
  WorldHandle world = Preview_World();
  int model = 0, type = 0;
  if (world == nullptr || !ShopPreview_ResearchModel(item, &model, &type)) return;
  g_ShopPreviewItem = item;
  ObjectHandle node = nullptr;
  // A plain mesh needs no model check. Types 0 and 1 do, and without a model the node stays null:
  // nothing is shown, yet the item counts as handled.
  if (type == 2) {
    node = NewNode(world, model);
  } else if (Preview_HasModel(model)) {
    node = NewNode(world, model);
    if (node != nullptr && type == 0) Preview_AddAttachments(model, Local(), node, world);
    if (node != nullptr && type == 1) Preview_AssembleWeapon(model, Local(), node);
  }
  Place(node, ShopPreview_ResearchPlace(item, g_Display.modeIndex));
}

void ShopPreview_ShowCarrier(int item) {
  WorldHandle world = Preview_World();
  if (world == nullptr) return;
  // The model is the same for any item; the number is kept only so that the panel can tell when to
  // rebuild.
  g_ShopPreviewItem = item;
  Place(NewNode(world, kinds::kCarrier), ShopPreview_CarrierPlace(g_Display.modeIndex));
}

void ShopPreview_Draw() {
  WorldHandle world = Preview_World();
  if (world == nullptr) return;
  prs_ClearBuffer(2, 0xFFFFFF00u, 0);
  WorldHandle previous = prs_SetActiveWorld(world);
  // The fixed size lets the place tables work with a few columns instead of every display size.
  prs_SetScreenDimensions(0, 0, 640, 480, kHudNear, kHudFar);
  prs_Begin3D();
  prs_DrawScene(nullptr);
  prs_Finish3D();
  prs_SetZWrite(1);
  prs_SetZoomFactor(kViewZoom, kViewZoom);
  prs_SetZBufferMode(0);
  prs_SetConstantColor(0xFFFFFFFFu);
  prs_SetBlendMode(1);
  prs_SetRenderDest(reinterpret_cast<TextureHandle>(-1));
  // Tagged nodes are kept out of the renderer's own pass, so the scene drawn above does not show
  // them; this call does.
  Preview_DrawMeshes(world->firstChild[0], Local());
  prs_SetZoomFactor(kViewZoom, kViewZoom);
  // Puts the real display size back, without which later drawing would keep the 640 x 480
  // projection.
  prs_SetScreenDimensions(0, 0, g_Display.width, g_Display.height, kHudNear, kHudFar);
  // The game's 3D view goes on in its own world.
  if (previous != nullptr) prs_SetActiveWorld(previous);
}

void ShopPreview_Release() {
  WorldHandle world = Preview_World();
  if (world != nullptr && world->firstChild[0] != nullptr)
    Preview_ReleaseTree(world->firstChild[0]);
  // Reset even when there is no world or tree, so the next item shown is built anew.
  g_ShopPreviewItem = kNoPreview;
}

}  // namespace ui
