#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "api/vael/ids.h"
#include "api/vael/replies.h"
#include "audio/audio.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "connection/connection.h"

// A message spoken to the companion: recorded from the microphone while the dock shows the
// dictation bar, written down by the service's speech turn, then put into the message field.
namespace workspace::vael::dictation {

inline constexpr std::string_view target = "workspace::vael::dictation";

// 30 s of 16 kHz mono 16-bit sound.
inline constexpr std::size_t longest = 960'000;
// A tenth of a second: less is no speech the service could write down.
inline constexpr std::size_t shortest = 3'200;
inline constexpr std::size_t level_count = 32;

inline constexpr std::string_view too_short = "Record at least a tenth of a second of speech.";
// A conversation made for a voice message takes this in place of a message's first words.
inline constexpr std::string_view conversation_title = "Vael conversation";

// The loudness of one frame, 0 to 1: its root mean square, six times over so that speech at an
// ordinary distance fills the meter.
float level(std::span<std::uint8_t const> frame);

struct Recording {
    std::vector<std::uint8_t> bytes;
    // Oldest first.
    std::array<float, level_count> levels{};

    // Appends a frame and, while the meter runs, shifts its level in; a frame that would pass
    // `longest` is dropped and changes nothing. False when dropped.
    bool append(std::span<std::uint8_t const> frame, bool metered = true);
    bool full() const { return bytes.size() == longest; }
};

// The recording's events, shared by the listening task and the state that owns the microphone,
// so that finishing can take what the listening task did not read yet.
using SharedEvents = std::shared_ptr<audio::Events>;

struct Idle {};
struct Connecting {
    vorn::Task<void> task;
};
struct Listening {
    audio::Audio microphone;
    SharedEvents events;
    api::vael::ConversationId conversation;
    api::vael::VoiceId voice;
    Recording recording;
    std::optional<vorn::Task<void>> listening;
};
struct WritingDown {
    Recording recording;
    std::optional<vorn::Task<void>> transcription;
};
struct Failed {
    util::SharedString sentence;
};
using State = std::variant<Idle, Connecting, Listening, WritingDown, Failed>;

// Connecting, listening or writing down.
inline bool under_way(State const& state)
{
    return !std::holds_alternative<Idle>(state) && !std::holds_alternative<Failed>(state);
}

// The sentence for a recording the service did not write down.
util::SharedString not_written_down(connection::RequestError const& error);

// Posts the recording as a WAV file to the speech turn of the connection's realtime channel. A
// connection without a realtime channel has nowhere to send it: the request fails at once.
vorn::Task<connection::RequestResult<api::vael::Utterance>> transcribe_dictation(
    connection::Connection const& connection, std::vector<std::uint8_t> const& recorded, api::vael::VoiceId const& voice,
    api::vael::ConversationId const& conversation, vorn::App& app);

}  // namespace workspace::vael::dictation
