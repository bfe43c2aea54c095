#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace audio {

// The body of a dictation request: a canonical 44-byte WAV header (PCM, one channel, 16 kHz,
// 16 bits) and the recorded frames' bytes as they are. Dictation sends at most 30 s, so the sizes
// always fit the header's 32-bit fields.
std::vector<std::uint8_t> wav(std::span<std::uint8_t const> sound);

}  // namespace audio
