// The chat area's replies and the metadata of its answers come from the network. Whatever the
// bytes, every reader gives its record or an error, and what reads keeps its rules: a metadata
// list holds only usable proposals and agents with an id and a label, feedback passes its limits,
// a proof has a revision and a hash, and metadata reads the same from its tree with repeated keys
// reduced to their last value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "api/chat_files.h"
#include "api/chat_meta.h"
#include "api/chat_sessions.h"
#include "api/json/lenient.h"
#include "api/proposals.h"
#include "util/json.h"

namespace {

void check(api::chat_meta::MessageMeta const& meta)
{
    for (auto const& agent : meta.agents) {
        require(!agent.agent_id.empty() && !agent.label.empty());
    }
    for (auto const& proposal : meta.proposals) {
        require(api::proposals::is_usable(proposal));
        if (auto proof = proposal.proof()) {
            require(proof->base_revision != 0 && !api::proposals::blank(proof->payload_hash));
        }
    }
    for (auto const& proposal : meta.replace_proposals) {
        require(api::proposals::is_usable(proposal));
    }
    for (auto const& proposal : meta.card_proposals) {
        require(api::proposals::is_usable(proposal));
    }
    if (meta.feedback) {
        if (auto const* issues = std::get_if<api::chat_meta::PassageFeedback::Issues>(&meta.feedback->value)) {
            require(issues->issues.size() <= 5);
        } else {
            require(!api::proposals::blank(std::get<api::chat_meta::PassageFeedback::Text>(meta.feedback->value).text));
        }
    }
}

template <typename T>
void read_text(std::string_view body)
{
    (void)api::json::read_text<T>(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const body(reinterpret_cast<char const*>(data), size);

    read_text<std::vector<api::chat_sessions::ChatSession>>(body);
    read_text<api::chat_sessions::ChatSession>(body);
    read_text<std::vector<api::chat_files::ChatFileEntry>>(body);
    read_text<api::chat_files::ChatFile>(body);
    read_text<api::proposals::ReplaceAccepted>(body);
    if (auto session = api::json::read_text<api::chat_sessions::ChatSessionWithMessages>(body)) {
        for (auto const& message : session->messages) {
            if (message.meta_json) {
                check(*message.meta_json);
            }
        }
    }

    auto const document = util::json::parse(body);
    if (!document) {
        return 0;
    }
    auto const& root = document->root();
    auto const meta = api::chat_meta::MessageMeta::read(root);
    if (meta) {
        check(*meta);
    }
    util::json::Nodes nodes;
    auto const again = api::chat_meta::MessageMeta::read(api::json::last_values(root, nodes));
    require(meta.has_value() == again.has_value() && (!meta || *meta == *again));

    (void)api::json::read_buffered<api::proposals::EditorProposal>(root);
    (void)api::json::read_buffered<api::proposals::ReplaceProposal>(root);
    (void)api::json::read_buffered<api::proposals::CardProposal>(root);
    (void)api::proposals::ResolutionEvent::lenient(root);
    (void)api::chat_agents::kept_agents(root);
    return 0;
}
