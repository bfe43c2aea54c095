/*
 * Measures a WAV body by walking its RIFF chunks and answers with a sentence that gives the length
 * in seconds. The route's handler checks the query first, then the recording, and only then adds
 * an id to the area's `utterances`, so a refused request uses up no number. The length is the data
 * chunk's bytes divided by the byte rate from the format chunk, which therefore has to come first.
 */
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "testing/service/companion_area.h"
#include "testing/service/json_replies.h"
#include "testing/service/realtime_area.h"

// The companion's speech turn: a WAV recording in, its transcript out. The stand-in hears no
// words, so the transcript says what it can tell from the recording: how long the writer spoke.
namespace standin {

namespace {

// Least significant byte first: 0x10 0x27 0x00 0x00 reads as 10000. The caller makes sure that `at
// + size` lies within `bytes` and that `size` is at most 4.
std::uint32_t little_endian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Through unsigned char, because a signed byte of 0x80 or more would spread its sign over
        // the higher bits.
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
}

}  // namespace

std::optional<double> wav_seconds(std::string_view wav)
{
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::optional<std::uint32_t> byte_rate;
    for (std::size_t at = 12; at + 8 <= wav.size();) {
        std::string_view const id = wav.substr(at, 4);
        std::uint32_t const size = little_endian(wav, at + 4, 4);
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= wav.size()) {
            byte_rate = little_endian(wav, at + 8 + 8, 4);
        } else if (id == "data") {
            if (!byte_rate || *byte_rate == 0) {
                return std::nullopt;
            }
            // A recording cut short counts only the samples that came.
            std::size_t const present = std::min<std::size_t>(size, wav.size() - (at + 8));
            return static_cast<double>(present) / *byte_rate;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

void CompanionArea::install_speech_turn(Service& service)
{
    service.route("POST", std::string(realtime_path) + "/vael/speech-turn", signed_in(service, [this](Exchange const& exchange) {
        if (!exchange.query_value("voice_id") || !exchange.query_value("conversation_id")) {
            return bad_request("voice_id and conversation_id are required.");
        }
        auto const seconds = wav_seconds(exchange.request.body);
        if (!seconds) {
            return bad_request("The body must be a WAV recording.");
        }
        std::string id = fmt::format("utterance-{}", utterances.size() + 1);
        utterances.push_back(id);
        // Rounded to a tenth: 2.34 is written as "2.3", and 2.0 as "2".
        api::vael::Utterance heard{std::move(id), fmt::format("I spoke for {:g} seconds.", std::round(*seconds * 10) / 10)};
        auto body = api::json::write_json(heard);
        return body ? Reply::json(200, std::move(*body)) : Reply::refusal(500, "internal", "the stand-in could not write its record");
    }));
}

}  // namespace standin
