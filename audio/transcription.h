#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "api/call.h"
#include "api/error.h"
#include "api/http_client.h"
#include "api/url.h"
#include "audio/utterance.h"

// The dictation transcription request: the recording, as a WAV body, posted to the service's
// speech-turn endpoint, and the transcript that comes back.
namespace audio {

inline constexpr std::chrono::milliseconds transcription_limit{55'000};

using Transcription = std::expected<Utterance, api::ApiError>;

// POSTs `body` to `speech_turn_url` with the query pairs "voice_id" and "conversation_id", the
// identity token as a bearer (a sensitive header, never logged) and Content-Type "audio/wav". The
// whole exchange has `limit`; past it the request is abandoned as a transport failure. Nothing is
// retried. Dropping the call abandons the request.
api::Call<Transcription> transcribe(api::HttpClient const& http, api::Url const& speech_turn_url,
                                    std::string_view token, std::vector<std::uint8_t> const& body,
                                    std::string_view voice_id, std::string_view conversation_id,
                                    std::chrono::milliseconds limit = transcription_limit);

// The reply: a status from 200 to 299 must carry an `Utterance` (else a decode failure); any other
// status is a refusal read from the service's error envelope.
[[nodiscard]] Transcription read_transcription(std::uint16_t status, std::string_view body);

}  // namespace audio
