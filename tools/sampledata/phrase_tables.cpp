// Sample interface texts: every phrase and tooltip number exists; the ones whose use we know
// carry a short German word of our own, the others a numbered text.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/sim/phrase_table.h"
#include "game/ui/popup_tables.h"
#include "tools/datakit/phrase_table_writer.h"
#include "tools/sampledata/campaign_texts.h"
#include "tools/sampledata/interface_phrases.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

// Phrase numbers with a known use (UTF-8 here; stored single-byte); the interface's other words
// are in interface_phrases.cpp.
const std::map<int, const char*>& KnownPhrases() {
  static const std::map<int, const char*> phrases = {
      {0, "Ritter"},
      {1, "Ritterin"},
      {110, "Menschen"},
      {111, "Zwerge"},
      {126, "Gold"},
      {244, "Schüsse"},
      {245, "Treffer"},
      {246, "Trefferquote"},
      {247, "Schaden"},
      {248, "Einnahmen"},
      {251, "Gold für Schüsse"},
      {253, "Gold für Zauber"},
      {255, "Verluste"},
      {256, "Zeit"},
      // The tutorial: hints and texts of some lesson steps, the buttons and the counter.
      {277, "Weiter"},
      {278, "Beenden"},
      {279, "Lektion"},
      {280, "Willkommen"},
      {281,
       "Willkommen auf deiner Burg! @n Klicke auf @GWeiter@@, um die erste Lektion zu beginnen."},
      {282, "Umsehen"},
      {283, "Drehe die Ansicht mit der @Yrechten Maustaste@@, bis du die feindliche Burg siehst."},
      {284, "Auswählen"},
      {285, "Wähle ein Gebäude auf dem Burgplan und in der Ansicht aus."},
      {312, "Bauen"},
      {313,
       "Öffne das @GBaumenü@@ und setze eine Mauer neben deine Burg. @n Mit der @YUmschalttaste@@ "
       "baust du mehrere hintereinander."},
      {437, "OK"},
      {474, "Deine Burg ist gefallen."},
      {475, "Klicke, um die nächste Burg zu sehen."},
      {388, "Arcade"},
      {389, "Schnell"},
      {390, "Taktik"},
      {391, "Strategie"},
      {392, "Eigene"},
      {393, "Niemand"},
      {394, "Optionen"},
      // The set-up screens' column captions and option labels.
      {396, "Team"},
      {397, "Spieler"},
      {398, "Name"},
      {399, "Volk"},
      {400, "Regeln"},
      {412, "Volksforschung"},
      {413, "Forschung II"},
      {414, "Forschung"},
      {415, "Zauberei"},
      {417, "Nachtruhe"},
      {418, "Gebäude"},
      {419, "Gold je Hof"},
      {420, "Gold je Hof"},
      {421, "Nachtarbeit"},
      {422, "Zeitlimit"},
      {423, "Bauernhöfe"},
      {424, "Tageslicht"},
      {426, "Kanonen"},
      {427, "Katapulte"},
      {428, "Windwechsel"},
      {431, "Wind"},
      {432, "Startgold"},
      {468, "Mensch"},
      {529, "Szenario"},
      {634, "Faktor"},
      {404, "An"},
      {405, "Aus"},
      {441, "Zufall"},
      {472, "Gastgeber"},
      {482, "Punkte"},
      {508, "Die Verbindung zum Spiel ist verloren."},
      {509, "Dein Name:"},
      {510, "Dein Wappen:"},
      {635, "Version 1.0"},
      {650, "Stufe"},
      {652, "Aus"},
      {653, "An"},
      {484, "Stufe"},
      {530, "Hotseat"},
      {646, "Szenario wählen"},
      // Menu titles and the frame button (quit on the root, back on the others).
      {239, "Zurück"},
      {241, "Beenden"},
      {636, "Hauptmenü"},
      {637, "Optionen"},
      {638, "Wirklich beenden?"},
      {639, "Tutorial"},
      {640, "Kampagne"},
      {641, "Mehrspieler"},
      {642, "Extras"},
      {643, "Videos"},
      {647, "Spieler"},
      {648, "Spieler löschen"},
  };
  return phrases;
}

