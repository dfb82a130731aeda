// The terminal front end: menus, commands, accounts, terminal programs, intro and credits.
#pragma once
#include <cstdint>

// Prints terminal menu number `menu` and sets the terminal's input state.
void ShowTerminalMenu(int16_t menu);
// Acts on InputLine as the line typed at the terminal, and clears it.
void TerminalEnter();
// Draws one terminal screen into the scene that is open.
void DrawTerminal();
// One whole frame of the intro or of the credits, each with its own scene, flip and events.
void RunIntro();
void RunCredits();
// The start-up animation before the boot text; runs all its frames in this one call.
void PlayStartupSplash();
// One frame of the running mini-game, drawn into the scene that is open.
void RunGemGame();
// Sets up a new board of the falling-gem game.
void InitGemGame();
void RunAsteroidsGame();
// The terminal's scripted-run verbs ("dump minigame").
void RegisterTerminalScriptVerbs();
// The story start from the logged-on account's files: the account, the party and its sector,
// the area, the fade-in (after an ended episode too).
void StartStoryFromSaves();
// Writes the logged-on account's file.
void SaveAccount();
// Reads the logged-on account's additions file.
void LoadAdd();
// The newest console lines over the game and the chat input line (network play).
void DrawChatLines();
// The session's players in the terminal's upper right corner; a silent client blinks.
void DrawLobbyPanel();
