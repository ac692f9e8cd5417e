// The host of the precompiled headers of a kind of test: no code of its own.
int main() { return 0; }
