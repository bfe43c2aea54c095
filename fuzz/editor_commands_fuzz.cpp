#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "editor/tests/notation.h"
#include "editor/tests/random_page.h"

// Random pages and command sequences chosen by the fuzzer's bytes: every command either refuses
// or hands back an edit that replays, reads back from its stored form and undoes.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::size_t at = 0;
    editor::random_page::Source const next = [&](std::uint32_t bound) -> std::uint32_t {
        if (bound == 0) {
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 2 && at < size; ++i) {
            value = (value << 8) | data[at++];
        }
        return value % bound;
    };
    document::Document doc = editor::random_page::page(next);
    for (int step = 0; step < 8 && at < size; ++step) {
        std::string const before = editor::notation::print(doc);
        auto const outcome = editor::random_page::run_command(doc, next);
        if (!outcome.broken.empty()) {
            std::fprintf(stderr, "%s: %s\n%s\n", outcome.command.c_str(), outcome.broken.c_str(), before.c_str());
            std::abort();
        }
    }
    return 0;
}
