// Synthesis through espeak-ng, one at a time in the process.

#include "speech/voice.h"

#include <mutex>

#include <espeak-ng/speak_lib.h>
#include <fmt/format.h>

namespace speech::voice {

namespace {

// espeak-ng keeps global state: one synthesis at a time in the whole process.
std::mutex& synthesis_lock()
{
    static std::mutex lock;
    return lock;
}

// The receiver of the synthesis in progress; set only while `synthesis_lock` is held.
std::function<bool(std::span<std::int16_t const>)> const* current = nullptr;

int on_sound(short* samples, int count, espeak_EVENT*)
{
    if (samples == nullptr || count <= 0 || current == nullptr) {
        return 0;
    }
    bool const go_on = (*current)(std::span<std::int16_t const>(samples, static_cast<std::size_t>(count)));
    return go_on ? 0 : 1;
}

}  // namespace

std::expected<int, std::string> load()
{
    static std::expected<int, std::string> const loaded = []() -> std::expected<int, std::string> {
        std::lock_guard lock(synthesis_lock());
        // Synchronous: the sound comes back through the callback on this thread, in pieces of
        // 100 ms, and playing is ours.
        int const rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) {
            return std::unexpected(std::string("the speech synthesiser's data could not be loaded"));
        }
        espeak_SetSynthCallback(on_sound);
        if (espeak_SetVoiceByName("en") != EE_OK) {
            return std::unexpected(std::string("the speech synthesiser has no default voice"));
        }
        return rate;
    }();
    return loaded;
}

bool synthesize(std::string_view text, std::function<bool(std::span<std::int16_t const>)> const& sound)
{
    if (!load()) {
        return false;
    }
    std::lock_guard lock(synthesis_lock());
    bool cut_off = false;
    std::function<bool(std::span<std::int16_t const>)> const watch = [&](std::span<std::int16_t const> samples) {
        cut_off = !sound(samples);
        return !cut_off;
    };
    current = &watch;
    std::string const terminated(text);
    espeak_ERROR const result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    current = nullptr;
    return result == EE_OK && !cut_off;
}

}  // namespace speech::voice
