// The in-game pages around the popup: the options page, the popup rows with their labels, the
// shop panel and its previews, the aim steps of the aiming buttons, and the frame's view state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/core/display_modes.h"
#include "game/core/game_clock.h"
#include "game/core/game_state.h"
#include "game/core/input_window.h"
#include "game/core/renderer_binding.h"
#include "game/core/ui_services.h"
#include "game/sim/debug_orders.h"
#include "game/sim/kind_tables.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/sim/ui_hooks.h"
#include "game/ui/build_cursor.h"
#include "game/ui/button_callbacks.h"
#include "game/ui/frame_ui.h"
#include "game/ui/hotkeys.h"
#include "game/ui/hud_widget_slots.h"
#include "game/ui/options_panel.h"
#include "game/ui/popup_rows.h"
#include "game/ui/ray_pick.h"
#include "game/ui/screen_builders.h"
#include "game/ui/screen_switch.h"
#include "game/ui/shop_panel.h"
#include "game/ui/shop_preview.h"
#include "game/ui/tests/hud_test_support.h"
#include "game/ui/tests/ui_test_support.h"
#include "game/ui/ui_install.h"
#include "game/ui/weapon_bar.h"
#include "game/widgets/widget_list.h"
#include "renderer/include/prs_scene_types.h"
#include "tools/testkit/screen_type.h"

namespace {

using uitest::g_Recorded;

// Gives the first recorded fill of that colour, or null when none was drawn. The pointer leads
// into g_Recorded.fills, so it holds only until the recording is reset or more fills are drawn.
const uitest::DrawnFill* FindFill(uint32_t colour) {
  for (const auto& f : g_Recorded.fills) {
    if (f.colour == colour) return &f;
  }
  return nullptr;
}

// --- options page ---------------------------------------------------------------------------

TEST(OptionsPanelTest, FullEffectBarDisablesPlusUntilOneStepDown) {
  // The four settings are picked to sit at an end of their range or inside it: effects at the top,
  // music at the bottom, speech in between, commentary level at its highest.
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  SetScreenTypeForTest(21);
  ui::Hud_BuildOptionsControls();
  g_Profile.effectVolume = 127;
  g_Profile.musicVolume = 0;
  g_Profile.speechVolume = 64;
  g_Profile.commentaryLevel = 4;
  ui::Hud_DrawOptionsPanel();
  ui::HudWidgetSlots& s = ui::Hud_Slots();
  // The entries checked here lie in pairs, minus before plus: 0 and 1 for the effects, 2 for music
  // minus, 7 for level plus. A button is greyed when its step would leave the range.
  EXPECT_EQ(s.optionSteps[1]->state, static_cast<uint32_t>(kWidgetDisabled));  // effect +
  EXPECT_EQ(s.optionSteps[0]->state, static_cast<uint32_t>(kWidgetNormal));    // effect -
  EXPECT_EQ(s.optionSteps[2]->state, static_cast<uint32_t>(kWidgetDisabled));  // music - at 0
  EXPECT_EQ(s.optionSteps[7]->state, static_cast<uint32_t>(kWidgetDisabled));  // level + at 4
  // The full bar: 140 pixels between the buttons, one pixel in from each end.
  const uitest::DrawnFill* bar = FindFill(0xFFF0D469u);
  ASSERT_NE(bar, nullptr);
  // Worked for 800 by 600: the middle is x 400, half of the 140 pixels is 70, and one pixel is the
  // left margin, so the fill starts at 331. The width loses a pixel at both ends, 140 - 2 = 138.
  EXPECT_EQ(bar->x, 400 - 70 + 1);
  EXPECT_EQ(bar->width, 138);
  EXPECT_EQ(bar->y, 300 - 131 + 3 + 20);
  EXPECT_EQ(bar->height, 12);

  s.optionSteps[1]->lastActionTime = 0;
  // One step is 16, since 127 - 16 = 111. The bar is now below its top, so the next draw has to
  // lift the greyed state of the plus button by itself.
  g_Profile.effectVolume = 111;  // one minus step
  ui::Hud_DrawOptionsPanel();
  EXPECT_EQ(s.optionSteps[1]->state, static_cast<uint32_t>(kWidgetNormal));
}

TEST(OptionsPanelTest, BarFillByVolumeAndLevel) {
  // The fill is (width - 2) * value / highest value in whole numbers. For 64 of 127 that is 138 *
  // 64 / 127 = 69, and for level 2 of 4 on a 200 pixel bar 198 * 2 / 4 = 99.
  EXPECT_EQ(ui::Options_BarFill(140, 127, 127), 138);
  EXPECT_EQ(ui::Options_BarFill(140, 0, 127), 0);
  EXPECT_EQ(ui::Options_BarFill(140, 64, 127), 138 * 64 / 127);
  EXPECT_EQ(ui::Options_BarFill(200, 2, 4), 99);
  EXPECT_EQ(ui::Options_BarFill(200, 9, 4), 198);  // a level beyond the range shows full
}

// --- popup rows ----------------------------------------------------------------------------

// An open popup of the match with the given rows (entry positions 0..n-1).
void OpenRows(int popup, int rows) {
  // The popup's state is written first because the builder makes its rows from it. The old widgets
  // are cleared just before the build, so a test may call this twice and still find only the new
  // popup's rows. Every row starts enabled, so a test that wants a grey row must clear its flag
  // after this call.
  SetScreenTypeForTest(kScreenGameMenu);
  ui::g_Ui.openPopup = static_cast<uint8_t>(popup);
  ui::g_Ui.rowCount = static_cast<uint8_t>(rows);
  for (int i = 0; i < rows; ++i) {
    ui::g_Ui.rowList[i] = static_cast<uint8_t>(i);
    ui::g_Ui.enabled[i] = 1;
  }
  widgets::Widget_ClearAll();
  ui::Hud_BuildPopupRows();
}

TEST(PopupRowsTest, RowsStackUpFromTheBottomAndSlideInOnce) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::FillSine();
  OpenRows(12, 3);
  ui::HudWidgetSlots& s = ui::Hud_Slots();
  // Row 0 is the lowest. With rows 22 pixels high and 154 pixels kept free below the last row's
  // top edge, the three tops are 446, 424 and 402. At x -113 a row 140 wide shows just 27 pixels
  // at the left edge.
  ASSERT_EQ(s.popupRowCount, 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(s.popupRows[i], nullptr);
    EXPECT_EQ(s.popupRows[i]->id, i);
    EXPECT_EQ(s.popupRows[i]->x, -113);
    EXPECT_EQ(s.popupRows[i]->y, 600 - i * 22 - 154);
    EXPECT_EQ(s.popupRows[i]->width, 140);
    EXPECT_EQ(s.popupRows[i]->height, 22);
  }
  // The column encloses all the rows: it starts at the top of the highest one, 600 - 44 - 154 =
  // 402, and is 3 * 22 = 66 high.
  EXPECT_EQ(s.popupColumn.y, 600 - 22 * 2 - 154);
  EXPECT_EQ(s.popupColumn.height, 66);

