// The companion's rewriting of quoted passages: new text over each, taking the marks of the text
// it replaces, with its lines and paragraphs made into hard breaks and blocks.

#include <algorithm>

#include "editor/agent/caret_near.h"
#include "editor/agent/changes.h"
#include "editor/agent/rewrite.h"
#include "editor/editor.h"

namespace editor {

using agent::AgentError;
using agent::passages::PassageMatch;

namespace agent {

// Places each edit in the same unchanged `doc` before rewriting any, so no edit can match text
// that another has written. The first failure returns at once and the local transaction goes with
// it, so the edits are made together or not at all.
std::expected<std::optional<Rewritten>, AgentError> rewritten(document::Document const& doc,
                                                              std::vector<PassageEdit> const& edits)
{
    std::vector<std::pair<PassageMatch, PassageEdit const*>> pairs;
    for (PassageEdit const& edit : edits) {
        auto match = passages::placed(doc, edit.passage, edit.at);
        if (!match) {
            return std::unexpected(match.error());
        }
        pairs.emplace_back(std::move(*match), &edit);
    }
    // From the last to the first, so that each rewrite leaves the places of those made before.
    std::ranges::stable_sort(pairs, std::greater{}, [](auto const& p) { return p.first.from; });
    // With the starts in descending order, comparing neighbours is enough. Matches that touch
    // pass, as 8..12 and 5..8 do, while two edits of the same place are refused.
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i - 1].first.from < pairs[i].first.to) {
            return std::unexpected(AgentError::plain(AgentError::Kind::Overlapping));
        }
    }
    if (pairs.empty()) {
        return std::nullopt;
    }
    document::Transaction transaction(doc);
    for (auto const& [match, edit] : pairs) {
        if (auto done = rewrite::rewrite_match(transaction, match.from, match.to, *edit); !done) {
            return std::unexpected(done.error());
        }
    }
    // Mapped only once every rewrite is in, because a rewrite further up the page still moves the
    // ranges below it.
    std::vector<document::Range> inked;
    for (auto const& [match, edit] : pairs) {
        inked.push_back({transaction.map(match.from, false), transaction.map(match.to, true)});
    }
    // The front pair is the match furthest down the page, so the caret goes by its end. This has
    // to come before the transaction is moved into the result.
    document::Position const caret =
        caret_near::place(transaction.doc().root(), transaction.map(pairs.front().first.to, true));
    return Rewritten{Built{std::move(transaction), edits.size()}, caret, std::move(inked)};
}

}  // namespace agent

// Returns the number of edits made; an empty list gives 0 and applies nothing.
std::expected<std::size_t, AgentError> Editor::rewrite_passages(std::string_view key,
                                                                std::vector<agent::PassageEdit> const& edits,
                                                                vorn::Context<Editor>& cx)
{
    if (auto ready = ready_for_agent_change(cx); !ready) {
        return std::unexpected(ready.error());
    }
    auto made = agent::rewritten(document_, edits);
    if (!made) {
        return std::unexpected(made.error());
    }
    if (!*made) {
        return 0;
    }
    agent::Rewritten& change = **made;
    apply_agent_change(key,
                       commands::Edit{std::move(change.built.transaction), std::nullopt, change.caret, change.caret,
                                      commands::HistoryKind::Standalone},
                       cx);
    // The inked ranges are positions in the rewritten document, so they are marked only after the
    // change is applied.
    mark_fresh_ink(std::move(change.inked), cx);
    return change.built.count;
}

}  // namespace editor
