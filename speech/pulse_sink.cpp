// The PulseAudio output stream a reading plays through, opened at its first sound.

#include "speech/pulse_sink.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include "util/log.h"

namespace speech {

namespace {
constexpr std::string_view log_target = "speech::pulse";
}

struct PulseSink::Stream {
    pa_simple* simple = nullptr;
    int sample_rate = 0;
    ~Stream()
    {
        if (simple != nullptr) {
            pa_simple_free(simple);
        }
    }
};

PulseSink::PulseSink() = default;
PulseSink::~PulseSink() = default;

bool PulseSink::write(std::span<std::int16_t const> samples, int sample_rate)
{
    if (stream_ && stream_->sample_rate != sample_rate) {
        drain();
    }
    if (!stream_) {
        pa_sample_spec const format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(sample_rate), 1};
        // A short target length keeps "stop" quick: at most about a tenth of a second is queued.
        pa_buffer_attr attributes{};
        attributes.maxlength = UINT32_MAX;
        attributes.tlength = static_cast<std::uint32_t>(sample_rate / 10 * 2);
        attributes.prebuf = UINT32_MAX;
        attributes.minreq = UINT32_MAX;
        attributes.fragsize = UINT32_MAX;
        int error = 0;
        pa_simple* simple = pa_simple_new(nullptr, "Orlith", PA_STREAM_PLAYBACK, nullptr, "reading aloud", &format,
                                          nullptr, &attributes, &error);
        if (simple == nullptr) {
            util::log::warn(log_target, "the sound output could not be opened: {}", pa_strerror(error));
            return false;
        }
        stream_ = std::make_unique<Stream>();
        stream_->simple = simple;
        stream_->sample_rate = sample_rate;
    }
    int error = 0;
    if (pa_simple_write(stream_->simple, samples.data(), samples.size_bytes(), &error) < 0) {
        util::log::warn(log_target, "the sound output stopped: {}", pa_strerror(error));
        close();
        return false;
    }
    return true;
}

void PulseSink::drain()
{
    if (stream_) {
        int error = 0;
        pa_simple_drain(stream_->simple, &error);
        close();
    }
}

void PulseSink::discard()
{
    if (stream_) {
        int error = 0;
        pa_simple_flush(stream_->simple, &error);
        close();
    }
}

void PulseSink::close() { stream_.reset(); }

}  // namespace speech
