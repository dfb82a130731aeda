// The game's entry point (the test card until the shell lands).
#include "testcard.h"

int main() { return testcard::Run(); }
