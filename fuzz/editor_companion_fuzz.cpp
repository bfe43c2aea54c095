// The companion's changes as the service would ask for them, chosen by the fuzzer's bytes over
// random pages: passages, replacements, formats with links to any address, and placements. Nothing
// may stop the program, every change is whole or refused, and every page built reads back.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "editor/tests/notation.h"
#include "editor/tests/random_companion.h"
#include "editor/tests/random_page.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    editor::random_page::FuzzBytes bytes(data, size);
    editor::random_page::Source const next = std::ref(bytes);
    document::Document doc = editor::random_page::page(next);
    for (int step = 0; step < 4 && bytes.left(); ++step) {
        std::string const before = editor::notation::print(doc);
        auto const outcome = editor::random_companion::run_change(doc, next);
        if (!outcome.broken.empty()) {
            std::fprintf(stderr, "%s: %s\n%s\n", outcome.command.c_str(), outcome.broken.c_str(), before.c_str());
            std::abort();
        }
    }
    return 0;
}
