// The sound module's output stream, through the server's simple interface: written to by one
// thread, which blocks while the output is full.

#include <climits>
#include <cstring>
#include <new>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "audio/sound/streams.h"

namespace audio::sound {

// Plays 16-bit mono sound through one blocking connection to the sound server. A successful play
// gives the caller a handle that it owns and passes to every later call, until stop_playing frees
// it. Failures to open or write are told as text through the caller's sink.
struct Playing {
    pa_simple* simple = nullptr;
};

namespace {

void tell(int error, void* why_sink, util::module::Append why)
{
    char const* const reason = pa_strerror(error);
    why(why_sink, reason, std::strlen(reason));
}

}  // namespace

Playing* play(char const* name, std::uint32_t sample_rate, std::uint32_t queued_bytes, void* why_sink,
              util::module::Append why)
{
    pa_sample_spec const format{PA_SAMPLE_S16LE, sample_rate, 1};
    pa_buffer_attr attributes{};
    attributes.maxlength = UINT32_MAX;
    // The amount of sound the server aims to keep queued, which sets how far writes run ahead of
    // what is heard. The fields set to UINT32_MAX leave the choice to the server.
    attributes.tlength = queued_bytes;
    attributes.prebuf = UINT32_MAX;
    attributes.minreq = UINT32_MAX;
    attributes.fragsize = UINT32_MAX;
    int error = 0;
    pa_simple* const simple =
        pa_simple_new(nullptr, "Orlith", PA_STREAM_PLAYBACK, nullptr, name, &format, nullptr, &attributes, &error);
    if (simple == nullptr) {
        tell(error, why_sink, why);
        return nullptr;
    }
    auto* const playing = new (std::nothrow) Playing{simple};
    // Out of memory: the connection is closed here, and null is returned without a reason in the
    // sink.
    if (playing == nullptr) {
        pa_simple_free(simple);
    }
    return playing;
}

bool write(Playing* playing, std::int16_t const* samples, std::size_t count, void* why_sink, util::module::Append why)
{
    int error = 0;
    // The server counts bytes, not samples: 320 samples are sent as 640 bytes.
    if (pa_simple_write(playing->simple, samples, count * sizeof(std::int16_t), &error) < 0) {
        tell(error, why_sink, why);
        return false;
    }
    return true;
}

void drain(Playing* playing)
{
    int error = 0;
    pa_simple_drain(playing->simple, &error);
}

void discard(Playing* playing)
{
    int error = 0;
    pa_simple_flush(playing->simple, &error);
}

void stop_playing(Playing* playing)
{
    // Freeing does not wait for queued sound, so a caller that wants the end heard drains first.
    pa_simple_free(playing->simple);
    delete playing;
}

}  // namespace audio::sound
