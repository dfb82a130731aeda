/*
 * Strips the characters that would break a say script; SayCommand keeps placeholders, while
 * ScriptSafeName removes them too.
 */
#include "story/script_text.h"

namespace {

bool IsControl(char c) {
  // Without the cast, bytes above 127 could be negative and count as control characters.
  const auto u = static_cast<unsigned char>(c);
  return u < 32 || u == 127;
}

std::string Without(const std::string& text, const char* drop) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    bool dropped = IsControl(c);
    for (const char* d = drop; *d != 0 && !dropped; ++d) dropped = c == *d;
    if (!dropped) out += c;
  }
  return out;
}

}  // namespace

std::string ScriptSafeName(const std::string& text) { return Without(text, ";/\"@^%"); }

std::string SayCommand(int16_t speaker, const std::string& text) {
  return "say/" + std::to_string(speaker) + "/" + Without(text, ";/\"") + ";";
}