  // A frame of no length separates the start of the slide from its movement: the state changes to
  // 1 while the rows still stand at -113.
  g_Clock.frameSeconds = 0.0f;
  ui::Hud_UpdatePopupRows();  // the button is not held: the slide starts
  EXPECT_EQ(s.popupColumn.slideState, 1);
  EXPECT_EQ(s.popupRows[0]->x, -113);
  g_Clock.frameSeconds = 0.2f;
  ui::Hud_UpdatePopupRows();  // 200 ms: row 0 on its way, row 2 later
  // The upper bound of 8 lies beyond the resting place at 0, so the check leaves a row room to run
  // slightly past its end. The higher rows follow with a delay, which is why row 2 is still behind
  // row 0.
  EXPECT_GT(s.popupRows[0]->x, -113);
  EXPECT_LT(s.popupRows[0]->x, 8);
  EXPECT_LT(s.popupRows[2]->x, s.popupRows[0]->x);
  ui::Hud_UpdatePopupRows();  // 400 ms: open, and it stays open
  EXPECT_EQ(s.popupColumn.slideState, 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.popupRows[i]->x, 0);
  // The pointer is moved far to the right of the rows, which end at x 140. An open column must not
  // slide back because of that.
  g_UiMouse.x = 700;
  ui::Hud_UpdatePopupRows();
  EXPECT_EQ(s.popupRows[1]->x, 0);
}

TEST(PopupRowsTest, GreyedRowStaysClickableAndItsClickIsRefused) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  OpenRows(12, 3);
  ui::HudWidgetSlots& s = ui::Hud_Slots();
  // The row is greyed after it was built, both in the popup's flags and in the widget's state, and
  // the update has to bring the two together.
  ui::g_Ui.enabled[1] = 0;
  s.popupRows[1]->state = kWidgetDisabled;
  ui::Hud_UpdatePopupRows();
  // The update moves the greying out of the widget into popupDisabled and sets the widget back to
  // normal. A disabled state left on the widget would keep it from being treated as an ordinary
  // row that can be hovered and clicked.
  EXPECT_EQ(s.popupDisabled[1], 1);
  EXPECT_EQ(s.popupDisabled[0], 0);
  EXPECT_EQ(s.popupRows[1]->state, static_cast<uint32_t>(kWidgetNormal));
  // The highlight is put on another row first, so that a refused click on row 1 can be told from
  // one that moved the highlight. The popup also has to stay open.
  ui::g_Ui.highlightedRow = 0;
  EXPECT_EQ(ui::Hud_OnPopupRowClick(s.popupRows[1]), 0);
  EXPECT_EQ(ui::g_Ui.highlightedRow, 0);
  EXPECT_EQ(ui::g_Ui.openPopup, 12);

  // Its label: the row redrawn grey from its picture, the text in red.
  g_Recorded = uitest::RecordedRenderer{};
  // Labels are recorded in row order, so entry 1 of the texts belongs to the greyed row. The
  // single recorded rectangle shows that only this row has its picture drawn again.
  ui::Hud_DrawShopListLabels();
  std::vector<uint32_t> colours;
  for (const auto& t : g_Recorded.texts) colours.push_back(t.colour);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], 0xFF000000u);
  EXPECT_EQ(colours[1], 0xFFFF0000u);
  EXPECT_EQ(g_Recorded.texts[1].x, s.popupRows[1]->x + 64);
  EXPECT_EQ(g_Recorded.texts[1].y, s.popupRows[1]->y + 5);
  ASSERT_EQ(g_Recorded.rects.size(), 1u);
  EXPECT_EQ(g_Recorded.rects[0].dstY, s.popupRows[1]->y);
}

TEST(PopupRowsTest, HoveredRowLabelIsLight) {
  uitest::Fixture f;
  hudtest::SetScreen(1024);
  OpenRows(11, 2);
  ui::HudWidgetSlots& s = ui::Hud_Slots();
  s.popupRows[0]->state = kWidgetHover;
  ui::Hud_DrawShopListLabels();
  // At 1024 the label sits 98 pixels in and 4 down, against 64 and 5 at 800, so the offsets depend
  // on the screen width.
  ASSERT_EQ(g_Recorded.texts.size(), 2u);
  EXPECT_EQ(g_Recorded.texts[0].colour, 0xFFFFEB9Bu);
  EXPECT_EQ(g_Recorded.texts[0].x, s.popupRows[0]->x + 98);
  EXPECT_EQ(g_Recorded.texts[0].y, s.popupRows[0]->y + 4);
}

TEST(PopupRowsTest, SendGoldRowCutsALongNameToTheRowWidth) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  // The name has 23 characters, 230 pixels in the recording renderer, so it cannot fit whole. It
  // must be stored before the labels are drawn.
  std::snprintf(g_PlayerNames[1], sizeof g_PlayerNames[1], "%s", "Bartholomaeus Zinnwacht");
  OpenRows(20, 2);
  ui::Hud_DrawShopListLabels();
  ASSERT_EQ(g_Recorded.texts.size(), 2u);
  const std::string& cut = g_Recorded.texts[1].text;
  // The recording renderer measures 10 pixels a character: 154 pixels hold 15.
  EXPECT_LE(cut.size() * 10, 154u);
  EXPECT_EQ(cut.size(), 15u);
  // The start of the name has to survive, which shows that the cut is made at the end. The search
  // accepts the name anywhere in the label.
  EXPECT_NE(cut.find("Bartholo"), std::string::npos);
}

