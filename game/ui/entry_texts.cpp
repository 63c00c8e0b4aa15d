/*
 * Expands '$' escapes in popup and event texts into two static buffers, one for each kind, so a
 * result lasts until the next expansion of its kind. Popup_ExpandText and EventLog_Post copy plain
 * characters through a Writer and act on the code letter after each '$'; an unknown code writes
 * nothing. Popup escapes work on a number n, the entry's parameter unless a digit stands before
 * the letter. Some codes read further characters and move the shared text pointer past them.
 */
#include "game/ui/entry_texts.h"

#include <cstring>

#include "game/core/sound_services.h"
#include "game/core/ui_services.h"
#include "game/sim/kind_tables.h"
#include "game/sim/phrase_table.h"
#include "game/sim/player_records.h"
#include "game/sim/profile_file.h"
#include "game/sim/sim_state.h"
#include "game/ui/event_log.h"
#include "game/ui/popup_commands.h"
#include "game/ui/popup_tables.h"
#include "game/ui/ui_state.h"
#include "game/widgets/interface_neighbours.h"

namespace ui {

namespace {

char g_EntryText[kEntryTextSize];
char g_EventText[kEventTextSize];

// The lowest medal score of each rank. The values must ascend from 0, because Profile_Rank keeps
// the last one reached.
constexpr int kRankThresholds[8] = {0, 5, 10, 20, 30, 45, 60, 75};
// Points for a medal field, indexed by its two-bit value 0-3.
constexpr int kMedalWeights[4] = {0, 1, 3, 5};

// Appends to a fixed buffer, always terminated, never past its end.
class Writer {
 public:
  // Terminating at once means that a caller which returns early leaves an empty text, not the
  // previous one.
  Writer(char* buffer, int size) : buffer_(buffer), size_(size) { buffer_[0] = '\0'; }
  void Put(char c) {
    // One byte is held back for the terminator: a size of 512 takes 511 characters and drops the
    // rest silently.
    if (length_ + 1 >= size_) return;
    buffer_[length_++] = c;
    buffer_[length_] = '\0';
  }
  void Text(const char* s) {
    if (!s) return;
    for (; *s; ++s) Put(*s);
  }
  // A name field of 24 bytes: at most 24 characters, ended by its own terminator.
  void Name(const char* field) {
    for (int i = 0; i < kProfileNameSize && field[i]; ++i) Put(field[i]);
  }
  void Number(int64_t value) {
    char digits[24];
    // Larger values are cut to INT32_MAX before narrowing. Text_FormatInt writes no terminator, so
    // its count limits the copy.
    const int n =
        Text_FormatInt(digits, value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value));
    for (int i = 0; i < n; ++i) Put(digits[i]);
  }

