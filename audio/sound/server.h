#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/module.h"

// The sound server's streams (PulseAudio, or PipeWire's PulseAudio service), a module of its own:
// its client library and the codecs beneath it are loaded with dictation's first recording or the
// first answer read aloud, not with the program.
namespace audio::sound {

inline constexpr std::string_view module_name = "sound";

struct Recording;
struct Playing;

// Hands the caller a piece of recorded sound on the server's own thread: signed 16-bit mono bytes,
// or, with no bytes, `size` bytes the server lost, which stand for silence.
using Heard = void (*)(void* listener, std::uint8_t const* bytes, std::size_t size);

struct Server {
    static constexpr std::uint32_t version = 1;
    util::module::Header header;

    // Records the source `device` of the server `server` (null: the defaults) at `sample_rate`,
    // one channel, the sound handed to `heard` in pieces of about `piece_bytes`. Null with the
    // server's reason in `why` when it cannot.
    Recording* (*record)(char const* server, char const* device, std::uint32_t sample_rate, std::uint32_t piece_bytes,
                         void* listener, Heard heard, void* why_sink, util::module::Append why);
    // Whether the connection and its stream are both still ready.
    bool (*recording_ready)(Recording* recording);
    // Stops the server's thread first, so that `heard` is not called once this has begun.
    void (*stop_recording)(Recording* recording);

    // Plays to the default output at `sample_rate`, one channel, at most `queued_bytes` queued
    // ahead of what is heard. Null with the server's reason in `why` when it cannot.
    Playing* (*play)(char const* name, std::uint32_t sample_rate, std::uint32_t queued_bytes, void* why_sink,
                     util::module::Append why);
    // Queues samples, blocking while the output is full. False, with why, when the output stopped.
    bool (*write)(Playing* playing, std::int16_t const* samples, std::size_t count, void* why_sink,
                  util::module::Append why);
    // Waits until everything written has been heard.
    void (*drain)(Playing* playing);
    // Drops what is queued and not yet heard.
    void (*discard)(Playing* playing);
    void (*stop_playing)(Playing* playing);
};

}  // namespace audio::sound