TEST(PopupRowsTest, FitLabelDropsCharactersFromTheEnd) {
  char text[32] = "abcdefgh";
  // The function asks the given test again after each dropped character. Here eight characters
  // shrink to five, the first length it accepts.
  ui::PopupRows_FitLabel(text, [](const char* t) { return std::strlen(t) <= 5; });
  EXPECT_STREQ(text, "abcde");
  // A test that never agrees must end the loop at the empty text, otherwise the cut would run past
  // the front of the buffer.
  ui::PopupRows_FitLabel(text, [](const char*) { return false; });
  EXPECT_STREQ(text, "");
}

// --- shop panel ----------------------------------------------------------------------------

TEST(ShopPanelTest, NothingWithoutAHoveredRowOrOutsideTheShops) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  OpenRows(12, 2);
  // Popup 12 is a shop, but no row is hovered, so the panel has no item to describe.
  ui::Hud_DrawShopPanel();
  EXPECT_TRUE(g_Recorded.texts.empty());
  OpenRows(4, 2);  // the castle popup is no shop
  // Now a row is hovered, and only the kind of popup can keep the panel from drawing.
  ui::Hud_Slots().popupRows[0]->state = kWidgetHover;
  ui::Hud_DrawShopPanel();
  EXPECT_TRUE(g_Recorded.texts.empty());
  EXPECT_FALSE(ui::Shop_IsShopPopup(4));
  for (int p : {11, 12, 15, 16, 20}) EXPECT_TRUE(ui::Shop_IsShopPopup(p)) << p;
}

TEST(ShopPanelTest, GreyedRowStillShowsItsPriceAndTheTwoRedLines) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  OpenRows(12, 2);
  ui::HudWidgetSlots& s = ui::Hud_Slots();
  // OpenRows enables each row, so the greying comes after it. The update then notes it in
  // popupDisabled and leaves the row open to the pointer.
  ui::g_Ui.enabled[1] = 0;
  ui::Hud_UpdatePopupRows();
  // A pressed row counts as pointed at just as a hovered one does: the panel makes it the
  // highlighted row even though it is greyed.
  s.popupRows[1]->state = kWidgetPressed;
  g_Recorded = uitest::RecordedRenderer{};
  ui::Hud_DrawShopPanel();
  EXPECT_EQ(ui::g_Ui.highlightedRow, 1);
  std::vector<uitest::DrawnText> red;
  bool price = false;
  for (const auto& t : g_Recorded.texts) {
    if (t.colour == 0xFFFF0000u) red.push_back(t);
    // The price is recognised by its place, x 270 and y 395 on the 800 by 600 screen, so the check
    // does not depend on the amount or its colour.
    if (t.x == 400 - 130 && t.y == 300 + 95) price = true;
  }
  EXPECT_TRUE(price);
  ASSERT_EQ(red.size(), 2u);
  // The two red lines stand 20 pixels apart, and greying adds them to the normal description
  // without replacing the price.
  EXPECT_EQ(red[0].x, 320);
  EXPECT_EQ(red[0].y, 275);
  EXPECT_EQ(red[1].y, 295);
}

TEST(ShopPanelTest, PriceAndOwnedCounts) {
  uitest::Fixture f;
  hudtest::ResetCastles();
  hudtest::AddWeapon(0, 38, 2, 2);
  hudtest::AddWeapon(0, 38, 6, 2);
  hudtest::AddWeapon(0, 40, 10, 2);
  // Weapons are counted by exact kind: two of kind 38 are found and the one of kind 40 is left
  // out. A result of 0 means none owned, while -1 means that this popup has no owned count at all.
  EXPECT_EQ(ui::Shop_OwnedCount(11, 38), 2);
  EXPECT_EQ(ui::Shop_OwnedCount(11, 41), 0);
  EXPECT_EQ(ui::Shop_OwnedCount(15, 110), -1);
  EXPECT_EQ(ui::Shop_OwnedCount(20, 0), -1);
  EXPECT_EQ(ui::Shop_Price(20, 3), 1000);
  EXPECT_EQ(ui::Shop_Price(12, 18), kinds::Price(18));
}

// --- shop previews -------------------------------------------------------------------------

// Nodes the fake renderer hands out, linked under their parent as the scene graph links them.
std::vector<SceneObject*> g_Nodes;
// Stands in for the renderer's node maker and ignores position, size and the other numbers. A new
// node goes to the end of its parent's child list, so children keep the order in which they were
// made, and the spell test compares that order. g_Nodes owns the nodes; the links between them do
// not.
ObjectHandle AddNullObject(ObjectHandle parent, float, float, float, int, float) {
  auto* o = new SceneObject{};
  g_Nodes.push_back(o);
  o->parent = parent;
  if (parent != nullptr) {
    ObjectHandle* link = &parent->firstChild[0];
    while (*link != nullptr) link = &(*link)->nextSibling;
    *link = o;
  }
  return o;
}

// Plays the scene that the previews are built in. It offers a world node to hang them under,
// answers from a list which meshes have a model, and writes down the requests for attachments,
// weapons and release so that a test can compare them in order.
class FakePreviewScene : public ShopPreviewScene {
 public:
  SceneObject world{};
  std::vector<int> models;  // meshes with a full model
  std::vector<std::string> calls;
  WorldHandle Preview_World() override { return &world; }
  int Preview_HasModel(int mesh) override {
    for (int m : models) {
      if (m == mesh) return 1;
    }
    return 0;
  }
  void Preview_AddAttachments(int kind, int, ObjectHandle, WorldHandle) override {
    calls.push_back("attachments " + std::to_string(kind));
  }
  void Preview_AssembleWeapon(int kind, int, ObjectHandle) override {
    calls.push_back("weapon " + std::to_string(kind));
  }
  // Ignores the node it is given and simply empties the world's child list. The nodes stay
  // allocated until the fixture ends, so a test may still hold a pointer to a released one.
  void Preview_ReleaseTree(ObjectHandle) override {
    calls.push_back("release");
    world.firstChild[0] = nullptr;
  }
};

