// Every frame of a chat turn is read by one reader; none may crash, hang or hand out an event the
// strict rules refuse. An event's metadata, when it reads, holds only usable proposals.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

#include "realtime/chat/event.h"

namespace {

void check(std::optional<api::chat_meta::MessageMeta> const& meta)
{
    if (!meta) {
        return;
    }
    for (auto const& proposal : meta->proposals) {
        if (!api::proposals::is_usable(proposal)) {
            std::abort();
        }
    }
    for (auto const& proposal : meta->replace_proposals) {
        if (!api::proposals::is_usable(proposal)) {
            std::abort();
        }
    }
    for (auto const& proposal : meta->card_proposals) {
        if (!api::proposals::is_usable(proposal)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const event = realtime::chat::decode(std::string_view(reinterpret_cast<char const*>(data), size));
    if (!event) {
        return 0;
    }
    if (auto const* started = std::get_if<realtime::chat::AssistantMessageStarted>(&*event)) {
        check(started->metadata);
    } else if (auto const* completed = std::get_if<realtime::chat::AssistantMessageCompleted>(&*event)) {
        check(completed->metadata);
    } else if (auto const* failed = std::get_if<realtime::chat::MessageError>(&*event)) {
        check(failed->metadata);
    } else if (auto const* proposal = std::get_if<realtime::chat::ProposalAvailable>(&*event)) {
        (void)proposal->proposal.proof();
    }
    return 0;
}
