// vkledit: the editor of the game's text adventures. One window: the files of the editor's own
// folder on the left, the markup of the loaded file on the right, and a "File" menu.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_ask.H>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "folder.h"
#include "vkl_text.h"

namespace {

using namespace vkledit;

// Sizes in pixels; the form was designed in twips at 15 a pixel: 4680 x 3195 with a file list
// 1335 wide.
constexpr int kFormW = 4680 / 15, kFormH = 3195 / 15;
constexpr int kListW = 1335 / 15;
constexpr int kMenuH = 25;
constexpr int kFontSize = 12;

void Tell(const std::string& message) {
  fl_message_title("VKL Edit");
  fl_alert("%s", message.c_str());
}

class Form;

// On Windows the form's frame, caption and menu bar lie outside the area its controls fill
// (that is what the layout's margins of 80 and 640 twips take off the form's outer size). Here
// the window manager's frame is outside our window and the menu bar inside it, so the list and
// the text fill the window below the menu bar. A window smaller than that leaves them empty,
// never of negative size.
class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(int w, int h, const char* title) : Fl_Double_Window(w, h, title) {}
  Form* form = nullptr;
  void resize(int x, int y, int w, int h) override;
};

class Form {
 public:
  Form();
  void Show() { win_->show(); }
  void LayOut();

 private:
  static void OnPick(Fl_Widget*, void* self) { static_cast<Form*>(self)->Load(); }
  static void OnNew(Fl_Widget*, void* self) { static_cast<Form*>(self)->New(); }
  static void OnSave(Fl_Widget*, void* self) { static_cast<Form*>(self)->Save(); }
  static void OnSaveAs(Fl_Widget*, void* self) { static_cast<Form*>(self)->SaveAs(); }
  static void OnClose(Fl_Widget* w, void*);

  void RefreshList();
  void Load();
  void New();
  void Save();
  void SaveAs();
  bool SaveUnder(const std::string& name);
  void EnableSave(bool on);

  FormWindow* win_;
  Fl_Menu_Bar* menu_;
  Fl_Hold_Browser* list_;
  Fl_Text_Editor* text_;
  Fl_Text_Buffer* buffer_;
  std::string folder_;
  std::vector<std::string> files_;  // the list's lines, as the folder names them
  std::string name_;                // the current file's name; stays set after New
};

void FormWindow::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  if (form) form->LayOut();
}

Form::Form() : folder_(OwnFolder()) {
  // No position given: the window manager places the window as it places new windows.
  win_ = new FormWindow(kFormW, kFormH, "VKL Edit");
  win_->form = this;
  win_->callback(OnClose, this);

  menu_ = new Fl_Menu_Bar(0, 0, kFormW, kMenuH);
  menu_->callback([](Fl_Widget*, void*) {});  // "Quit" has no action of its own
  // The separators follow "New" and "Save As...".
  menu_->add("File/New", FL_CTRL + 'n', OnNew, this, FL_MENU_DIVIDER);
  menu_->add("File/Save", FL_CTRL + 's', OnSave, this);
  menu_->add("File/Save As...", FL_CTRL + 'a', OnSaveAs, this, FL_MENU_DIVIDER);
  menu_->add("File/Quit", 0, nullptr, nullptr);

  list_ = new Fl_Hold_Browser(0, kMenuH, kListW, kFormH - kMenuH);
  list_->format_char(0);  // file names are shown as they are, "@" included
  list_->textsize(kFontSize);
  // Every pick loads, a click on the row already marked too: after New it brings the file back.
  list_->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
  list_->callback(OnPick, this);

  buffer_ = new Fl_Text_Buffer();
  text_ = new Fl_Text_Editor(kListW, kMenuH, kFormW - kListW, kFormH - kMenuH);
  text_->buffer(buffer_);
  text_->textsize(kFontSize);
  // A multi-line box with only a vertical scroll bar wraps its lines at its right edge.
  text_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  // The menu's Ctrl+A must reach the menu, not select all.
  text_->remove_key_binding('a', FL_CTRL);

  win_->end();
  win_->resizable(win_);
  LayOut();
  RefreshList();
  EnableSave(false);
}

void Form::LayOut() {
  int w = win_->w(), h = win_->h();
  int below = h > kMenuH ? h - kMenuH : 0;
  menu_->resize(0, 0, w, kMenuH);
  list_->resize(0, kMenuH, kListW, below);
  text_->resize(kListW, kMenuH, w > kListW ? w - kListW : 0, below);
  win_->redraw();
}

void Form::OnClose(Fl_Widget* w, void*) {
  // Closing the window ends the program; Esc does not close it.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  w->hide();
}

void Form::EnableSave(bool on) {
  auto* item = const_cast<Fl_Menu_Item*>(menu_->find_item("File/Save"));
  if (item == nullptr) return;
  if (on)
    item->activate();
  else
    item->deactivate();
}

void Form::RefreshList() {
  std::string why;
  if (folder_.empty()) {
    Tell("Cannot find the editor's own folder.");
  } else if (!ListFiles(folder_, files_, why)) {
    Tell(why);
  }
  list_->clear();
  for (const std::string& f : files_) list_->add(DisplayName(f).c_str());
}

void Form::Load() {
  int line = list_->value();
  if (line < 1 || line > static_cast<int>(files_.size()) || folder_.empty()) return;
  const std::string& name = files_[static_cast<size_t>(line - 1)];
  std::string bytes, why;
  try {
    if (!ReadTextFile(folder_, name, bytes, why)) {
      Tell(why);
      return;
    }
    buffer_->text(ToWidgetText(ToBoxText(JoinItems(bytes))).c_str());
    // A loaded file shows from its start, wherever the text before it was scrolled.
    text_->insert_position(0);
    text_->show_insert_position();
  } catch (const std::bad_alloc&) {
    Tell("\"" + DisplayName(name) + "\" is too large to load.");
    return;
  }
  name_ = name;
  EnableSave(true);
}

void Form::New() {
  buffer_->text("");
  EnableSave(false);
}

bool Form::SaveUnder(const std::string& name) {
  if (folder_.empty()) {
    Tell("Cannot find the editor's own folder.\nNothing was saved.");
    return false;
  }
  char* raw = buffer_->text();
  std::string widget(raw);
  std::free(raw);
  std::string box, why;
  if (!FromWidgetText(widget, box, why)) {
    Tell(why);
    return false;
  }
  std::string markup = FromBoxText(box);
  why = CanSave(markup);
  if (!why.empty()) {
    Tell(why);
    return false;
  }
  if (!WriteFileWhole(folder_, name, VklFileBytes(markup), why)) {
    Tell(why);
    return false;
  }
  return true;
}

void Form::Save() {
  if (name_.empty()) return;
  SaveUnder(name_);
}

void Form::SaveAs() {
  fl_message_title("Save As...");
  SaveAsName answer = NameForSaveAs(fl_input("Enter Mission Name:"));
  if (answer.kind == SaveAsName::kNothing) return;  // cancelled or empty: nothing is saved
  if (answer.kind == SaveAsName::kRefused) {
    Tell(answer.text);
    return;
  }
  if (!SaveUnder(answer.text)) return;
  name_ = answer.text;
  EnableSave(true);
  RefreshList();
}

}  // namespace

int main(int argc, char** argv) {
  Fl::scheme("none");
  Form form;
  form.Show();
  return Fl::run();
}
