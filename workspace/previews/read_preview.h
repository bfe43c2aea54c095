#pragma once

#include <functional>
#include <string>

#include "api/pages.h"
#include "api/projects.h"
#include "util/shared_string.h"
#include "vorn/app/app.h"
#include "connection/connection.h"
#include "workspace/local/local_store.h"

// The preview text of a pinned project's card: the copy kept on this computer first, then, when it
// is missing, unreadable or out of date, the page read from the service and kept again.
namespace workspace::previews {

// Where a read's findings go; the workspace supplies it. Each answers false once the workspace is
// gone, which ends the read.
struct Sink {
    // Replaces the card's text (dropped when the project has no card any more).
    std::function<bool(vorn::AsyncApp&, api::projects::ProjectId const&, util::SharedString)> show;
    // Hands the page's content to the read-ahead cache, so that opening the page reads it once.
    std::function<bool(vorn::AsyncApp&, api::projects::ProjectId const&, api::pages::PageId const&, api::pages::PageContent)> keep_read;
};

// A card draws at most three lines of its preview. This many bytes of the page's text fill more
// than that at any width the home gives a card, so no more of a long page is held or kept for it.
inline constexpr std::size_t card_preview_bytes = 4096;

// The start of `text` that a card can show: at most `card_preview_bytes`, cut at a character.
std::string card_preview(std::string text);

// "projectCardPreview:" + project id + ":" + page id.
std::string preview_key(api::projects::ProjectId const& project, api::pages::PageId const& page);

// The project's update time as whole nanoseconds since the epoch, in decimal.
std::string freshness_token(util::DateTime const& updated_at);
// Whether `token` is the freshness token of `updated_at`, told without making a string.
bool is_freshness_token(std::string_view token, util::DateTime const& updated_at);

vorn::Task<void> read_preview(vorn::AsyncApp cx, api::projects::ProjectId project, api::pages::PageId page, std::string token,
                              local::LocalStore store, connection::Connection connection, Sink sink);

// `show` over a weak handle of the entity that holds the cards: false, with a debug line, when it
// is gone; otherwise `apply(entity, text, cx)` replaces the card's text.
template <typename W, typename Apply>
bool show(vorn::WeakEntity<W> const& holder, vorn::AsyncApp& cx, api::projects::ProjectId const& project, util::SharedString text,
          Apply apply);

}  // namespace workspace::previews

#include "util/log.h"

template <typename W, typename Apply>
bool workspace::previews::show(vorn::WeakEntity<W> const& holder, vorn::AsyncApp& cx, api::projects::ProjectId const& project,
                               util::SharedString text, Apply apply)
{
    auto const shown = holder.update(cx, [&](W& entity, vorn::Context<W>& entity_cx) { apply(entity, project, std::move(text), entity_cx); });
    if (!shown) {
        util::log::debug("workspace::previews", "the workspace closed while a project preview was read");
        return false;
    }
    return true;
}
