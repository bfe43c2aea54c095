// Any JSON as the proposal of a streamed "card_proposal_available" frame, through the chat's
// reader, the usable rule, the canvas chat's aim and the writing of its body: a proposal is taken
// only as its request was aimed, and its body is written in whole, in chunks of at most 32
// characters, each valid UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "realtime/chat/event.h"
#include "util/utf8.h"
#include "workspace/canvas/chat_aim.h"
#include "workspace/canvas/writing.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    using namespace workspace::canvas;
    std::string const frame = R"({"type":"card_proposal_available","operation_id":"chat_1","proposal":)" +
                              std::string(reinterpret_cast<char const*>(data), size) + "}";
    auto const event = realtime::chat::decode(frame);
    if (!event) {
        return 0;
    }
    auto const* available = std::get_if<realtime::chat::CardProposalAvailable>(&*event);
    if (!available || !api::proposals::is_usable(available->proposal)) {
        return 0;
    }
    auto const& proposal = available->proposal;
    chat_aim::Aim const aim{proposal.card_id.value_or("card-1"), proposal.card_kind};
    if (chat_aim::fits(proposal, aim)) {
        require(proposal.action == api::proposals::CardAction::update && proposal.card_id == aim.card_id);
    }
    if (chat_aim::fits(proposal, std::nullopt)) {
        require(proposal.action == api::proposals::CardAction::create && !proposal.card_id);
        std::string const& body = *proposal.body;
        std::string written;
        std::size_t revealed = 0;
        for (auto piece = writing::chunk(body, 0, 32); !piece.empty(); piece = writing::chunk(body, revealed, 32)) {
            require(util::utf8::is_valid(piece) && writing::characters(piece) <= 32);
            revealed += writing::characters(piece);
            written += piece;
        }
        require(written == util::utf8::lossy(body));
    }
    return 0;
}
