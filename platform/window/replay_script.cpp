/*
 * Turns the text of a replay script into a list of ReplayLine records and stops at the first bad
 * line with a message that names it. Replay_LoadScript reads a file and hands it to
 * Replay_ParseScript, which checks the characters, cuts comments and passes each remaining line to
 * ParseLine. There ParseWhen takes the first two words, and the action in the third picks how the
 * rest is read. These helpers return a reason in which empty means success, so a failure must
 * always return some text.
 */
#include "platform/window/replay_script.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/window/clock.h"
#include "platform/window/keyboard.h"

namespace {

constexpr size_t kMaxScriptBytes = 1u << 20;
constexpr size_t kMaxFileName = 1000;
constexpr uint32_t kMaxStamp = 100000000;  // frames or ticks: days of play
constexpr uint32_t kMaxPeers = 3;          // the clients a host's lobby takes
constexpr uint32_t kMaxGamesListed = 16;   // more than a LAN browser shows at once
constexpr int kMaxCoordinate = 4096;
constexpr double kMaxViewValue = 100000.0;  // a camera's place or angle, either sign

struct KeyName {
  const char* name;
  int vk;
};
constexpr KeyName kKeyNames[] = {
    {"RETURN", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE},     {"BACK", VK_BACK},
    {"TAB", VK_TAB},       {"SHIFT", VK_SHIFT},   {"CONTROL", VK_CONTROL}, {"LEFT", VK_LEFT},
    {"RIGHT", VK_RIGHT},   {"UP", VK_UP},         {"DOWN", VK_DOWN},       {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},     {"HOME", VK_HOME},     {"END", VK_END},         {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
};

// A whole decimal number in [0, limit]: digits only, no sign, no trailing text.
bool ParseNumber(const std::string& s, uint32_t limit, uint32_t* out) {
  // Nine digits reach at most 999999999, which fits in 32 bits, so the sum cannot overflow before
  // the limit is checked.
  if (s.empty() || s.size() > 9) return false;
  uint32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint32_t>(c - '0');
  }
  if (v > limit) return false;
  *out = v;
  return true;
}

// A decimal number of at most 12 characters, "-12.5" or "300": an optional sign, digits and an
// optional fraction; read without the locale, whose decimal point may be a comma.
bool ParseDecimal(const std::string& s, float* out) {
  if (s.empty() || s.size() > 12) return false;
  // Steps over a minus sign; a plus sign is not skipped and fails in the loop.
  size_t i = s[0] == '-' ? 1 : 0;
  double whole = 0.0, scale = 1.0;
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      // The digits are gathered as one whole number and the scale shrinks with each one after the
      // point: -12.5 gives 125 and 0.1, so 12.5, which is negated at the end.
      if (point) scale /= 10.0;
      whole = whole * 10.0 + (c - '0');
    } else {
      return false;
    }
  }
  // Refuses a lone sign or point, which gets through the loop without a digit.
  if (!digits) return false;
  const double v = whole * scale;
  // The value has no sign yet, so one test bounds both directions.
  if (v > kMaxViewValue) return false;
  *out = static_cast<float>(s[0] == '-' ? -v : v);
  return true;
}

// Resolves a key name to its virtual-key code, or 0 when there is none. Single characters are
// settled first, so F alone is the letter and F5 the function key. Single letters may be of either
// case, while names such as RETURN need capitals.
int KeyCode(const std::string& name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return c;
    return 0;
  }
  for (const KeyName& k : kKeyNames) {
    if (name == k.name) return k.vk;
  }
  if (name.size() >= 2 && name[0] == 'F') {
    uint32_t n = 0;
    // F10 gives 0x70 + 10 - 1 = 0x79; the limit of 10 refuses F11 and F12.
    if (ParseNumber(name.substr(1), 10, &n) && n >= 1) return VK_F1 + static_cast<int>(n) - 1;
    return 0;
  }
  if (name.size() == 4 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X') &&
      std::isxdigit(static_cast<unsigned char>(name[2])) &&
      std::isxdigit(static_cast<unsigned char>(name[3]))) {
    // Both digits were checked above, so strtol reads the two of them whole. 0x00 could not be
    // told from the 0 that means no key.
    const int v = static_cast<int>(std::strtol(name.c_str() + 2, nullptr, 16));
    return v >= 0x01 && v <= 0xFE ? v : 0;
  }
  return 0;
}

