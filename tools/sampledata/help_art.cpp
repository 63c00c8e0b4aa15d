// The help picture of the pause screen, drawn here: the mouse and the game's default keys with
// what each does, on a parchment of 640 x 480 (the screen shows it whole).
#include <string>
#include <vector>

#include "tools/sampledata/art_paint.h"
#include "tools/sampledata/art_text.h"
#include "tools/sampledata/sample_set.h"

namespace sampledata {

namespace {

using art::Face;

struct Row {
  const char* keys;
  const char* action;
};

// Text is UTF-8 written as hex escapes. An escape takes in every hex digit after it, so a literal
// is split where the next letter is a to f: unsplit, \x9f before "e" would be read as \x9fe.
const Row kRows[] = {
    {"Linke Maustaste", "Feld, Objekt oder Knopf w\xc3\xa4hlen; Bauen: setzen, gehalten drehen"},
    {"Rechte Maustaste", "gehalten: Kamera drehen (beim Zielen: Kamera der Waffe)"},
    {"Pfeile, Ziffernblock 2/4/6/8",
     "Kamera drehen, neigen; Zielen: Kraft (auf, ab), Richtung; mit Strg gro\xc3\x9f"
     "e Schritte"},
    {"Pos1, Ende, Ziffernblock 7/1",
     "Kamera n\xc3\xa4her, weiter; Zielen: Ende gehalten zeigt den Schuss von der Waffe, Pos1 "
     "zielt, wohin sie zeigt"},
    {"Leertaste", "Waffe zielen (gew\xc3\xa4hltes Geb\xc3\xa4ude drehen); beim Zielen: Feuer"},
    {"1 - 8", "erste bis achte Waffe w\xc3\xa4hlen"},
    {"Bild auf, Bild ab, F2",
     "vorige und n\xc3\xa4"
     "chste Waffe beim Zielen"},
    {"F3, F4, F6, F7, F9", "Men\xc3\xbcs: Bauen, Waffen, Forschung, Zauber, Gold"},
    {"F5, F8, F10", "Wartung, Spielinformation, Spielmen\xc3\xbc"},
    {"Ziffernblock + und -", "Steuer erh\xc3\xb6hen und senken"},
    {"R", "gew\xc3\xa4hltes Teil reparieren"},
    {"I", "Ereignisliste zeigen"},
    {"P, F1", "Pause mit dieser Hilfe"},
    {"S", "Bildschirmfoto"},
    {"Eingabe", "Chatzeile (Netzwerkspiel)"},
    {"Esc",
     "zur\xc3\xbc"
     "ck, Fenster schlie\xc3\x9f"
     "en oder Spielmen\xc3\xbc \xc3\xb6"
     "ffnen"},
};

// Splits text into lines no wider than width at the given size.
std::vector<std::string> Wrap(Face face, int pixels, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  // Moves the finished word onto the current line, or starts a new line with it when the joined
  // text is too wide. A single word wider than the limit stays whole on its own line, because an
  // empty line takes any word. Repeated spaces leave word empty and add nothing.
  auto flush = [&] {
    if (word.empty()) return;
    const std::string joined = line.empty() ? word : line + " " + word;
    if (!line.empty() && art::TextWidth(face, pixels, joined) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = joined;
    }
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ') flush();
    else word += ch;
  }
  // The last word has no space after it, so it is still pending here. Empty text gives no lines at
  // all.
  flush();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

Canvas HelpPicture() {
  Canvas c(640, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const float v = art::Fbm(x, y, 48, 5, 311u);
      // One offset shifts all three channels, so the noise changes the lightness and hardly the
      // hue: v = 0.5 gives l = 17 and an offset of -9, hence red 205, green 187, blue 141.
      const int l = static_cast<int>(v * 34.0f);
      c.Set(x, y, Argb(255, 214 + l / 2 - 17, 196 + l / 2 - 17, 150 + l / 2 - 17));
    }
  }
  // A darker edge, as if the sheet were old.
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int edge = std::min(std::min(x, 639 - x), std::min(y, 479 - y));
      // The strength falls from 144 on the outermost pixels to 6 at 23 pixels in.
      if (edge < 24) art::Blend(c, x, y, 0xFF5A3A1Cu, (24 - edge) * 6);
    }
  }
  art::DrawCentred(c, Face::kSerifBold, 22, 320, 40, "Hilfe: Maus und Tasten", 0xFF3A2410u);
  c.Fill(30, 49, 610, 51, 0xFF7A5A30u);
  int y = 68;
  const int keyX = 30, actionX = 236, actionWidth = 612 - actionX;
  for (const Row& row : kRows) {
    const std::vector<std::string> lines = Wrap(Face::kSans, 12, row.action, actionWidth);
    // Drawn before the loop moves y, so the keys stand level with the first line of their action.
    // They are not wrapped and have the 206 pixels up to actionX.
    art::DrawText(c, Face::kSansBold, 12, keyX, y, row.keys, 0xFF2A1A0Au);
    for (const std::string& line : lines) {
      art::DrawText(c, Face::kSans, 12, actionX, y, line, 0xFF2A1A0Au);
      y += 15;
    }
    y += 6;
    // y is already at the next row here, so the rule goes back 16 pixels: a one-line row at 68
    // moves y to 89 and gets its rule at 73.
    c.Fill(keyX, y - 16, 612, y - 15, 0x30000000u);
  }
  art::DrawCentred(c, Face::kSans, 12, 320, 470, "Eine Taste setzt das Spiel fort.", 0xFF4A3218u);
  return c;
}

}  // namespace

void AddHelpPicture(SampleSet& set) {
  set.archive["images/Demo/Spielhilfe.jpg"] = art::Jpeg(HelpPicture());
}

}  // namespace sampledata
