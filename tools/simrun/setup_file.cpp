/*
 * Turns the text of a set-up file into a SetupFile, or into one error message with its line
 * number. ParseSetupFile strips comments, splits each line into words and passes both words and
 * text to one Reader, which checks a setting and stores it directly in the result. Finish then
 * tests the rules that need the whole file, such as the number of humans. Parsing stops at the
 * first error, and the result may by then be partly filled, so callers should use it only on
 * success.
 */
#include "tools/simrun/setup_file.h"

#include <sstream>
#include <vector>

#include "tools/simrun/arguments.h"
#include "tools/simrun/order_script.h"

namespace simrun {

namespace {

// Indexed by counter number, with 0 as the lowest value of each. Counter 2 takes 0-12 and counter
// 5 takes 0-20000.
constexpr int kCounterHigh[kSetupCounterCount] = {5, 5, 12, 10, 8, 20000, 5, 5, 240};

// The bounds are cast to unsigned, so low must not be negative; the callers pass 0 or 1. On
// failure out keeps its old value.
bool Number(const std::string& word, long low, long high, long* out) {
  uint64_t v = 0;
  if (!ParseDecimal(word.c_str(), static_cast<uint64_t>(low), static_cast<uint64_t>(high), &v))
    return false;
  *out = static_cast<long>(v);
  return true;
}

// Carries the state that outlasts a single line: which settings have been given. A Reader
// therefore serves one file only, and it writes into the SetupFile without owning it.
class Reader {
 public:
  explicit Reader(SetupFile* file) : file_(file) {}

  // One line's words; false with the reason.
  bool Line(const std::vector<std::string>& w, const std::string& rest, std::string* why) {
    // Stored before anything else because Fail writes through it. The word list must not be empty,
    // as the key is its first word.
    why_ = why;
    const std::string& key = w[0];
    // Once runs before the value is checked, so a repeated setting is reported as repeated even if
    // its new value is wrong as well.
    if (key == "mode") return Once(&mode_, key) && Mode(w);
    if (key == "type") return Once(&type_, key) && Value(w, "type", 0, 3, &file_->setup.gameType);
    if (key == "map") return Once(&map_, key) && Map(w);
    if (key == "seed") {
      long v = 0;
      if (!Once(&seed_, key) || !Value(w, "seed", 0, 65535, &v)) return false;
      file_->seed = static_cast<uint32_t>(v);
      return true;
    }
    if (key == "ticks") return Once(&ticks_, key) && Value(w, "ticks", 1, 10000000, &file_->ticks);
    if (key == "switch") return Switch(w);
    if (key == "counter") return Counter(w);
    if (key == "slot") return Slot(w, rest);
    return Fail("unknown setting '" + key + "'");
  }

  // The rules between the lines; false with the reason.
  bool Finish(std::string* why) {
    why_ = why;
    if (!mode_) return Fail("no mode line (mode scenario, hotseat or lobby)");
    const MatchSetup& s = file_->setup;
    // Slots that were never mentioned count as whatever a default SetupSlot is, the same as those
    // set to none.
    int players = 0, humans = 0;
    for (const SetupSlot& slot : s.slots) {
      if (slot.slotKind != kSetupEmpty) ++players;
      if (slot.slotKind == kSetupHuman) ++humans;
    }
    if (s.slots[0].slotKind != kSetupHuman)
      return Fail("slot 0 is the first human: it needs a slot line");
    if (players < 2) return Fail("a match needs at least two players");
    // A lobby has no rule of its own here: slot 0 as a human and any second player are enough.
    if (file_->mode == SetupMode::kScenario && humans != 1)
      return Fail("a scenario has one human, in slot 0; the others are computers");
    if (file_->mode == SetupMode::kHotseat && humans < 2)
      return Fail("a hotseat match needs a second human");
    return true;
  }

 private:
  // Returns false so that a check can store its reason and leave in one statement.
  bool Fail(const std::string& reason) {
    *why_ = reason;
    return false;
  }

  bool Once(bool* seen, const std::string& key) {
    if (*seen) return Fail(key + " is given twice");
    *seen = true;
    return true;
  }

  template <typename T>
  bool Value(const std::vector<std::string>& w, const char* key, long low, long high, T* out) {
    if (w.size() != 2)
      return Fail(std::string(key) + " takes one value " + std::to_string(low) + "-" +
                  std::to_string(high));
    return Word(w[1], key, low, high, out);
  }

