// Any text as a reasoning summary, cut into sections.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "workspace/chat/reasoning/sections.h"

namespace {

bool well_formed(std::string_view text) { return !text.empty() && text.front() != ' ' && text.back() != ' ' && !text.contains("  "); }

}  // namespace

// Any reasoning summary a model writes: its sections hold titles and paragraphs that are never
// empty, never padded and never hold a doubled blank, so the trace never draws an empty row.
extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    for (auto const& section : workspace::chat::reasoning::sections::split(text)) {
        if (section.title && !well_formed(*section.title)) {
            std::abort();
        }
        if (!section.title && section.paragraphs.empty()) {
            std::abort();
        }
        for (auto const& paragraph : section.paragraphs) {
            if (!well_formed(paragraph)) {
                std::abort();
            }
        }
    }
    return 0;
}
