#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "api/vael/replies.h"

namespace audio {

// The service's transcript of a dictated message: the companion's own record, so that the
// speech-turn reply is read by the one strict reader of the companion's replies.
using Utterance = api::vael::Utterance;

// Reads the speech-turn reply: an object whose "id" and "text" are strings, each given once (other
// keys skipped), or an array of exactly those two, id first; nothing but white space may follow.
// The error is the reader's text, with where in the reply reading stopped.
[[nodiscard]] std::expected<Utterance, std::string> read_utterance(std::string_view body);

}  // namespace audio
