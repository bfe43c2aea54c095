// The editor's refusals of a companion change, as refusals of the action: the editor's own
// sentence, the code the service reads, and the passages concerned where the writer must choose.

#include "editor/agent/error.h"
#include "companion/host/refused.h"
#include "workspace/workspace.h"

namespace workspace {

namespace agent_refusals {

using Kind = editor::agent::AgentError::Kind;

std::string_view code_of(Kind kind)
{
    switch (kind) {
    case Kind::NotFound:
    case Kind::FewerOccurrences:
    case Kind::NoLongerThere:
        return "no_match";
    case Kind::Ambiguous:
    case Kind::Overlapping:
        return "ambiguous_match";
    case Kind::MixedFormatting:
        return "mixed_format";
    case Kind::Unformattable:
        return "unsupported_format";
    case Kind::PreviewPending:
        return "editor_unavailable";
    case Kind::DraftPlaceChanged:
    case Kind::Unplaced:
    case Kind::PageChanged:
        return "document_changed";
    }
    return "document_changed";
}

api::vael::run::TextMatch match_of(editor::agent::passages::PassageMatch const& match)
{
    return {match.ordinal, match.excerpt};
}

}  // namespace agent_refusals

Workspace::VaelRefusal Workspace::agent_refusal(editor::agent::AgentError const& error, vorn::Window const& window,
                                                vorn::App const& app) const
{
    using namespace agent_refusals;
    auto made = page_refusal(error.message(), code_of(error.kind), window, app);
    if (error.kind == Kind::Ambiguous) {
        for (auto const& match : error.matches) {
            made->result.matches.push_back(match_of(match));
        }
    } else if (error.kind == Kind::MixedFormatting && error.at) {
        made->result.matches.push_back(match_of(*error.at));
    }
    return made;
}

}  // namespace workspace