 private:
  char* buffer_;
  int size_;
  int length_ = 0;
};

bool ProfileIndex(int n) { return n >= 0 && n < kProfileSlots; }

// Each medal takes two bits: field 3 is bits 6 and 7. The 15 fields counted in this code fill 30
// of the 32 bits.
int MedalField(uint32_t medals, int field) { return static_cast<int>((medals >> (2 * field)) & 3); }

const PlayerRecord& Local() { return g_Players[g_Sim.localPlayer & 3]; }

// The build cursor's selection of the local player; null / -1 when none.
const CastlePiece* SelectedPiece() {
  return g_Ui.selectedPiece < kPieceSlots ? &Local().pieces[g_Ui.selectedPiece] : nullptr;
}
const WeaponSlot* SelectedWeapon() {
  return g_Ui.selectedWeapon < kWeaponSlots ? &Local().weapons[g_Ui.selectedWeapon] : nullptr;
}
int PieceKind() { return SelectedPiece() ? PlacementKind(SelectedPiece()->placement) : -1; }
int WeaponKind() { return SelectedWeapon() ? PlacementKind(SelectedWeapon()->placement) : -1; }
bool FootprintThreeWeapon() { return SelectedWeapon() && kinds::Footprint(WeaponKind()) == 3; }

// The repair base: three quarters of the piece kind's cost, or of a footprint-3 weapon's on a
// piece that costs nothing.
int64_t RepairBase() {
  // Multiplying before dividing keeps the precision, and the result rounds down: a price of 50
  // gives 3750 / 100 = 37.
  int64_t base = static_cast<int64_t>(kinds::Price(PieceKind())) * 75 / 100;
  if (base == 0 && FootprintThreeWeapon())
    base = static_cast<int64_t>(kinds::Price(WeaponKind())) * 75 / 100;
  return base;
}

// "i": this machine's address, dotted.
void WriteOwnAddress(Writer& out) {
  const int32_t word = Net_OwnAddressWord();
  if (word == -1) {
    out.Text("---.---.---.---");
    return;
  }
  const uint32_t u = static_cast<uint32_t>(word);
  for (int i = 0; i < 4; ++i) {
    if (i) out.Put('.');
    // The lowest byte is written first, so the word 0x04030201 starts with 1 and ends with 4.
    out.Number((u >> (8 * i)) & 0xFF);
  }
}

// "l<byte>": the levels of a chapter that profile n has won.
void WriteChapterProgress(Writer& out, int n, const char*& p) {
  const ProfileBlock& pb = g_Profile;
  const char c = *p;
  // At the end of the text p stays on the terminator, so the caller's loop stops there instead of
  // running past it.
  if (c == '\0') return;
  ++p;
  const int byte = c - '0';
  // Only the four bytes of the word name chapters.
  if (!ProfileIndex(n) || byte < 0 || byte > 3) {
    out.Put('-');
    return;
  }
  // Each chapter has eight bits, one per level: byte 1 is bits 8-15, and a value of 0x07 there
  // counts as 3 won. None won shows a dash, and all eight have a phrase of their own.
  const int won = __builtin_popcount((pb.progress[n] >> (8 * byte)) & 0xFF);
  if (won == 0) {
    out.Put('-');
  } else if (won == 8) {
    out.Text(Phrase_Get(659));
  } else {
    out.Text(Phrase_Get(658));
    out.Put(' ');
    out.Number(won);
  }
}

// "m<value>": how many medals of a value the profile of the popup's entry holds.
void WriteMedalCount(Writer& out, const char*& p) {
  const ProfileBlock& pb = g_Profile;
  const char c = *p;
  if (c == '\0') return;
  ++p;
  const int value = c - '0';
  // The profile comes from the entry and not from n, so a digit before the code makes no
  // difference here.
  const PopupEntry* e = Popup_CurrentEntry();
  const int P = e ? e->parameter : -1;
  if (!ProfileIndex(P) || value < 0 || value > 3) return;
  int count = 0;
  for (int f = 0; f < 15; ++f) count += MedalField(pb.medals[P], f) == value;
  out.Number(count);
}

// "z<two digits>": the current profile's best time of a campaign mission.
void WriteBestTime(Writer& out, const char*& p) {
  const ProfileBlock& pb = g_Profile;
  const char c = p[0];
  if (c == '\0') return;
  const char d = p[1];
  // A lone character at the end is still consumed, so it is not printed as plain text.
  if (d == '\0') {
    ++p;
    return;
  }
  p += 2;
  const int slot = (c - '0') * 10 + (d - '0');
  // p has already moved past both characters, so a bad pair vanishes from the output.
  if (c < '0' || c > '9' || d < '0' || d > '9' || slot >= kCampaignMissions) return;
  if (!ProfileIndex(pb.currentProfile)) return;
  const int32_t t = pb.bestTimes[pb.currentProfile][slot];
  // The parts are not padded: 3725 seconds become "1h 2m 5s".
  out.Number(t / 3600);
  out.Text("h ");
  out.Number((t % 3600) / 60);
  out.Text("m ");
  out.Number(t % 60);
  out.Put('s');
}

// "r": what repairing the selected piece costs, at most the gold at hand.
void WriteRepairCost(Writer& out) {
  const CastlePiece* piece = SelectedPiece();
  if (!piece) return;
  const int64_t base = RepairBase();
  const int64_t max = kinds::MaxHitPoints(PieceKind());
  int64_t value = 0;
  // The share of missing hit points times the base, rounded down: 150 of 200 at a base of 75 costs
  // 50 * 75 / 200 = 18. With only 10 gold at hand, 10 is shown.
  if (max > 0 && base > 0) value = (max - piece->hitPoints) * base / max;
  const int64_t gold = Local().gold;
  if (value > gold) value = gold;
  out.Number(value);
}

// "R": the condition in percent the gold at hand repairs the selected piece to.
void WriteRepairPercent(Writer& out) {
  const CastlePiece* piece = SelectedPiece();
  if (!piece) return;
  const int64_t base = RepairBase();
  const int64_t max = kinds::MaxHitPoints(PieceKind());
  const int64_t gold = Local().gold;
  int64_t percent = 100;
  if (base > 0 && max > 0) {
    // With a weapon selected the scale is doubled and shifted, so that half the hit points read as
    // 0 percent. For 150 of 200, base 75 and 15 gold that gives 150 - 100 + 40 = 90, without a
    // weapon 75 + 20 = 95. A negative result is printed as 0.
    const bool weapon = g_Ui.selectedWeapon < 254;
    percent = weapon ? piece->hitPoints * 200 / max - 100 + gold * 200 / base
                     : piece->hitPoints * 100 / max + gold * 100 / base;
  }
  out.Number(percent > 100 ? 100 : percent);
}

// "x": what demolishing the selection gives back.
void WriteDemolishValue(Writer& out) {
  const CastlePiece* piece = SelectedPiece();
  const int64_t max = kinds::MaxHitPoints(PieceKind());
  const int64_t hp = piece ? piece->hitPoints : 0;
  int64_t value = 0;
  // A piece alone returns half its price scaled by its condition: price 100 at 150 of 200 gives
  // 15000 / 400 = 37. A footprint-3 weapon uses its own price with the piece's condition, and
  // other weapons return half their price whatever the condition.
  if (g_Ui.selectedWeapon == kNone) {
    if (max > 0) value = kinds::Price(PieceKind()) * hp / (2 * max);
  } else if (FootprintThreeWeapon()) {
    if (max > 0) value = kinds::Price(WeaponKind()) * hp / (2 * max);
  } else if (SelectedWeapon()) {
    value = kinds::Price(WeaponKind()) / 2;
  }
  out.Number(value);
}

// p is passed by reference because 'l', 'm' and 'z' take more characters after the code.
void ExpandEntryEscape(Writer& out, char code, int n, const char*& p) {
  const ProfileBlock& pb = g_Profile;
  switch (code) {
    case 'b': out.Number(kinds::BuildTime(n)); break;
    case 'p': out.Number(kinds::Price(n)); break;
    case 'v':
      if (ProfileIndex(n)) out.Name(pb.names[n]);
      break;
    case 'V':
      if (ProfileIndex(pb.currentProfile)) out.Name(pb.names[pb.currentProfile]);
      break;
    case 's':
      if (ProfileIndex(n)) out.Number(pb.attributes[n] & 0x0F);
      break;
    case 'g':
      if (ProfileIndex(n)) out.Text(Phrase_Get((pb.attributes[n] & 0x80) ? 0 : 1));
      break;
    case 'i': WriteOwnAddress(out); break;
    case 'l': WriteChapterProgress(out, n, p); break;
    case 'm': WriteMedalCount(out, p); break;
    case 't':
      // The rank titles are eight consecutive phrases, 457 to 464.
      if (ProfileIndex(n)) out.Text(Phrase_Get(457 + Profile_Rank(pb.medals[n])));
      break;
    case 'z': WriteBestTime(out, p); break;
    case 'O': {
      // 'O' names the piece and turns to the weapon only where RepairBase does, on a piece without
      // a price; 'o' prefers the weapon. Kind names start at phrase 8, so kind 5 is phrase 13.
      int k = PieceKind();
      if (k >= 0 && kinds::Price(k) == 0 && FootprintThreeWeapon()) k = WeaponKind();
      if (k >= 0) out.Text(Phrase_Get(8 + k));
      break;
    }
    case 'o': {
      const int k = SelectedWeapon() ? WeaponKind() : PieceKind();
      if (k >= 0) out.Text(Phrase_Get(8 + k));
      break;
    }
    case 'r': WriteRepairCost(out); break;
    case 'R': WriteRepairPercent(out); break;
    case 'x': WriteDemolishValue(out); break;
    default: break;
  }
}

}  // namespace

