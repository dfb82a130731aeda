// The script reader over any text: it accepts or refuses with "name:line: reason".
#include "fuzz.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  if (!plat::CheckScript(fuzz::Text(data, size), "fuzz.txt", &why))
    fuzz::Check(why.rfind("fuzz.txt:", 0) == 0, "a refused script names no line");
  return 0;
}
