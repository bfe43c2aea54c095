// Synthesis through the synthesiser module, loaded with the first reading.

#include "speech/voice.h"

#include <fmt/format.h>

#include "speech/synthesiser/synthesiser.h"

namespace speech::voice {

namespace {

// The module's table, or why it could not load; looked for once.
util::Result<synthesiser::Synthesiser const*> const& module()
{
    // A failure is kept as well, so a module that did not load is not tried again in this process.
    static util::Result<synthesiser::Synthesiser const*> const table =
        util::module::table<synthesiser::Synthesiser>(synthesiser::module_name);
    return table;
}

// The module takes a plain function pointer, which cannot carry captures, so the address of the
// caller's `std::function` travels as `listener` and is turned back here. It stays valid because
// synthesis finishes before `synthesize` returns.
bool heard(void* listener, std::int16_t const* samples, std::size_t count)
{
    auto const& sound = *static_cast<std::function<bool(std::span<std::int16_t const>)> const*>(listener);
    return sound(std::span<std::int16_t const>(samples, count));
}

}  // namespace

std::expected<int, std::string> load()
{
    if (!module()) {
        return std::unexpected(fmt::format("the speech synthesiser could not be loaded: {}", module().error()));
    }
    int const rate = (*module())->load();
    if (rate == synthesiser::no_data) {
        return std::unexpected(std::string("the speech synthesiser's data could not be loaded"));
    }
    if (rate == synthesiser::no_voice) {
        return std::unexpected(std::string("the speech synthesiser has no default voice"));
    }
    return rate;
}

bool synthesize(std::string_view text, std::function<bool(std::span<std::int16_t const>)> const& sound)
{
    // Besides loading the voice, this ensures that `module()` holds a table before it is
    // dereferenced below.
    if (!load()) {
        return false;
    }
    // The cast only fits the `void*` parameter; `heard` restores the const.
    return (*module())->synthesize(text.data(), text.size(), const_cast<void*>(static_cast<void const*>(&sound)), &heard);
}

}  // namespace speech::voice