// No length is checked: dest needs room for all of src, and the caller adds the terminator.
int Text_Append(char* dest, const char* src) {
  int n = 0;
  for (; src[n]; ++n) dest[n] = src[n];
  return n;
}

int Text_FormatInt(char* dest, int32_t value) {
  if (value <= 0) {
    dest[0] = '0';
    return 1;
  }
  char digits[12];
  int n = 0;
  while (value > 0) {
    // The digits come out lowest first and are reversed below; 12 places are enough for the ten
    // digits of INT32_MAX.
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  for (int i = 0; i < n; ++i) dest[i] = digits[n - 1 - i];
  return n;
}

// Adds up the weights of the 15 fields and takes the highest threshold reached. Three fields of
// value 3 and two of value 1 make 17, which is rank 2. The top rank needs 75, so all 15 fields
// must hold value 3.
int Profile_Rank(uint32_t medals) {
  int sum = 0;
  for (int f = 0; f < 15; ++f) sum += kMedalWeights[MedalField(medals, f)];
  int rank = 0;
  for (int r = 0; r < 8; ++r) {
    if (sum >= kRankThresholds[r]) rank = r;
  }
  return rank;
}

const char* Popup_ExpandText(int32_t position, int32_t which) {
  Writer out(g_EntryText, kEntryTextSize);
  const int menu = Popup_OpenMenu();
  if (menu < 0) return g_EntryText;
  if (which == 1) {
    // For a description the position passed in is ignored and replaced by the highlighted row's,
    // once that row is known to be in range.
    if (g_Ui.highlightedRow >= kPopupMaxRows) return g_EntryText;
    position = g_Ui.rowList[g_Ui.highlightedRow];
  }
  const int id = Popup_EntryIdAt(menu, position);
  if (id < 0) return g_EntryText;
  const int parameter = Popup_Entry(id).parameter;
  const char* p = Tooltip_Get(id, which == 1 ? 1 : 0);
  while (*p) {
    const char c = *p++;
    if (c != '$') {
      out.Put(c);
      continue;
    }
    if (*p == '\0') break;
    // A single digit may replace the parameter: "$2v" names profile 2, "$v" the profile given by
    // the entry. A '$' at the very end is dropped.
    int n = parameter;
    if (*p >= '0' && *p <= '9') {
      n = *p - '0';
      ++p;
      if (*p == '\0') break;
    }
    const char code = *p++;
    ExpandEntryEscape(out, code, n, p);
  }
  return g_EntryText;
}

const char* Popup_EntryText() { return g_EntryText; }

void EventLog_Post(int32_t phrase, int32_t a, int32_t b) {
  // Returning before the Writer is made leaves the last posted text as it was.
  if (g_Sim.tick == 0) return;
  Writer out(g_EventText, kEventTextSize);
  const char* p = Phrase_Get(phrase);
  while (*p) {
    const char c = *p++;
    if (c != '$') {
      out.Put(c);
      continue;
    }
    if (*p == '\0') break;
    const char code = *p++;
    // There is no digit prefix here, unlike in popup texts: each code reads a fixed argument, 's'
    // and 'v' the first, the others the second. Player numbers are checked before they index the
    // names.
    switch (code) {
      case 'b': out.Text(Phrase_Get(8 + b)); break;
      case 'e': out.Text(Phrase_Get(100 + b)); break;
      case 'k': out.Number(b); break;
      case 'o':
        if (b >= 0 && b < kPlayers) out.Name(g_PlayerNames[b]);
        break;
      case 's':
        if (a >= 0 && a < kPlayers) out.Name(g_PlayerNames[a]);
        break;
      case 'v': out.Number(a); break;
      default: break;
    }
  }
  EventLog_Add(g_EventText, static_cast<int32_t>(g_Sim.tick));
  Sound_PlaySample(kSampleNotification);
}

const char* EventLog_LastPostText() { return g_EventText; }

}  // namespace ui