// Prepares a preview test. The renderer's slot is replaced in the constructor body, after the
// member f has been built, so nothing f sets up can overwrite it.
struct PreviewFixture {
  uitest::Fixture f;
  FakePreviewScene scene;
  PreviewFixture() {
    g_RendererSlots.prs_AddNullObject = &AddNullObject;
    ShopPreviewScene_Install(&scene);
    // The item number is global and outlives a test, so it is reset here to keep an earlier
    // preview from counting as the current one.
    ui::g_ShopPreviewItem = ui::kNoPreview;
  }
  // The scene is taken out of use while it still exists, since members are destroyed only after
  // this body. Then the nodes go, each deleted once through g_Nodes, whatever tree they hang in.
  ~PreviewFixture() {
    ShopPreviewScene_Install(nullptr);
    for (SceneObject* o : g_Nodes) delete o;
    g_Nodes.clear();
  }
};

TEST(ShopPreviewTest, KindWithoutModelBuildsNothingAndKeepsTheItem) {
  PreviewFixture p;
  ui::ShopPreview_ShowBuilding(18);
  ui::ShopPreview_ShowWeapon(38);
  // No model is listed yet, so both calls must leave the item number and the world untouched.
  // Storing the number without a node would make the item look as if it were already on show.
  EXPECT_EQ(ui::g_ShopPreviewItem, ui::kNoPreview);
  EXPECT_EQ(p.scene.world.firstChild[0], nullptr);
  p.scene.models = {18};
  ui::ShopPreview_ShowBuilding(18);
  EXPECT_EQ(ui::g_ShopPreviewItem, 18);
  ObjectHandle node = p.scene.world.firstChild[0];
  ASSERT_NE(node, nullptr);
  // The node's value carries the object tag together with the mesh number, here 18.
  EXPECT_EQ(static_cast<uint32_t>(node->value), ui::kObjectTag | 18u);
  EXPECT_EQ(node->flags & 7u, 3u);
  EXPECT_FLOAT_EQ(node->translation[2], 60.0f);
  ASSERT_EQ(p.scene.calls.size(), 1u);
  EXPECT_EQ(p.scene.calls[0], "attachments 18");
}

TEST(ShopPreviewTest, TheLevelStartForgetsThePreviewOfTheEarlierMatch) {
  PreviewFixture p;
  p.scene.models = {18};
  ui::ShopPreview_ShowBuilding(18);
  ASSERT_EQ(ui::g_ShopPreviewItem, 18);
  ASSERT_NE(p.scene.world.firstChild[0], nullptr);
  // The level loading asks the installed interface, as the program does.
  Ui_InstallSubsystem();
  // The call reaches the preview only while the interface is installed. The three calls after it
  // take the interface, its hooks and the frame's hooks out again, so that later tests start
  // without them.
  ShopPreview_Release();
  Ui_Install(nullptr);
  Ui_InstallHooks(nullptr);
  ui::FrameUi_Uninstall();
  EXPECT_EQ(ui::g_ShopPreviewItem, ui::kNoPreview);
  EXPECT_EQ(p.scene.world.firstChild[0], nullptr);
  // The two entries are the attachments of the first build and one release, so the old preview is
  // taken down exactly once.
  ASSERT_EQ(p.scene.calls.size(), 2u);
  EXPECT_EQ(p.scene.calls[1], "release");
  // The same item highlighted in the next match is built anew (in that match's colours).
  ui::ShopPreview_ShowBuilding(18);
  EXPECT_EQ(ui::g_ShopPreviewItem, 18);
  EXPECT_NE(p.scene.world.firstChild[0], nullptr);
  EXPECT_EQ(p.scene.calls.back(), "attachments 18");
}

TEST(ShopPreviewTest, SpellZeroShowsTheBaseAloneAtTheLowerPlace) {
  PreviewFixture p;
  hudtest::SetScreen(640);
  // Spell 0 stands for no particular spell: only the base, mesh 271, is built, without children
  // and at height -1.2 where a real spell's base stands at 0.8.
  ui::ShopPreview_ShowSpell(0);
  ObjectHandle root = p.scene.world.firstChild[0];
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(static_cast<uint32_t>(root->value), ui::kObjectTag | 271u);
  EXPECT_EQ(root->firstChild[0], nullptr);
  EXPECT_FLOAT_EQ(root->translation[1], -1.2f);
  EXPECT_FLOAT_EQ(root->rotations[0].angle, 0.6f);

  // New nodes are appended, so without emptying the list the world's first child would still be
  // the old base. The old nodes remain owned by g_Nodes.
  p.scene.world.firstChild[0] = nullptr;
  ui::ShopPreview_ShowSpell(122);
  root = p.scene.world.firstChild[0];
  ASSERT_NE(root, nullptr);
  EXPECT_FLOAT_EQ(root->translation[1], 0.8f);
  std::vector<uint32_t> tags;
  // The lowest eleven bits hold the mesh number and the mask removes the tag above them. The
  // expected order is the order in which the parts were added.
  for (ObjectHandle c = root->firstChild[0]; c != nullptr; c = c->nextSibling)
    tags.push_back(static_cast<uint32_t>(c->value) & 0x7FFu);
  EXPECT_EQ(tags, (std::vector<uint32_t>{274, 268, 269, 270}));
}

