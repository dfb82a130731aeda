// vkledit's transforms over any bytes: loading and saving give back what was loaded, the text
// box and the widget agree, and the game's reader reads what the editor saves.
#include "fuzz.h"
#include "terminal/vkl.h"
#include "vkl_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vkledit;
  const std::string file = fuzz::Text(data, size);
  const std::string joined = JoinItems(file);
  const std::string box = ToBoxText(joined);
  std::string markup = joined;
  for (char& c : markup)
    if (c == ']') c = ',';
  fuzz::Check(FromBoxText(box) == markup, "load then save does not give the markup back");

  std::string back, why;
  fuzz::Check(FromWidgetText(ToWidgetText(box), back, why) && back == box, "the widget changes the box's text");
  // Whatever the author typed and the editor saves: saving it twice gives the same file, and
  // the game reads the markup the editor saved.
  if (FromWidgetText(file, back, why) && CanSave(FromBoxText(back)).empty()) {
    const std::string saved = FromBoxText(back);
    std::string again;
    fuzz::Check(FromWidgetText(ToWidgetText(ToBoxText(JoinItems(VklFileBytes(saved)))), again, why) &&
                    FromBoxText(again) == saved,
                "saving twice changes the file");
    std::string played, error;
    const bool read = JoinVklItems(VklFileBytes(saved), played, error);
    std::string expect = saved;
    for (char& c : expect)
      if (c == ']') c = ',';
    // The game's reader refuses a zero byte in a string; anything else reads as saved.
    fuzz::Check(saved.find('\0') != std::string::npos ? !read : read && played == expect,
                "the game reads another markup than the editor saved");
  }
  const std::string name(file.substr(0, 64));
  SaveAsName answer = NameForSaveAs(name.c_str());
  if (answer.kind == SaveAsName::kName)
    fuzz::Check(answer.text.find('/') == std::string::npos && answer.text.size() > 4, "a saved name leaves the folder");
  DisplayName(name);
  return 0;
}