// The menu rows a player meets on the way to every mode: label and description by entry
// number (UTF-8 here; stored single-byte). Chapter and lesson rows are numbered below.
const std::map<int, std::pair<const char*, const char*>>& KnownTooltips() {
  static const std::map<int, std::pair<const char*, const char*>> tooltips = {
      {3, {"Profile", "Spieler wählen, anlegen oder löschen"}},
      {4, {"Kampagne", "Die Kapitel 1 bis 4 und die fünfte Stufe"}},
      {5, {"Bestenliste", "Die besten Spieler"}},
      {6, {"Mitwirkende", "Wer dieses Spiel gemacht hat"}},
      {8, {"Extras", "Medaillen, Bestenliste, Rekorde, Mitwirkende, Videos"}},
      {9, {"Optionen", "Bild und Ton einstellen"}},
      {10, {"Auflösung", "Die Bildschirmauflösung"}},
      {11, {"Texturdetails", "Die Feinheit der Texturen"}},
      {13, {"Sound", "Musik, Geräusche und Sprache"}},
      {16, {"Ja", "Ja"}},
      {17, {"Nein", "Nein"}},
      {21, {"Szenario", "Ein Spiel gegen Computergegner"}},
      {23, {"Hotseat", "Zwei bis vier Spieler an einem Rechner"}},
      {42, {"Tutorial", "Drei Lektionen: Bauen, Forschen, Schiessen"}},
      {43, {"Mehrspieler", "Netzwerk- und Hotseat-Spiele"}},
      {44, {"LAN-Spiele", "Ein Netzwerkspiel im LAN suchen"}},
      {45, {"Spiel eröffnen", "Ein Netzwerkspiel im LAN eröffnen"}},
      {46, {"Optionen", "Profile, Auflösung, Texturen, Sound"}},
      {47, {"Medaillen", "Die Medaillen des Spielers"}},
      {48, {"Levelrekorde", "Die Rekorde jeder Mission"}},
      {56, {"Videos", "Die Filme des Spiels"}},
      {98, {"Neuer Spieler", "Einen neuen Spieler anlegen"}},
      {99, {"Spieler löschen", "Einen Spieler löschen"}},
      {198, {"Spiel verlassen", "Das Spiel verlassen"}},
  };
  return tooltips;
}

std::string Numbered(const char* word, int n) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %d", word, n);
  return text;
}

// Rows numbered in order: the chapters, the missions of each chapter and the lessons.
void AddNumberedRows(std::vector<std::pair<std::string, std::string>>* tooltips) {
  struct Run {
    int first, count;
    const char* word;
  };
  const Run runs[] = {{110, 4, "Kapitel"}, {114, 8, "Mission"}, {127, 8, "Mission"},
                      {271, 8, "Mission"}, {284, 8, "Mission"}, {232, 8, "Level"},
                      {18, 3, "Lektion"}};
  for (const Run& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      const std::string label = Numbered(run.word, i + 1);
      (*tooltips)[run.first + i] = {label, label};
    }
  }
  // The films of the extras, by their row.
  for (int e = 57; e <= 72; ++e) (*tooltips)[e] = {Numbered("Film", e - 56), "Den Film zeigen"};
  // The profile rows name the profile in their entry's slot (@V, the current one highlighted).
  for (int i = 0; i < 10; ++i) {
    (*tooltips)[100 + i] = {"@V", "Als $v spielen"};
    (*tooltips)[31 + i] = {"@V", datakit::SingleByteText("$v löschen")};
  }
  (*tooltips)[230] = {datakit::SingleByteText("Fünfte Stufe"),
                      datakit::SingleByteText("Acht Level der fünften Stufe")};
}

void Fail(const std::string& error) {
  std::fprintf(stderr, "sampledata: %s\n", error.c_str());
  std::exit(1);
}

// The rows of the in-game menus that name no kind or item: the castle popup, the in-game root
// and game menu, learning and cancelling. The castle popup's repair and demolish rows show what
// they cost and give back.
const std::map<int, std::pair<const char*, const char*>>& InGameRows() {
  static const std::map<int, std::pair<const char*, const char*>> rows = {
      {14, {"Abbrechen", "Bricht ab, was gerade gelernt oder erforscht wird"}},
      {15, {"Zauber lernen", "Der Magierturm lernt einen neuen Zauber"}},
      {147, {"Menü", "Das Menü im Spiel"}},
      {148, {"Bauphase", "Noch darf gebaut werden"}},
      {152, {"Spiel", "Gold senden oder das Spiel beenden"}},
      {153, {"Waffen bauen", "Eine neue Waffe für die Burg"}},
      {154, {"Burg bauen", "Mauern, Türme und Gebäude"}},
      {156, {"Zauber", "Die Zauber des Magierturms"}},
      {157, {"Forschung", "Die Erfindungen des Erfinders"}},
      {158, {"Taverne", "Die Taverne der Burg"}},
      {160, {"Wartung", "Steuern und Instandhaltung"}},
      {161, {"Windmühle", "Die Windmühle der Bauern"}},
      {195, {"Spiel beenden", "Das Spiel beenden"}},
      {197, {"Gold senden", "1000 Gold an einen Mitspieler"}},
      {214, {"Spielinfo", "Ziele und Regeln dieses Spiels"}},
      {245, {"$o", "Die gewählte Waffe"}},
      {246, {"$o", "Die gewählte Waffe"}},
      {247, {"Reparieren: $r Gold", "Repariert $O auf $R %"}},
      {248, {"Abreissen: $x Gold zurück", "Reisst $o ab"}},
  };
  return rows;
}

