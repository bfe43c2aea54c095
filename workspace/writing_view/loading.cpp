// Weighing a page read from the service against its kept draft.

#include "workspace/writing_view/loading.h"

#include "util/log.h"

namespace workspace::writing_view::loading {

namespace {

// An empty result stands both for no draft and for a store error, so callers need a single test;
// only the log line tells the two apart.
std::optional<storage::drafts::Draft> kept_draft(local::PageBackup const& backup)
{
    auto kept = backup.draft();
    if (!kept) {
        util::log::warn(target, "drafts on this computer could not be checked: {}", kept.error());
        return std::nullopt;
    }
    return std::move(*kept);
}

recovery::Opening weigh(std::optional<storage::drafts::Draft> kept, std::string const& content,
                        document::Document saved, api::pages::Revision revision)
{
    if (!kept) {
        return recovery::Plain{std::move(saved), false};
    }
    // The cheap test first: a draft kept from exactly this content needs no parsing.
    if (kept->content == content) {
        return recovery::Plain{std::move(saved), true};
    }
    auto draft = document::Document::from_page_content(kept->content);
    if (!draft) {
        return recovery::DraftUnreadable{std::move(*kept), std::move(saved)};
    }
    // Differing text can still parse to an equal document, so this catches drafts that the string
    // comparison let through.
    if (*draft == saved) {
        return recovery::Plain{std::move(saved), true};
    }
    // With a draft based on revision 7 and the service still at 7, only the draft has moved on.
    // With the service at 9 both have, which makes it a conflict.
    if (kept->base_revision == revision) {
        return recovery::DraftAhead{std::move(*draft), std::move(saved)};
    }
    return recovery::Conflict{std::move(*kept), std::move(saved), std::move(*draft)};
}

}  // namespace

Loaded decide(connection::RequestResult<api::pages::PageContent> read, local::PageBackup const& backup)
{
    // Fetched before the read is examined, because a failed or unparsable read hands the draft on
    // as well.
    auto kept = kept_draft(backup);
    if (!read) {
        return Failed{std::move(read.error()), std::move(kept)};
    }
    auto saved = document::Document::from_page_content(read->content);
    if (!saved) {
        return Unreadable{std::move(saved.error()), std::move(read->content), std::move(kept)};
    }
    auto opening = weigh(std::move(kept), read->content, std::move(*saved), read->revision);
    // Only a `Plain` opening can ask for removal; the other openings still need the stored draft,
    // so it is left in place.
    if (auto const* plain = std::get_if<recovery::Plain>(&opening); plain != nullptr && plain->drop_draft) {
        if (auto removed = backup.discard(); !removed) {
            util::log::warn(target, "a saved draft could not be removed: {}", removed.error());
        }
    }
    return Decided{std::move(opening), read->revision};
}

ReadPage read_page(api::pages::PageContent content, local::PageBackup const& backup)
{
    // Copied first because the braces are evaluated left to right, and `decide` is given the
    // content by move.
    auto const revision = content.revision;
    return ReadPage{decide(std::move(content), backup), revision};
}

}  // namespace workspace::writing_view::loading
