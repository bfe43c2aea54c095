#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/module.h"

// The speech synthesiser, espeak-ng, a module of its own: it and the sound libraries beneath it
// are loaded with the first answer read aloud, not with the program.
namespace speech::synthesiser {

inline constexpr std::string_view module_name = "synthesiser";

// Hands the caller's `listener` a piece of synthesised sound; false cuts the synthesis off.
using Sound = bool (*)(void* listener, std::int16_t const* samples, std::size_t count);

// Why the synthesiser did not load.
enum Loaded : int {
    no_data = -1,   // its data could not be read
    no_voice = -2,  // it has no default voice
};

struct Synthesiser {
    static constexpr std::uint32_t version = 1;
    util::module::Header header;
    // Loads the synthesiser and its default voice once per process (later calls only wait for
    // the first): the sample rate of the sound it makes, or a negative `Loaded`.
    int (*load)();
    // Speaks `text` (UTF-8, `size` bytes) into `sound`, one synthesis at a time in the process.
    // True when the whole text was spoken.
    bool (*synthesize)(char const* text, std::size_t size, void* listener, Sound sound);
};

}  // namespace speech::synthesiser
