#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The speech synthesiser, espeak-ng, in the synthesiser module (synthesiser/). It is one per
// process and not thread-safe, so every use goes through here, one at a time.
namespace speech::voice {

// Loads the synthesiser and its default voice once per process (later calls only wait for the
// first); the sample rate of the sound it makes, or why it could not load.
[[nodiscard]] std::expected<int, std::string> load();

// Speaks `text` (UTF-8) into `sound`, which is handed the samples piece by piece and answers false
// to cut the synthesis off. True when the whole text was spoken.
bool synthesize(std::string_view text, std::function<bool(std::span<std::int16_t const>)> const& sound);

}  // namespace speech::voice
