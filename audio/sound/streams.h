#pragma once

#include "audio/sound/server.h"

// The entry points of the sound module's table, each kind of stream in its own file.
namespace audio::sound {

Recording* record(char const* server, char const* device, std::uint32_t sample_rate, std::uint32_t piece_bytes,
                  void* listener, Heard heard, void* why_sink, util::module::Append why);
bool recording_ready(Recording* recording);
void stop_recording(Recording* recording);

Playing* play(char const* name, std::uint32_t sample_rate, std::uint32_t queued_bytes, void* why_sink,
              util::module::Append why);
bool write(Playing* playing, std::int16_t const* samples, std::size_t count, void* why_sink, util::module::Append why);
void drain(Playing* playing);
void discard(Playing* playing);
void stop_playing(Playing* playing);

}  // namespace audio::sound
