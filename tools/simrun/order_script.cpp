/*
 * Reads orders written as text, one to a line, and carries them out through the simulation's
 * command functions. SplitLine cuts a line into words, ParseOrderWords checks them against a table
 * of argument counts and fills an Order, and ParseOrders does so for a whole script. IssueOrder
 * then picks the call by the command's name. It indexes the arguments without testing their count,
 * so an order must come from ParseOrderWords or keep to the same table.
 */
#include "tools/simrun/order_script.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "game/sim/debug_orders.h"
#include "game/sim/local_view.h"
#include "game/sim/player_commands.h"
#include "game/sim/player_records.h"
#include "game/sim/player_settings.h"
#include "game/sim/spell_learning.h"
#include "game/sim/target_choice.h"

namespace simrun {

namespace {

// Each command with the exact number of arguments after it. The count must cover the highest index
// IssueOrder reads for that command, or it would read past the end of the arguments.
const std::map<std::string, size_t>& ArgumentCounts() {
  static const std::map<std::string, size_t> counts = {
      {"build", 4},
      {"repair", 3},
      {"demolish", 2},
      {"upgrade", 2},
      {"research", 1},
      {"cancel", 1},
      {"sendgold", 2},
      {"heading", 2},
      {"fire", 1},
      {"spell", 3},
      // The game's own orders, as its order log writes them: objects by their index.
      {"repairpiece", 2},
      {"repairnow", 2},
      {"demolishobject", 2},
      {"firenow", 1},
      {"bookshot", 1},
      {"bookunitshot", 1},
      {"aim", 3},
      {"tax", 1},
      {"unitmode", 1},
      {"buyrepair", 2},
      {"maintlevels", 5},
      {"reserve", 1},
      {"target", 2},
      {"learnspell", 0},
      {"cancelspell", 0},
      {"debugspells", 0},
      {"debugwin", 0},
      {"debuggold", 1},
      {"debugdamage", 1},
      // The interface values the tutorial reads, as they stood when the tick began.
      {"interface", 10}};
  return counts;
}

// The whole word must be a number: "12x" fails because end stops at the x. A number too large for
// long fails too, since strtol then returns the limit of long, which is out of range.
bool ToInt(const std::string& word, long* value) {
  char* end = nullptr;
  *value = std::strtol(word.c_str(), &end, 10);
  return !word.empty() && end != nullptr && *end == '\0' && *value >= -100000 && *value <= 100000;
}

}  // namespace

std::vector<std::string> SplitLine(std::string raw) {
  const size_t hash = raw.find('#');
  if (hash != std::string::npos) raw.erase(hash);
  std::istringstream words(raw);
  std::vector<std::string> w;
  for (std::string s; words >> s;) w.push_back(s);
  return w;
}

// Writes *order only when every word has passed. The reason in *why has no line number; the
// callers add it.
bool ParseOrderWords(const std::vector<std::string>& w, int line, Order* order, std::string* why) {
  auto fail = [&](const std::string& reason) {
    *why = reason;
    return false;
  };
  if (w.size() < 3) return fail("expected: tick player command arguments");
  long tick, player;
  if (!ToInt(w[0], &tick) || tick < 0) return fail("bad tick '" + w[0] + "'");
  if (!ToInt(w[1], &player) || player < 0 || player > 3) return fail("player must be 0-3");
  const auto it = ArgumentCounts().find(w[2]);
  if (it == ArgumentCounts().end()) return fail("unknown command '" + w[2] + "'");
  // Tick, player and command are the first three words: "50 0 sendgold 2 300" has 5, which leaves
  // the 2 that the table asks for.
  if (w.size() - 3 != it->second) {
    return fail("'" + w[2] + "' takes " + std::to_string(it->second) + " arguments");
  }
  Order o;
  o.tick = static_cast<uint32_t>(tick);
  o.player = static_cast<int>(player);
  o.command = w[2];
  o.line = line;
  for (size_t i = 3; i < w.size(); ++i) {
    long v;
    if (!ToInt(w[i], &v)) return fail("bad number '" + w[i] + "'");
    o.args.push_back(static_cast<int>(v));
  }
  if (o.command == "interface") {
    // Bytes, and the heading in whole degrees; the chosen weapon is a slot or none (255).
    for (size_t i = 0; i < o.args.size(); ++i) {
      // Index 3 is the heading. The other values must fit a byte, because IssueOrder casts them to
      // uint8_t.
      const int high = i == 3 ? 359 : 255;
      if (o.args[i] < 0 || o.args[i] > high) {
        return fail("'interface' value " + std::to_string(i + 1) + " takes 0-" +
                    std::to_string(high));
      }
    }
    if (o.args[1] >= kWeaponSlots && o.args[1] != kNone) {
      return fail("'interface' value 2 is a weapon slot 0-" + std::to_string(kWeaponSlots - 1) +
                  " or 255");
    }
  }
  *order = o;
  return true;
}

// Appends to *orders without clearing it; when a line fails, the orders before it stay there.
// Ticks are not compared between lines, so the list need not be in time order.
bool ParseOrders(const std::string& text, std::vector<Order>* orders, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    const std::vector<std::string> w = SplitLine(raw);
    if (w.empty()) continue;
    Order o;
    std::string why;
    if (!ParseOrderWords(w, line, &o, &why)) {
      *error = "line " + std::to_string(line) + ": " + why;
      return false;
    }
    orders->push_back(o);
  }
  return true;
}

