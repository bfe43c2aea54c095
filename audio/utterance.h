#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace audio {

// The service's transcript of a dictated message.
struct Utterance {
    std::string id;    // the service's id of the utterance, kept to refer to it later
    std::string text;  // the transcript
    bool operator==(Utterance const&) const = default;
};

// Reads the speech-turn reply strictly: an object whose "id" and "text" are strings, present once
// each (other fields are ignored), or an array of exactly two strings, id first; nothing but
// whitespace may follow. The error says what was wrong, for the decode failure.
std::expected<Utterance, std::string> read_utterance(std::string_view body);

}  // namespace audio
