#include "platform/window/message_box.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/window/window.h"

namespace {

bool g_Recording = false;
std::vector<std::string> g_Recorded;
MessageBoxShower g_Shower = nullptr;

// The SDL box draws each line at its full width: longer lines run off a 640-wide screen.
constexpr size_t kBoxColumns = 64;

// The process whose box is up, while it is; 0 otherwise.
std::atomic<pid_t> g_BoxOwner{0};

// Runs in every process forked while a box is up: SDL shows its box in a forked process,
// which must not outlive the program that asked for it.
void DieWithTheBoxOwner() {
  const pid_t owner = g_BoxOwner.load();
  if (owner == 0) return;
  g_BoxOwner.store(0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != owner) _exit(1);  // the owner ended before the line above
}

// While a box is up: the terminate and interrupt signals end the program (SDL's handlers would
// only queue a quit that nobody reads while SDL waits for its box), and a process forked for the
// box dies with this one. Everything is put back when the box is closed.
class BoxUp {
 public:
  BoxUp() {
    static const bool registered = pthread_atfork(nullptr, nullptr, DieWithTheBoxOwner) == 0;
    (void)registered;
    struct sigaction end {};
    end.sa_handler = SIG_DFL;
    sigemptyset(&end.sa_mask);
    sigaction(SIGTERM, &end, &term_);
    sigaction(SIGINT, &end, &interrupt_);
    sigset_t both;
    sigemptyset(&both);
    sigaddset(&both, SIGTERM);
    sigaddset(&both, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &both, &mask_);
    g_BoxOwner.store(getpid());
  }
  ~BoxUp() {
    g_BoxOwner.store(0);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGTERM, &term_, nullptr);
  }
  BoxUp(const BoxUp&) = delete;
  BoxUp& operator=(const BoxUp&) = delete;

 private:
  struct sigaction term_ {};
  struct sigaction interrupt_ {};
  sigset_t mask_{};
};

// Boxes can be shown before SDL video is started (the renderer binding reports before any
// window exists), so without a started driver the environment decides.
bool CanShowBoxes() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return !win_IsHeadless();
  if (win_IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER"))) return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

bool ShowWithSdl(const char* caption, const char* text, void* owner) {
  auto* parent = static_cast<SDL_Window*>(win_IsWindow(owner) ? owner : nullptr);
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, parent) == 0;
}

// Characters, not bytes: a UTF-8 continuation byte adds none.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t Characters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += StartsCharacter(c) ? 1 : 0;
  return n;
}

// Where the character after the first `count` begins.
size_t ByteOfCharacter(const std::string& s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (StartsCharacter(s[i]) && seen++ == count) return i;
  }
  return s.size();
}

// One line of text broken between its words into lines of at most `columns` characters; a
// word longer than a line is cut. Runs of blanks become one.
std::string WrapLine(const std::string& line, size_t columns) {
  std::string out, current;
  size_t currentChars = 0;
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(line.find(' ', at), line.size());
    std::string word = line.substr(at, end - at);
    at = end;
    size_t wordChars = Characters(word);
    if (currentChars > 0 && currentChars + 1 + wordChars > columns) {
      out += current + '\n';
      current.clear();
      currentChars = 0;
    }
    while (wordChars > columns) {
      const size_t cut = ByteOfCharacter(word, columns);
      out += current + word.substr(0, cut) + '\n';
      current.clear();
      currentChars = 0;
      word.erase(0, cut);
      wordChars = Characters(word);
    }
    if (currentChars > 0) {
      current += ' ';
      ++currentChars;
    }
    current += word;
    currentChars += wordChars;
  }
  return out + current;
}

}  // namespace

std::string win_WrapBoxText(const std::string& text, size_t columns) {
  if (columns == 0) return text;
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    out += WrapLine(text.substr(start, end == std::string::npos ? end : end - start), columns);
    if (end == std::string::npos) return out;
    out += '\n';
    start = end + 1;
  }
}

int win_MessageBox(void* owner, const char* text, const char* caption) {
  const char* t = text ? text : "";
  const char* c = caption ? caption : "";
  if (g_Recording) {
    g_Recorded.emplace_back(t);
    return 1;
  }
  // Also for the log and for a player whose box cannot be drawn.
  std::fprintf(stderr, "%s: %s\n", c, t);
  std::fflush(stderr);
  if (g_Shower != nullptr || CanShowBoxes()) {
    const std::string wrapped = win_WrapBoxText(t, kBoxColumns);
    BoxUp up;
    if (g_Shower != nullptr) {
      g_Shower(c, wrapped.c_str(), owner);
    } else {
      ShowWithSdl(c, wrapped.c_str(), owner);
    }
  }
  return 1;
}

void win_RecordMessageBoxes(bool on) { g_Recording = on; }

const std::vector<std::string>& win_RecordedMessageBoxes() { return g_Recorded; }

void win_ClearRecordedMessageBoxes() { g_Recorded.clear(); }

void win_SetMessageBoxShowerForTest(MessageBoxShower shower) { g_Shower = shower; }
