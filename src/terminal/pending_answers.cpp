// The menu answers, the command words and the appearance editor are not written yet: each
// entry point below is where its rules go. Until then a typed line is echoed and nothing else
// happens. Delete each placeholder when its real routine exists.
#include "terminal/answers.h"

Answer AnswerLoggedOffMenu(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerLoginList(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerLoggedOnMenu(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerNewUserName(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerDeleteList(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerSettings(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerAppearance(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerSessionMenus(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerSound(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerGameplay(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerGender(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerSkin(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerOccupation(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerAlliance(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerVklList(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerEpisode(const std::string&, const std::string&) { return Answer::Continue; }
Answer AnswerDifficulty(const std::string&, const std::string&) { return Answer::Continue; }

void RunCommandWords(const std::string&, const std::string&) {}

void DrawAppearanceEditor() {}

bool ShowSessionMenu(int16_t) { return false; }
