/*
 * Holds the one settings record and a parser that fills such a record from text. Words cuts the
 * text into whitespace-separated words, and Config_ParseText acts on them only between the word
 * D3D and the next END. Inside a block each key is looked up in kKeys, whose entry gives the
 * address of the field and the kind that decides how the value is read and stored. Key names match
 * in any letter case, but D3D, BEGIN, END, TRUE and FALSE must be in capitals.
 */
#include "renderer/core/renderer_settings.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "renderer/core/messages.h"

namespace prs {
namespace {

RendererSettings g_settings;

enum class Kind { kBool, kInt, kFour, kText, kTexel };

// The accessor returns an untyped address that the parser casts according to kind, so kind must
// match the field's real type. The compiler cannot check this: kInt on a bool field would write
// past it.
struct Key {
  const char* name;
  Kind kind;
  void* (*field)(RendererSettings&);
};

// A lambda without captures converts to the plain function pointer that Key holds.
#define FIELD(f) [](RendererSettings& s) -> void* { return &s.f; }
const Key kKeys[] = {
    {"Filtering", Kind::kBool, FIELD(Filtering)},
    {"Textures", Kind::kBool, FIELD(Textures)},
    {"Blending", Kind::kBool, FIELD(Blending)},
    {"DepthBuffer", Kind::kBool, FIELD(DepthBuffer)},
    {"WindowSizing", Kind::kBool, FIELD(WindowSizing)},
    {"NoHardwareScroll", Kind::kBool, FIELD(NoHardwareScroll)},
    {"NoMMX", Kind::kBool, FIELD(NoMMX)},
    {"NoISSE", Kind::kBool, FIELD(NoISSE)},
    {"WindowModification", Kind::kBool, FIELD(WindowModification)},
    {"DebugOutput", Kind::kBool, FIELD(DebugOutput)},
    {"pixelformat", Kind::kInt, FIELD(pixelformat)},
    {"forcewindow", Kind::kInt, FIELD(forcewindow)},
    {"forcefullscreen", Kind::kInt, FIELD(forcefullscreen)},
    {"TrippleBuffer", Kind::kInt, FIELD(TrippleBuffer)},
    {"WaitVBL", Kind::kBool, FIELD(WaitVBL)},
    {"Use32BitTextures", Kind::kBool, FIELD(Use32BitTextures)},
    {"Allow8BitTextures", Kind::kBool, FIELD(Allow8BitTextures)},
    {"TextureDetail", Kind::kInt, FIELD(TextureDetail)},
    {"CompressedTextureFormat", Kind::kFour, FIELD(CompressedTextureFormat)},
    {"MipMapMode", Kind::kInt, FIELD(MipMapMode)},
    {"VideoMemorySize", Kind::kInt, FIELD(VideoMemorySize)},
    {"TextureCacheSize", Kind::kInt, FIELD(TextureCacheSize)},
    {"ScreenWidth", Kind::kInt, FIELD(ScreenWidth)},
    {"ScreenHeight", Kind::kInt, FIELD(ScreenHeight)},
    {"ScreenDepth", Kind::kInt, FIELD(ScreenDepth)},
    {"RefreshRate", Kind::kInt, FIELD(RefreshRate)},
    {"ForceSquareTextures", Kind::kBool, FIELD(ForceSquareTextures)},
    {"EnumerateDevices", Kind::kBool, FIELD(EnumerateDevices)},
    {"ShowMemWatch", Kind::kBool, FIELD(ShowMemWatch)},
    {"AllowTextureTiling", Kind::kBool, FIELD(AllowTextureTiling)},
    {"Use32BitZBuffer", Kind::kBool, FIELD(Use32BitZBuffer)},
    {"FullscreenRedraw", Kind::kBool, FIELD(FullscreenRedraw)},
    {"nMinTextureSizeX", Kind::kInt, FIELD(nMinTextureSizeX)},
    {"nMinTextureSizeY", Kind::kInt, FIELD(nMinTextureSizeY)},
    {"nMaxTextureSizeX", Kind::kInt, FIELD(nMaxTextureSizeX)},
    {"nMaxTextureSizeY", Kind::kInt, FIELD(nMaxTextureSizeY)},
    {"DisableFog", Kind::kBool, FIELD(DisableFog)},
    {"Driver", Kind::kText, FIELD(Driver)},
    {"BansheeWorkaround", Kind::kBool, FIELD(BansheeWorkaround)},
    {"TexelCenter", Kind::kTexel, FIELD(TexelCenter)},
};
#undef FIELD

// Whitespace-separated words with their positions, so a text value can take the rest of
// its line.
class Words {
 public:
  // Only a reference is kept, so the string must outlive this object.
  explicit Words(const std::string& text) : text_(text) {}
  // Returns false at the end of the text and then leaves word untouched.
  bool Next(std::string& word) {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (pos_ >= text_.size()) return false;
    const size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    word.assign(text_, start, pos_ - start);
    return true;
  }
  bool Peek(std::string& word) {
    const size_t saved = pos_;
    const bool ok = Next(word);
    pos_ = saved;
    return ok;
  }
  // Strips blanks, tabs and double quotes from both ends but keeps inner blanks, so a value
  // written as "my driver" with its quotes gives my driver. The line break is left for Next to
  // skip as whitespace.
  std::string RestOfLine() {
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) end = text_.size();
    std::string rest = text_.substr(pos_, end - pos_);
    // Moved before the early return, so that an empty value is consumed too.
    pos_ = end;
    size_t first = rest.find_first_not_of(" \t\"");
    if (first == std::string::npos) return {};
    rest.erase(0, first);
    while (!rest.empty() && (rest.back() == '"' || rest.back() == ' ' || rest.back() == '\t'))
      rest.pop_back();
    return rest;
  }

