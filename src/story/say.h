// The say scripts: their runner, the say text and the say box and speech balloons.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Starts a say script: index -1 runs PendingScript, 0..31 StageScript(index); any other index
// and an empty script start nothing (the party members still drop their talk topics).
void StartScript(int16_t index);
// One frame of the running script: a frame of a say's wait, or one command.
void RunScriptStep();

// The words the say text's placeholders stand for: "@" the objective building's room word,
// "^" the name of the house that gave the mission, "%" the target house's name.
std::string RoomWord();
// Every word "@" can stand for.
std::vector<std::string> RoomWords();
std::string GiverName();
std::string TargetName();
// The text with each placeholder of it as written replaced once by its word.
std::string FillPlaceholders(const std::string& text, const std::string& room, const std::string& giver,
                             const std::string& target);
// The line width in pixels for a speaker (-1 the narrator, -2/-3 a balloon, 0 and up a
// portrait), and the speaker as drawn: numbers outside -3..41 speak as the narrator.
int16_t SayWidth(int16_t speaker);
int16_t SayVoice(int16_t speaker);
// Fills SayLines from the text for the current Speaker: the placeholders replaced (the text
// receives the replacements) and the result wrapped into at most four lines.
void FormatSayText(std::string& text);
void FormatSayText(const std::string& text);
// The text wrapped into lines of at most `width` pixels of proportional game text; all of it,
// not only the first four lines.
std::vector<std::string> WrapSayText(const std::string& text, int16_t width);

// The current say: the say box at the top of the screen, or the balloon of speakers -2, -3.
void DrawScriptText();
// The balloon of the current speaker: above the player for -3, else above BubbleOriginX/Y.
void DrawSpeechBubble();

// Registers "at N dump script FILE", the script runner's state for scripted runs.
void RegisterStoryScriptVerbs();

// A number argument of a command: blanks, a sign, digits and a decimal point; text that is no
// number gives 0; the nearest whole number (halves to even), kept to 16 bits.
int16_t ScriptNumber(const std::string& field);
// Field n (from 1) of a command split at "/"; "" past the last field.
std::string CommandField(const std::string& command, int n);
// Command k (from 1) of a script split at ";", trimmed of blanks; "" past the last.
std::string ScriptField(const std::string& script, int k);
// Every field of a text split at delim (an empty field is empty, wherever it lies); the text
// without its leading and trailing blanks; the text with its capitals made small.
std::vector<std::string> SplitFields(const std::string& text, char delim);
std::string TrimBlanks(const std::string& text);
std::string LowerCase(std::string text);
