// Our own words for the phrases the interface draws (UTF-8 here; the table stores them
// single-byte, so only Latin-1 letters, and ss for the sharp s, which the small font at 640
// lacks). Each group says where its texts appear.
#include "tools/sampledata/interface_phrases.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

namespace sampledata {

namespace {

struct Run {
  int first;
  std::initializer_list<const char*> texts;
};

// The castle pieces and weapons, by kind (phrase 8 + kind): HUD panels, weapon bar, event log.
// The set-up screen labels its building switches and its start counts with the same words.
constexpr const char* kKindNames[54] = {
    "Mauer",         "Mauer",         "Mauer",        "Mauer",        "Mauer",
    "Mauer",         "Dicke Mauer",   "Dicke Mauer",  "Dicke Mauer",  "Dicke Mauer",
    "Dicke Mauer",   "Dicke Mauer",   "Turm",         "Grosser Turm", "Wachturm",
    "Burgtor",       "Lavakrater",    "Superwaffe",   "Bauernhof",    "Taverne",
    "Steinmetz",     "Pulvermühle",   "Schmiede",     "Lager",        "Schatzkammer",
    "Windmühle",     "Erfinder",      "Magierturm",   "Statue",       "Bergfried",
    "Sockel",        "Plattform",     "Plattform",    "Sockel",       "Katapult",
    "Feuerkatapult", "Langer Fritz",  "Heisse Gina",  "Tribock",      "Schleuder",
    "Mörser",        "Bombarde",      "Steinwerfer",  "Balliste",     "Feuerballiste",
    "Seeballiste",   "Kanone",        "Doppelkanone", "Raketen MKII", "Dicke Luise",
    "Höllenorgel",   "Raketenwerfer", "Zeppelin",     "Goldtruhe"};

// The spells 110-125 by item: the spell menu's rows and the target choice.
constexpr const char* kSpellNames[16] = {"Schild I",      "Schild II", "Regen",   "Windstille",
                                         "Blitz",         "Gewitter",  "Sturm",   "Stille",
                                         "Erdbeben",      "Seuche",    "Ruhe",    "Frieden",
                                         "Wechselschild", "Goldregen", "Eiszeit", "Lavaregen"};

// The inventions 90-109 (phrase 100 + item): the inventor's bar and the event log.
constexpr const char* kInventionNames[20] = {
    "Luftschiffbau", "Dicke Mauern", "Zielfernrohr", "Doppelkanone",  "Superwaffe",
    "Panzerung",     "Brandschutz",  "Baukunst",     "Feuerballiste", "Raketen MKII",
    "Langer Fritz",  "Seeballiste",  "Heisse Gina",  "Tribock",       "Dicke Luise",
    "Höllenorgel",   "Arsenal I",    "Arsenal II",   "Arsenal III",   "Arsenal IV"};

const Run kRuns[] = {
    // Names of the computer opponents: first names of the three personalities, their family
    // names, the titles of the campaign's lords, and the peoples by research script.
    {3, {"Hagen", "Kunibert"}},
    {6, {"Wendelin"}},
    {104, {"Eisenhart", "Rabenstein"}},
    {107, {"Falkenau"}},
    {109, {"Elfen"}},
    {112, {"Orks"}},
    {144, {"Ritter", "Baron", "Graf", "Fürst"}},

    // The head-up display: panel titles and bar texts.
    {113, {"Magie lädt", "Lernt Zauber"}},
    {139, {"Instandhaltung"}},
    {142, {"Lädt nach", "Optionen"}},
    {224, {"Bergfried", "Mauern und Türme", "Höfe, Steinmetze", "Gebäude", "Waffen"}},
    {237, {"Rücklage", "Bereit"}},
    {258, {"Startbereit", "In der Luft", "Wartet"}},
    {269, {"N", "O", "S", "W", "Preis", "Vorhanden"}},
    {380, {"Nicht möglich"}},
    {485, {"Es fehlt Gold oder ein Gebäude."}},
    {483, {"Gegner"}},
    {487, {"Verbündeter"}},
    // The options popup: the resolutions (488 + choice), the texture details (494 + choice),
    // and the captions above its value lines (499 + the first line's choice + line).
    {488, {"640 x 480", "800 x 600", "1024 x 768", "1280 x 1024", "1600 x 1200", "2048 x 1536"}},
    {494, {"Niedrig", "Mittel", "Hoch"}},
    {499, {"Auflösung", "Texturdetails", "Farbtiefe", "Texturtiefe"}},
    {503, {"Effekte", "Musik", "Sprache", "Kommentar"}},
    {660, {"Aus", "Selten", "Normal", "Oft", "Immer"}},
    {567, {"Nachricht", "Eingabe sendet, Esc bricht ab"}},
    {569, {"Zuschauer", "Rechte Maustaste: Ansicht drehen"}},
    {563, {"Phase"}},
    {649, {"Pause"}},
    {678, {"Auf in den Kampf!", "Viel Glück!"}},
    {473, {"Gast"}},

    // The head-up display's buttons: the side column and the context buttons.
    {160,
     {"Menü", "Gold senden", "Spielinfo", "Zauber", "Forschung", "Wartung", "Waffen", "Bauen",
      "Zielen", "Burg"}},
    {170, {"Waffensicht", "Letztes Ziel"}},
    {216, {"Abreissen", "Reparieren", "Spielinfo"}},
    {220, {"Wartung", "Forschung", "Zauber", "Zielen"}},
    {242, {"Feuer"}},
    {261, {"Starten", "Landen"}},

    // The event log ($b a kind, $e an invention, $s and $o players, $v and $k numbers).
    {172,
     {"$b ist fertig.", "$b brennt!", "$b wurde zerstört.",
      "Die Schatzkammer ist zerstört: $v Gold verloren.", "$s erforscht $e.",
      "$s hat $e erforscht.", "$s baut eine Superwaffe!", "Die Magie ist aufgeladen.",
      "Ein neuer Zauber ist gelernt.", "Erfindung fertig: $e.", "Der Bergfried ist in Gefahr!",
      "Zu viel Gold: baue eine Schatzkammer!"}},
    {185, {"$k Gold sind angekommen.", "$s hat den Bergfried von $o zerstört!"}},
    {188, {"$s verzaubert deine Burg!"}},
    {210,
     {"Die Waffe lädt noch nach.", "Die Waffe dreht sich noch.", "Die Waffenruhe gilt noch.",
      "In der Nacht wird nicht geschossen.", "Schiesspulver ist hier verboten.",
      "Nicht genug Gold für den Schuss."}},
    {240, {"Du besitzt 100000 Gold!"}},

    // The game-info page of a scenario, hotseat or network match.
    {425, {"Spielzeit"}},
    {429, {"Waffenruhe"}},
    {654, {"Ende nach"}},
    {655, {"@YArcade:@@ ein schnelles Gefecht ohne Bauen und Forschen."}},

    // The result screen: outcome, medal categories, grades and rank titles.
    {466, {"Sieg!", "Niederlage"}},
    {442,
     {"Kapitel 1", "Kapitel 2", "Kapitel 3", "Kapitel 4", "Arcade", "Schnell", "Taktik",
      "Strategie", "Zielsicher", "Punkte", "Luftangriff", "Zauberei", "Ausdauer", "Tapferkeit",
      "Geduld"}},
    {564, {"Bronze", "Silber", "Gold"}},
    {457,
     {"Knappe", "Wächter", "Hauptmann", "Burgvogt", "Baron", "Graf", "Fürst", "König", "Rang"}},

    // The statistics screen: title, row labels, tabs, back button, countdown; the unit of
    // people (gold and points are named in the known phrases).
    {100, {"Leute"}},
    {243, {"Statistik"}},
    {249, {"Gold", "Burgwert"}},
    {252, {"Gold für Forschung"}},
    {254, {"Bevölkerung"}},
    {257, {"Punktzahl"}},
    {263, {"Punkte", "Bevölkerung", "Burgwert", "Forschung", "Zauberei", "Waffen"}},
    {275, {"Zum Menü"}},
    {656, {" Sekunden bis zum Menü"}},

    // The menu pages: titles, tabs and the words of the profile texts.
    {644, {"Medaillen", "Bestenliste"}},
    {476, {"Kapitel 1", "Kapitel 2", "Kapitel 3", "Kapitel 4", "Einzelspieler", "Mehrspieler"}},
    {658, {"Level", "Komplett"}},

    // The set-up screens, the lobby and the LAN browser.
    {381, {"Netzwerkspiele", "OK", "Elfen", "Menschen", "Zwerge", "Orks", "Entfernen"}},
    {402, {"Zurück", "Netzwerkspiel"}},
    {439, {"Suchen", "Geschlossen"}},
    {469, {"Ein Spiel", "s Spiel", "' Spiel"}},
    {651, {" hat das Spiel verlassen."}},

    // The maps, in the order of the map lists.
    {352,
     {"Flusstal",     "Hügelland",  "Seenplatte",    "Felsenpass", "Grenzmark",    "Nebelmoor",
      "Eichenwald",   "Sonnenhang", "Wolfsschlucht", "Rabenfels",  "Steinfeld",    "Bergsee",
      "Weidenau",     "Sturmhöhe",  "Silberbach",    "Dornheide",  "Kesseltal",    "Falkenhorst",
      "Schilfufer",   "Ödland",     "Kiefernhain",   "Mühlental",  "Zwei Brücken", "Hohe Wacht",
      "Grosse Ebene", "Inselreich", "Vulkankrater",  "Bollwerk"}},

    // The computer opponents' first names, three for each player slot.
    {666,
     {"Ulrich", "Gernot", "Adalbert", "Dietrich", "Hedwig", "Bertram", "Gunther", "Irmgard",
      "Leopold", "Mechthild", "Roland", "Walburga"}},
};

// The set-up screens' tooltips (phrase 571 + tooltip id), shown in the box under the screen.
const std::pair<int, const char*> kTooltips[] = {
    {0,
     "@YArcade:@@ ein schnelles Gefecht. Die Burgen stehen schon, es zählt vor allem das "
     "Zielen."},
    {1, "@YSchnell:@@ ein kurzes Spiel mit viel Startgold."},
    {2, "@YTaktik:@@ ein ausgewogenes Spiel aus Bauen, Forschen und Kämpfen."},
    {3, "@YStrategie:@@ ein langes Spiel mit wenig Startgold. Plane deine Burg mit Bedacht."},
    {4, "Die Zahl der Computergegner, eins bis drei."},
    {5, "Die Stufe der Computergegner: 1 ist leicht, 10 ist sehr schwer."},
    {6, "Die Karte, auf der gespielt wird. @GZufall@@ wählt irgendeine."},
    {7, "Das Volk, das du führst. Jedes Volk forscht anders und hat eigene Waffen."},
    {8, "Alle Regeln des Spiels selbst einstellen."},
    {9, "Zurück zum Menü."},
    {10, "Das Spiel beginnen."},
    {12, "Das Team des Spielers. Spieler im selben Team kämpfen gemeinsam."},
    {13, "Ein Vorteil für diesen Spieler: sein Gold wird vervielfacht."},
    {14, "Wer hier spielt: niemand oder ein Computergegner der gewählten Stufe."},
    {15, "Der Name des Computergegners. Jeder hat seine eigene Art zu kämpfen."},
    {16, "Zurück zum Menü."},
    {20, "Wie viele Katapulte jede Burg zu Beginn hat."},
    {21, "Wie viele Kanonen jede Burg zu Beginn hat."},
    {22, "Wie viele Bauernhöfe jede Burg zu Beginn hat."},
    {23, "Wie viel Gold ein fertiger Bauernhof einbringt."},
    {24, "Dürfen Schatzkammern gebaut werden?"},
    {25, "Dürfen Steinmetze gebaut werden?"},
    {26, "Dürfen Schmieden gebaut werden?"},
    {27, "Dürfen Erfinder gebaut werden?"},
    {28, "Dürfen Magiertürme gebaut werden?"},
    {29, "Wie stark der Wind weht, null bis acht."},
    {30, "Das Gold, mit dem jeder Spieler beginnt."},
    {31, "Wie viele Minuten zu Beginn nicht geschossen werden darf."},
    {32, "Endet das Spiel nach der eingestellten Spielzeit?"},
    {33, "Dürfen neue Gebäude gebaut werden?"},
    {34, "Ist Zauberei erlaubt?"},
    {35, "Ist Forschung erlaubt?"},
    {36, "Weitere Erfindungen, darunter der @YZeppelin@@."},
    {37, "Die besondere Erfindung jedes Volkes."},
    {38, "Darf die @YSuperwaffe@@ gebaut werden?"},
    {39, "Wie oft der Wind dreht, null bis fünf."},
    {40, "Nach wie vielen Minuten das Spiel endet."},
    {41, "Wechseln Tag und Nacht im Lauf des Spiels?"},
    {42, "Schweigen die Waffen in der Nacht?"},
    {43, "Wird auch in der Nacht gebaut?"},
    {45, "Zurück zum Mehrspieler-Menü."},
    {47, "Gewinne alle acht Missionen von Kapitel 1. Je schneller, desto besser die Medaille."},
    {48, "Gewinne alle acht Missionen von Kapitel 2. Je schneller, desto besser die Medaille."},
    {49, "Gewinne alle acht Missionen von Kapitel 3. Je schneller, desto besser die Medaille."},
    {50, "Gewinne alle acht Missionen von Kapitel 4. Je schneller, desto besser die Medaille."},
    {51, "Gewinne ein Arcade-Szenario gegen viele und starke Gegner."},
    {52, "Gewinne ein schnelles Szenario gegen viele und starke Gegner."},
    {53, "Gewinne ein Taktik-Szenario gegen viele und starke Gegner."},
    {54, "Gewinne ein Strategie-Szenario gegen viele und starke Gegner."},
    {55, "Richte mit den Bomben deines Zeppelins grossen Schaden an."},
    {56, "Erreiche am Ende einer Mission viele Punkte."},
    {57, "Triff oft: zählt ab zehn Schüssen."},
    {58, "Gib viel Gold für Zauber aus."},
    {59, "@YEigene Regeln:@@ alle Einstellungen frei wählen."},
    {60, "Die Regeln, von denen die eigenen Einstellungen ausgehen."},
    {62, "Das Spielerprofil an diesem Platz."},
};

std::map<int, std::string> Build() {
  std::map<int, std::string> phrases;
  auto add = [&phrases](int n, const char* text) {
    // Two groups naming one number would hide a text: refuse that.
    if (!phrases.emplace(n, text).second) {
      std::fprintf(stderr, "sampledata: phrase %d is named twice\n", n);
      std::exit(1);
    }
  };
  for (int k = 0; k < 54; ++k) add(8 + k, kKindNames[k]);
  for (int i = 0; i < 20; ++i) add(190 + i, kInventionNames[i]);
  for (const Run& run : kRuns) {
    int n = run.first;
    for (const char* text : run.texts) add(n++, text);
  }
  for (const auto& [id, text] : kTooltips) add(571 + id, text);
  // The target choice names the spell it is for (phrase 403 + spell): the spells with a target.
  for (int item : {114, 115, 118, 119, 120}) add(403 + item, SpellName(item));
  return phrases;
}

}  // namespace

const char* SpellName(int item) {
  return item >= 110 && item <= 125 ? kSpellNames[item - 110] : "";
}

const std::map<int, std::string>& InterfacePhrases() {
  static const std::map<int, std::string> phrases = Build();
  return phrases;
}

}  // namespace sampledata