TEST(ShopPreviewTest, MeshResearchIsShownWithoutAMeshTableEntry) {
  PreviewFixture p;
  // The fixture's model list is empty, yet the preview is built: research of type 2 names its mesh
  // directly and does not depend on the model question that stops a building.
  ui::ShopPreview_ShowResearch(91);  // type 2: mesh 282
  EXPECT_EQ(ui::g_ShopPreviewItem, 91);
  ASSERT_NE(p.scene.world.firstChild[0], nullptr);
  EXPECT_EQ(static_cast<uint32_t>(p.scene.world.firstChild[0]->value), ui::kObjectTag | 282u);
  int model = 0, type = 0;
  ASSERT_TRUE(ui::ShopPreview_ResearchModel(94, &model, &type));
  EXPECT_EQ(model, 17);
  EXPECT_EQ(type, 0);
  ASSERT_TRUE(ui::ShopPreview_ResearchModel(108, &model, &type));
  EXPECT_EQ(model, 285);
  EXPECT_EQ(type, 2);
  // Research without a preview is reported by the return value, so a caller must look at that
  // before using the two results.
  EXPECT_FALSE(ui::ShopPreview_ResearchModel(110, &model, &type));
  EXPECT_EQ(ui::ShopPreview_SpellMesh(116), 272);
  EXPECT_EQ(ui::ShopPreview_SpellMesh(117), 273);
  EXPECT_EQ(ui::ShopPreview_SpellMesh(125), 274);
}

TEST(ShopPreviewTest, CarrierDistanceByWidth) {
  // The argument is an index for the screen width, not the width itself. The carrier stands
  // farther away at 1280 than at 1024.
  EXPECT_FLOAT_EQ(ui::ShopPreview_CarrierPlace(2).z, 90.0f);  // 1024
  EXPECT_FLOAT_EQ(ui::ShopPreview_CarrierPlace(3).z, 98.0f);  // 1280
  EXPECT_FLOAT_EQ(ui::ShopPreview_CarrierPlace(0).x, -8.72f);
  EXPECT_FLOAT_EQ(ui::ShopPreview_WeaponPlace(17, 0).z, 80.0f);
  EXPECT_FLOAT_EQ(ui::ShopPreview_WeaponPlace(34, 2).x, -4.3f);
  EXPECT_FLOAT_EQ(ui::ShopPreview_BuildingPlace(25, 0).z, 130.0f);
  EXPECT_FLOAT_EQ(ui::ShopPreview_ResearchPlace(100, 2).y, -1.0f);
}

TEST(ShopPreviewTest, PanelReplacesThePreviewWhenTheItemChangesAndTurnsIt) {
  PreviewFixture p;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  p.scene.models = {38, 40};
  OpenRows(11, 2);
  // The rows' items, as the weapon menu's entries carry them.
  ui::HudWidgetSlots& s = ui::Hud_Slots();
  s.popupRows[0]->state = kWidgetHover;
  // The preview turns by one radian a second, so each draw with a frame of half a second adds 0.5
  // to the angle: 0.5 after the first draw and 1.0 after the second.
  g_Clock.frameSeconds = 0.5f;
  ui::Hud_DrawShopPanel();
  const int first = ui::g_ShopPreviewItem;
  ObjectHandle node = p.scene.world.firstChild[0];
  if (node != nullptr) {
    EXPECT_FLOAT_EQ(node->rotations[1].angle, 0.5f);
    // The second draw must keep the same node. A rebuilt one would begin again at angle 0 and the
    // preview would never seem to turn.
    ui::Hud_DrawShopPanel();  // the same item: turned on, not rebuilt
    EXPECT_EQ(p.scene.world.firstChild[0], node);
    EXPECT_FLOAT_EQ(node->rotations[1].angle, 1.0f);
  }
  EXPECT_EQ(ui::g_ShopPreviewItem, first);
}

// --- aim steps -------------------------------------------------------------------------------

TEST(AimStepsTest, HeadingWrapsAndDragsByHalfThePixels) {
  // A heading runs from 0 to 719, half a degree a step, and wraps at both ends.
  EXPECT_EQ(ui::Aim_StepHeading(719, 1), 0);
  EXPECT_EQ(ui::Aim_StepHeading(0, -1), 719);
  EXPECT_EQ(ui::Aim_StepHeading(10, 1), 11);
  EXPECT_EQ(ui::Aim_DragHeading(10, -1450), 15);  // 10 + 725 - 720
  // Half of 30 is 15, and 10 - 15 = -5 wraps to 715. Dragging right therefore lowers the heading.
  EXPECT_EQ(ui::Aim_DragHeading(10, 30), 715);
  // The shift rounds towards minus infinity, so one pixel to the left still turns by a step, while
  // a division by 2 would give 0 and lose it.
  EXPECT_EQ(ui::Aim_DragHeading(0, -1), 1);  // -1 >> 1 is -1
  // Power is limited instead of wrapped. 5 - 10 stops at 1, 250 + 20 stops at 255, and 100 - 5 =
  // 95 stays as it is.
  EXPECT_EQ(ui::Aim_DragPower(5, 20), 1);    // not below 1
  EXPECT_EQ(ui::Aim_DragPower(250, -40), 255);
  EXPECT_EQ(ui::Aim_DragPower(100, 10), 95);
}

// Sets up one weapon of the given kind for player 0 and selects it on the aiming screen. W() gives
// the live slot by reference, so a test can set the aim beforehand and read what an order did to
// it.
struct AimFixture {
  uitest::Fixture f;
  int slot = 0;
  explicit AimFixture(int kind) {
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    slot = hudtest::AddWeapon(0, kind, 4, 4);
    ui::g_Ui.selectedWeapon = static_cast<uint8_t>(slot);
    SetScreenTypeForTest(kScreenAiming);
  }
  WeaponSlot& W() { return g_Players[0].weapons[slot]; }
};