  // The range is checked before the cast, so the caller must pass bounds that fit T. The target is
  // written only when the word is valid.
  template <typename T>
  bool Word(const std::string& word, const std::string& what, long low, long high, T* out) {
    long v = 0;
    if (!Number(word, low, high, &v))
      return Fail(what + " takes " + std::to_string(low) + "-" + std::to_string(high) + ", not '" +
                  word + "'");
    *out = static_cast<T>(v);
    return true;
  }

  bool Mode(const std::vector<std::string>& w) {
    if (w.size() != 2) return Fail("mode takes one of scenario, hotseat, lobby");
    if (w[1] == "scenario") {
      file_->mode = SetupMode::kScenario;
    } else if (w[1] == "hotseat") {
      file_->mode = SetupMode::kHotseat;
    } else if (w[1] == "lobby") {
      file_->mode = SetupMode::kLobby;
    } else {
      return Fail("mode takes scenario, hotseat or lobby, not '" + w[1] + "'");
    }
    return true;
  }

  bool Map(const std::vector<std::string>& w) {
    MatchSetup& s = file_->setup;
    if (w.size() >= 2 && w[1] == "random") {
      // The two leading words plus the list: one map makes three words, and all 28 make 30.
      if (w.size() < 3 || w.size() > 2 + static_cast<size_t>(kSetupMaps))
        return Fail("map random takes a list of 1-28 maps 0-27");
      bool listed[kSetupMaps] = {};
      // -1 tells that no fixed map is chosen and the list applies. "map random 3 7" leaves map at
      // -1, randomMapCount at 2 and the list as 3, 7.
      s.map = -1;
      s.randomMapCount = 0;
      for (size_t i = 2; i < w.size(); ++i) {
        int m = 0;
        if (!Word(w[i], "a random map", 0, kSetupMaps - 1, &m)) return false;
        // Refusing repeats also keeps the count within kSetupMaps, the number of different maps
        // there are.
        if (listed[m]) return Fail("map " + w[i] + " is listed twice");
        listed[m] = true;
        s.randomMaps[s.randomMapCount++] = static_cast<uint8_t>(m);
      }
      return true;
    }
    if (w.size() != 2) return Fail("map takes a map 0-27 or random and a list of maps");
    return Word(w[1], "map", 0, kSetupMaps - 1, &s.map);
  }

  bool Switch(const std::vector<std::string>& w) {
    if (w.size() != 3) return Fail("switch takes a switch 0-15 and 0 or 1");
    int n = 0;
    // The number has to be validated before it is used as an index into the flags and the
    // settings.
    if (!Word(w[1], "switch", 0, kSetupSwitchCount - 1, &n)) return false;
    if (switches_[n]) return Fail("switch " + w[1] + " is given twice");
    switches_[n] = true;
    return Word(w[2], "switch " + w[1], 0, 1, &file_->setup.switches[n]);
  }

  bool Counter(const std::vector<std::string>& w) {
    if (w.size() != 3) return Fail("counter takes a counter 0-8 and its value");
    int n = 0;
    if (!Word(w[1], "counter", 0, kSetupCounterCount - 1, &n)) return false;
    if (counters_[n]) return Fail("counter " + w[1] + " is given twice");
    counters_[n] = true;
    // The upper bound depends on the counter: "counter 3 11" is refused since counter 3 ends at
    // 10, while "counter 2 11" is accepted.
    return Word(w[2], "counter " + w[1], 0, kCounterHigh[n], &file_->setup.counters[n]);
  }

