// What the terminal does with a typed line: the answer to the menu that MenuState names, and
// the command words searched for in every line.
#pragma once
#include <cstdint>
#include <string>

// The result of a menu answer: most go on to the command words; the story start that plays
// the intro ends the line's handling at once.
enum class Answer { Continue, Stop };

// Each takes the typed line as it stands and lower-cased.
Answer AnswerLoggedOffMenu(const std::string& line, const std::string& lower);   // state 0
Answer AnswerLoginList(const std::string& line, const std::string& lower);       // state 1
Answer AnswerLoggedOnMenu(const std::string& line, const std::string& lower);    // state 2
Answer AnswerNewUserName(const std::string& line, const std::string& lower);     // state 3
Answer AnswerDeleteList(const std::string& line, const std::string& lower);      // state 4
Answer AnswerSettings(const std::string& line, const std::string& lower);        // state 5
Answer AnswerAppearance(const std::string& line, const std::string& lower);      // state 6
Answer AnswerSessionMenus(const std::string& line, const std::string& lower);    // states 7..15, 17
Answer AnswerSound(const std::string& line, const std::string& lower);           // state 16
Answer AnswerGameplay(const std::string& line, const std::string& lower);        // state 18
Answer AnswerGender(const std::string& line, const std::string& lower);          // state 19
Answer AnswerSkin(const std::string& line, const std::string& lower);            // state 20
Answer AnswerOccupation(const std::string& line, const std::string& lower);      // state 21
Answer AnswerAlliance(const std::string& line, const std::string& lower);        // state 22
Answer AnswerVklList(const std::string& line, const std::string& lower);         // state 23
Answer AnswerEpisode(const std::string& line, const std::string& lower);         // state 24
Answer AnswerDifficulty(const std::string& line, const std::string& lower);      // state 25

// Looks for command words in a typed line (not while a new user's name is asked for). Stop when
// the line started the intro.
Answer RunCommandWords(const std::string& line, const std::string& lower);

// The appearance editor's panel, drawn by the terminal screen while it is open.
void DrawAppearanceEditor();

// The blink phase of the terminal's cursor and menu entries, and the gate of its flicker.
bool TerminalBlinkOdd();
bool TerminalFlickerGate();
// The full-screen noise of 20 x 15 random tiles of the effects sheet, redder toward the corners.
void DrawScreenNoise(float brightness);

// Prints the lines of the session, hack-session and score menus (7..15 and 17) and sets
// MenuState; false for other numbers.
bool ShowSessionMenu(int16_t menu);
// The menu shown for a request: while a session runs menu 0 is its lobby (11 on the host, 12 on
// a client, the client's when both are set).
int16_t SessionMenuFor(int16_t menu);
