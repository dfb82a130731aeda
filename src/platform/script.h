// The script harness: DREDMOOR_SCRIPT=<file> feeds the real program a list of timed events.
//   at N key VK | at N down VK | at N up VK | at N type TEXT | at N move X Y | at N click X Y
//   at N mdown X Y | at N mup X Y   (move, then the left button down or up alone)
//   at N shot FILE.png | at N quit | at N dump NAME [ARGS]     (# starts a comment,
//   except inside a type's text, which runs to the end of its line)
// Frame N is the N-th presented frame since start; every Flip counts.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plat {

// Loads the script named by DREDMOOR_SCRIPT (done by OpenWindow). Returns false with a reason.
bool LoadScript(const std::string& path, std::string* error = nullptr);
// Checks a script's text as LoadScript does, without running anything; false with the reason
// ("name:line: reason: line").
bool CheckScript(const std::string& text, const std::string& name, std::string* error = nullptr);
bool ScriptActive();
// Called by Flip after presenting frame `frame`: queues that frame's events and takes its shots.
void ScriptOnFrame(unsigned long long frame);

// A frame may also be written MARK+K ("at intro+360 shot x.png"): such a line runs after the
// K-th frame presented once the game called ScriptMark(MARK) (K = 0 is the first of them). Lines
// of a mark never set do not run, and the run's end says so on stderr; while some wait, a script
// without a quit does not end on its own.
void ScriptMark(const std::string& name);

// Extra verbs: the game registers named dumps of its state ("at N dump terminal out.txt").
using ScriptVerb = std::function<void(const std::vector<std::string>& args)>;
void RegisterScriptVerb(const std::string& name, ScriptVerb fn);

}  // namespace plat