// The entries of one menu, in row order, from the interface's own menu definition.
std::vector<int> MenuEntries(int menu) {
  std::vector<int> entries;
  int m = 0;
  for (int i = 1; i < ui::kPopupMenuDefLength; ++i) {
    const int word = ui::kPopupMenuDef[i];
    if (word == -2) {
      if (m == menu) break;
      ++m;
      ++i;  // the next menu's back word
    } else if (m == menu) {
      entries.push_back(word);
    }
  }
  return entries;
}

std::string PhraseWord(int n) {
  const auto& phrases = InterfacePhrases();
  auto it = phrases.find(n);
  if (it == phrases.end()) Fail("phrase " + std::to_string(n) + " has no word for a menu row");
  return it->second;
}

// The in-game menus' rows: a piece or weapon by its kind's name, an invention by its name, a
// spell by its own; each with its price (and time) filled in by the row's template.
void AddInGameRows(std::vector<std::pair<std::string, std::string>>* tooltips) {
  auto set = [tooltips](int entry, const std::string& label, const std::string& description) {
    auto& row = (*tooltips)[entry];
    if (row.first.rfind("Hinweis ", 0) != 0)
      Fail("menu row " + std::to_string(entry) + " named twice");
    row = {datakit::SingleByteText(label), datakit::SingleByteText(description)};
  };
  for (const auto& [entry, texts] : InGameRows()) set(entry, texts.first, texts.second);
  constexpr int kWeaponMenu = 11, kPieceMenu = 12, kSpellMenu = 15, kResearchMenu = 16,
                kSendGoldMenu = 20;
  for (int menu : {kWeaponMenu, kPieceMenu}) {
    for (int e : MenuEntries(menu)) {
      set(e, PhraseWord(8 + ui::Popup_Entry(e).parameter), "$p Gold, $b Sekunden Bauzeit");
    }
  }
  for (int e : MenuEntries(kSpellMenu)) {
    const int item = ui::Popup_Entry(e).parameter;
    if (item >= 110 && item <= 125) set(e, SpellName(item), "Kostet $p Gold");
  }
  for (int e : MenuEntries(kResearchMenu)) {
    const int item = ui::Popup_Entry(e).parameter;
    if (item >= 90 && item <= 109) set(e, PhraseWord(100 + item), "$p Gold, $b Sekunden Forschung");
  }
  for (int e : MenuEntries(kSendGoldMenu)) {
    const std::string player = std::to_string(ui::Popup_Entry(e).parameter + 1);
    set(e, "An Spieler " + player, "1000 Gold an Spieler " + player);
  }
}

}  // namespace

void AddPhraseTables(SampleSet& set) {
  std::map<int, std::string> words(KnownPhrases().begin(), KnownPhrases().end());
  for (const auto* more : {&CampaignPhrases(), &InterfacePhrases()}) {
    for (const auto& [n, text] : *more) {
      if (!words.emplace(n, text).second) Fail("phrase " + std::to_string(n) + " is named twice");
    }
  }
  std::vector<std::string> phrases;
  for (int n = 0; n < kPhraseCount; ++n) {
    auto it = words.find(n);
    phrases.push_back(it != words.end() ? datakit::SingleByteText(it->second)
                                        : Numbered("Text", n));
  }
  std::vector<std::pair<std::string, std::string>> tooltips;
  for (int t = 0; t < kTooltipCount; ++t) {
    auto known = KnownTooltips().find(t);
    if (known != KnownTooltips().end()) {
      tooltips.emplace_back(datakit::SingleByteText(known->second.first),
                            datakit::SingleByteText(known->second.second));
    } else {
      tooltips.emplace_back(Numbered("Hinweis", t), Numbered("Hinweis", t) + " (2)");
    }
  }
  AddNumberedRows(&tooltips);
  AddInGameRows(&tooltips);

  datakit::TextTableFiles files;
  std::string error;
  if (!datakit::BuildPhraseFiles(phrases, &files, &error)) Fail(error);
  set.archive[kPhraseBlockName] = std::move(files.block);
  set.archive[kPhrasePointerName] = std::move(files.pointers);
  if (!datakit::BuildTooltipFiles(tooltips, &files, &error)) Fail(error);
  set.archive[kTooltipBlockName] = std::move(files.block);
  set.archive[kTooltipPointerName] = std::move(files.pointers);
}

}  // namespace sampledata
