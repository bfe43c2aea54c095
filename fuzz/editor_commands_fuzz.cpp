#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "editor/tests/notation.h"
#include "editor/tests/random_page.h"

// Random pages and command sequences chosen by the fuzzer's bytes: every command either refuses
// or hands back an edit that replays, reads back from its stored form and undoes.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    editor::random_page::FuzzBytes bytes(data, size);
    editor::random_page::Source const next = std::ref(bytes);
    document::Document doc = editor::random_page::page(next);
    for (int step = 0; step < 8 && bytes.left(); ++step) {
        std::string const before = editor::notation::print(doc);
        auto const outcome = editor::random_page::run_command(doc, next);
        if (!outcome.broken.empty()) {
            std::fprintf(stderr, "%s: %s\n%s\n", outcome.command.c_str(), outcome.broken.c_str(), before.c_str());
            std::abort();
        }
    }
    return 0;
}
