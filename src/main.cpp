// The game's entry point (the test card until the shell lands).
int main() { return 0; }
