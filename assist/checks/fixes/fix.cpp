// The fix an accepted issue makes.

#include "assist/checks/fixes/fix.h"

namespace assist::checks::fixes {

using realtime::checks::IssueAction;

// Tries the sources in order and returns the first that applies, so a non-empty requested rewrite
// hides the service's own text. The sentence branches need both the quoted sentence and its place
// in the page. An empty `suggestion` counts as none and falls through.
std::optional<Fix> chosen_fix(issues::Issue const& issue, std::optional<std::string> const& suggestion)
{
    auto const& reported = issue.issue;
    if (reported.source_sentence && issue.sentence) {
        if (suggestion && !suggestion->empty()) {
            return Fix{*issue.sentence, *reported.source_sentence, *suggestion};
        }
        // An empty `rewrite_text` never becomes a fix, so a sentence is not deleted this way.
        if (reported.action_type == IssueAction::SentenceReplace && reported.rewrite_text && !reported.rewrite_text->empty()) {
            return Fix{*issue.sentence, *reported.source_sentence, *reported.rewrite_text};
        }
    }
    // An empty `replacement_text` is valid here: the fix then deletes the quoted text.
    if (reported.action_type == IssueAction::InlineReplace && reported.replacement_text) {
        return Fix{issue.range, reported.original_text, *reported.replacement_text};
    }
    return std::nullopt;
}

// `fix_request` dereferences `issue.sentence` unchecked and relies on this test having passed.
bool rewritable(issues::Issue const& issue)
{
    auto const& reported = issue.issue;
    return reported.action_type != IssueAction::InlineReplace && reported.source_sentence &&
           !reported.source_sentence->empty() && issue.sentence.has_value();
}

}  // namespace assist::checks::fixes
