// A message dictated to the companion, and the rules of the one under way.

#include "companion/dictation/dictation.h"

#include <algorithm>
#include <cmath>

#include "audio/transcription.h"
#include "audio/wav.h"
#include "connection/on_main.h"
#include "companion/dictation/voice_messages.h"

namespace workspace::vael::dictation {

// Measures, collects and posts the sound of a voice message, and ends the message or takes in its
// transcript. Each frame taken adds to the bytes that transcribe_dictation later wraps as a WAV
// file, while its level, zero for a frame without a whole sample, feeds the meter. The transcript
// is remembered until that same text is sent.
float level(std::span<std::uint8_t const> frame)
{
    std::size_t const samples = frame.size() / 2;
    if (samples == 0) {
        return 0.0f;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < samples; ++i) {
        // Samples are little-endian: bytes 0x00 0x80 make 0x8000, which is -32768 and scales to
        // -1. An odd last byte is left out by the halving above.
        auto const sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(frame[2 * i] | (frame[2 * i + 1] << 8)));
        double const scaled = sample / 32768.0;
        sum += scaled * scaled;
    }
    // A root mean square of 0.1 gives 0.6; from one sixth of full scale upwards the meter stays at
    // 1.
    return static_cast<float>(std::min(1.0, std::sqrt(sum / static_cast<double>(samples)) * 6.0));
}

bool Recording::append(std::span<std::uint8_t const> frame, bool metered)
{
    // Tested before anything is written, so a refused frame leaves no partial sound. One that
    // lands exactly on the limit is taken, and full() then holds.
    if (bytes.size() + frame.size() > longest) {
        return false;
    }
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    if (!metered) {
        return true;
    }
    std::shift_left(levels.begin(), levels.end(), 1);
    levels.back() = level(frame);
    return true;
}

util::SharedString not_written_down(connection::RequestError const& error)
{
    if (error.session_ended()) {
        return "Sign in again to continue with Vael.";
    }
    auto const* api_error = error.api_error();
    auto const* rejection = api_error ? api_error->rejection() : nullptr;
    // The error's own message is shown just for a rejection that carries a code; other failures
    // get the general sentence below.
    if (rejection && rejection->code) {
        return util::SharedString(error.message());
    }
    return "Orlith couldn't confirm the recording. Try dictating again.";
}

vorn::Task<connection::RequestResult<api::vael::Utterance>> transcribe_dictation(
    connection::Connection const& connection, std::vector<std::uint8_t> const& recorded, api::vael::VoiceId const& voice,
    api::vael::ConversationId const& conversation, vorn::App& app)
{
    auto const& endpoint = connection.realtime_endpoint();
    if (!endpoint) {
        return vorn::Task<connection::RequestResult<api::vael::Utterance>>::ready(std::unexpected(connection::RequestError::stopped()));
    }
    // The ids and sound are copied into the request, which can outlive the references passed in.
    return connection::run(app, connection,
                           [url = endpoint->speech_turn, body = audio::wav(recorded), voice = voice.text,
                            conversation = conversation.text](api::Client const& client, std::string const& token) {
                               return audio::transcribe(client.http(), url, token, body, voice, conversation);
                           });
}

bool VoiceMessages::end()
{
    if (idle()) {
        return false;
    }
    // Dropping the state drops its task and its microphone, which stops recording.
    state_ = Idle{};
    return true;
}

void VoiceMessages::written_down(std::string transcript)
{
    state_ = Idle{};
    last_transcript_ = std::move(transcript);
}

void VoiceMessages::sent(std::string_view text)
{
    // With no transcript remembered this is false even for an empty text, since an empty optional
    // equals no string.
    if (last_transcript_ == text) {
        last_transcript_.reset();
    }
}

}  // namespace workspace::vael::dictation
