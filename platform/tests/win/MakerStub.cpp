// A program that does nothing; its version information names the maker of Windows.
int main() { return 0; }