 private:
  const std::string& text_;
  size_t pos_ = 0;
};

bool IsWord(const std::string& w, const char* s) {
  size_t i = 0;
  for (; i < w.size() && s[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(w[i])) !=
        std::tolower(static_cast<unsigned char>(s[i]))) {
      return false;
    }
  }
  // Both must end together, otherwise Screen would match ScreenWidth.
  return i == w.size() && s[i] == '\0';
}

bool ParseInt(const std::string& w, int& out) {
  if (w == "TRUE") return out = 1, true;
  if (w == "FALSE") return out = 0, true;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const long v = std::strtol(w.c_str(), &end, 10);
  // For an empty word end already points at the terminator, so emptiness needs its own test. A
  // word such as 12abc fails because end stops at the a.
  if (w.empty() || *end != '\0') return false;
  // A number outside int would come out as some other value: keep the setting instead.
  if (errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

RendererSettings& Settings() { return g_settings; }
// Assigns into the same object, so references obtained from Settings() stay valid.
void Settings_Reset() { g_settings = RendererSettings{}; }

void Config_Apply() {}

// Values are stored as they are read, so those set before a false return remain. Settings that the
// text does not name keep what s already held.
bool Config_ParseText(const std::string& text, RendererSettings& s) {
  Words words(text);
  std::string w;
  bool inBlock = false;
  while (words.Next(w)) {
    if (!inBlock) {
      // Outside a block other words are skipped, and an END here stops the reading with success,
      // ignoring the rest.
      if (w == "D3D") inBlock = true;
      else if (w == "END") return true;
      else if (w == "BEGIN") {
        Msg_Show(19);
        return false;
      }
      continue;
    }
    if (w == "END") {
      inBlock = false;
      continue;
    }
    if (w == "BEGIN") {
      Msg_Show(19);
      return false;
    }
    const Key* key = nullptr;
    for (const Key& k : kKeys) {
      if (IsWord(w, k.name)) key = &k;
    }
    std::string eq;
    // The equals sign must stand as a word of its own: ScreenWidth = 640 is accepted, while
    // ScreenWidth=640 is one word that matches no key. Peek leaves a different word in place, as
    // it may be the next key or END.
    if (!words.Peek(eq) || eq != "=") continue;  // a key without "=" changes nothing
    words.Next(eq);
    if (!key) {
      // "Fehler in gl.cfg\n\n%s unbekannt" would be formatted here; it is never shown.
      std::string skipped;
      // Drops a single word, so further words of an unknown key's value are read as keys.
      words.Next(skipped);
      continue;
    }
    void* field = key->field(s);
    // Handled before the Peek below, which would cross the line end and take a word from the next
    // line when the value is empty.
    if (key->kind == Kind::kText) {
      *static_cast<std::string*>(field) = words.RestOfLine().substr(0, 255);
      continue;
    }
    std::string value;
    // The text ended after the equals sign: the setting is kept and the result is still true.
    if (!words.Peek(value)) break;
    switch (key->kind) {
      case Kind::kBool:
        // Any other value is left to be read as the next key.
        if (value == "TRUE" || value == "FALSE") {
          *static_cast<bool*>(field) = value == "TRUE";
          words.Next(value);
        }
        break;
      case Kind::kInt: {
        int v = 0;
        // A word that is no valid number is consumed all the same, and the setting keeps its
        // value.
        if (ParseInt(value, v)) *static_cast<int*>(field) = v;
        words.Next(value);
        break;
      }
      case Kind::kFour:
        // Copies the first four characters only, so the field's fifth byte stays the terminator.
        // Shorter values are ignored.
        if (value.size() >= 4) std::memcpy(field, value.data(), 4);
        words.Next(value);
        break;
      case Kind::kTexel: {
        static const float kOffsets[5] = {0.5f, 0.25f, 0.0f, 0.25f, 0.5f};
        int v = 0;
        // The number is an index into the offsets: 1 stores 0.25 and 2 stores 0. Anything outside
        // 0 to 4 keeps the setting.
        if (ParseInt(value, v) && v >= 0 && v <= 4) *static_cast<float*>(field) = kOffsets[v];
        words.Next(value);
        break;
      }
      case Kind::kText: break;
    }
  }
  return true;
}

}  // namespace prs
