#include "game/core/file_notices.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "game/core/frontend_services.h"
#include "game/core/settings_file.h"
#include "game/core/ui_services.h"
#include "game/sim/profile_file.h"
#include "platform/archive/file_replace.h"

namespace {

constexpr int kNoticeWidth = 520;
constexpr int kNoticeLetters = 60;  // letters a line of the box holds at the least
constexpr int kNoticeLine = 20;
constexpr int kTickerColour = 2;

struct PlayerFile {
  const char* shown;  // the name the player knows it by
  const char* what;   // for standard error
  KeptFile file;
  bool saveTold = false;
};

PlayerFile g_ProfileFile{kProfileFileName, "player profiles", {}};
PlayerFile g_SettingsFile{kSettingsWriteName, "settings", {}};
bool g_Started = false;  // the start has read the files: only then is anything saved
std::string g_Pending;   // told, not yet shown on screen (UTF-8)
std::string g_Told;      // everything told this run
std::string g_Shown;     // the message screen's text, in the game's 8-bit letters

std::string Folder() {
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  return ec ? std::string(".") : folder;
}

// The system's reason in the game's language where it is a common one.
std::string Reason(int error, bool writing) {
  switch (error) {
    case EACCES:
    case EPERM: return writing ? "keine Schreibberechtigung" : "keine Leseberechtigung";
    case EROFS: return "der Datenträger ist schreibgeschützt";
    case ENOSPC: return "kein Platz mehr auf dem Datenträger";
    case EDQUOT: return "das Speicherkontingent ist erschöpft";
    case ENOENT: return "der Ordner fehlt";
    case EISDIR: return "ein Ordner trägt den Namen";
    case EIO: return "Ein-/Ausgabefehler";
    default: return std::strerror(error);
  }
}

void Tell(const std::string& notice) {
  if (!g_Pending.empty()) g_Pending += "\n";
  g_Pending += notice;
  if (!g_Told.empty()) g_Told += "\n";
  g_Told += notice;
}

// The menu fonts hold the game's 8-bit letters: UTF-8 umlauts become their Latin-1 bytes, a
// line break the rich text's line code (or a blank in the one-line ticker), and the code sign
// (from a file name) a plain mark.
std::string ScreenText(const std::string& text, bool lineCodes) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += lineCodes ? " @n@n " : " ";
    } else if (c == '@') {
      out += '?';
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[++i]);
      out += static_cast<char>(c == 0xC2 ? next : next + 0x40);
    } else if (c >= 0x80) {
      out += '?';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// What the start found of one file, named on standard error and kept for the screen.
void TellStart(const PlayerFile& f, const std::string& damage) {
  const std::string quoted = std::string("\"") + f.shown + "\"";
  switch (f.file.state) {
    case KeptFileState::kMissing:
    case KeptFileState::kRead: return;
    case KeptFileState::kUnreadable:
      std::fprintf(stderr, "talvar: %s in %s cannot be read (%s); it is kept and not saved\n",
                   f.shown, Folder().c_str(), std::strerror(f.file.error));
      Tell(quoted + " kann nicht gelesen werden (" + Reason(f.file.error, false) +
           "). Die Datei bleibt, wie sie ist, und wird nicht gespeichert; das Spiel läuft mit "
           "den Voreinstellungen weiter.");
      return;
    case KeptFileState::kReadOnly:
      std::fprintf(stderr, "talvar: %s in %s may not be written (%s); it is read and not saved\n",
                   f.shown, Folder().c_str(), std::strerror(f.file.error));
      Tell(quoted + " ist schreibgeschützt (" + Reason(f.file.error, true) +
           "). Sie wird gelesen, aber nicht gespeichert.");
      return;
    case KeptFileState::kDamaged:
      if (!f.file.copy.empty()) {
        std::fprintf(stderr, "talvar: %s in %s is damaged (%s); a copy is kept as %s\n", f.shown,
                     Folder().c_str(), damage.c_str(), f.file.copy.c_str());
        Tell(quoted + " ist beschädigt (" + damage + "). Eine Kopie liegt in \"" + f.file.copy +
             "\"; verwendet wird, was davon lesbar ist.");
      } else {
        std::fprintf(stderr,
                     "talvar: %s in %s is damaged (%s); no copy could be made, so it is not "
                     "saved\n",
                     f.shown, Folder().c_str(), damage.c_str());
        Tell(quoted + " ist beschädigt (" + damage +
             "). Es konnte keine Kopie angelegt werden; die Datei wird nicht gespeichert.");
      }
      return;
  }
}

void Keep(PlayerFile* f, const std::string& damage) {
  if (!damage.empty()) KeptFile_KeepDamaged(&f->file);
  TellStart(*f, damage);
}

void Save(PlayerFile* f, bool (*save)()) {
  // What the start may not replace was told then; it stays as it is.
  if (!g_Started || !KeptFile_MaySave(f->file)) return;
  if (save() || f->saveTold) return;
  f->saveTold = true;
  std::fprintf(stderr, "talvar: the %s cannot be saved in %s (%s); the game runs on\n", f->what,
               Folder().c_str(), File_LastReplaceFailure().c_str());
  const bool keptOld = File_LastReplaceKind() == ReplaceFailure::kUnreadable ||
                       File_LastReplaceKind() == ReplaceFailure::kReadOnly;
  Tell(std::string("\"") + f->shown + "\" kann nicht gespeichert werden (" +
       Reason(File_LastReplaceError(), true) + ")." +
       (keptOld ? " Die Datei bleibt, wie sie ist." : "") + " Das Spiel läuft weiter.");
}

// The box's height for the text: its lines as wrapped at the least, an empty one between two
// notices; the menu's screen holds it whole.
int NoticeHeight(const std::string& text) {
  int lines = 0;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines += static_cast<int>((end - start + kNoticeLetters - 1) / kNoticeLetters);
    if (end == text.size()) break;
    lines += 1;
    start = end + 1;
  }
  return std::clamp(lines * kNoticeLine + 24, 100, 440);
}

}  // namespace

