// The text side of vkledit: how a vkl file turns into the text the author edits and back.
//
// A vkl file is a sequential text file read item by item: the editor writes the whole markup as
// one quoted string item on one line, and any reader joins every item of the file without a
// separator. The markup itself holds no line breaks and writes "]" for a comma. In the editor the
// markup gets a line break after every tag so that it reads easily; saving takes the breaks out
// again.
//
// Everything here works on bytes, as the files hold them; positions are size_t, so texts of any
// length load and save whole.
#pragma once

#include <string>
#include <string_view>

namespace vkledit {

// Every item of a sequential text file, joined in order without a separator. A quoted item runs
// to its closing quote (line breaks inside it are kept); an unquoted item runs to the next comma
// or line break and loses its outer spaces; commas and line breaks between items disappear.
std::string JoinItems(std::string_view file);

// The text shown in the text box for the joined items of a file: "]" becomes ",", and every ">"
// is followed by a line break (CR LF); so is the CR of a CR LF pair of the markup, so that
// FromBoxText gives back exactly the markup that was loaded.
std::string ToBoxText(std::string_view joined);

// The markup saved for the text of the text box: "]" becomes ",", every CR LF pair is taken out
// (the two sides of a line break join with nothing between), a lone CR or LF is kept.
std::string FromBoxText(std::string_view box);

// The bytes of a vkl file holding the markup: one quoted item ended by CR LF. The item form has
// no escape for a double quote, so a markup holding one must not be written (see CanSave).
std::string VklFileBytes(std::string_view markup);

// Why a markup cannot be saved, or "" when it can.
std::string CanSave(std::string_view markup);

// The outcome of a typed "Save As..." answer.
struct SaveAsName {
  enum Kind { kNothing, kRefused, kName } kind;
  std::string text;  // kName: the file name; kRefused: the message for the author
};
// The answer "cave" gives "cave.vkl"; the extension is always appended, so "cave.vkl" gives
// "cave.vkl.vkl". A cancelled (null) or empty answer saves nothing; a name that could leave the
// editor's folder ("/", "\" or "..") is refused.
SaveAsName NameForSaveAs(const char* answer);

// The text box holds UTF-8 with "\n" for a line break; files hold one byte a character. The box
// shows each byte as the Latin-1 character of that value, and its line breaks stand for CR LF; a
// lone LF shows as the control picture U+240A, so that it is kept like a lone CR.
std::string ToWidgetText(std::string_view box);
// The reverse of ToWidgetText. Fails (false, with a message in `why`) on a character that no
// single byte can hold.
bool FromWidgetText(std::string_view widget, std::string& box, std::string& why);

// A file name as it can be shown: itself when it is UTF-8, else its bytes read as Latin-1.
std::string DisplayName(std::string_view name);

}  // namespace vkledit
