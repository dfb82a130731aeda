/*
 * Shows the card until closed, returning Run's result as exit status.
 */
#include "testcard.h"

int main() { return testcard::Run(); }
