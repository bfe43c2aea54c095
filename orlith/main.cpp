#include <cstdio>

#include "util/log.h"

// The entry point. Start-up proper (deployment settings, the single-instance lock, the platform
// and the main window) grows here; for now it configures the one logger and says what it is.
int main()
{
    util::log::init();
    util::log::info("orlith", "Orlith starting");
    std::puts("Orlith, a desktop writing application. Start-up is still being built.");
    return 0;
}