// Carries out the order at once and ignores o.tick, so the timing is the caller's. The result is
// the command function's own code, or 0 for true and 1 for false from a bool. Commands whose call
// result is not used give 0, as does one without a branch here, such as "event".
int IssueOrder(const Order& o) {
  const std::vector<int>& a = o.args;
  const int p = o.player;
  if (o.command == "build") return Cmd_Build(p, a[0], a[1], a[2], a[3]);
  if (o.command == "repair" || o.command == "demolish") {
    // The object at the castle cell: a weapon standing there, else the piece.
    const int idx = Castle_GridIndex(a[0], a[1]);
    if (idx < 0) return 1;
    const PlayerRecord& r = g_Players[p];
    const uint8_t w = r.ruinWeaponGrid[idx];
    const uint8_t piece = r.pieceGrid[idx];
    // Repair goes by the piece alone, even where a weapon stands on the cell. A grid value of
    // kPieceSlots or more means no piece, which gives 1.
    if (o.command == "repair") return piece < kPieceSlots ? Cmd_Repair(p, piece, a[2]) : 1;
    // With both on the cell, the order goes to the weapon and not to the piece. The kind comes
    // from the object's own placement field.
    if (w < kWeaponSlots) return Cmd_Demolish(p, PlacementKind(r.weapons[w].placement), w);
    if (piece < kPieceSlots)
      return Cmd_Demolish(p, PlacementKind(r.pieces[piece].placement), piece);
    return 1;
  }
  if (o.command == "repairpiece") return Cmd_Repair(p, a[0], a[1]);
  if (o.command == "repairnow") return Book_RepairNow(p, a[0], a[1]);
  if (o.command == "demolishobject") return Cmd_Demolish(p, a[0], a[1]);
  if (o.command == "firenow") return Book_Fire(p, a[0]);
  if (o.command == "bookunitshot") return Weapon_BookUnitShot(p, a[0]) ? 0 : 1;
  if (o.command == "debugspells") return Debug_LearnAllSpells(p) ? 0 : 1;
  if (o.command == "debugwin") return Debug_WinMatch(p) ? 0 : 1;
  if (o.command == "debuggold") return Debug_AddGold(p, a[0]) ? 0 : 1;
  if (o.command == "debugdamage") return Debug_DamagePiece(p, a[0]) ? 0 : 1;
  if (o.command == "maintlevels") {
    uint8_t rows[5];
    for (int i = 0; i < 5; ++i) rows[i] = static_cast<uint8_t>(a[static_cast<size_t>(i)]);
    Cmd_SetUpgradeLevels(p, rows);
  }
  if (o.command == "bookshot") Weapon_BookShot(p, a[0]);
  if (o.command == "aim") Cmd_SetAim(p, a[0], a[1], a[2]);
  if (o.command == "tax") Cmd_SetTaxRate(p, a[0]);
  if (o.command == "unitmode") Cmd_ToggleUnitMode(p, a[0]);
  if (o.command == "buyrepair") Cmd_RepairAtPrice(p, a[0], a[1]);
  if (o.command == "reserve") Cmd_SetMaintenanceReserve(p, a[0]);
  if (o.command == "target") Cmd_SetTarget(p, a[0], a[1]);
  if (o.command == "learnspell") Cmd_LearnSpell(p);
  if (o.command == "cancelspell") Cmd_CancelSpellLearning(p);
  if (o.command == "upgrade") Cmd_Upgrade(p, a[0], a[1]);
  if (o.command == "research") Cmd_Research(p, a[0]);
  if (o.command == "cancel") Cmd_CancelResearch(p, a[0]);
  if (o.command == "sendgold") Cmd_SendGold(p, a[0], a[1]);
  if (o.command == "heading") Cmd_SetHeading(p, a[0], a[1]);
  if (o.command == "fire") Weapon_Fire(p, a[0]);
  if (o.command == "spell") Cmd_CastSpell(p, a[0], a[1], a[2]);
  if (o.command == "interface") {
    // Set as they stood, not through the screen switch, whose side effects the game's own
    // switch already had.
    auto byte = [&a](size_t i) { return static_cast<uint8_t>(a[i]); };
    // Starts from the current view, so fields the order does not carry keep their values. The
    // order's player is not used.
    LocalView view = g_LocalView;
    view.screen = byte(0);
    view.selectedWeapon = byte(1);
    view.shotView = byte(2);
    // Not cast to a byte like the others, as a heading goes up to 359.
    view.headingDegrees = a[3];
    view.continueSignal = byte(4);
    view.selectionSignal = byte(5);
    view.piecePickSignal = byte(6);
    view.weaponSelectionCount = byte(7);
    view.castleViewSignal = byte(8);
    view.openPopup = byte(9);
    View_Stamp(view);
  }
  return 0;
}

}  // namespace simrun
