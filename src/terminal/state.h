// State owned by this subsystem: every table and variable its rules keep, with their start values.
#pragma once
#include <cstdint>

// The account's next mission of the standard list.
inline int16_t ListMissionIndex = 0;

// ---- Read by the shell (declared here by the shell; the terminal's rules set them) ---------
#include <string>
// A terminal mini-game runs in ScreenMode 0, and which one.
inline int16_t MiniGameActive = 0;
inline int16_t GemGameSelected = 0;
inline int16_t AppearanceEditorOpen = 0;
// Number of the terminal menu line under the mouse, 0 when none.
inline int16_t HoverMenuLine = 0;
// The logged-on account's name, "" when nobody is logged on.
inline std::string UserName;
// The "Sound" option.
inline int16_t SoundOn = 0;
// The cheat view.
inline int16_t MatrixMode = 0;
