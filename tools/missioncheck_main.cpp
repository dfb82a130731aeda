// dm_missioncheck DIR: checks the mission files of a missions folder; exit 1 when any is wrong.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "missioncheck.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s MISSIONS_DIR [--no-routes]\n", argv[0]);
    return 2;
  }
  MissionCheckOptions options;
  if (argc > 2 && std::string(argv[2]) == "--no-routes") options.routeMaps = 0;
  const auto problems = CheckMissionFolder(argv[1], options);
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  if (problems.empty()) std::printf("%s: every mission file is sound\n", argv[1]);
  return problems.empty() ? 0 : 1;
}
