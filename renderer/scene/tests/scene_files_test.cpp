/*
 * Checks which object files the loader takes and which it refuses. Files are built in memory by
 * the data kit's writers, added under a name and loaded by that name, whose suffix picks the
 * tagged or the mesh reader. The first tests load valid files and look at the resulting fields,
 * including pointers that must be reset and sub-object trees that clones must remap. The last two
 * tests run tables of damaged files and expect a null object for each. A case proves its rule only
 * if the rest of its file is valid, so a new one should break a single thing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "renderer/scene/scene_object_reader.h"
#include "renderer/scene/tests/scene_fixture.h"

namespace prs_test {
namespace {

using datakit::Bytes;
using datakit::MeshWriter;
using datakit::SceneObjectWriter;
using datakit::SceneRecord;

class SceneFilesTest : public SceneTest {};

Bytes SmallMesh(bool box) {
  MeshWriter m;
  m.PositionsFloat({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}).SingleColor(0xFF00FF00u);
  m.Indices({0, 1, 2}).Primitives({{0, 1}}).TextureList({40, 41});
  if (box) m.Box({-3, 1, -2}, {1, 1, 6});
  m.Draw();
  return m.Finish();
}

TEST_F(SceneFilesTest, NameSuffixChoosesTheLayout) {
  prs_CreateWorld();
  struct Case {
    const char* name;
    bool mesh;
  } cases[] = {{"a.7qm", true},  {"b.7QM", true}, {"c.7qmx", false},
               {"d.6qm", false}, {"7qm", true},   {"qm", false}};
  // The last three characters decide, in upper or lower case; no dot is needed, and a name shorter
  // than three is no mesh name.
  for (const Case& c : cases)
    EXPECT_EQ(prs::SceneObjectReader_IsMeshName(c.name), c.mesh) << c.name;
  ObjectHandle mesh = LoadBytes("x.7QM", SmallMesh(true));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->type, PRS_OBJECT_MESH);
  EXPECT_EQ(mesh->shadowColor, 0xFFFFFFFFu);
  // max(|min|, |min + size|) per axis: 3, 2, 4 -> 9 + 4 + 16.
  EXPECT_EQ(mesh->ownRadius, 29.0f);
  // Both radius fields hold the squared reach: the box corner farthest from the origin, (-3, 2,
  // 4), is at distance sqrt(29).
  EXPECT_EQ(mesh->groupRadius, 29.0f);
  ASSERT_NE(mesh->textureList, nullptr);
  EXPECT_EQ(mesh->textureList[1], 41);
  EXPECT_EQ(mesh->textureList[2], -1);
  ObjectHandle plain = LoadBytes("y.7qm", SmallMesh(false));
  ASSERT_NE(plain, nullptr);
  // Without a box chunk there is no extent to derive a radius from, so it stays 0.
  EXPECT_EQ(plain->ownRadius, 0.0f);
  // The same mesh bytes under a tagged name are not a tagged file.
  EXPECT_EQ(LoadBytes("x.7qmx", SmallMesh(true)), nullptr);
}

TEST_F(SceneFilesTest, RecordVersionsAndOptionalChunks) {
  prs_CreateWorld();
  for (uint32_t version : {0x10000u, 0x10001u}) {
    SceneRecord r;
    r.nodes = r.positions = true;
    r.translation = {1, 2, 3};
    r.flags = 0x20000;
    SceneObjectWriter w;
    w.Header(r, version);
    w.Positions(datakit::BlockArray({{0, 0, 0}}));
    w.Reserved();
    w.NodeList({datakit::VertexBlockNode(1, false)});
    // A texture list chunk for a record without one: empty payload, no list.
    w.Chunk(0x80000009u, {});
    w.Chunk(0x80000020u, {1, 2, 3, 4, 5, 6, 7, 8});  // unknown: skipped by its length
    const Bytes before = w.Finish();
    ObjectHandle o = LoadBytes(version == 0x10000 ? "v0.6qm" : "v1.6qm", before);
    ASSERT_NE(o, nullptr) << version;
    EXPECT_EQ(o->translation[1], 2.0f);
    EXPECT_EQ(o->flags, 0x20000u);
    EXPECT_EQ(o->textureList, nullptr);
    EXPECT_EQ(o->colorTable, nullptr);
  }
  // The record announces nothing here, yet the colour table is still taken: it depends on the
  // chunk alone and not on a field of the record.
  SceneRecord r;
  SceneObjectWriter w;
  w.Header(r, 0x10000).ColorTable({0x12345678u});
  ObjectHandle o = LoadBytes("colours.6qm", w.Finish());
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->colorTable, nullptr);
  EXPECT_EQ(o->colorTable[0], 0x12345678u);
}

TEST_F(SceneFilesTest, StoredPointersAndCallbacksNeverSurviveTheLoad) {
  prs_CreateWorld();
  SceneRecord r;
  // The file has no chunk that could supply any of these words, so each must come out null;
  // keeping a stored value would mean following or calling an address taken from the file.
  r.runTimeFill = 0xDEADBEEFu;  // every pointer and callback word of the record
  SceneObjectWriter w;
  w.Header(r);
  ObjectHandle o = LoadBytes("hostile.6qm", w.Finish());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->parent, nullptr);
  EXPECT_EQ(o->nextSibling, nullptr);
  EXPECT_EQ(o->firstChild[0], nullptr);
  EXPECT_EQ(o->firstChild[1], nullptr);
  EXPECT_EQ(o->deferredLink, nullptr);
  EXPECT_EQ(o->preDraw, nullptr);
  EXPECT_EQ(o->postDraw, nullptr);
  EXPECT_EQ(o->shadowPlane, nullptr);
  EXPECT_EQ(o->subObjectTable, nullptr);
  EXPECT_EQ(o->chain.next, nullptr);
  EXPECT_EQ(o->colorTable, nullptr);
}

TEST_F(SceneFilesTest, SubObjectTreeFillsItsTableAndClonesRemapIt) {
  prs_CreateWorld();
  SceneRecord r;
  r.rootSubObject = true;
  datakit::SubObjectSpec root;
  root.slotOffset = 0;
  datakit::SubObjectSpec child;
  child.slotOffset = 160;
  datakit::SubObjectSpec sibling;
  sibling.slotOffset = 80;
  root.children = {child};
  SceneObjectWriter w;
  // Slots are given as byte offsets, 80 to a slot: root 0, child 160 / 80 = 2, sibling 1. Tree
  // order is root, child, sibling, so the table must be filled from the offsets and not from the
  // order of reading.
  w.Header(r).SubObjectTable(3).SubObjectTree({root, sibling});
  ObjectHandle o = LoadBytes("tree.6qm", w.Finish());
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->rootSubObject, nullptr);
  EXPECT_EQ(o->subObjectTable[0], o->rootSubObject);
  EXPECT_EQ(o->subObjectTable[2]->parent, o->rootSubObject);
  EXPECT_EQ(o->rootSubObject->nextSibling, o->subObjectTable[1]);
  EXPECT_EQ(o->subObjectTable[1]->prevSibling, o->rootSubObject);
  // Entry 3, one past the three slots, is a -1 end marker; a clone has to carry it over as it is
  // and not remap it like a pointer.
  EXPECT_EQ(o->subObjectTable[3], reinterpret_cast<SubObject*>(intptr_t{-1}));
  ObjectHandle c = prs_CloneObject(o);
  // A clone of a clone must have a table that leads into its own tree, so the remapping has to
  // work from a cloned source as well as from a loaded one.
  ObjectHandle cc = prs_CloneObject(c);
  ASSERT_TRUE(c && cc);
  EXPECT_NE(cc->rootSubObject, o->rootSubObject);
  EXPECT_EQ(cc->subObjectTable[2]->parent, cc->rootSubObject);
  EXPECT_EQ(cc->subObjectTable[3], reinterpret_cast<SubObject*>(intptr_t{-1}));
}

// Each case damages an otherwise valid file; every one must be refused.
struct Damage {
  const char* what;
  std::function<Bytes()> build;
};

// Gives body a record that promises positions, nodes and a texture list. body may change the
// record, but must write the header and the promised chunks itself, so that the fault it adds is
// the only one.
Bytes ValidBlockObject(const std::function<void(SceneRecord&, SceneObjectWriter&)>& body) {
  SceneRecord r;
  r.positions = r.nodes = true;
  r.textureList = true;
  SceneObjectWriter w;
  body(r, w);
  return w.Finish();
}

TEST_F(SceneFilesTest, MalformedTaggedFilesAreRefused) {
  prs_CreateWorld();
  const Bytes good = QuadObject(0xFFFFFFFFu);
  const Damage cases[] = {
      {"truncated", [&] { return Bytes(good.begin(), good.begin() + good.size() / 2); }},
      {"no end tag", [&] { return Bytes(good.begin(), good.end() - 4); }},
      {"three bytes",
       [] {
         return Bytes{'6', 'q', 'm'};
       }},
      {"wrong magic",
       [&] {
         Bytes b = good;
         b[8] = '7';
         return b;
       }},
      {"wrong version",
       [&] {
         Bytes b = good;
         b[11] = 2;
         return b;
       }},
      {"chunk longer than the file",
       [] {
         SceneObjectWriter w;
         w.Header(SceneRecord{});
         Bytes b = w.Finish();
         // Drops the four-byte end tag and adds a chunk header announcing 0x7FFFFFF0 bytes that
         // are not there. Tag 0x80000020 is otherwise skipped by its length, so the bound on that
         // length is what gets tested.
         b.resize(b.size() - 4);
         datakit::ByteWriter t;
         t.U32(0x80000020u);
         t.U32(0x7FFFFFF0u);
         b.insert(b.end(), t.Data().begin(), t.Data().end());
         return b;
       }},
      {"chunk length below four",
       [] {
         SceneObjectWriter w;
         w.Header(SceneRecord{});
         Bytes b = w.Finish();
         b.resize(b.size() - 4);
         datakit::ByteWriter t;
         t.U32(0x80000020u);
         // The same skipped tag, this time with a length of 2, under the least allowed.
         t.U32(2);
         t.U32(0x81111111u);
         b.insert(b.end(), t.Data().begin(), t.Data().end());
         return b;
       }},
      {"chunk before the header",
       [] {
         SceneObjectWriter w;
         w.Reserved().Header(SceneRecord{});
         return w.Finish();
       }},
      {"hostile sub-object count",
       [] {
         SceneObjectWriter w;
         // A file of a few bytes declares 268 million slots, so the count has to be bounded before
         // it sizes an allocation.
         w.Header(SceneRecord{}).SubObjectTable(0x10000000);
         return w.Finish();
       }},
      {"slot offset outside the table",
       [] {
         SceneRecord r;
         r.rootSubObject = true;
         datakit::SubObjectSpec s;
         // Offset 80 is slot 1, and a table of one has only slot 0.
         s.slotOffset = 80;
         SceneObjectWriter w;
         w.Header(r).SubObjectTable(1).SubObjectTree({s});
         return w.Finish();
       }},
      {"sub-object tree without a table",
       [] {
         SceneRecord r;
         r.rootSubObject = true;
         SceneObjectWriter w;
         w.Header(r).SubObjectTree({datakit::SubObjectSpec{}});
         return w.Finish();
       }},
      {"more sub-objects than the table holds",
       [] {
         SceneRecord r;
         r.rootSubObject = true;
         datakit::SubObjectSpec a, b;
         // Offset 0 is in range, so b passes the offset check; two objects for one slot is what
         // must fail.
         b.slotOffset = 0;
         SceneObjectWriter w;
         w.Header(r).SubObjectTable(1).SubObjectTree({a, b});
         return w.Finish();
       }},
      {"node larger than its chunk",
       [] {
         SceneRecord r;
         r.nodes = true;
         SceneObjectWriter w;
         w.Header(r);
         Bytes chain = datakit::NodeChain({datakit::VertexBlockNode(1, false)});
         // The first byte gives the node's size, and 200 runs past the end of the chain.
         chain[0] = 200;
         return w.Chunk(0x80000005u, chain).Finish();
       }},
      {"block of 129 vertices",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           // Two full blocks of 1536 bytes (128 vertices of 12 bytes) are present, so the array is
           // long enough for 129 and the limit of 128 vertices a block is what refuses it.
           w.Header(r)
               .Positions(Bytes(2 * 1536, 0))
               .NodeList({datakit::VertexBlockNode(129, false)});
           w.TextureList({1});
         });
       }},
      {"block past the position array",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           // Four vertices of 12 bytes would fit in 100, but a block takes up its whole 1536 bytes
           // however few vertices it uses, so the array is too short.
           w.Header(r).Positions(Bytes(100, 0)).NodeList({datakit::VertexBlockNode(4, false)});
           w.TextureList({1});
         });
       }},
      {"polygon slot beyond its block",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           w.Header(r).Positions(datakit::BlockArray({{0, 0, 0}}));
           // Three vertices fill slots 0 to 2; the last corner asks for 3.
           w.NodeList({datakit::VertexBlockNode(3, false),
                       datakit::BlockPolygonNode(0, 0, {{{0, 0}}, {{1, 0}}, {{3, 0}}})});
           w.TextureList({1});
         });
       }},
      {"polygon before any block",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           w.Header(r).Positions(datakit::BlockArray({{0, 0, 0}}));
           w.NodeList({datakit::BlockPolygonNode(0, 0, {{{0, 0}}, {{0, 0}}, {{0, 0}}})});
           w.TextureList({1});
         });
       }},
      {"eight corners",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           w.Header(r).Positions(datakit::BlockArray({{0, 0, 0}}));
           Bytes p = datakit::BlockPolygonNode(0, 0, {{{0, 0}}, {{0, 0}}, {{0, 0}}});
           p[3] = 2;  // two corners
           w.NodeList({datakit::VertexBlockNode(3, false), p});
           w.TextureList({1});
         });
       }},
      {"texture index past the list",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           w.Header(r).Positions(datakit::BlockArray({{0, 0, 0}}));
           // A list of one texture has only index 0, and the polygon asks for 1.
           w.NodeList({datakit::VertexBlockNode(3, false),
                       datakit::BlockPolygonNode(2, 1, {{{0, 0}}, {{1, 0}}, {{2, 0}}},
                                                 {{{0, 0}}, {{0, 0}}, {{0, 0}}})});
           w.TextureList({5});
         });
       }},
      {"sprite texture past the list",
       [] {
         return ValidBlockObject([](SceneRecord& r, SceneObjectWriter& w) {
           w.Header(r).Positions(datakit::BlockArray({{0, 0, 0}}));
           w.NodeList({datakit::SpriteNode({0, 0, 0}, 1, 1, 0xFFFFFFFFu, 3, {})});
           w.TextureList({5});
         });
       }},
      {"texture list without its end",
       [] {
         SceneRecord r;
         r.textureList = true;
         SceneObjectWriter w;
         // One entry and no -1 behind it: a search for the end of the list would leave the chunk.
         w.Header(r).Chunk(0x80000009u, {1, 0, 0, 0});
         return w.Finish();
       }},
      {"indexed vertex past the array",
       [] {
         SceneRecord r;
         r.type = 0x66;
         r.nodes = r.positions = true;
         r.positionCount = 4;
         datakit::BspSpec root;
         // With positionCount 4 the highest index is 3, so 4 is the first one outside.
         root.polygons = {datakit::IndexedPolygonNode(4, 0, 0, false, {0, 1, 4}, {0, 0, 0})};
         SceneObjectWriter w;
         w.Header(r).Positions(datakit::GroupArray({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}));
         return w.BspTree(root).Finish();
       }},
      {"BSP tree longer than its chunk",
       [] {
         SceneRecord r;
         r.type = 0x66;
         r.nodes = true;
         datakit::BspSpec root;
         root.back = std::make_unique<datakit::BspSpec>();
         Bytes tree = datakit::BspTreeBytes(root);
         // The chunk's length matches the 50 bytes written, so only the walk through the tree can
         // notice the cut.
         tree.resize(50);
         SceneObjectWriter w;
         return w.Header(r).Chunk(0x80000006u, tree).Finish();
       }},
      {"colour table too short",
       [] {
         SceneObjectWriter w;
         return w.Header(SceneRecord{}).Chunk(0x8000000Au, Bytes(100, 0)).Finish();
       }},
  };
  int i = 0;
  for (const Damage& c : cases) {
    EXPECT_EQ(LoadBytes("bad" + std::to_string(i++) + ".6qm", c.build()), nullptr) << c.what;
  }
  // The undamaged source still loads, which shows that the refusals derived from it come from the
  // damage and leave the loader usable. None of them may add an entry to boxes.
  EXPECT_NE(LoadBytes("good.6qm", good), nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SceneFilesTest, MalformedMeshesAreRefused) {
  prs_CreateWorld();
  auto mesh = [](const std::function<void(MeshWriter&)>& f) {
    MeshWriter m;
    f(m);
    return m.Finish();
  };
  const Damage cases[] = {
      {"empty", [] { return Bytes{}; }},
      {"no end marker",
       [&] {
         Bytes b = SmallMesh(true);
         b.resize(b.size() - 4);
         return b;
       }},
      {"chunk past the end",
       [] {
         Bytes b = MeshWriter().Finish();
         // Keeps the first four bytes of an empty mesh, then appends a chunk that claims 1000
         // bytes with only four behind it.
         b.resize(4);
         datakit::ByteWriter t;
         t.U32(30);
         t.U32(1000);
         t.U32(0xFFFFFFFFu);
         b.insert(b.end(), t.Data().begin(), t.Data().end());
         return b;
       }},
      {"257 vertices",
       [&] {
         return mesh([](MeshWriter& m) {
           // One vertex above the limit of 256; the indexes and primitives stay valid.
           m.PositionsFloat(std::vector<datakit::Vec3>(257))
               .Indices({0, 1, 2})
               .Primitives({{0, 1}});
           m.Draw();
         });
       }},
      {"corner index past the count",
       [&] {
         return mesh([](MeshWriter& m) {
           m.PositionsFloat({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}})
               .Indices({0, 1, 3})
               .Primitives({{0, 1}});
           m.Draw();
         });
       }},
      {"more triangles than indexes",
       [&] {
         return mesh([](MeshWriter& m) {
           // Two triangles need six indexes and there are three.
           m.PositionsFloat({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}})
               .Indices({0, 1, 2})
               .Primitives({{0, 2}});
           m.Draw();
         });
       }},
      {"colour stream shorter than the count",
       [&] {
         return mesh([](MeshWriter& m) {
           // Two colours for three vertices: the lookup for the last one would read past the
           // stream.
           m.PositionsFloat({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}).Colors({1, 2});
           m.Indices({0, 1, 2}).Primitives({{0, 1}}).Draw();
         });
       }},
      {"palette of 0 colours", [&] { return mesh([](MeshWriter& m) { m.Palette({}); }); }},
      {"palette of 257 colours",
       [&] { return mesh([](MeshWriter& m) { m.Palette(std::vector<uint32_t>(257)); }); }},
      {"texture slot past the list",
       [&] {
         return mesh([](MeshWriter& m) {
           m.PositionsFloat({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}).TextureList({3});
           m.Indices({0, 1, 2}).Primitives({{1, 1}}).Draw();
         });
       }},
      {"normal index 252",
       [&] {
         return mesh([](MeshWriter& m) {
           // 251 is the highest normal index accepted, so 252 is the first one outside.
           m.PositionsFloat({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}).NormalIndexes({0, 1, 252});
           m.Indices({0, 1, 2}).Primitives({{0, 1}}).Draw();
         });
       }},
      {"short positions without room for the scale",
       [&] { return mesh([](MeshWriter& m) {
               // Two bytes of payload are less than the four of the float scale.
               m.Chunk(17, {0, 0});
             }); }},
  };
  int i = 0;
  for (const Damage& c : cases) {
    const Bytes b = c.build();
    const std::string name = "bad" + std::to_string(i++) + ".7qm";
    EXPECT_EQ(LoadBytes(name, b), nullptr) << c.what;
    // The mesh loader is a second way in to the same files and has to refuse them too.
    EXPECT_EQ(prs_LoadTalvarMesh(name.c_str()), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace prs_test
