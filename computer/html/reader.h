#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/module.h"

// The HTML reader, a module of its own: libxml2 is loaded with the first web page the writer's
// documents ask for, not with the program.
namespace computer::html {

inline constexpr std::string_view module_name = "html";

// What a walk of the page finds, in the page's order, for the caller's `listener`: its text (as
// stored, in UTF-8; `preformatted` inside <pre>), and the end of each line a block makes, with the
// heading level of the next one.
struct Walk {
    void* listener;
    void (*text)(void* listener, char const* text, std::size_t size, bool preformatted);
    void (*end_line)(void* listener, int next_heading);
};

struct Reader {
    static constexpr std::uint32_t version = 1;
    util::module::Header header;
    // Parses `bytes` as HTML (as UTF-8 when `utf8`, else in the encoding the page declares), never
    // fetching or loading what it names, and walks it. False when libxml2 can make no document of it.
    bool (*read)(char const* bytes, std::size_t size, bool utf8, Walk const* walk);
};

}  // namespace computer::html