void Files_LoadPlayerFiles() {
  g_Started = true;
  Profile_SetDefaults();
  ProfileLoad profile = Profile_Load();
  g_ProfileFile.file = std::move(profile.file);
  Keep(&g_ProfileFile, profile.damage);
  SettingsLoad settings = Settings_Load();
  g_SettingsFile.file = std::move(settings.file);
  Keep(&g_SettingsFile, settings.refused);
}

void Files_SaveProfile() { Save(&g_ProfileFile, &Profile_Save); }
void Files_SaveSettings() { Save(&g_SettingsFile, &Settings_Save); }

bool Files_ShowNotice() {
  if (g_Pending.empty()) return false;
  const int height = NoticeHeight(g_Pending);
  g_Shown = ScreenText(g_Pending, true);
  g_Pending.clear();
  MessageScreen_Open(g_Shown.c_str(), kNoticeWidth, height);
  return true;
}

void Files_TellInMatch(uint32_t tick) {
  if (g_Pending.empty()) return;
  g_Shown = ScreenText(g_Pending, false);
  g_Pending.clear();
  ChatTicker_AddLine(g_Shown.c_str(), tick, kTickerColour);
}

const KeptFile& Files_Profile() { return g_ProfileFile.file; }
const KeptFile& Files_Settings() { return g_SettingsFile.file; }
const std::string& Files_Told() { return g_Told; }

void Files_ResetNotices() {
  g_Started = false;
  g_ProfileFile.file = KeptFile{};
  g_ProfileFile.saveTold = false;
  g_SettingsFile.file = KeptFile{};
  g_SettingsFile.saveTold = false;
  g_Pending.clear();
  g_Told.clear();
  g_Shown.clear();
}
