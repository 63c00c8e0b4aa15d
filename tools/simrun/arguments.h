// Reading simrun's command-line values strictly: a number is all digits within its range
// (no sign, no trailing text, no wrap), a hash is 1-16 hexadecimal digits. Inline, so that
// every binary compiling a simrun command gets them with it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace simrun {

inline bool ParseDecimal(const char* text, uint64_t low, uint64_t high, uint64_t* out) {
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *out = v;
  return true;
}

inline bool ParseHash(const char* text, uint64_t* out) {
  if (text == nullptr || *text == '\0' || std::string(text).size() > 16) return false;
  for (const char* c = text; *c; ++c) {
    const bool hex =
        (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f') || (*c >= 'A' && *c <= 'F');
    if (!hex) return false;
  }
  *out = std::strtoull(text, nullptr, 16);
  return true;
}

// Reads the value of an option into out, or says on standard error what is wrong with it.
template <typename T>
bool OptionNumber(const char* option, const char* text, uint64_t low, uint64_t high, T* out) {
  uint64_t v = 0;
  if (!ParseDecimal(text, low, high, &v)) {
    std::fprintf(stderr, "simrun: %s takes a whole number %llu-%llu, not \"%s\"\n", option,
                 static_cast<unsigned long long>(low), static_cast<unsigned long long>(high),
                 text ? text : "");
    return false;
  }
  *out = static_cast<T>(v);
  return true;
}

inline bool OptionHash(const char* option, const char* text, uint64_t* out) {
  if (!ParseHash(text, out)) {
    std::fprintf(stderr, "simrun: %s takes a hash of up to 16 hexadecimal digits, not \"%s\"\n",
                 option, text ? text : "");
    return false;
  }
  return true;
}

// The text with every byte outside printable ASCII written as \xNN, so that a binary input
// quoted in a message cannot garble the terminal.
inline std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
      out += escaped;
    }
  }
  return out;
}

inline bool IsHelp(const char* arg) {
  return std::string(arg) == "--help" || std::string(arg) == "-h";
}

}  // namespace simrun