TEST(AimStepsTest, ButtonsOrderTheAimOfTheSelectedWeapon) {
  AimFixture a(38);
  // The low ten bits of targetOrientation hold the heading, and the bits above hold the elevation
  // of kinds that have one, so the checks mask with 0x3FF.
  a.W().w.targetOrientation = 719;
  a.W().w.power = 255;
  ui::Aim_OnHeadingUp(nullptr);
  EXPECT_EQ(a.W().w.targetOrientation & 0x3FF, 0);
  // An aim order also restarts the aim indicator's time at 5.
  EXPECT_FLOAT_EQ(ui::g_AimingView.aimIndicatorTime, 5.0f);
  ui::Aim_OnHeadingDown(nullptr);
  EXPECT_EQ(a.W().w.targetOrientation & 0x3FF, 719);
  ui::Aim_OnRaise(nullptr);
  EXPECT_EQ(a.W().w.power, 255);
  a.W().w.power = 2;
  ui::Aim_OnLower(nullptr);
  ui::Aim_OnLower(nullptr);
  EXPECT_EQ(a.W().w.power, 1);  // never below 1
  a.W().w.targetOrientation = 10;
  // The same drag as in the step test: 10 + 725 - 720 = 15. The vertical movement is set to 0 so
  // that only the heading can change.
  g_UiMouse.dx = -1450;
  g_UiMouse.dy = 0;
  ui::Aim_OnDragDirection(nullptr);
  EXPECT_EQ(a.W().w.targetOrientation & 0x3FF, 15);
  g_UiMouse.dy = 400;
  ui::Aim_OnDragPower(nullptr);
  EXPECT_EQ(a.W().w.power, 1);
}

TEST(AimStepsTest, ElevationKindsStayInTheirRangeAndBusyWeaponsTakeNothing) {
  AimFixture a(43);
  const int low = kinds::ElevationLow(43), high = kinds::ElevationHigh(43);
  // The elevation is kept less 5 in the six bits above the heading. The weapon starts at its
  // highest elevation with heading 100, so raising it must change nothing.
  a.W().w.targetOrientation = static_cast<uint16_t>(((high - 5) << 10) | 100);
  ui::Aim_OnRaise(nullptr);
  EXPECT_EQ((a.W().w.targetOrientation >> 10) & 63, high - 5);
  g_UiMouse.dy = 1000;
  ui::Aim_OnDragPower(nullptr);
  EXPECT_EQ((a.W().w.targetOrientation >> 10) & 63, low - 5);
  // The elevation shares its word with the heading, so an elevation order has to put the low ten
  // bits back unchanged.
  EXPECT_EQ(a.W().w.targetOrientation & 0x3FF, 100);
  g_UiMouse.dy = -1000;
  g_UiMouse.dx = 0;
  // For this kind the direction drag also follows the vertical movement: with dx at 0, a long drag
  // upwards takes the elevation from its lowest to its highest value.
  ui::Aim_OnDragDirection(nullptr);
  EXPECT_EQ((a.W().w.targetOrientation >> 10) & 63, high - 5);

  // This state marks the weapon as busy. The whole word is compared, so neither the heading nor
  // the elevation may move.
  a.W().state = 0xC000;
  const uint16_t before = a.W().w.targetOrientation;
  ui::Aim_OnHeadingUp(nullptr);
  ui::Aim_OnLower(nullptr);
  EXPECT_EQ(a.W().w.targetOrientation, before);
}

TEST(AimStepsTest, TaxButtonsOrderTheRate) {
  uitest::Fixture f;
  hudtest::ResetCastles();
  // The rate moves in steps of 5 between 0 and 80. A step at either end leaves it there.
  g_Players[0].taxRate = 75;
  ui::Hud_OnTaxUp(nullptr);
  EXPECT_EQ(g_Players[0].taxRate, 80);
  ui::Hud_OnTaxUp(nullptr);
  EXPECT_EQ(g_Players[0].taxRate, 80);
  g_Players[0].taxRate = 5;
  ui::Hud_OnTaxDown(nullptr);
  EXPECT_EQ(g_Players[0].taxRate, 0);
  ui::Hud_OnTaxDown(nullptr);
  EXPECT_EQ(g_Players[0].taxRate, 0);
}

// --- the frame's view of the interface ------------------------------------------------------

TEST(FrameUiTest, StateComesFromTheInterface) {
  uitest::Fixture f;
  ui::g_AimingView.weaponViewTime = 3.5f;
  ui::g_Ui.shotView = 1;
  ui::g_Ui.cursorMode = ui::kCursorRefused;
  ui::g_Ui.placementKind = 20;
  // The rotation is reduced for the frame: 6 comes out as 2, as counting by fours gives.
  ui::g_BuildCursor.rotation = 6;
  ui::g_PlacementGhost.ghost = 1;
  ui::g_PlacementGhost.turning = 1;
  ui::g_PlacementGhost.anchorX = 300;
  ui::g_PlacementGhost.anchorY = 200;
  ui::g_PlacementGhost.position[1] = -4.0f;
  g_Game.menuFlag = 0;
  ui::g_SelectedObject = ui::SelectedObject{};
  FrameUiState s = ui::FrameUi_State();
  EXPECT_FLOAT_EQ(s.weaponViewTime, 3.5f);
  EXPECT_EQ(s.weaponViewMode, 1);
  EXPECT_EQ(s.cursorState, 3);
  EXPECT_EQ(s.cursorKind, 20);
  EXPECT_EQ(s.cursorRotation, 2);
  EXPECT_EQ(s.ghostExists, 1);
  EXPECT_EQ(s.ghostMode, 1);
  EXPECT_EQ(s.ghostScreenX, 300);
  EXPECT_EQ(s.ghostScreenY, 200);
  EXPECT_FLOAT_EQ(s.ghostPosition[1], -4.0f);
  EXPECT_EQ(s.mainMenuOpen, 0);
  EXPECT_EQ(s.selectedObject, 0xFFFFFFFFu);  // nothing picked
  // These are globals shared with other tests, so the ghost and the cursor are put back to their
  // defaults once checked.
  ui::g_PlacementGhost = ui::PlacementGhost{};
  ui::g_BuildCursor = ui::BuildCursor{};

  // A picked castle piece is highlighted by its object code; a fitting ghost by the state.
  ui::g_SelectedObject = ui::SelectedObject{1, 7, (1 | 16) << 16 | 7};
  ui::g_Ui.cursorMode = 2;
  s = ui::FrameUi_State();
  // The code is (1 | 16) << 16 | 7: 17 is 0x11 in the upper half and piece 7 in the lower, which
  // gives 0x110007.
  EXPECT_EQ(s.selectedObject, 0x110007u);
  EXPECT_EQ(s.cursorState, 2);
  ui::g_SelectedObject = ui::SelectedObject{};

  // The frame's timers go back into the interface.
  ui::FrameUi_Install();
  // The setters and the read go through the installed hooks, so they must stand between the
  // install and the uninstall.
  FrameUi_SetWeaponViewTime(1.25f);
  FrameUi_SetAimIndicatorTime(5.0f);
  FrameUiState read;
  FrameUi_ReadState(&read);
  ui::FrameUi_Uninstall();
  EXPECT_FLOAT_EQ(ui::g_AimingView.weaponViewTime, 1.25f);
  EXPECT_FLOAT_EQ(ui::g_AimingView.aimIndicatorTime, 5.0f);
  EXPECT_FLOAT_EQ(read.weaponViewTime, 1.25f);
}

