#pragma once

#include <cstdint>
#include <span>

namespace speech {

// Where synthesised sound goes: the sound server in the application, a buffer in tests. Used only
// by the speaker's thread.
class Sink {
public:
    virtual ~Sink() = default;

    // Queues mono signed 16-bit samples at `sample_rate`, blocking while the output is full, so
    // writing keeps pace with playing. False when the sound cannot be played.
    virtual bool write(std::span<std::int16_t const> samples, int sample_rate) = 0;
    // Waits until everything written has been heard.
    virtual void drain() = 0;
    // Drops what is queued and not yet heard.
    virtual void discard() = 0;
};

}  // namespace speech
