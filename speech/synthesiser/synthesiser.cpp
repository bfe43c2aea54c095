// The synthesiser module: synthesis through espeak-ng, one at a time in the process.

#include "speech/synthesiser/synthesiser.h"

#include <mutex>
#include <string>

#include <espeak-ng/speak_lib.h>

namespace speech::synthesiser {

namespace {

// espeak-ng keeps global state: one synthesis at a time in the whole process.
std::mutex& synthesis_lock()
{
    static std::mutex lock;
    return lock;
}

// The listener of the synthesis in progress; set only while `synthesis_lock` is held.
struct Listening {
    void* listener;
    Sound sound;
    bool cut_off;
};
Listening* current = nullptr;

int on_sound(short* samples, int count, espeak_EVENT*)
{
    if (samples == nullptr || count <= 0 || current == nullptr) {
        return 0;
    }
    current->cut_off = !current->sound(current->listener, samples, static_cast<std::size_t>(count));
    return current->cut_off ? 1 : 0;
}

int load()
{
    static int const loaded = [] {
        std::lock_guard lock(synthesis_lock());
        // Synchronous: the sound comes back through the callback on this thread, in pieces of
        // 100 ms, and playing is the program's.
        int const rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) {
            return static_cast<int>(no_data);
        }
        espeak_SetSynthCallback(on_sound);
        if (espeak_SetVoiceByName("en") != EE_OK) {
            return static_cast<int>(no_voice);
        }
        return rate;
    }();
    return loaded;
}

bool synthesize(char const* text, std::size_t size, void* listener, Sound sound)
{
    if (load() <= 0) {
        return false;
    }
    std::lock_guard lock(synthesis_lock());
    Listening listening{listener, sound, false};
    current = &listening;
    // Nothing is thrown across the module's edge: a text the terminated copy runs out of memory
    // for is a text not spoken.
    espeak_ERROR result = EE_INTERNAL_ERROR;
    try {
        std::string const terminated(text, size);
        result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                              espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, nullptr);
    } catch (...) {
    }
    current = nullptr;
    return result == EE_OK && !listening.cut_off;
}

Synthesiser const synthesiser{{Synthesiser::version, sizeof(Synthesiser)}, &load, &synthesize};

}  // namespace

}  // namespace speech::synthesiser

ORLITH_MODULE(speech::synthesiser::synthesiser)
