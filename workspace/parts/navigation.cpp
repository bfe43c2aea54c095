// The workspace's navigation part.

#include "workspace/parts/navigation.h"

#include "workspace/workspace.h"

namespace workspace {

// Ends what belonged to the place left and gives read access to the rest of the navigation state.
// The reveal is judged against the new place, while the two notices go on each arrival, so a
// notice for the new place must be set after this call.
void parts::Navigation::arrive(navigation::Place const& place)
{
    if (reveal && !reveal->survives(place)) {
        reveal.reset();
    }
    unopened.reset();
    unlisted.reset();
}

navigation::History const& Workspace::history() const { return navigation_->history; }

Leaving const& Workspace::leaving() const { return navigation_->leaving; }

std::optional<search::Reveal> const& Workspace::reveal() const { return navigation_->reveal; }

void Workspace::set_reveal(std::optional<search::Reveal> reveal) { navigation_->reveal = std::move(reveal); }

std::optional<unopened::Unopened> const& Workspace::unopened() const { return navigation_->unopened; }

std::optional<vorn::Entity<UnlistedDrafts>> Workspace::unlisted_drafts() const
{
    auto const& unlisted = navigation_->unlisted;
    // Hands out the drafts' entity alone; the observer's subscription stays with the part.
    return unlisted ? std::optional(unlisted->drafts) : std::nullopt;
}

}  // namespace workspace
