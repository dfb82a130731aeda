// The checker of say scripts written for the game: mission files and the fixed texts of the
// story's dialogue.
#pragma once
#include <string>
#include <vector>

struct ScriptProblem {
  int command;  // 1 for the first command
  std::string reason;
};

// What would go wrong when the script runs: empty commands before its end, commands past the
// 63rd, unknown verbs, missing or bad numbers, say texts that are empty, cannot be stored,
// split the command or do not fit the speaker's four lines (placeholders at their widest), and
// says longer than the longest wait.
std::vector<ScriptProblem> CheckSayScript(const std::string& text);
// The same as one text a problem: "command 3: unknown verb \"jump\"".
std::vector<std::string> SayScriptProblems(const std::string& text);
