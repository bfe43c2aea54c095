// A shared object beside the tests that exports no table: not a module of the program.

extern "C" [[gnu::visibility("default")]] int bare_entry() { return 1; }
