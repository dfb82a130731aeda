// PLACEHOLDER: the session, hack-session and score menus of network play, until network play
// lands. Replace with their real answers and lines; nothing here may stay once they land.
#include "terminal/answers.h"

Answer AnswerSessionMenus(const std::string&, const std::string&) { return Answer::Continue; }

bool ShowSessionMenu(int16_t) { return false; }