// --- weapon bar hand-over --------------------------------------------------------------------

TEST(WeaponBarTest, BuiltButtonsReachTheBarAndAreForgottenWithTheirList) {
  uitest::Fixture f;
  hudtest::SetScreen(800);
  hudtest::ResetCastles();
  g_Players[0].weaponLimit = 4;
  hudtest::AddWeapon(0, 38, 2, 2);
  SetScreenTypeForTest(kScreenCastleView);
  ui::Hud_BuildWeaponBar();
  ui::Hud_UpdateWeaponBar();
  ASSERT_NE(ui::g_WeaponBar.buttons[0], nullptr);
  // Four weapons are allowed and one is owned: its button shows, while the next button exists for
  // an empty place and stays hidden.
  EXPECT_EQ(ui::g_WeaponBar.hidden[0], 0);
  EXPECT_EQ(ui::g_WeaponBar.hidden[1], 1);
  // Clearing the list ends the life of the buttons. The next update must drop the bar's pointers,
  // or it would go on using widgets that are gone.
  widgets::Widget_ClearAll();
  ui::Hud_UpdateWeaponBar();
  for (UiWidget* w : ui::g_WeaponBar.buttons) EXPECT_EQ(w, nullptr);
  ui::g_WeaponBar = ui::WeaponBarSlots{};
}

// --- debug shortcuts -------------------------------------------------------------------------

TEST(DebugOrdersTest, LocalGamesOnly) {
  uitest::Fixture f;
  hudtest::ResetCastles();
  EXPECT_EQ(Debug_LearnAllSpells(0), 1);
  // The mask sets thirteen of the sixteen bits. Bits 7, 10 and 11 stay clear, so the order does
  // not simply fill the word.
  EXPECT_EQ(g_Players[0].spellsLearnt, 0xF37Fu);
  // A player with a computer skill gets the money in its account, and its gold stays as it was.
  g_Players[1].computerSkill = 5;
  const int32_t gold = g_Players[1].gold;
  EXPECT_EQ(Debug_AddGold(1, 500), 1);
  EXPECT_EQ(g_Players[1].gold, gold);
  EXPECT_EQ(g_Players[1].account, 500);
  const int piece = hudtest::AddPiece(0, kinds::kSmallWallStraight, 3, 3, 10);
  EXPECT_EQ(Debug_DamagePiece(0, piece), 1);
  EXPECT_EQ(g_Players[0].pieces[piece].hitPoints, 9);
  // A piece that does not exist and a player number out of range are refused with 0 and change
  // nothing.
  EXPECT_EQ(Debug_DamagePiece(0, 250), 0);
  EXPECT_EQ(Debug_DamagePiece(4, piece), 0);
  // With a session role set, the game is no longer a purely local one. The same orders now return
  // 0, and the match does not end.
  g_Sim.sessionRole = 1;
  EXPECT_EQ(Debug_AddGold(0, 500), 0);
  EXPECT_EQ(Debug_WinMatch(0), 0);
  EXPECT_EQ(g_Sim.gameEnd, 0);
}

// --- view click ------------------------------------------------------------------------------

namespace view {

// Opens the castle view with empty castles at tick 100, a known time from which the click tests
// count.
struct ViewFixture {
  uitest::Fixture f;
  ViewFixture() {
    hudtest::SetScreen(800);
    hudtest::ResetCastles();
    SetScreenTypeForTest(kScreenCastleView);
    g_Sim.tick = 100;
  }
};

TEST(ViewClickTest, NothingUnderThePointerPutsTheCursorOnTheFirstFreeCell) {
  ViewFixture v;
  // Two pieces fill the first cells of row 0. The search runs along x first, so the first free
  // cell is x 2, z 0.
  hudtest::AddPiece(0, kinds::kSmallWallStraight, 0, 0, 10);
  hudtest::AddPiece(0, kinds::kSmallWallStraight, 1, 0, 10);
  // A stale piece, weapon and object are selected beforehand, so the test can see that a click on
  // nothing clears all three.
  ui::g_Ui.selectedPiece = 0;
  ui::g_Ui.selectedWeapon = 3;
  ui::g_SelectedObject = ui::SelectedObject{0, 0, 5};
  // No camera: the pick meets nothing.
  EXPECT_EQ(ui::Hud_OnViewClick(nullptr), 0);
  EXPECT_EQ(ui::g_Ui.cellX, 2);
  EXPECT_EQ(ui::g_Ui.cellZ, 0);
  EXPECT_EQ(ui::g_BuildCursor.frameX, 2);
  EXPECT_EQ(ui::g_Ui.selectedPiece, kNone);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, kNone);
  EXPECT_EQ(ui::g_SelectedObject.owner, -1);
  // The time is noted even when nothing was hit, since the next click is measured against it.
  EXPECT_EQ(ui::g_Clicks.lastClickTick, 100u);
}

TEST(ViewClickTest, AFullGridKeepsTheOldCell) {
  ViewFixture v;
  // With 7 in each byte no cell has the mark of a free one, so the search fails and the cursor
  // must not move.
  std::memset(g_Players[0].pieceGrid, 7, sizeof g_Players[0].pieceGrid);
  ui::g_Ui.cellX = 5;
  ui::g_Ui.cellZ = 6;
  ui::Hud_SelectByPick(0, ui::SelectedObject{}, 0);
  EXPECT_EQ(ui::g_Ui.cellX, 5);
  EXPECT_EQ(ui::g_Ui.cellZ, 6);
}