// Where the text after the first n words begins.
size_t AfterWords(const std::string& text, int n) {
  size_t at = 0;
  // Each round skips blanks and then one word: in "frame 10 type ab" three rounds end at index 13,
  // the blank after type.
  for (int i = 0; i < n; ++i) {
    at = text.find_first_not_of(" \t", at);
    at = text.find_first_of(" \t", at);
    if (at == std::string::npos) return text.size();
  }
  return at;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

using WordList = std::vector<std::string>;

// The line's time: its first two words.
std::string ParseWhen(const WordList& w, ReplayLine& l) {
  if (w[0] == "frame") {
    // ParseLine has made sure of three words, and a split word is never empty, so w[1][0] exists.
    // A lone + leaves an empty number, which ParseNumber refuses.
    const bool after = w[1][0] == '+';
    l.when = after ? ReplayWhen::kFrameAfter : ReplayWhen::kFrame;
    if (!ParseNumber(after ? w[1].substr(1) : w[1], kMaxStamp, &l.stamp)) {
      return "frame takes N or +N (0-100000000), not \"" + w[1] + "\"";
    }
  } else if (w[0] == "tick" && w[1] == "end") {
    // Tested before the plain tick, which would refuse "end" as a number.
    l.when = ReplayWhen::kMatchEnded;
  } else if (w[0] == "tick") {
    l.when = ReplayWhen::kTick;
    if (!ParseNumber(w[1], kMaxStamp, &l.stamp)) {
      return "tick takes a whole number 0-100000000 or end, not \"" + w[1] + "\"";
    }
  } else if (w[0] == "after") {
    l.when = ReplayWhen::kFileExists;
    if (w[1].size() > kMaxFileName) return "the file name is too long";
    l.waitFor = w[1];
  } else if (w[0] == "ready") {
    l.when = ReplayWhen::kPeersReady;
    // Zero is refused because the player tests for at least this many peers, so such a line would
    // wait for nothing.
    if (!ParseNumber(w[1], kMaxPeers, &l.stamp) || l.stamp == 0) {
      return "ready takes a number of peers 1-3, not \"" + w[1] + "\"";
    }
  } else if (w[0] == "listed") {
    l.when = ReplayWhen::kGamesListed;
    if (!ParseNumber(w[1], kMaxGamesListed, &l.stamp) || l.stamp == 0) {
      return "listed takes a number of games 1-16, not \"" + w[1] + "\"";
    }
  } else {
    return "unknown time \"" + w[0] + "\" (frame, tick, after, ready or listed)";
  }
  return "";
}

// A pointer action's X Y, and with buttonWord the optional button.
std::string ParsePoint(const WordList& w, ReplayLine& l, bool buttonWord) {
  const std::string& action = w[2];
  const size_t args = w.size() - 3;
  // args counts the words after the time and the action: a move needs exactly two, a button action
  // two or three.
  if (args != 2 && !(buttonWord && args == 3)) {
    return action + (buttonWord ? " takes X Y [right]" : " takes X Y");
  }
  uint32_t x = 0, y = 0;
  if (!ParseNumber(w[3], kMaxCoordinate, &x) || !ParseNumber(w[4], kMaxCoordinate, &y)) {
    return action + " takes a point of 0-4096, not \"" + w[3] + " " + w[4] + "\"";
  }
  l.x = static_cast<int>(x);
  l.y = static_cast<int>(y);
  if (args == 3) {
    if (w[5] != "right" && w[5] != "left") {
      return "the button is left or right, not \"" + w[5] + "\"";
    }
    l.rightButton = w[5] == "right";
  }
  return "";
}

// "type": the rest of the line after the word, spaces kept between its words.
std::string ParseTypedText(const std::string& text, ReplayLine& l) {
  // Cut from the raw line instead of joined from the split words, because splitting loses how many
  // blanks stand between them.
  std::string rest = text.substr(AfterWords(text, 3));
  rest.erase(0, rest.find_first_not_of(" \t"));
  // Blanks at the end are not typed, nor is the carriage return of a file with CRLF line ends.
  rest.erase(rest.find_last_not_of(" \t\r") + 1);
  if (rest.empty()) return "type takes a text";
  for (char c : rest) {
    // KeyCode drops the case of a letter, so "ab" and "AB" give the same keys.
    const int vk = c == ' ' ? VK_SPACE : KeyCode(std::string(1, c));
    if (vk == 0 || c == '\t') {
      return std::string("type takes letters, digits and spaces, not '") + c + "'";
    }
    l.keys.push_back(vk);
  }
  return "";
}

std::string ParseGrab(const WordList& w, ReplayLine& l) {
  if (w.size() - 3 != 1) return "grab takes one file name";
  const std::string& f = w[3];
  if (f.size() > kMaxFileName) return "the file name is too long";
  // Five characters at least, so the name cannot be the bare ending ".tga".
  if (f.size() < 5 || f.compare(f.size() - 4, 4, ".tga") != 0) {
    return "grab writes a .tga picture, not \"" + f + "\"";
  }
  l.file = f;
  return "";
}

std::string ParsePace(const WordList& w, ReplayLine& l) {
  if (w.size() - 3 != 1) return "pace takes one factor";
  const std::string& f = w[3];
  // Checked before std::stoul, which throws when it finds no digits and quietly accepts trailing
  // text. Two digits at most also rule out an overflow.
  if (f.empty() || f.size() > 2 || f.find_first_not_of("0123456789") != std::string::npos) {
    return "the pace is a whole number of 1 to 16, not \"" + f + "\"";
  }
  l.pace = static_cast<uint32_t>(std::stoul(f));
  if (l.pace < 1 || l.pace > kMaxSteppedPace) {
    return "the pace is a whole number of 1 to 16, not \"" + f + "\"";
  }
  return "";
}

std::string ParseCamera(const WordList& w, ReplayLine& l) {
  const size_t args = w.size() - 3;
  // This form leaves viewHeld as it is in a fresh line; only the form with five numbers sets it.
  if (args == 1 && w[3] == "off") return "";
  if (args != 5) return "camera takes X Y Z PITCH YAW or off";
  for (int i = 0; i < 5; ++i) {
    if (!ParseDecimal(w[3 + static_cast<size_t>(i)], &l.view[i])) {
      return "camera takes decimal numbers of -100000 to 100000, not \"" +
             w[3 + static_cast<size_t>(i)] + "\"";
    }
  }
  l.viewHeld = true;
  return "";
}

// Parses one line without its comment; an empty reason when it is good.
std::string ParseLine(const std::string& text, ReplayLine* out) {
  const WordList w = Words(text);
  // Three words let the helpers read w[0] to w[2] freely; w[3] and beyond need a check of the
  // argument count first.
  if (w.size() < 3) return "expected \"<when> <action> [arguments]\"";
  ReplayLine& l = *out;
  if (std::string why = ParseWhen(w, l); !why.empty()) return why;

  const std::string& action = w[2];
  const size_t args = w.size() - 3;
  if (action == "move") {
    l.action = ReplayAction::kMove;
    return ParsePoint(w, l, false);
  }
  if (action == "click" || action == "down" || action == "up") {
    l.action = action == "click"  ? ReplayAction::kClick
               : action == "down" ? ReplayAction::kDown
                                  : ReplayAction::kUp;
    return ParsePoint(w, l, true);
  }
  if (action == "key" || action == "keydown" || action == "keyup") {
    l.action = action == "key"       ? ReplayAction::kKey
               : action == "keydown" ? ReplayAction::kKeyDown
                                     : ReplayAction::kKeyUp;
    if (args != 1) return action + " takes one key name";
    const int vk = KeyCode(w[3]);
    if (vk == 0) return "unknown key \"" + w[3] + "\"";
    l.keys.push_back(vk);
    return "";
  }
  if (action == "type") {
    l.action = ReplayAction::kType;
    return ParseTypedText(text, l);
  }
  if (action == "grab") {
    l.action = ReplayAction::kGrab;
    return ParseGrab(w, l);
  }
  if (action == "pace") {
    l.action = ReplayAction::kPace;
    return ParsePace(w, l);
  }
  if (action == "camera") {
    l.action = ReplayAction::kCamera;
    return ParseCamera(w, l);
  }
  if (action == "quit") {
    l.action = ReplayAction::kQuit;
    return args == 0 ? "" : "quit takes nothing";
  }
  return "unknown action \"" + action + "\"";
}

}  // namespace

