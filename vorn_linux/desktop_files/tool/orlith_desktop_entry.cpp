// orlith-desktop-entry EXECUTABLE SCHEME...
//
// Registers EXECUTABLE as this user's handler of links of each SCHEME, writing the same desktop
// entry the running application writes when it registers a scheme itself. scripts/install-desktop-entry
// runs it.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "vorn_linux/desktop_files/scheme_handler.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: orlith-desktop-entry EXECUTABLE SCHEME...\n", stderr);
        return 2;
    }
    std::filesystem::path executable = argv[1];
    std::vector<std::string> schemes(argv + 2, argv + argc);
    auto entry = vorn_linux::register_scheme_handler(executable, schemes);
    if (!entry) {
        fmt::print(stderr, "orlith-desktop-entry: {}\n", entry.error().chain_text());
        return 1;
    }
    for (auto const& scheme : schemes) {
        fmt::print("installed {} for x-scheme-handler/{} -> {}\n", entry->string(), scheme, executable.string());
    }
    return 0;
}
