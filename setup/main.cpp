// kalibra: writes one of three hardware profiles into "Settings.dat" in the current folder.
// With a display it asks in a dialog; without one (or for scripts) the profile is named on
// the command line: kalibra minimum|standard|high-end.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/archive/file_replace.h"
#include "platform/dialog/dialog.h"
#include "setup/hardware_profiles.h"

namespace {

constexpr const char* kTitle = "Kalibra";
constexpr const char* kPrompt =
    "Bitte wählen Sie eine Rechnerkonfiguration, die Ihrem System am nächsten ist:";
constexpr const char* kAboutTitle = "Info über Kalibra";
constexpr const char* kAboutText = "Kalibra Version 1.0";
constexpr const char* kAboutButton = "Info über Kalibra...";
// One past the last profile index: ids 0-2 are profiles and 3 is the about button.
constexpr int kAboutId = kHardwareProfileCount;

// PrintHelp spells these numbers out for scripts, so the two must change together. Closing the
// dialog without a choice also ends with 0.
constexpr int kExitWritten = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;

// Goes to stderr ahead of each return of kExitUsage, whereas the full help goes to stdout.
constexpr const char* kShortUsage = "Aufruf: kalibra [minimum|standard|high-end|--help]\n";

// The resolutions and depths are typed out here, not taken from kHardwareProfiles, so a change to
// the table has to be repeated in this text.
void PrintHelp() {
  std::printf(
      "Aufruf: kalibra [minimum|standard|high-end]\n"
      "\n"
      "Schreibt eine der drei Rechnerkonfigurationen in die Datei \"Settings.dat\" im\n"
      "aktuellen Ordner (eine vorhandene Datei in anderer Schreibweise wird ersetzt). Das Spiel\n"
      "liest sie beim nächsten Start aus dem Ordner, in dem es gestartet wird.\n"
      "Ohne Angabe wird die Konfiguration in einem Fenster gewählt.\n"
      "\n"
      "  high-end   1600 x 1200, 32 Bit, hohe Texturdetails\n"
      "  standard   1024 x 768, 16 Bit, hohe Texturdetails\n"
      "  minimum    640 x 480, 16 Bit, niedrige Texturdetails\n"
      "  --help     diese Hilfe\n"
      "\n"
      "Rückgabewerte: 0 geschrieben (oder das Fenster ohne Wahl geschlossen), 1 die Datei\n"
      "konnte nicht geschrieben werden, 2 falscher Aufruf oder keine Anzeige.\n");
}

// The system's reason in the program's language where it is a common one.
std::string Reason(const std::string& failure) {
  // Keyed by errno value but matched by wording, because Reason gets only the finished message and
  // not the code.
  static const struct {
    int code;
    const char* text;
  } kReasons[] = {{EACCES, "keine Schreibberechtigung"},
                  {EPERM, "keine Schreibberechtigung"},
                  {EROFS, "der Ordner ist schreibgeschützt"},
                  {ENOSPC, "kein Platz mehr auf dem Datenträger"},
                  {EDQUOT, "das Speicherkontingent ist erschöpft"},
                  {ENOENT, "der Ordner fehlt"},
                  {EISDIR, "ein Ordner trägt den Namen"}};
  for (const auto& r : kReasons) {
    // Copied into a string because a later strerror call may overwrite the buffer it returned.
    const std::string english = std::strerror(r.code);
    const size_t at = failure.rfind(": " + english);
    // Only a match at the very end counts. With "Settings.dat.tmp: Permission denied" the
    // separator is at 16, and 16 + 2 + 17 is the full length of 35, so the file name stays and the
    // reason becomes "keine Schreibberechtigung".
    if (at != std::string::npos && at + 2 + english.size() == failure.size())
      return failure.substr(0, at) + ": " + r.text;
  }
  // A reason outside the table keeps the system's own wording.
  return failure;
}

// Used for messages only. The error_code overload keeps a deleted or unreachable folder from
// throwing, and "." then stands in for its name.
std::string CurrentFolder() {
  std::error_code ec;
  const std::string folder = std::filesystem::current_path(ec).string();
  return ec ? std::string(".") : folder;
}

// Reports the outcome as well as writing: success goes to stdout, failure to stderr and, when
// withDialog is set, also to an error box. That box needs an open dialog, so command-line callers
// pass false.
bool Write(const HardwareProfile& profile, bool withDialog) {
  const std::string folder = CurrentFolder();
  if (WriteHardwareProfile(profile)) {
    std::printf("Konfiguration \"%s\" in %s/Settings.dat geschrieben.\n", profile.button,
                folder.c_str());
    return true;
  }
  // An old file it could not read or may not write is the player's: it is kept, and said so.
  std::string text;
  // The File_Last... calls describe the latest replacement, so they have to be read before another
  // one is attempted.
  switch (File_LastReplaceKind()) {
    case ReplaceFailure::kUnreadable:
      text = "\"Settings.dat\" in " + folder + " kann nicht gelesen werden (" +
             (File_LastReplaceError() == EACCES ? std::string("keine Leseberechtigung")
                                                : std::strerror(File_LastReplaceError())) +
             ") und wird nicht ersetzt.";
      break;
    case ReplaceFailure::kReadOnly:
      text = "\"Settings.dat\" in " + folder + " ist schreibgeschützt und wird nicht ersetzt.";
      break;
    case ReplaceFailure::kNotAFile:
      text = "\"Settings.dat\" in " + folder + " ist keine Datei und wird nicht ersetzt.";
      break;
    // Failures of the writing itself, such as a full disk or a temporary file that cannot be
    // created. Only this case has a ready-made message for Reason to translate.
    default:
      text = "\"Settings.dat\" konnte nicht in " + folder + " geschrieben werden (" +
             Reason(File_LastReplaceFailure()) + ").";
      break;
  }
  std::fprintf(stderr, "kalibra: %s\n", text.c_str());
  if (withDialog) Dialog_Error(kTitle, text.c_str());
  return false;
}

// The display the dialog was to be shown on, as the environment names it.
std::string DisplayName() {
  // An empty DISPLAY counts as unset. With neither variable set the result is "WAYLAND_DISPLAY=",
  // and the null test matters because a string must not be built from a null pointer.
  const char* x11 = std::getenv("DISPLAY");
  if (x11 != nullptr && *x11 != '\0') return std::string("DISPLAY=") + x11;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return std::string("WAYLAND_DISPLAY=") + (wayland != nullptr ? wayland : "");
}

// The dialog: the prompt, one line per profile, a button per profile and the about box.
int RunDialog() {
  std::string text = kPrompt;
  text += "\n";
  DialogButton buttons[kHardwareProfileCount + 1];
  // The loop index becomes the button id, which lets the choice index kHardwareProfiles directly
  // further down.
  for (int i = 0; i < kHardwareProfileCount; ++i) {
    const HardwareProfile& p = kHardwareProfiles[i];
    text += "\n";
    text += p.button;
    text += ": ";
    text += p.machine;
    buttons[i] = {i, p.button};
  }
  buttons[kHardwareProfileCount] = {kAboutId, kAboutButton};

  // Only the about button comes round again; every other outcome returns. The text and buttons are
  // built once, before the loop, and reused each time.
  for (;;) {
    const int choice = Dialog_Choose(kTitle, text.c_str(), buttons, kHardwareProfileCount + 1, -1);
    if (choice == kAboutId) {
      Dialog_Inform(kAboutTitle, kAboutText);
      continue;
    }
    // Tested before the range check, which takes any other id outside 0-2 to mean that the window
    // could not be shown.
    if (choice == kDialogClosed) return kExitWritten;  // closed: nothing is written
    if (choice < 0 || choice >= kHardwareProfileCount) {
      std::string why = Dialog_LastError();
      // The dialog code may give no reason of its own, so the likely causes are named instead.
      if (why.empty()) {
        why =
            "die Anzeige ist nicht erreichbar, oder ihr fehlen die X-Schriften des Fensters: "
            "scripts/install-deps installiert sie mit xfonts-base";
      }
      std::fprintf(stderr,
                   "kalibra: das Fenster konnte auf der Anzeige %s nicht gezeigt werden (%s).\n",
                   DisplayName().c_str(), why.c_str());
      std::fputs(kShortUsage, stderr);
      return kExitUsage;
    }
    // A failed write ends the program with 1 after its error box; the dialog does not ask again.
    return Write(kHardwareProfiles[choice], true) ? kExitWritten : kExitWriteFailed;
  }
}

}  // namespace