bool Replay_ParseScript(const std::string& text, const std::string& name,
                        std::vector<ReplayLine>* lines, std::string* error) {
  // After a failure the list may still hold the good lines before the bad one, so callers must go
  // by the return value.
  lines->clear();
  if (text.size() > kMaxScriptBytes) {
    *error = name + ": a script is at most 1 MB";
    return false;
  }
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number in a message matches the one an editor
    // shows.
    ++number;
    for (char c : raw) {
      // Runs over the whole line with its comment, so a non-ASCII letter after the # also refuses
      // the script.
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') ||
          static_cast<unsigned char>(c) >= 0x7F) {
        *error = name + " line " + std::to_string(number) + ": only printable ASCII is allowed";
        return false;
      }
    }
    const size_t hash = raw.find('#');
    // The first # cuts the line wherever it stands, so neither a file name nor a typed text can
    // hold one.
    const std::string body = hash == std::string::npos ? raw : raw.substr(0, hash);
    if (Words(body).empty()) continue;
    ReplayLine line;
    line.line = number;
    const std::string reason = ParseLine(body, &line);
    if (!reason.empty()) {
      *error = name + " line " + std::to_string(number) + ": " + reason;
      return false;
    }
    lines->push_back(line);
  }
  return true;
}

bool Replay_LoadScript(const std::string& path, std::vector<ReplayLine>* lines,
                       std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string text;
  char buffer[4096];
  // The last block usually comes up short, which makes read report failure although gcount still
  // gives its bytes; without the second test they would be lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    // Stops reading a huge file soon after the limit. The text is then already too long, so
    // Replay_ParseScript refuses it instead of playing a cut script.
    if (text.size() > kMaxScriptBytes) break;
  }
  return Replay_ParseScript(text, path, lines, error);
}