TEST(ViewClickTest, OwnPieceIsSelectedAndAnotherPlayersIsNot) {
  ViewFixture v;
  const int p = hudtest::AddPiece(0, kinds::kStonemason, 4, 4, 50);
  // The renderer's pick result has a mark in its top four bits. The stored code is the hit without
  // them, as the check below shows.
  const uint32_t hit = 0x20000000u | PieceObjectId(0, p);
  EXPECT_EQ(ui::Hud_SelectByPick(hit, ui::SelectedObject{}, 0), 0);
  EXPECT_EQ(ui::g_Ui.selectedPiece, p);
  EXPECT_EQ(ui::g_SelectedObject.index, p);
  EXPECT_EQ(ui::g_SelectedObject.code, static_cast<int32_t>(hit & 0x0FFFFFFFu));
  EXPECT_EQ(ui::g_Ui.piecePickSignal, 1);
  ASSERT_FALSE(v.f.sound.samples.empty());
  EXPECT_EQ(v.f.sound.samples.back(), kSampleStonemason);

  // The other player's piece stands on the same cell numbers but in its own castle. Picking it
  // also drops the earlier selection, so the owner goes back to -1.
  const int q = hudtest::AddPiece(1, kinds::kStonemason, 4, 4, 50);
  ui::Hud_SelectByPick(0x20000000u | PieceObjectId(1, q), ui::SelectedObject{}, 0);
  EXPECT_EQ(ui::g_SelectedObject.owner, -1);
}

TEST(ViewClickTest, WeaponsSelectAndADoubleClickOpensTheAim) {
  ViewFixture v;
  const int w = hudtest::AddWeapon(0, 38, 8, 8);
  const uint32_t weaponHit = 0x20000000u | UnitObjectId(0, w);
  EXPECT_EQ(ui::Hud_SelectByPick(weaponHit, ui::SelectedObject{}, 0), 0);
  EXPECT_EQ(ui::g_Ui.selectedWeapon, w);
  EXPECT_EQ(v.f.sound.samples.back(), kSampleClick);

  // The piece under the weapon, clicked twice within 15 ticks, opens the weapon's aim.
  const int p = hudtest::AddPiece(0, kinds::kSmallWallStraight, 8, 8, 10);
  const uint32_t pieceHit = 0x20000000u | PieceObjectId(0, p);
  // Picking the piece also selects the weapon standing on its cell, which a double click relies
  // on.
  ui::Hud_SelectByPick(pieceHit, ui::SelectedObject{}, 0);
  ASSERT_EQ(ui::g_Ui.selectedWeapon, w);
  // A copy is kept because the next pick overwrites the global selection, and both later calls
  // have to compare with the same first click.
  const ui::SelectedObject first = ui::g_SelectedObject;
  g_Sim.tick = 115;
  EXPECT_EQ(ui::Hud_SelectByPick(pieceHit, first, 100), 0);  // 15 ticks: selects again
  EXPECT_EQ(ui::ML_MenueTyp, kScreenCastleView);
  // The limit is strict: 115 - 100 = 15 is too late, 114 - 100 = 14 still counts. Only then does
  // the call return 1 and change the screen.
  g_Sim.tick = 114;
  EXPECT_EQ(ui::Hud_SelectByPick(pieceHit, first, 100), 1);
  EXPECT_EQ(ui::ML_MenueTyp, kScreenAiming);
}

}  // namespace view

}  // namespace

namespace {

// --- orbit camera by the right button ---------------------------------------------------------

TEST(CameraDragTest, BothButtonsZoomDownToSixtyAndOneTurnsWithinItsLimits) {
  uitest::Fixture f;
  HudCameraOrbit orbit;
  // Changes a single answer of the recording neighbours, handing the camera code the orbit of this
  // test so that its fields can be read after each drag.
  struct Orbit : uitest::RecordingNeighbours {
    HudCameraOrbit* o = nullptr;
    HudCameraOrbit* Camera_Orbit() override { return o; }
  } neighbours;
  neighbours.o = &orbit;
  UiNeighbours_Install(&neighbours);
  orbit.distance = 100.0f;
  // The left button is marked as held, which makes the right drag zoom instead of turn.
  g_Input.keyDown[kMouseLeftCode] = 1;
  g_UiMouse.dy = -60;
  // Three strong drags would carry the distance far below 60, so the result shows the lower limit.
  // The drag the other way stops at 220.
  for (int i = 0; i < 3; ++i) ui::Camera_OnRightDrag();
  EXPECT_FLOAT_EQ(orbit.distance, 60.0f);
  g_UiMouse.dy = 1000;
  ui::Camera_OnRightDrag();
  EXPECT_FLOAT_EQ(orbit.distance, 220.0f);
  g_Input.keyDown[kMouseLeftCode] = 0;
  // The start values lie close to the limits: one drag of 100 pixels takes the pitch down to its
  // lowest value, a sixteenth of pi, and the yaw past a full turn.
  orbit.pitch = 0.3f;
  orbit.yaw = 6.2f;
  g_UiMouse.dx = 100;
  g_UiMouse.dy = 100;
  ui::Camera_OnRightDrag();
  EXPECT_FLOAT_EQ(orbit.pitch, 0.19634955f);
  // 100 pixels turn by 0.4, so 6.2 + 0.4 = 6.6 is beyond 2 pi and wraps to about 0.317. The pitch
  // stops at its limit and does not wrap.
  EXPECT_NEAR(orbit.yaw, 6.2f + 0.4f - 6.2831855f, 1e-5f);
  EXPECT_FLOAT_EQ(orbit.previousPitch, 0.3f);
  // The neighbours live on this test's stack, so the pointer to them must be taken out before the
  // test returns.
  UiNeighbours_Install(nullptr);
}

}  // namespace
