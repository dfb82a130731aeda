// The game's entry point: the main window's load event runs the whole program.
#include "shell/shell.h"

int main() {
  Form_Load();
  return 0;
}
