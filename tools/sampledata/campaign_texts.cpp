// Our own story texts. A mission's text (phrase 522 + chapter * 8 + mission) is its briefing and
// what the game-info page shows during the mission: a line of story and the goal. A lesson
// step's hint and text are phrases 256 + 2 * (12 * lesson + step) and the one after it. The texts
// use the interface's rich-text codes: "@n" a new line, "@G"/"@Y" a colour up to "@@", "@V" the
// player's name.
#include "tools/sampledata/campaign_texts.h"

#include <string>

#include "tools/sampledata/campaign_plan.h"

namespace sampledata {

namespace {

// Chapter 1-4, mission 1-8: the story line of the briefing.
constexpr const char* kStories[4][8] = {
    {"@V, die Grenzburg am Fluss ist dein. Ein Raubritter lagert im Tal und fordert Zoll von "
     "unseren Bauern.",
     "Der Raubritter hat einen Bruder. Seine Burg steht auf dem Hügel im Osten.",
     "Die Händler klagen: eine zweite Burg sperrt die Strasse nach Süden.",
     "Zwei Barone haben sich gegen den König verbündet. Sie wollen dich vor dem Morgengrauen "
     "überraschen.",
     "Der Winter naht, und die Vorräte der Feinde sind voll. Nimm sie ihnen ab.",
     "Der See trennt dich von den Rebellen. Deine Geschütze reichen weiter als ihre Boote.",
     "Drei Burgen bewachen den Pass. Wer ihn hält, hält das Land.",
     "Der Fürst der Rebellen selbst ist gekommen. Dies ist die letzte Schlacht des Sommers."},
    {"Die Zwerge aus den Bergen haben deine Hilfe erbeten. Ein Drache? Nein, ein Nachbar mit "
     "Kanonen.",
     "In den Stollen wird Gold gefunden. Schütze die Minen vor den Neidern.",
     "Ein Luftschiff wurde über den Gipfeln gesehen. Finde heraus, wem es gehört.",
     "Die Schmiede des Feindes arbeitet Tag und Nacht. Bring sie zum Schweigen.",
     "Zwei Clans streiten um den heiligen Berg. Beende den Streit.",
     "Die Schatzkammer des Bergkönigs ist das Ziel der Räuber. Halte sie auf.",
     "Das Tal der Statuen ist voller Fallen. Geh mit Bedacht vor.",
     "Der Bergkönig ruft zum letzten Sturm. Die Berge gehören wieder den Zwergen."},
    {"Ein fremdes Volk ist im Süden gelandet. Seine Burgen wachsen schnell.",
     "Die Fremden kennen Zauber, die wir nicht kennen. Lerne von ihnen, oder besiege sie.",
     "Die Wüste ist heiss und das Wasser knapp. Sei schneller als der Feind.",
     "In der Nacht schweigen die Geschütze. Nutze den Tag.",
     "Zwei Türme der Fremden beherrschen die Oase. Nimm sie ein.",
     "Der Sandsturm kommt. Wer dann noch steht, hat gewonnen.",
     "Die Zauberer der Fremden haben sich vereint. Ihre Türme stehen dicht an dicht.",
     "Der Tempel der Fremden ist ihr Herz. Brich es."},
    {"Aus dem Eis im Norden kommt ein neuer Feind. Seine Mauern sind aus Kristall.",
     "Die Magier des Nordens rufen Stürme. Baue deine Mauern stark.",
     "Der Feind hat Raketen. Halte Abstand, oder sei schneller.",
     "Das Eis trägt nicht ewig. Schlag zu, bevor es bricht.",
     "Zwei Kristallburgen schützen das Tor zum Norden. Öffne es.",
     "Der Gletscher ist in Bewegung. Die Burgen des Feindes auch.",
     "Die letzten Verbündeten des Feindes sammeln sich am Vulkan.",
     "Der Herr des Eises erwartet dich. Beende den Krieg, @V."}};

// Joins the story line with a goal worked out by the functions of campaign_plan.h that also shape
// the mission's record, so that briefing and match follow one plan and a changed opponent count or
// weapon limit reaches both. Chapter must be 1-4 and mission 1-8, since both index kStories
// without a check.
std::string MissionText(int chapter, int mission) {
  std::string text = kStories[chapter - 1][mission - 1];
  const int enemies = CampaignOpponents(chapter, mission);
  text += " @n @n @YZiel:@@ ";
  if (CampaignPlaysSecondPart(chapter, mission)) {
    // The first part spares the last enemy castle, so the keeps to destroy are one fewer than the
    // enemies: two enemies mean one keep, hence the singular, and three mean two.
    // CampaignOpponents gives at least two where a second part follows, so the plural never meets
    // a single enemy.
    text += enemies == 2 ? "Zerstöre den Bergfried der ersten feindlichen Burg."
                         : "Zerstöre die Bergfriede der ersten feindlichen Burgen.";
    text += " Danach stellt sich dir die letzte Burg entgegen.";
  } else {
    // Without a second part every enemy keep counts, so here the singular belongs to one enemy,
    // not to two.
    text += enemies == 1 ? "Zerstöre den Bergfried der feindlichen Burg."
                         : "Zerstöre die Bergfriede aller feindlichen Burgen.";
  }
  text += " @n Dein eigener Bergfried muss stehen bleiben.";
  // The limit depends on the mission alone and is 4, 6 or 8: the fifth mission of a chapter reads
  // "höchstens 6 je Burg".
  text += " @n @YWaffen:@@ höchstens " + std::to_string(CampaignWeaponLimit(chapter, mission)) +
          " je Burg.";
  // True for chapter 1, mission 1 alone; the same test makes the windmill a vital building of the
  // player in that mission's record.
  if (CampaignGuardsTheMill(chapter, mission)) text += " @n Auch die Mühle der Bauern muss stehen.";
  return text;
}

// Lesson 1-3, step 0-11: the hint (a word or two) and the text. Steps that the phrase table
// already names keep their texts there (null here).
struct StepText {
  // Null leaves the phrase number out of the map. Build() tests hint and text separately, so one
  // may be null without the other.
  const char* hint;
  const char* text;
};

// The place in the row is the step number and so fixes the phrase numbers: moving a step moves its
// texts to other phrases. A step missing at a row's end still compiles, since the entries left
// over become null pointers, which Build() skips.
constexpr StepText kSteps[3][12] = {
    {{nullptr, nullptr},
     {nullptr, nullptr},
     {nullptr, nullptr},
     {"Zielen", "Wähle eine deiner Waffen und öffne die @GZielansicht@@."},
     {"Ausrichten", "Drehe die Waffe, bis sie genau auf die @Ygegnerische Windmühle@@ zeigt."},
     {"Feuer", "Schiesse und verfolge den Schuss in der @GSchussansicht@@."},
     {"Treffer", "Triff die Windmühle, bis sie einstürzt."},
     {"Waffenwahl", "Wähle eine andere Waffe aus der Waffenleiste."},
     {"Burgansicht", "Kehre mit der Taste der @GBurgansicht@@ zu deiner Burg zurück."},
     {"Katapult", "Zerstöre das @Ygegnerische Katapult@@."},
     {"Angriff", "Jetzt der Bergfried! Zerstöre ihn, und die Lektion ist geschafft."},
     {"Geschafft", "Gut gemacht, @V! Klicke auf @GWeiter@@ für die nächste Lektion."}},
    {{"Baumenü", "Öffne das @GMenü der Burgteile@@."},
     {"Steinmetz", "Baue einen @YSteinmetz@@: er liefert die Steine für deine Mauern."},
     {"Bauernhöfe", "Baue Bauernhöfe, bis du mehr als fünf hast. Sie bringen Leute und Gold."},
     {"Mauern", "Setze weitere Mauerstücke an deine Burg."},
     {nullptr, nullptr},
     {"Katapult", "Stelle ein @YKatapult@@ auf deine Mauer."},
     {"Schmiede", "Baue eine @YSchmiede@@, damit du schwere Waffen herstellen kannst."},
     {"Kanone", "Stelle eine @YKanone@@ auf."},
     {"Zeppelin", "Baue einen @YZeppelin@@."},
     {"Abwurf", "Schicke den Zeppelin über die feindliche Burg und lass seine Last fallen."},
     {"Angriff", "Zerstöre den feindlichen Bergfried mit allem, was du gebaut hast."},
     {"Geschafft", "Die zweite Lektion ist geschafft. Klicke auf @GWeiter@@."}},
    {{"Erfinder", "Baue das Haus eines @YErfinders@@."},
     {"Forschung", "Lass den Erfinder die erste Erfindung erforschen."},
     {"Ausprobieren", "Probiere die neue Erfindung an einer Waffe aus."},
     {"Forschung", "Erforsche die nächste Erfindung im @GForschungsmenü@@."},
     {"Forschung", "Erforsche noch eine Erfindung."},
     {"Ausprobieren", "Setze auch diese Erfindung im Kampf ein."},
     {"Magierturm", "Baue einen @YMagierturm@@."},
     {"Zauber", "Sprich deinen ersten Zauber."},
     {"Lernen", "Lass den Magier einen neuen Zauber lernen."},
     {"Zauber", "Sprich den neu gelernten Zauber."},
     {"Angriff", "Zerstöre den feindlichen Bergfried mit Waffen und Zauberei."},
     {"Geschafft",
      "Du hast das Tutorial geschafft, @V. Klicke auf @GWeiter@@, um zum Hauptmenü "
      "zurückzukehren."}}};

// Fills two ranges of numbers that do not meet: the lessons lie within 280 to 351, the missions
// take 531 to 562. A chapter has room for eight numbers and a lesson for 24, so a ninth mission or
// a thirteenth step would overwrite the first texts of the next chapter or lesson.
std::map<int, std::string> Build() {
  std::map<int, std::string> phrases;
  for (int chapter = 1; chapter <= 4; ++chapter) {
    for (int mission = 1; mission <= 8; ++mission) {
      phrases[522 + chapter * 8 + mission] = MissionText(chapter, mission);
    }
  }
  for (int lesson = 1; lesson <= 3; ++lesson) {
    for (int step = 0; step < 12; ++step) {
      const StepText& s = kSteps[lesson - 1][step];
      // Hints take the even numbers and texts the odd ones after them: lesson 1, step 3 gives 256
      // + 2 * 15 = 286 for "Zielen" and 287 for its text.
      const int hint = 256 + 2 * (12 * lesson + step);
      // The test has to come first, as a std::string must not be assigned a null pointer.
      if (s.hint) phrases[hint] = s.hint;
      if (s.text) phrases[hint + 1] = s.text;
    }
  }
  return phrases;
}

}  // namespace

// The map is built once, at the first call, and lives until the program ends, so callers may keep
// the reference.
const std::map<int, std::string>& CampaignPhrases() {
  static const std::map<int, std::string> phrases = Build();
  return phrases;
}

}  // namespace sampledata
