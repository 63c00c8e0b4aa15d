// kalibra: writes one of three hardware profiles into "Settings.dat" in the current folder.
// With a display it asks in a dialog; without one (or for scripts) the profile is named on
// the command line: kalibra minimum|standard|high-end.
#include <cstdio>
#include <string>

#include "platform/dialog/dialog.h"
#include "setup/hardware_profiles.h"

namespace {

constexpr const char* kTitle = "Kalibra";
constexpr const char* kPrompt =
    "Bitte wählen Sie eine Rechnerkonfiguration, die Ihrem System am nächsten ist:";
constexpr const char* kAboutTitle = "Info über Kalibra";
constexpr const char* kAboutText = "Kalibra Version 1.0";
constexpr const char* kAboutButton = "Info über Kalibra...";
constexpr const char* kWriteFailed = "\"Settings.dat\" konnte nicht geschrieben werden.";
constexpr int kAboutId = kHardwareProfileCount;

constexpr int kExitWritten = 0;
constexpr int kExitWriteFailed = 1;
constexpr int kExitUsage = 2;

void PrintUsage() {
  std::fprintf(stderr,
               "Aufruf: kalibra [minimum|standard|high-end]\n"
               "Ohne Angabe wird die Konfiguration in einem Fenster gewählt.\n");
}

bool Write(const HardwareProfile& profile, bool withDialog) {
  if (WriteHardwareProfile(profile)) return true;
  std::fprintf(stderr, "kalibra: %s\n", kWriteFailed);
  if (withDialog) Dialog_Error(kTitle, kWriteFailed);
  return false;
}

// The dialog: the prompt, one line per profile, a button per profile and the about box.
int RunDialog() {
  std::string text = kPrompt;
  text += "\n";
  DialogButton buttons[kHardwareProfileCount + 1];
  for (int i = 0; i < kHardwareProfileCount; ++i) {
    const HardwareProfile& p = kHardwareProfiles[i];
    text += "\n";
    text += p.button;
    text += ": ";
    text += p.machine;
    buttons[i] = {i, p.button};
  }
  buttons[kHardwareProfileCount] = {kAboutId, kAboutButton};

  for (;;) {
    const int choice = Dialog_Choose(kTitle, text.c_str(), buttons, kHardwareProfileCount + 1, -1);
    if (choice == kAboutId) {
      Dialog_Inform(kAboutTitle, kAboutText);
      continue;
    }
    if (choice == kDialogClosed) return kExitWritten;  // closed: nothing is written
    if (choice < 0 || choice >= kHardwareProfileCount) {
      std::fprintf(stderr, "kalibra: das Fenster konnte nicht gezeigt werden (%s).\n",
                   Dialog_LastError());
      PrintUsage();
      return kExitUsage;
    }
    return Write(kHardwareProfiles[choice], true) ? kExitWritten : kExitWriteFailed;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    const HardwareProfile* profile = FindHardwareProfile(argv[1]);
    if (profile == nullptr) {
      std::fprintf(stderr, "kalibra: unbekannte Konfiguration \"%s\"\n", argv[1]);
      PrintUsage();
      return kExitUsage;
    }
    return Write(*profile, false) ? kExitWritten : kExitWriteFailed;
  }
  if (argc > 2) {
    PrintUsage();
    return kExitUsage;
  }
  if (!Dialog_Open()) {
    std::fprintf(stderr, "kalibra: keine Anzeige vorhanden.\n");
    PrintUsage();
    return kExitUsage;
  }
  const int result = RunDialog();
  Dialog_Close();
  return result;
}
