// Building say scripts on the spot: every ad-hoc script is made of fixed texts, decimal numbers
// and names passed through ScriptSafeName, so that no name can add or change a command.
#pragma once
#include <cstdint>
#include <string>

// The text without the characters that would end a command (";"), split one ("/"), stand for
// a placeholder ("@", "^", "%"), cannot be saved ('"') or are control characters.
std::string ScriptSafeName(const std::string& text);
// "say/speaker/text;". The text is a fixed line with any names already made safe; it keeps its
// placeholders, and loses only what would break the command (";", "/", '"', control characters).
std::string SayCommand(int16_t speaker, const std::string& text);
