/*
 * Expands a compile-time table of short rows into the full path strings of each mesh's forms,
 * ready for a loader to open. A row holds only what differs between meshes: a stem, a folder
 * letter and a few markers that say whether a form exists and how its name follows from the stem.
 * The table is checked while compiling, then turned into strings once, on the first request, and
 * the same vector is handed out from then on. The light models of the lit castle pieces form a
 * second, independent list built the same way. No file is opened here, so a misspelt name passes
 * unnoticed through this code.
 */
#include "game/world/mesh_names.h"

#include "game/sim/kind_tables.h"

namespace world {

namespace {

// Folders of the full meshes: B buildings, O objects, and the two rows each spelled in lower
// case.
enum Folder : char { B = 'B', O = 'O', o = 'o', b = 'b' };

// A null pointer, so the builder must test for it before it looks at a first character or joins
// the text to a path.
constexpr const char* NO = nullptr;  // no such form
// The builder recognises this marker by comparing pointers, not text. A row has to use the
// constant itself: an equal literal typed into the table need not have the same address and could
// be taken for a stem. It works in the highlight and shadow columns only.
constexpr const char* D = "";        // the form named after the stem
// Also compared by address, and only in the highlight column. In the shadow column it would be
// joined into a path as if it were a stem.
constexpr const char* FULL = "=";    // the full mesh file loaded again

// One mesh in shorthand. The row of id 0 (stem "Mauerklein_0_z0", low 1, D, D) becomes
// "objects/Buildings/Mauerklein_0_z0.7qm", the same with "_lp" before the extension,
// "objects/BuildingsHighlight/Mauerklein_0_z0_hl.7qm" and "Objects/Shadows/Mauerklein_0_z0.6qm".
// Members are filled by position, so a change in their order means changing every row.
struct Row {
  // Unique and ascending, though with gaps: 14, 23 and 30, for example, have no row.
  int id;
  // Chooses the folder of the full mesh and of the highlight. The low-detail "_lp" file, the
  // shadow and the ground plane take their folders from fixed text instead.
  Folder folder;
  // A row without a stem must not use low 1, nor D for highlight or shadow, because those forms
  // append the stem and a null pointer cannot be joined to a string. Rows 31 and 32 keep to this
  // and supply a ground plane alone.
  const char* stem;       // null: no full mesh
  // Value 1 always looks in "objects/Buildings/", so it suits building rows only. Value 2 serves
  // the ruins 241 to 244, whose stem already ends in "_lp".
  int low;                // 0 none, 1 the "_lp" file, 2 the full file again
  // A stem given here must carry its own "_hl", as "UniversalGenie_z0_hl" does, since only the
  // extension is added to it.
  const char* highlight;  // NO, D, FULL or a file stem in the highlight folder
  // Naming another stem lets several meshes share one shadow: ids 2 and 4 both use
  // "Mauerklein_4_z0", the shadow that id 5 gets through D.
  const char* shadow;     // NO, D or another stem; a leading '~' spells the folder in lower case
  // A nonzero number replaces the computed one. Id 125 has 0 and gets 256 + 125 = 381, while id
  // 124 states 379 and keeps it. Zero itself therefore cannot be requested.
  int shadowValue;        // 0: 256 + id
  // Only the part before "_groundplane.7qm" is written, and it never comes from the stem, so D has
  // no meaning here.
  const char* ground;     // NO or a name; a leading '*' spells the folder "Groundplanes"
};

// clang-format off
constexpr Row kRows[] = {
    {0, B, "Mauerklein_0_z0", 1, D, D, 0, NO},
    {1, B, "Mauerklein_1_z0", 1, D, D, 0, NO},
    {2, B, "Mauerklein_2a_z0", 1, D, "Mauerklein_4_z0", 0, NO},
    {3, B, "Mauerklein_2b_z0", 1, D, D, 0, NO},
    {4, B, "Mauerklein_3_z0", 1, D, "Mauerklein_4_z0", 0, NO},
    {5, B, "Mauerklein_4_z0", 1, D, D, 0, NO},
    {6, B, "Mauergross_0_z0", 1, D, D, 0, NO},
    {7, B, "Mauergross_1_z0", 1, D, D, 0, NO},
    {8, B, "Mauergross_2a_z0", 1, D, "Mauergross_4_z0", 0, NO},
    {9, B, "Mauergross_2b_z0", 1, D, D, 0, NO},
    {10, B, "Mauergross_3_z0", 1, D, "Mauergross_4_z0", 0, NO},
    {11, B, "Mauergross_4_z0", 1, D, D, 0, NO},
    {12, B, "Turmklein_z0", 1, D, D, 0, NO},
    {13, B, "Turmgross_z0", 1, D, D, 0, NO},
    {15, B, "BurgTor_z0", 1, D, "Burgtor_z0", 0, NO},
    {16, B, "LavaKrater", 0, NO, NO, 0, "Lavafeld"},
    {17, B, "Superwaffe", 0, D, NO, 0, "Superwaffe"},
    {18, B, "Bauernhaus_z0", 0, D, D, 0, "Bauernhaus"},
    {19, B, "Kneipe_z0", 0, D, D, 0, "Kneipe"},
    {20, B, "Steinmetz_z0", 0, D, D, 0, "Steinmetz"},
    {21, B, "Pulverfabrik_z0", 0, D, D, 0, "Pulverfabrik"},
    {22, B, "Schmiede_z0", 0, D, D, 0, "Schmiede"},
    {24, B, "Schatzkammer_z0", 0, D, D, 0, "Schatzkammer"},
    {25, B, "Windmuehle_z0", 0, D, D, 0, "Windmuehle"},
    {26, B, "Erfinder_z0", 0, "UniversalGenie_z0_hl", D, 0, "Erfinder"},
    {27, B, "Magierturm_z0", 0, "MagierHuette_z0_hl", D, 0, "Magierturm"},
    {28, B, "Statue_z0", 0, D, D, 0, "Statue"},
    {29, B, "Palast_z0", 0, D, D, 0, "Palast"},
    {31, B, nullptr, 0, NO, NO, 0, "Hoellenorgel"},
    {32, B, nullptr, 0, NO, NO, 0, "Trebuchet"},
    {kinds::kCatapult, O, "Katapult_Gestell", 0, D, D, 0, NO},
    {kinds::kFireCatapult, o, "Feuerkatapult_Gestell", 0, D, "~Katapult_Gestell", 0, NO},
    {kinds::kLangerFritz, o, "LangerFritz_Gestell", 0, D, D, 0, NO},
    {kinds::kHeisseGina, O, "HeisseGina_Gestell", 0, D, D, 0, NO},
    {kinds::kTrebuchet, O, "Trebuchet_Gestell", 0, D, D, 0, NO},
    {kinds::kBallista, O, "Ballista_Gestell", 0, D, NO, 0, NO},
    {kinds::kFireBallista, O, "FeuerBallista_Gestell", 0, D, NO, 0, NO},
    {kinds::kAtlanticBallista, O, "AtlantischeBallista_grundkoerper", 0, FULL, "AtlantischeBallista_Grundkoerper", 0, NO},
    {kinds::kCannon, O, "Kanone_Gestell", 0, D, NO, 0, NO},
    {kinds::kDoubleCannon, O, "DoppelKanone_Gestell", 0, D, NO, 0, NO},
    {kinds::kRocketLauncherMk2, O, "RaketenwerferMKII_Plattform", 0, FULL, NO, 0, NO},
    {kinds::kDickeLuise, O, "DickeLuise_Gestell", 0, D, D, 0, NO},
    {kinds::kHoellenorgel, O, "Hoellenorgel_Gestell", 0, D, D, 0, NO},
    {kinds::kRocketLauncher, O, "Raketenwerfer_Gestell", 0, D, NO, 0, NO},
    {kinds::kZeppelin, O, "Zeppelin_Gondel", 0, NO, NO, 0, NO},
    {kinds::kCarrier, O, "Schatzkiste", 0, NO, NO, 0, NO},
    {64, O, "Stein1", 0, NO, NO, 0, NO},
    {65, O, "FlammenTopf", 0, NO, NO, 0, NO},
    {66, O, "Stein1", 0, NO, NO, 0, NO},
    {67, O, "FlammenTopf", 0, NO, NO, 0, NO},
    {68, O, "Stein1", 0, NO, NO, 0, NO},
    {73, O, "BALLISTA_geschoss", 0, NO, NO, 0, NO},
    {74, O, "BALLISTA_geschoss", 0, NO, NO, 0, NO},
    {75, O, "atlantischeballista_geschoss", 0, NO, NO, 0, NO},
    {76, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {77, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {78, O, "RaketeMKII", 0, NO, NO, 0, NO},
    {79, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {80, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {81, O, "Rakete", 0, NO, NO, 0, NO},
    {82, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {87, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {88, O, "Kanonenkugel", 0, NO, NO, 0, NO},
    {100, O, "ATLANTISCHEBALLISTA_SCHIENE", 0, FULL, NO, 0, NO},
    {101, O, "ATLANTISCHEBALLISTA_SCHLITTEN", 0, FULL, NO, 0, NO},
    {102, O, "ATLANTISCHEBALLISTA_DREHKRANZ", 0, FULL, NO, 0, NO},
    {103, O, "ATLANTISCHEBALLISTA_RAD1", 0, FULL, D, 0, NO},
    {104, O, "ATLANTISCHEBALLISTA_RAD2", 0, FULL, NO, 0, NO},
    {105, O, "ATLANTISCHEBALLISTA_RAD3", 0, FULL, NO, 0, NO},
    {106, O, "ATLANTISCHEBALLISTA_RAD4", 0, FULL, NO, 0, NO},
    {107, O, "DICKELUISE_ROHR", 0, D, D, 0, NO},
    {108, O, "DICKELUISE_DREHRAD", 0, D, D, 0, NO},
    {109, O, "DOPPELKANONE_ROHR", 0, D, NO, 0, NO},
    {110, O, "FEUERBALLISTA_HAKEN", 0, D, NO, 0, NO},
    {111, O, "FEUERBALLISTA_SCHLITTEN", 0, D, NO, 0, NO},
    {112, O, "FEUERBALLISTA_DREHKREUZ", 0, D, NO, 0, NO},
    {113, O, "FEUERKATAPULT_BALKEN", 0, D, "KATAPULT_BALKEN", 0, NO},
    {114, O, "FEUERKATAPULT_DREHKRANZ", 0, D, "KATAPULT_DREHKRANZ", 0, NO},
    {115, O, "FEUERKATAPULT_DREHACHSE", 0, D, "KATAPULT_DREHACHSE", 0, NO},
    {116, O, "HEISSEGINA_KASTEN1", 0, D, D, 0, NO},
    {117, O, "HEISSEGINA_KASTEN2", 0, D, NO, 0, NO},
    {118, O, "HEISSEGINA_DREHKRANZ", 0, D, D, 0, NO},
    {119, O, "HEISSEGINA_BALKEN", 0, D, D, 0, NO},
    {120, O, "HOELLENORGEL_RAEDER", 0, D, D, 0, NO},
    {121, O, "HOELLENORGEL_KANONE", 0, D, D, 0, NO},
    {122, O, "KANONE_ROHR", 0, D, NO, 0, NO},
    {123, O, "KANONE_DREHKRANZ", 0, D, NO, 0, NO},
    {124, O, "KATAPULT_BALKEN", 0, D, D, 379, NO},
    {125, O, "KATAPULT_DREHKRANZ", 0, D, D, 0, NO},
    {126, O, "KATAPULT_DREHACHSE", 0, D, D, 0, NO},
    {127, O, "LANGERFRITZ_DREHKRANZ", 0, D, D, 382, NO},
    {128, O, "LANGERFRITZ_BALKEN", 0, D, D, 0, NO},
    {129, O, "RAKETENWERFER_DREHKRANZ", 0, D, NO, 0, NO},
    {130, O, "RAKETENWERFER_GEFAESS", 0, D, NO, 0, NO},
    {131, O, "RAKETENWERFERMKII_GEFAESS", 0, FULL, NO, 0, NO},
    {132, O, "RAKETENWERFERMKII_DREHKRANZ", 0, FULL, NO, 0, NO},
    {141, O, "TREBUCHET_BALKEN", 0, D, D, 0, NO},
    {142, O, "TREBUCHET_DREHKRANZ", 0, D, D, 0, NO},
    {143, O, "TREBUCHET_KISTE", 0, D, D, 0, NO},
    {144, O, "ZEPPELIN_PROPELLER", 0, NO, NO, 0, NO},
    {145, O, "ZEPPELIN_PROPELLER", 0, NO, NO, 0, NO},
    {146, O, "ZEPPELIN_HOEHENRUDERL", 0, NO, NO, 0, NO},
    {147, O, "ZEPPELIN_HOEHENRUDERR", 0, NO, NO, 0, NO},
    {148, O, "ZEPPELIN_SEITENRUDERU", 0, NO, NO, 0, NO},
    {149, O, "ZEPPELIN_SEITENRUDERO", 0, NO, NO, 0, NO},
    {150, O, "ZEPPELIN_BALLON", 0, NO, NO, 0, NO},
    {151, O, "BALLISTA_HAKEN", 0, D, NO, 0, NO},
    {152, O, "BALLISTA_SCHLITTEN", 0, D, NO, 0, NO},
    {153, O, "BALLISTA_DREHKREUZ", 0, D, NO, 0, NO},
    {155, B, "Windrad_z1", 0, D, "Windrad_z0", 0, NO},
    {156, B, "Windrad_z2", 0, D, D, 0, NO},
    {157, B, "Windrad_z3", 0, D, D, 0, NO},
    {158, B, "MauerKlein_0_z1", 1, D, "MauerKlein_0_z0", 0, NO},
    {159, B, "MauerKlein_0_z2", 1, D, D, 0, NO},
    {160, B, "MauerKlein_0_z3", 1, D, D, 0, NO},
    {161, B, "MauerKlein_1_z1", 1, D, "MauerKlein_1_z0", 0, NO},
    {162, B, "MauerKlein_1_z2", 1, D, D, 0, NO},
    {163, B, "MauerKlein_1_z3", 1, D, D, 0, NO},
    {164, B, "MauerKlein_2a_z1", 1, D, "MauerKlein_4_z0", 0, NO},
    {165, B, "MauerKlein_4_z2", 1, D, D, 0, NO},
    {166, B, "MauerKlein_4_z3", 1, D, D, 0, NO},
    {167, B, "MauerKlein_2b_z1", 1, D, "MauerKlein_2b_z0", 0, NO},
    {168, B, "MauerKlein_2b_z2", 1, D, D, 0, NO},
    {169, B, "MauerKlein_2b_z3", 1, D, D, 0, NO},
    {170, B, "MauerKlein_3_z1", 1, D, "MauerKlein_4_z0", 0, NO},
    {171, B, "MauerKlein_4_z2", 1, D, D, 0, NO},
    {172, B, "MauerKlein_4_z3", 1, D, D, 0, NO},
    {173, B, "MauerKlein_4_z1", 1, D, "MauerKlein_4_z0", 0, NO},
    {174, B, "MauerKlein_4_z2", 1, D, D, 0, NO},
    {175, B, "MauerKlein_4_z3", 1, D, D, 0, NO},
    {176, B, "MauerGross_0_z1", 1, D, "MauerGross_0_z0", 0, NO},
    {177, B, "MauerGross_0_z2", 1, D, D, 0, NO},
    {178, B, "MauerGross_0_z3", 1, D, D, 0, NO},
    {179, B, "MauerGross_1_z1", 1, D, "MauerGross_1_z0", 0, NO},
    {180, B, "MauerGross_1_z2", 1, D, D, 0, NO},
    {181, B, "MauerGross_1_z3", 1, D, D, 0, NO},
    {182, B, "MauerGross_2a_z1", 1, D, "MauerGross_4_z0", 0, NO},
    {183, B, "MauerGross_4_z2", 1, D, D, 0, NO},
    {184, B, "MauerGross_4_z3", 1, D, D, 0, NO},
    {185, B, "MauerGross_2b_z1", 1, D, "MauerGross_2b_z0", 0, NO},
    {186, B, "MauerGross_2b_z2", 1, D, D, 0, NO},
    {187, B, "MauerGross_2b_z3", 1, D, D, 0, NO},
    {188, B, "MauerGross_3_z1", 1, D, "MauerGross_4_z0", 0, NO},
    {189, B, "MauerGross_4_z2", 1, D, D, 0, NO},
    {190, B, "MauerGross_4_z3", 1, D, D, 0, NO},
    {191, B, "MauerGross_4_z1", 1, D, "MauerGross_4_z0", 0, NO},
    {192, B, "MauerGross_4_z2", 1, D, D, 0, NO},
    {193, B, "MauerGross_4_z3", 1, D, D, 0, NO},
    {194, B, "TurmKlein_z1", 1, D, "TurmKlein_z0", 0, NO},
    {195, B, "TurmKlein_z2", 1, D, D, 0, NO},
    {196, B, "TurmKlein_z3", 1, D, D, 0, NO},
    {197, B, "TurmGross_z1", 1, D, "TurmGross_z0", 0, NO},
    {198, B, "TurmGross_z2", 1, D, D, 0, NO},
    {199, B, "TurmGross_z3", 1, D, D, 0, NO},
    {203, B, "BurgTor_z1", 1, D, "Burgtor_z0", 0, NO},
    {204, B, "BurgTor_z2", 1, D, "Burgtor_z2", 0, NO},
    {205, B, "BurgTor_z3", 1, D, "Burgtor_z3", 0, NO},
    {206, B, "Bauernhaus_z1", 0, D, "Bauernhaus_z0", 0, NO},
    {207, B, "Bauernhaus_z2", 0, D, D, 0, NO},
    {208, B, "Bauernhaus_z3", 0, D, D, 0, NO},
    {209, B, "Kneipe_z1", 0, D, "Kneipe_z0", 0, NO},
    {210, B, "Kneipe_z2", 0, D, D, 0, NO},
    {211, B, "Kneipe_z3", 0, D, D, 0, NO},
    {212, B, "Steinmetz_z1", 0, D, "Steinmetz_z0", 0, NO},
    {213, B, "Steinmetz_z2", 0, D, D, 0, NO},
    {214, B, "Steinmetz_z3", 0, D, D, 0, NO},
    {215, B, "Pulverfabrik_z1", 0, D, "Pulverfabrik_z0", 0, NO},
    {216, B, "Pulverfabrik_z2", 0, D, D, 0, NO},
    {217, B, "Pulverfabrik_z3", 0, D, D, 0, NO},
    {218, B, "Schmiede_z1", 0, D, "Schmiede_z0", 0, NO},
    {219, B, "Schmiede_z2", 0, D, D, 0, NO},
    {220, B, "Schmiede_z3", 0, D, D, 0, NO},
    {221, B, "Schatzkammer_z1", 0, D, "Schatzkammer_z0", 0, NO},
    {222, B, "Schatzkammer_z2", 0, D, D, 0, NO},
    {223, B, "Schatzkammer_z3", 0, D, D, 0, NO},
    {224, B, "Windmuehle_z1", 0, D, "Windmuehle_z0", 0, NO},
    {225, B, "Windmuehle_z2", 0, D, D, 0, NO},
    {226, B, "Windmuehle_z3", 0, D, D, 0, NO},
    {227, B, "Erfinder_z1", 0, "UniversalGenie_z1_hl", "Erfinder_z0", 0, NO},
    {228, B, "Erfinder_z2", 0, "UniversalGenie_z2_hl", D, 0, NO},
    {229, B, "Erfinder_z3", 0, "UniversalGenie_z3_hl", D, 0, NO},
    {230, B, "Magierturm_z0", 0, "MagierHuette_z0_hl", D, 0, NO},
    {231, B, "Magierturm_z2", 0, "MagierHuette_z2_hl", D, 0, NO},
    {232, B, "Magierturm_z3", 0, "MagierHuette_z3_hl", D, 0, NO},
    {233, B, "Statue_z1", 0, D, "Statue_z0", 0, NO},
    {234, B, "Statue_z2", 0, D, D, 0, NO},
    {235, B, "Statue_z3", 0, D, D, 0, NO},
    {236, B, "Palast_z1", 0, D, "Palast_z0", 0, NO},
    {237, B, "Palast_z2", 0, D, "Palast_z0", 0, NO},
    {238, B, "Palast_z3", 0, D, D, 0, NO},
    {239, B, "Palast_z4", 0, D, D, 0, NO},
    {240, B, "Windrad_z0", 0, D, D, 410, NO},
    {241, B, "Ruine_1x1_1_lp", 2, NO, NO, 0, "*Ruine1"},
    {242, B, "Ruine_1x1_2_lp", 2, NO, NO, 0, "*Ruine1"},
    {243, B, "Ruine_2x2_1_lp", 2, NO, NO, 0, "*Ruine2"},
    {244, B, "Ruine_2x2_2_lp", 2, NO, NO, 0, "*Ruine3"},
    {245, B, "Waffen_Ruine", 0, NO, NO, 0, "*Ruine3"},
    {246, B, "Flagge_Frame00", 0, NO, NO, 0, NO},
    {247, B, "Flagge_Frame01", 0, NO, NO, 0, NO},
    {248, B, "Flagge_Frame02", 0, NO, NO, 0, NO},
    {249, B, "Flagge_Frame03", 0, NO, NO, 0, NO},
    {250, B, "Flagge_Frame04", 0, NO, NO, 0, NO},
    {251, B, "Flagge_Frame05", 0, NO, NO, 0, NO},
    {252, B, "Flagge_Frame06", 0, NO, NO, 0, NO},
    {253, B, "Flagge_Frame07", 0, NO, NO, 0, NO},
    {254, B, "Flagge_Frame08", 0, NO, NO, 0, NO},
    {255, B, "Flagge_Frame09", 0, NO, NO, 0, NO},
    {256, B, "Flagge_Frame10", 0, NO, NO, 0, NO},
    {257, O, "MuendungsFeuer", 0, NO, NO, 0, NO},
    {258, B, "Windmuehle_Spitze_z0", 0, D, NO, 0, NO},
    {259, B, "Windmuehle_Spitze_z1", 0, D, NO, 0, NO},
    {260, B, "Windmuehle_Spitze_z2", 0, D, NO, 0, NO},
    {261, B, "Windmuehle_Spitze_z3", 0, D, NO, 0, NO},
    {262, B, "Diamant", 0, D, NO, 0, NO},
    {263, B, "Magierturm_Ruine", 0, NO, NO, 0, "*Ruine3"},
    {264, B, "Palast_Ruine", 0, NO, NO, 0, "*Ruine3"},
    {265, B, "Schatzkammer_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {266, B, "Statue_Ruine", 0, NO, NO, 0, "*Ruine1"},
    {267, B, "Windmuehle_Ruine", 0, NO, NO, 0, "*Ruine3"},
    {268, O, "Effekt0", 0, NO, NO, 0, NO},
    {269, O, "Effekt1", 0, NO, NO, 0, NO},
    {270, O, "Effekt2", 0, NO, NO, 0, NO},
    {271, O, "Buch", 0, NO, NO, 0, NO},
    {272, O, "genereller_zauber", 0, NO, NO, 0, NO},
    {273, O, "gezielter_zauber", 0, NO, NO, 0, NO},
    {274, O, "koeniglicher_zauber", 0, NO, NO, 0, NO},
    {275, O, "zielgenauigkeit", 0, NO, NO, 0, NO},
    {276, B, "Bauernhaus_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {277, B, "Erfinder_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {278, B, "Kneipe_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {279, B, "Pulverfabrik_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {280, B, "Schmiede_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {281, B, "Waffen_Ruine", 0, NO, NO, 0, "*Ruine2"},
    {282, O, "mauerausbau", 0, NO, NO, 0, NO},
    {283, O, "splitterschutz", 0, NO, NO, 0, NO},
    {284, O, "feuerschutz", 0, NO, NO, 0, NO},
    {285, O, "waffenausbau", 0, NO, NO, 0, NO},
    {286, b, "Bauernhaus_z0", 0, NO, D, 0, NO},
};
// clang-format on

// The rows run in id order, and every weapon and unit kind with a model has its row.
constexpr bool RowsInOrderWithEachWeapon() {
  // Starts at the second row because each is compared with the one before. The test is strict, so
  // a repeated id fails as well as one out of order.
  for (size_t i = 1; i < sizeof(kRows) / sizeof(kRows[0]); ++i) {
    if (kRows[i].id <= kRows[i - 1].id) return false;
  }
  // Both ends of the range are included, which relies on the weapon and unit kinds being numbered
  // without a break from the first weapon to the carrier.
  for (int k = kinds::kFirstWeapon; k <= kinds::kCarrier; ++k) {
    // The kinds from kNoModel39 to kNoModel42, both included, are the ones expected to have no
    // model.
    const bool hasModel = k < kinds::kNoModel39 || k > kinds::kNoModel42;
    bool found = false;
    // A row whose stem is null does not count as a model.
    for (const Row& r : kRows) found = found || (r.id == k && r.stem != nullptr);
    // Fails in both directions: when a kind with a model lacks its row, and when one of the kinds
    // without a model has been given a row with a stem.
    if (found != hasModel) return false;
  }
  return true;
}
// Evaluated by the compiler, so a bad edit of the table stops the build. The message speaks of
// missing rows, but the same assertion also fires when ids are repeated or out of order.
static_assert(RowsInOrderWithEachWeapon(), "each weapon and unit kind needs its model row");

// The results differ only in letter case between O and o, and between B and b. The spelling is
// passed on unchanged, and the closing slash is part of the result because callers append the stem
// directly.
const char* FolderOf(Folder f) {
  switch (f) {
    case B: return "objects/Buildings/";
    case O: return "objects/Objects/";
    case o: return "objects/objects/";
    case b: return "objects/buildings/";
  }
  return "";
}

// Both spellings of a folder letter lead to the same highlight folder, so the case kept for the
// full mesh is dropped here.
const char* HighlightFolderOf(Folder f) {
  return f == B || f == b ? "objects/BuildingsHighlight/" : "objects/ObjectsHighlight/";
}

// Makes one entry per row, in table order, so the result inherits the ascending ids. A form the
// row does not ask for stays an empty string, which is how users of the list see that there is
// none.
std::vector<MeshFiles> BuildRows() {
  std::vector<MeshFiles> out;
  for (const Row& r : kRows) {
    // The values follow the member order of MeshFiles: id, four paths still empty, the shadow
    // value, then the empty ground plane. Moving a member there means moving its value here.
    MeshFiles m{r.id, {}, {}, {}, {}, r.shadowValue ? r.shadowValue : 256 + r.id, {}};
    if (r.stem) m.full = std::string(FolderOf(r.folder)) + r.stem + ".7qm";
    if (r.low == 1) m.lowDetail = std::string("objects/Buildings/") + r.stem + "_lp.7qm";
    // Copies the finished path, so it has to come after the full name is set.
    if (r.low == 2) m.lowDetail = m.full;
    // The two markers are tested before the general case. Otherwise they would pass as ordinary
    // non-null stems and be built into file names.
    if (r.highlight == FULL) {
      m.highlight = m.full;
    } else if (r.highlight == D) {
      m.highlight = std::string(HighlightFolderOf(r.folder)) + r.stem + "_hl.7qm";
    } else if (r.highlight) {
      m.highlight = std::string(HighlightFolderOf(r.folder)) + r.highlight + ".7qm";
    }
    // D comes first for the same reason. The next test checks for null before it reads the first
    // character, and plain stems are left for last.
    if (r.shadow == D) {
      m.shadow = std::string("Objects/Shadows/") + r.stem + ".6qm";
    } else if (r.shadow && r.shadow[0] == '~') {
      // Adding 1 steps over the '~', so "~Katapult_Gestell" gives
      // "objects/Shadows/Katapult_Gestell.6qm", where a plain stem would start with "Objects/".
      m.shadow = std::string("objects/Shadows/") + (r.shadow + 1) + ".6qm";
    } else if (r.shadow) {
      m.shadow = std::string("Objects/Shadows/") + r.shadow + ".6qm";
    }
    if (r.ground && r.ground[0] == '*') {
      // The '*' is skipped in the same way: "*Ruine1" gives
      // "objects/Groundplanes/Ruine1_groundplane.7qm", whereas "Lavafeld" gives
      // "objects/GroundPlanes/Lavafeld_groundplane.7qm".
      m.groundPlane = std::string("objects/Groundplanes/") + (r.ground + 1) + "_groundplane.7qm";
    } else if (r.ground) {
      m.groundPlane = std::string("objects/GroundPlanes/") + r.ground + "_groundplane.7qm";
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

// The position in the vector is not the mesh id. The missing id 14 already puts id 15 at position
// 14, so a caller must read the id member. The vector is a function-local static, built on the
// first call, and the reference stays valid until the program's statics are destroyed.
const std::vector<MeshFiles>& MeshNames_Rows() {
  static const std::vector<MeshFiles> rows = BuildRows();
  return rows;
}

// Holds entries only for the castle pieces that have a light model, so it too must be searched by
// kind and not indexed with it. The lambda runs once, when the static is first initialised.
const std::vector<LightObjectFiles>& MeshNames_LightObjects() {
  static const std::vector<LightObjectFiles> rows = [] {
    // Each name serves both folders and is spelled as the light files need it: kind 15 is
    // "Burgtor" here, though its full mesh uses "BurgTor".
    static const std::pair<int, const char*> kLit[] = {
        {15, "Burgtor"},   {18, "Bauernhaus"},   {19, "Kneipe"},
        {20, "Steinmetz"}, {21, "Pulverfabrik"}, {22, "Schmiede"},
        {26, "Erfinder"},  {27, "Magierturm"},   {29, "Palast"}};
    std::vector<LightObjectFiles> out;
    for (const auto& [kind, name] : kLit) {
      // Kind 19 gets "objects/LightObjects/Kneipe_Beleuchtung.6qm" and the file of the same name
      // in "objects/LightObjectsAlien/".
      out.push_back({kind, std::string("objects/LightObjects/") + name + "_Beleuchtung.6qm",
                     std::string("objects/LightObjectsAlien/") + name + "_Beleuchtung.6qm"});
    }
    return out;
  }();
  return rows;
}

}  // namespace world
