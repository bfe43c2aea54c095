// Reading the service's transcript of a dictated message.

#include "audio/utterance.h"

namespace audio {

std::expected<Utterance, std::string> read_utterance(std::string_view body)
{
    auto read = api::vael::read_utterance(body);
    if (!read) {
        return std::unexpected(std::move(read.error().message));
    }
    return std::move(*read);
}

}  // namespace audio
