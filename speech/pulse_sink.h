#pragma once

#include <memory>

#include "speech/sink.h"

namespace speech {

// Plays through the PulseAudio server (or PipeWire's PulseAudio service) on its default output.
// The stream opens with the first sound of a reading and closes when the reading is over, so an
// idle speaker holds no stream.
class PulseSink : public Sink {
public:
    PulseSink();
    ~PulseSink() override;

    bool write(std::span<std::int16_t const> samples, int sample_rate) override;
    void drain() override;
    void discard() override;

private:
    struct Stream;
    void close();
    std::unique_ptr<Stream> stream_;
};

}  // namespace speech
