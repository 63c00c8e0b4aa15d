/*
 * Turns the text of an order log into a list of matches and gives up at the first bad line.
 * ParseOrderLog splits each line into words and hands them to Reader::Line, which keeps track of
 * where the match stands: set-up, after "ready", or ended. Set-up lines go on to SetupLine, which
 * marks each in Reader::seen, and "ready" passes only when all the marks are there. Orders follow,
 * read as game events or as command words depending on the match's role.
 */
#include "tools/simrun/order_log.h"

#include <cstring>
#include <sstream>
#include <utility>

#include "game/sim/game_events.h"
#include "tools/simrun/arguments.h"

namespace simrun {

namespace {

// The set-up lines every match has once, before "ready".
enum SetupLine : unsigned {
  // One bit for each set-up line, so that a line given twice and a line left out both show in one
  // number. The four platform lines and the four player lines are found by shifting the first bit:
  // platform 2 is 1u << 6, player 3 is 1u << 13.
  kSetup = 1u << 0,
  kRecord0 = 1u << 1,
  kRecord1 = 1u << 2,
  kBackup = 1u << 3,
  kPlatform0 = 1u << 4,  // .. 1u << 7
  kWeaponFloor = 1u << 8,
  kTeams = 1u << 9,
  kPlayer0 = 1u << 10,  // .. 1u << 13
  // Bits 0 to 13, 0x3FFF. A new set-up line needs its own bit and a wider mask, or "ready" would
  // not insist on it.
  kAllSetup = (1u << 14) - 1,
};

bool Number(const std::string& word, uint64_t low, uint64_t high, uint64_t* out) {
  return ParseDecimal(word.c_str(), low, high, out);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly n bytes as 2n hexadecimal digits.
bool HexBytes(const std::string& word, uint8_t* out, size_t n) {
  if (word.size() != 2 * n) return false;
  for (size_t i = 0; i < n; ++i) {
    const int hi = HexDigit(word[2 * i]);
    const int lo = HexDigit(word[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The first digit of a pair is the high half: "2f" gives 2 * 16 + 15 = 47. If a later pair is
    // bad, the bytes before it are written already, so out counts only on true.
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

// "<key> <value>" pairs from word first on, the keys as given.
bool Pairs(const std::vector<std::string>& w, size_t first, const std::vector<const char*>& keys,
           const std::vector<uint64_t>& highs, std::vector<uint64_t>* values, std::string* why) {
  // The count is exact, so the loop can index w without further tests. For a player line, with
  // first 2 and two keys, it is 6 words.
  if (w.size() != first + 2 * keys.size()) {
    *why = "'" + w[0] + "' takes " + std::to_string(keys.size()) + " key and value pairs";
    return false;
  }
  values->clear();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = w[first + 2 * i];
    const std::string& value = w[first + 2 * i + 1];
    uint64_t v = 0;
    // The keys have a fixed order, because highs and values are matched to them by index.
    if (key != keys[i]) {
      *why = "expected '" + std::string(keys[i]) + "', not '" + key + "'";
      return false;
    }
    if (!Number(value, 0, highs[i], &v)) {
      *why = "'" + key + "' takes 0-" + std::to_string(highs[i]) + ", not '" + value + "'";
      return false;
    }
    values->push_back(v);
  }
  return true;
}

bool Record(const std::string& word, LevelRecord* out, std::string* why) {
  uint8_t bytes[sizeof(LevelRecord)];
  if (!HexBytes(word, bytes, sizeof bytes)) {
    *why = "a level record is " + std::to_string(2 * sizeof bytes) + " hexadecimal digits";
    return false;
  }
  LevelRecord r;
  // The digits are the struct's bytes in memory, so they follow its layout and byte order in this
  // build.
  std::memcpy(&r, bytes, sizeof r);
  // Logged after the load: the personalities are remapped already.
  const int e = Level_ValidateRecord(r, false);
  if (e != kLevelOk) {
    *why = std::string("level record refused: ") + Level_ErrorText(e);
    return false;
  }
  *out = r;
  return true;
}

// "<tick> <player> event <bytes>": a game event of a network match, checked as a peer checks the
// events of a batch, its owner the player of the line.
bool EventWords(const std::vector<std::string>& w, int line, Order* o, std::string* why) {
  uint64_t tick = 0, player = 0;
  if (w.size() != 4 || !Number(w[0], 0, kMaxLoggedTick, &tick) || !Number(w[1], 0, 3, &player)) {
    *why = "expected: <tick> <player 0-3> event <bytes>";
    return false;
  }
  const std::string& hex = w[3];
  uint8_t e[kMaxEventSize];
  const size_t n = hex.size() / 2;
  // At least 8 bytes, because bytes 4 to 6 are read below before the event's own size is known; at
  // most the size of e, so that HexBytes stays inside it.
  if (hex.size() % 2 != 0 || n < 8 || n > sizeof e || !HexBytes(hex, e, n)) {
    *why = "an event is 16-" + std::to_string(2 * kMaxEventSize) + " hexadecimal digits";
    return false;
  }
  // Kind and subtype fix an event's size. The logged length must equal it, with nothing cut off or
  // left over.
  const int size = Event_Size(e[4], e[5]);
  if (size == 0 || static_cast<size_t>(size) != n) {
    *why = "an event of kind " + std::to_string(e[4]) + " subtype " + std::to_string(e[5]) +
           (size == 0 ? " is never sent" : " is " + std::to_string(size) + " bytes");
    return false;
  }
  // The low three bits of byte 6 hold the owner: on a line of player 2, e[6] & 7 must be 2.
  if ((e[6] & 7) != player || !Event_Validate(e, size, static_cast<int>(player), false)) {
    *why = "event refused: it does not hold a valid order of player " + std::to_string(player);
    return false;
  }
  o->tick = static_cast<uint32_t>(tick);
  o->player = static_cast<int>(player);
  o->command = "event";
  o->args.clear();
  o->event.assign(e, e + size);
  o->line = line;
  return true;
}

// The state of reading one log.
struct Reader {
  std::vector<LoggedMatch>* matches;
  // Points into *matches, whose elements move when it grows, so ParseOrderLog sets it again before
  // each line.
  LoggedMatch* match = nullptr;
  unsigned seen = 0;
  bool ready = false;
  // True at the start, so that the first "match" line is accepted.
  bool ended = true;

  bool Line(const std::vector<std::string>& w, int line, std::string* why);
  bool SetupLine(const std::vector<std::string>& w, std::string* why);
};

// Values can land in the match before the line turns out to be bad or a duplicate. A false return
// makes ParseOrderLog drop everything it has read, so they never reach its caller.
bool Reader::SetupLine(const std::vector<std::string>& w, std::string* why) {
  LoggedMatch& m = *match;
  const std::string& key = w[0];
  unsigned bit = 0;
  std::vector<uint64_t> v;
  if (key == "setup") {
    bit = kSetup;
    if (!Pairs(w, 1, {"part", "type", "role", "serial", "note"}, {1, 3, 2, INT32_MAX, 255}, &v,
               why)) {
      return false;
    }
    m.part = static_cast<int>(v[0]);
    m.gameType = static_cast<int>(v[1]);
    m.role = static_cast<int>(v[2]);
    m.actionSerial = static_cast<int32_t>(v[3]);
    m.tutorialNote = static_cast<int>(v[4]);
  } else if (key == "record" || key == "backup") {
    const bool backup = key == "backup";
    if (w.size() != (backup ? 2u : 3u)) {
      *why = backup ? "expected: backup <record>" : "expected: record <part 0-1> <record>";
      return false;
    }
    uint64_t part = 0;
    if (!backup && !Number(w[1], 0, 1, &part)) {
      *why = "the record's part is 0 or 1";
      return false;
    }
    bit = backup ? kBackup : (part == 0 ? kRecord0 : kRecord1);
    // The record is the last word of both lines: w[2] for "record", w[1] for "backup".
    if (!Record(w.back(), backup ? &m.backup : &m.records[part], why)) return false;
  } else if (key == "platform") {
    uint64_t p = 0;
    if (w.size() != 3 || !Number(w[1], 0, 3, &p)) {
      *why = "expected: platform <player 0-3> <words>";
      return false;
    }
    bit = kPlatform0 << p;
    uint8_t bytes[kPlatformWords * 4];
    if (!HexBytes(w[2], bytes, sizeof bytes)) {
      *why = "a platform is " + std::to_string(2 * sizeof bytes) + " hexadecimal digits";
      return false;
    }
    const int e = Platform_Parse(bytes, sizeof bytes, m.platforms[p]);
    if (e != kLevelOk) {
      *why = std::string("platform refused: ") + Level_ErrorText(e);
      return false;
    }
  } else if (key == "weaponfloor" || key == "teams") {
    const bool floor = key == "weaponfloor";
    bit = floor ? kWeaponFloor : kTeams;
    if (w.size() != 5) {
      *why = "'" + key + "' takes four values";
      return false;
    }
    for (int p = 0; p < kPlayers; ++p) {
      uint64_t x = 0;
      if (!Number(w[static_cast<size_t>(p) + 1], 0, floor ? 255 : 3, &x)) {
        *why = floor ? "a weapon floor is 0-255" : "a team is 0-3";
        return false;
      }
      (floor ? m.weaponFloor : m.teamsBefore)[p] = static_cast<uint8_t>(x);
    }
  } else if (key == "player") {
    uint64_t p = 0;
    if (w.size() != 8 || !Number(w[1], 0, 3, &p)) {
      *why = "expected: player <0-3> team <t> coat <c> name <hex>";
      return false;
    }
    bit = kPlayer0 << p;
    // Pairs wants an exact count, so it gets only the first six words and starts at w[2]. The name
    // is checked apart, being bytes and not a number.
    std::vector<std::string> keys(w.begin(), w.begin() + 6);
    if (!Pairs(keys, 2, {"team", "coat"}, {3, 255}, &v, why)) return false;
    if (w[6] != "name" || !HexBytes(w[7], reinterpret_cast<uint8_t*>(m.players[p].name), 24)) {
      *why = "a player's name is 'name' and 48 hexadecimal digits";
      return false;
    }
    m.players[p].team = static_cast<uint8_t>(v[0]);
    m.players[p].coat = static_cast<uint8_t>(v[1]);
  } else {
    *why = "unknown set-up line '" + key + "'";
    return false;
  }
  // The bit depends on the player or part as well as the key: "player 0" and "player 1" both pass,
  // a second "player 1" does not.
  if (seen & bit) {
    *why = "'" + key + "' given twice";
    return false;
  }
  seen |= bit;
  return true;
}

bool Reader::Line(const std::vector<std::string>& w, int line, std::string* why) {
  const std::string& key = w[0];
  if (key == "match") {
    if (!ended) {
      *why = "a match before the last one ended";
      return false;
    }
    LoggedMatch m;
    m.line = line;
    uint64_t seed = 0, chapter = 0, level = 0;
    // Searched only in a line of four words; otherwise dash is npos and the test below stops
    // before it touches w[2] or w[3]. "match 3-12 seed 7" has its dash at 1: chapter 3, level 12.
    const size_t dash = w.size() == 4 ? w[1].find('-') : std::string::npos;
    if (dash == std::string::npos || w[2] != "seed" ||
        !Number(w[1].substr(0, dash), 1, 8, &chapter) ||
        !Number(w[1].substr(dash + 1), 0, 99, &level) || !Number(w[3], 0, UINT32_MAX, &seed)) {
      *why = "expected: match <chapter 1-8>-<level 0-99> seed <0-4294967295>";
      return false;
    }
    m.chapter = static_cast<int>(chapter);
    m.level = static_cast<int>(level);
    m.seed = static_cast<uint32_t>(seed);
    matches->push_back(m);
    match = &matches->back();
    seen = 0;
    ready = false;
    ended = false;
    return true;
  }
  if (match == nullptr || ended) {
    *why = "'" + key + "' outside a match";
    return false;
  }
  LoggedMatch& m = *match;
  if (key == "ready") {
    if (ready) {
      *why = "'ready' given twice";
      return false;
    }
    // This also ensures that role has been read before the first order is checked against it.
    if (seen != kAllSetup) {
      *why = "'ready' before the whole set-up";
      return false;
    }
    uint64_t tick = 0, local = 0;
    if (w.size() != 6 || !Number(w[1], 0, kMaxLoggedTick, &tick) || w[2] != "local" ||
        !Number(w[3], 0, 3, &local) || w[4] != "hash" || !ParseHash(w[5].c_str(), &m.readyHash)) {
      *why = "expected: ready <tick> local <player 0-3> hash <hash>";
      return false;
    }
    m.readyTick = static_cast<uint32_t>(tick);
    m.localPlayer = static_cast<int>(local);
    ready = true;
    return true;
  }
  if (key == "end") {
    uint64_t tick = 0;
    if (!ready) {
      *why = "'end' before 'ready'";
      return false;
    }
    // The match cannot end before its last order or, without orders, before its ready tick.
    const uint32_t last = m.orders.empty() ? m.readyTick : m.orders.back().tick;
    if (w.size() != 2 || !Number(w[1], last, kMaxLoggedTick, &tick)) {
      *why = "expected: end <tick " + std::to_string(last) + "-" + std::to_string(kMaxLoggedTick) +
             ">";
      return false;
    }
    m.endTick = static_cast<uint32_t>(tick);
    ended = true;
    return true;
  }
  if (key[0] >= '0' && key[0] <= '9') {
    if (!ready) {
      *why = "an order before 'ready'";
      return false;
    }
    // A network match's orders enter the simulation as game events only, a local match's as
    // the commands of its human players only.
    const bool event = w.size() > 2 && w[2] == "event";
    if (event != (m.role != 0)) {
      *why = event ? "a game event in a local match" : "an order in a network match, not an event";
      return false;
    }
    Order o;
    if (!(event ? EventWords(w, line, &o, why) : ParseOrderWords(w, line, &o, why))) return false;
    const uint32_t last = m.orders.empty() ? m.readyTick : m.orders.back().tick;
    // Equal ticks pass, so several orders can share one and keep the log's order: after an order
    // at tick 40, 40 is accepted and 39 refused.
    if (o.tick < last || o.tick > kMaxLoggedTick) {
      *why = "an order's tick is " + std::to_string(last) + "-" + std::to_string(kMaxLoggedTick);
      return false;
    }
    m.orders.push_back(o);
    return true;
  }
  if (ready) {
    *why = "'" + key + "' after 'ready'";
    return false;
  }
  return SetupLine(w, why);
}

}  // namespace

// Reads into a local list, so *matches is replaced only when the whole text is good. A text
// without any match gives true and an empty list.
bool ParseOrderLog(const std::string& text, std::vector<LoggedMatch>* matches, std::string* error) {
  std::vector<LoggedMatch> read;
  Reader reader{&read};
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::vector<std::string> w = SplitLine(raw);
    // Blank and comment lines are skipped but still counted, so errors give the line of the text,
    // and Reader::Line can rely on w[0].
    if (w.empty()) continue;
    std::string why;
    reader.match = read.empty() ? nullptr : &read.back();
    if (!reader.Line(w, line, &why)) {
      *error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
  }
  // read has an element here, since only an accepted "match" line clears ended.
  if (!reader.ended) {
    *error = "line " + std::to_string(line) + ": the log ends inside the match of line " +
             std::to_string(read.back().line);
    return false;
  }
  *matches = std::move(read);
  return true;
}

}  // namespace simrun