  bool Slot(const std::vector<std::string>& w, const std::string& rest) {
    if (w.size() < 3) return Fail("slot takes a slot 0-3 and none, human or computer");
    int n = 0;
    if (!Word(w[1], "slot", 0, kSetupSlotCount - 1, &n)) return false;
    if (slots_[n]) return Fail("slot " + w[1] + " is given twice");
    slots_[n] = true;
    SetupSlot& slot = file_->setup.slots[n];
    // Starts from defaults, so fields that the chosen kind does not set hold no leftovers. For
    // none this reset is the entire effect.
    slot = SetupSlot{};
    const std::string& kind = w[2];
    if (kind == "none") {
      if (w.size() != 3) return Fail("slot none takes nothing more");
      return true;
    }
    if (kind == "human") {
      if (w.size() < 7) return Fail("slot human takes team, faction, start multiplier and name");
      if (!Word(w[3], "the team", 0, 3, &slot.team) ||
          !Word(w[4], "the faction", 0, 3, &slot.factionChoice) ||
          !Word(w[5], "the start multiplier", 0, kSetupMaxMultiplier, &slot.startMultiplier))
        return false;
      // The name is the rest of the line: it may hold spaces.
      std::string name = rest;
      // Cuts off the six words before the name: slot, number, human, team, faction and multiplier.
      // "slot 0 human 1 2 0 Sir Tom" leaves " Sir Tom", which the trimming below turns into "Sir
      // Tom". Working on the text instead of the words keeps several spaces inside a name as they
      // were written.
      for (int skip = 0; skip < 6; ++skip) {
        const size_t word = name.find_first_not_of(" \t");
        const size_t gap = name.find_first_of(" \t", word);
        name = gap == std::string::npos ? "" : name.substr(gap);
      }
      const size_t first = name.find_first_not_of(" \t");
      // The carriage return is trimmed as well, because a file with Windows line ends is read in
      // binary and keeps it.
      const size_t last = name.find_last_not_of(" \t\r");
      name = first == std::string::npos ? "" : name.substr(first, last - first + 1);
      if (name.empty() || name.size() > 23) return Fail("a human's name takes 1-23 characters");
      for (const char c : name) {
        // Bytes above 0x7E are refused whether char is signed or not: as negative values they fall
        // under the first test.
        if (c < 0x20 || c > 0x7E) return Fail("a human's name takes printable characters");
      }
      slot.slotKind = kSetupHuman;
      for (size_t i = 0; i < name.size(); ++i) slot.name[i] = name[i];
      return true;
    }
    if (kind == "computer") {
      if (w.size() != 8)
        return Fail("slot computer takes skill, opponent, team, faction and start multiplier");
      int skill = 0;
      if (!Word(w[3], "the skill", 1, 10, &skill) ||
          !Word(w[4], "the opponent", 0, 2, &slot.computerNameChoice) ||
          !Word(w[5], "the team", 0, 3, &slot.team) ||
          !Word(w[6], "the faction", 0, 3, &slot.factionChoice) ||
          !Word(w[7], "the start multiplier", 0, kSetupMaxMultiplier, &slot.startMultiplier))
        return false;
      // Skills 1-10 are stored as 0-9, so a kind of 0 or more means a computer. "slot 1 computer 3
      // ..." gives slotKind 2.
      slot.slotKind = static_cast<int8_t>(skill - 1);
      return true;
    }
    return Fail("a slot is none, human or computer, not '" + kind + "'");
  }

  SetupFile* file_;
  // Points to the caller's string of the current Line or Finish call; it is null until the first
  // of them.
  std::string* why_ = nullptr;
  bool mode_ = false, type_ = false, map_ = false, seed_ = false, ticks_ = false;
  bool switches_[kSetupSwitchCount] = {};
  bool counters_[kSetupCounterCount] = {};
  bool slots_[kSetupSlotCount] = {};
};

}  // namespace

// A number outside the table gives 0 instead of reading past it.
int SetupCounterHigh(int n) { return n >= 0 && n < kSetupCounterCount ? kCounterHigh[n] : 0; }

const char* SetupModeName(SetupMode mode) {
  switch (mode) {
    case SetupMode::kScenario: return "scenario";
    case SetupMode::kHotseat: return "hotseat";
    case SetupMode::kLobby: return "lobby";
  }
  return "scenario";
}

// Only a lobby depends on the type: type 3 plays level 7-4. The mask keeps the level within 1-4.
void SetupLevel(const SetupFile& file, int* chapter, int* level) {
  switch (file.mode) {
    case SetupMode::kScenario: *chapter = 8, *level = 5; return;
    case SetupMode::kHotseat: *chapter = 5, *level = 9; return;
    case SetupMode::kLobby: *chapter = 7, *level = (file.setup.gameType & 3) + 1; return;
  }
}

bool ParseSetupFile(const std::string& text, SetupFile* file, std::string* error) {
  *file = SetupFile{};
  Reader reader(file);
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  std::string why;
  while (std::getline(in, raw)) {
    ++line;
    std::string content = raw;
    // The comment is cut here although SplitLine drops it too, because a human's name is taken
    // from this text. A name can therefore not contain '#'.
    const size_t hash = content.find('#');
    if (hash != std::string::npos) content.erase(hash);
    const std::vector<std::string> w = SplitLine(content);
    // Blank and comment lines are skipped after being counted, so the line numbers in errors match
    // the file.
    if (w.empty()) continue;
    if (!reader.Line(w, content, &why)) {
      *error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
  }
  if (!reader.Finish(&why)) {
    *error = "at the end: " + why;
    return false;
  }
  return true;
}

}  // namespace simrun
