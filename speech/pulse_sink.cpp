// The sound server's output stream a reading plays through (the sound module's), opened at its
// first sound.

#include "speech/pulse_sink.h"

#include <string>

#include "audio/sound/server.h"
#include "util/log.h"
#include "util/module.h"

namespace speech {

namespace {
// Keeps at most one stream on the sound server, opened by the first `write` and reused while the
// sample rate stays the same. `drain` and `discard` settle what is still queued, then go through
// `close`, whose reset runs the `Stream` destructor and stops the playing. An empty `stream_`
// means closed: draining or discarding then does nothing, and the next write opens afresh.
constexpr std::string_view log_target = "speech::pulse";
}

// Built only after `play` has returned a handle, so the destructor uses both pointers unchecked.
struct PulseSink::Stream {
    audio::sound::Server const* server = nullptr;
    audio::sound::Playing* playing = nullptr;
    int sample_rate = 0;
    ~Stream() { server->stop_playing(playing); }
};

PulseSink::PulseSink() = default;
PulseSink::~PulseSink() = default;

bool PulseSink::write(std::span<std::int16_t const> samples, int sample_rate)
{
    // A stream keeps the rate it was opened with, so earlier sound is played out before another
    // opens.
    if (stream_ && stream_->sample_rate != sample_rate) {
        drain();
    }
    std::string why;
    if (!stream_) {
        auto const server = util::module::table<audio::sound::Server>(audio::sound::module_name);
        if (!server) {
            util::log::warn(log_target, "the sound output could not be opened: {}", server.error());
            return false;
        }
        // A short target length keeps "stop" quick: at most about a tenth of a second is queued.
        auto const queued = static_cast<std::uint32_t>(sample_rate / 10 * 2);
        // At 22050 Hz `queued` is 22050 / 10 * 2 = 4410: 2205 samples of two bytes.
        auto* const playing = (*server)->play("reading aloud", static_cast<std::uint32_t>(sample_rate), queued, &why,
                                              &util::module::append_to_string);
        if (playing == nullptr) {
            util::log::warn(log_target, "the sound output could not be opened: {}", why);
            return false;
        }
        stream_.reset(new Stream{*server, playing, sample_rate});
    }
    if (!stream_->server->write(stream_->playing, samples.data(), samples.size(), &why, &util::module::append_to_string)) {
        util::log::warn(log_target, "the sound output stopped: {}", why);
        close();
        return false;
    }
    return true;
}

void PulseSink::drain()
{
    if (stream_) {
        stream_->server->drain(stream_->playing);
        close();
    }
}

void PulseSink::discard()
{
    if (stream_) {
        stream_->server->discard(stream_->playing);
        close();
    }
}

void PulseSink::close() { stream_.reset(); }

}  // namespace speech