// Chooses the path by the argument count: one argument is help or a profile name, more are
// refused, and none opens the dialog. The command-line paths return before Dialog_Open, so they
// work without a display.
int main(int argc, char** argv) {
  // Help is recognised only as the sole argument, and before the profile lookup, which would
  // reject it as an unknown name. "kalibra --help minimum" therefore ends in the error for too
  // many arguments.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintHelp();
    return kExitWritten;
  }
  if (argc == 2) {
    const HardwareProfile* profile = FindHardwareProfile(argv[1]);
    if (profile == nullptr) {
      std::fprintf(stderr,
                   "kalibra: unbekannte Konfiguration \"%s\" (möglich: minimum, standard, "
                   "high-end)\n",
                   argv[1]);
      std::fputs(kShortUsage, stderr);
      return kExitUsage;
    }
    return Write(*profile, false) ? kExitWritten : kExitWriteFailed;
  }
  if (argc > 2) {
    std::string given;
    // Joins the arguments with single spaces, so the message quotes "minimum standard" as one
    // piece.
    for (int i = 1; i < argc; ++i) given += std::string(i > 1 ? " " : "") + argv[i];
    std::fprintf(stderr, "kalibra: nur eine Konfiguration angeben, nicht \"%s\"\n", given.c_str());
    std::fputs(kShortUsage, stderr);
    return kExitUsage;
  }
  // Has to succeed before RunDialog may show anything; a failure here is answered on stderr alone.
  if (!Dialog_Open()) {
    std::fprintf(stderr,
                 "kalibra: keine Anzeige vorhanden; die Konfiguration auf der Befehlszeile "
                 "angeben.\n");
    std::fputs(kShortUsage, stderr);
    return kExitUsage;
  }
  // RunDialog returns its exit code instead of exiting, so Dialog_Close runs after every outcome,
  // and only once a write error has been shown in its box.
  const int result = RunDialog();
  Dialog_Close();
  return result;
}
