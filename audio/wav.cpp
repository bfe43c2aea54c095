// Writing a recording as a canonical WAV body.

#include "audio/wav.h"

#include <cstring>

#include "audio/audio.h"
#include "util/fatal.h"

namespace audio {

namespace {

// Builds a WAV body in memory by appending the header fields in file order and then the sound
// bytes unchanged. Tags go through put as four characters without their terminating zero, numbers
// through put_le.
void put(std::vector<std::uint8_t>& out, char const (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

void put_le(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    // Lowest byte first, as RIFF needs: 16000 over four bytes becomes 80 3E 00 00.
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<std::uint8_t> wav(std::span<std::uint8_t const> sound)
{
    // The RIFF size below adds 36 to the data size, so this bound keeps that 32-bit sum from
    // wrapping.
    if (sound.size() > UINT32_MAX - 36) {
        util::fatal("a recording too long for a WAV header was handed to audio::wav");
    }
    auto const data_size = static_cast<std::uint32_t>(sound.size());
    std::vector<std::uint8_t> out;
    out.reserve(44 + sound.size());
    put(out, "RIFF");
    put_le(out, 36 + data_size, 4);
    put(out, "WAVE");
    put(out, "fmt ");
    put_le(out, 16, 4);
    put_le(out, 1, 2);  // PCM
    put_le(out, 1, 2);  // channels
    put_le(out, sample_rate, 4);
    put_le(out, sample_rate * 2, 4);  // byte rate
    put_le(out, 2, 2);                // block align
    put_le(out, 16, 2);               // bits per sample
    put(out, "data");
    put_le(out, data_size, 4);
    out.insert(out.end(), sound.begin(), sound.end());
    return out;
}

}  // namespace audio
