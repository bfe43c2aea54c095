#pragma once

#include <optional>

#include "vorn/app/app.h"
#include "workspace/leaving.h"
#include "workspace/navigation/history.h"
#include "workspace/search/reveal.h"
#include "workspace/unopened/unopened.h"
#include "workspace/writing_view/unlisted_drafts.h"

namespace workspace::parts {

// Where the writer is and how they got there: the history, the leave waiting for the open page,
// what could not be opened, and the search hit waiting to be shown.
struct Navigation {
    // The drafts shown with the notice of a page no longer listed; they go with the notice.
    struct Unlisted {
        vorn::Entity<writing_view::unlisted_drafts::UnlistedDrafts> drafts;
        vorn::Subscription observer;
    };

    // Arriving at `place` ends what belonged to the place left: the reveal unless it is for
    // `place`, the notice of what could not be opened and the drafts shown with it.
    void arrive(navigation::Place const& place);

    navigation::History history;
    Leaving leaving;
    std::optional<unopened::Unopened> unopened;
    std::optional<Unlisted> unlisted;
    std::optional<search::Reveal> reveal;
};

}  // namespace workspace::parts
